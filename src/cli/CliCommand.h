#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

struct EditorState;
class EditorDocument;

// Exit statuses: the work was done; it was done but found problems or some part failed; it
// could not run at all (a usage error, a ROM or folder that cannot be read).
enum CliExit { kExitOk = 0, kExitFailed = 1, kExitCannotRun = 2 };

// An option of a command: a flag when valueName is empty, else it takes one value
// ("--output FILE" or "--output=FILE").
struct CliOption {
    QString name; // with its dashes, "--json"
    QString valueName;
    QString help;
};

// What a command gets: the document (and its state) with the ROM opened and the configuration
// of --config, the arguments besides ROM, the options given, and the two output streams.
struct CliContext {
    EditorDocument& document;
    const EditorState& state;
    QString romPath;
    QStringList arguments;
    QHash<QString, QString> options;
    QTextStream& out;
    QTextStream& err;

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option) const { return options.value(option); }
    // Writes "tolvane-cli: text" on standard error.
    void error(const QString& text) const;
};

// One command of the tool. Adding a command is one entry of cliCommands() and its run function:
// the parser checks the arguments and options against the entry and opens the ROM first.
struct CliCommand {
    QString name;
    // All required, after ROM ({"NAME", "OUT"}), or around it where they name it
    // ({"ORIGINAL", "ROM", "OUT"}); the run function gets them without ROM. A last "NAME…"
    // takes 0 or more.
    QStringList arguments;
    QList<CliOption> options;
    QString summary; // one line in the tool's help
    QString details; // the command's own help
    int (*run)(CliContext&) = nullptr;
    // Works on what the configuration files describe: refused in a folder without Main.Ini, where
    // it would find nothing and say so as if it were true. check reports on such a folder itself;
    // a command on the ROM's bytes alone needs no configuration.
    bool readsConfiguration = false;
};

const QList<CliCommand>& cliCommands();

int runList(CliContext& context);
int runCheck(CliContext& context);
int runExportMap(CliContext& context);
int runExportBlocks(CliContext& context);
int runExportAll(CliContext& context);
int runDumpMap(CliContext& context);
int runLoadMap(CliContext& context);
int runTweaks(CliContext& context);
int runTweak(CliContext& context);
int runMakePatch(CliContext& context);
int runApplyPatch(CliContext& context);
int runMakeTiles(CliContext& context);
int runShowTiles(CliContext& context);
