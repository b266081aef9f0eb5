/*
 * Turns the argument list into one run of a command. runCli finds the command's table entry, parse
 * sorts the remaining arguments into a Parsed by that entry, and runCommand settles the
 * configuration folder, opens the ROM and calls the entry's run function. A stage that fails
 * writes a message to err and ends the run with kExitCannotRun. Help is answered before parsing,
 * so it needs neither ROM nor configuration. Usage lines and help are built from the same entries
 * that parse checks against, so the two agree.
 */
#include "cli/CliRunner.h"

#include "cli/CliCommand.h"
#include "core/common/TolvaneError.h"
#include "core/config/ConfigFolderOption.h"
#include "core/document/EditorDocument.h"

#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
const QString kTool = QStringLiteral("tolvane-cli");
const QString kConfig = QStringLiteral("--config");
// Compared literally with the argument names of an entry, so an entry that places the ROM itself
// must use exactly this word.
const QString kRomArgument = QStringLiteral("ROM");
// parse accepts this option for every command, so no table entry lists it.
const CliOption kConfigOption{kConfig, QStringLiteral("DIR"),
                              QStringLiteral("The folder of the configuration files and tiles pictures\n"
                                             "(default: the folder of tolvane-cli when it holds a Main.Ini,\n"
                                             "else the user's, ~/.config/Tolvane).")};
// Serves the help text only: runCli handles help before parse, which does not know this option.
const CliOption kHelpOption{QStringLiteral("--help"), {}, QStringLiteral("Shows this help.")};

bool isHelp(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

// The "=" is part of the prefix, so a longer name such as "--configure" does not match.
bool isConfigOption(const QString& arg) {
    return arg == kConfig || arg.startsWith(kConfig + QLatin1Char('='));
}

// A lone "-" counts as an ordinary argument, while "-5" counts as an option and is refused as
// unknown.
bool isOption(const QString& arg) {
    return arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-");
}

// Null when no name matches exactly, case included. The pointer leads into the static table and
// stays valid until the program ends.
const CliCommand* findCommand(const QString& name) {
    const QList<CliCommand>& commands = cliCommands();
    const auto it =
        std::find_if(commands.cbegin(), commands.cend(), [&](const CliCommand& c) { return c.name == name; });
    return it == commands.cend() ? nullptr : &*it;
}

QString optionText(const CliOption& option) {
    return option.valueName.isEmpty() ? option.name : option.name + QLatin1Char(' ') + option.valueName;
}

// ROM comes first unless the command's arguments name its place.
QStringList positionalNames(const CliCommand& command) {
    if (command.arguments.contains(kRomArgument)) return command.arguments;
    return QStringList{kRomArgument} + command.arguments;
}

QString synopsis(const CliCommand* command) {
    if (!command) return kTool + QStringLiteral(" COMMAND ROM [ARGUMENTS] [--config DIR]");
    QString text = kTool + QLatin1Char(' ') + command->name;
    for (const QString& argument : positionalNames(*command))
        text += QLatin1Char(' ') + argument;
    for (const CliOption& option : command->options)
        text += QStringLiteral(" [") + optionText(option) + QLatin1Char(']');
    return text + QStringLiteral(" [--config DIR]");
}

// Two columns: the names, then the help, whose further lines are indented to match.
void writeTable(QTextStream& out, const QList<QPair<QString, QString>>& rows) {
    qsizetype width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.first.size());
    for (const auto& [name, help] : rows) {
        // The 4 is the two blanks before the names plus the two after them: with a longest name of
        // 6, every help line starts after 10 characters.
        const QString indent(width + 4, QLatin1Char(' '));
        QString text = help;
        text.replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        out << "  " << name.leftJustified(width) << "  " << text << '\n';
    }
}

void writeOptions(QTextStream& out, const QList<CliOption>& options) {
    QList<QPair<QString, QString>> rows;
    for (const CliOption& option : options)
        rows.append({optionText(option), option.help});
    writeTable(out, rows);
}

int toolHelp(QTextStream& out) {
    out << "Usage: " << synopsis(nullptr) << "\n\n"
        << "The editor's data work from the command line: the same configuration files, the same rules.\n\n"
        << "Commands:\n";
    QList<QPair<QString, QString>> rows;
    for (const CliCommand& command : cliCommands())
        rows.append({command.name, command.summary});
    writeTable(out, rows);
    out << "\nOptions:\n";
    writeOptions(out, {kConfigOption, kHelpOption});
    out << "\n\"" << kTool << " COMMAND --help\" shows the help of a command.\n";
    return kExitOk;
}

int commandHelp(const CliCommand& command, QTextStream& out) {
    out << "Usage: " << synopsis(&command) << "\n\n" << command.details << "\n\nOptions:\n";
    writeOptions(out, command.options + QList<CliOption>{kConfigOption, kHelpOption});
    return kExitOk;
}

// Returns the exit status so that callers can report and leave in one statement. A null command,
// used while none is known, gives the general usage line.
int usageError(QTextStream& err, const CliCommand* command, const QString& text) {
    err << kTool << ": " << text << '\n'
        << "Usage: " << synopsis(command) << '\n'
        << "Try \"" << kTool << ' ' << (command ? command->name + QLatin1Char(' ') : QString())
        << "--help\".\n";
    return kExitCannotRun;
}

struct Parsed {
    QStringList positionals; // in the order of positionalNames
    // Keyed by name with its dashes. A flag is stored with an empty value, so test for its
    // presence, not its value. A repeated option keeps the last value.
    QHash<QString, QString> options;
};

// Checks the arguments against the command's entry; on a usage error returns the message.
std::optional<QString> parse(const CliCommand& command, const QStringList& args, Parsed& parsed) {
    const QList<CliOption> known = command.options + QList<CliOption>{kConfigOption};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (!isOption(arg)) {
            parsed.positionals.append(arg);
            continue;
        }
        // Only the first "=" splits: "--output=a=b" gives "--output" the value "a=b".
        const qsizetype equals = arg.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? arg : arg.left(equals);
        const auto option =
            std::find_if(known.cbegin(), known.cend(), [&](const CliOption& o) { return o.name == name; });
        if (option == known.cend()) return QStringLiteral("unknown option \"%1\"").arg(name);
        if (option->valueName.isEmpty()) {
            if (equals >= 0) return QStringLiteral("the option %1 takes no value").arg(name);
            parsed.options.insert(name, QString());
        } else if (equals >= 0) {
            parsed.options.insert(name, arg.mid(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // increment keeps the loop from reading it again.
            parsed.options.insert(name, args.at(++i));
        } else {
            return QStringLiteral("the option %1 needs %2").arg(name, option->valueName);
        }
    }
    QStringList wanted = positionalNames(command);
    // A last argument named "NAME…" takes any number of values, none included.
    if (wanted.last().endsWith(QChar(0x2026))) {
        // What remains is the minimum: for make-tiles only ROM, so "rom.gb 3 5" passes here, while
        // no argument at all falls through to "missing ROM".
        wanted.removeLast();
        if (parsed.positionals.size() >= wanted.size()) return std::nullopt;
    }
    // Arguments count by position, so the first name without a value is the one reported.
    if (parsed.positionals.size() < wanted.size())
        return QStringLiteral("missing %1").arg(wanted.at(parsed.positionals.size()));
    if (parsed.positionals.size() > wanted.size())
        return QStringLiteral("unexpected argument \"%1\"").arg(parsed.positionals.at(wanted.size()));
    return std::nullopt;
}

// "--config DIR" may also come before the command.
QStringList withLeadingConfigLast(QStringList args) {
    // "--config D list rom.gb" becomes "list rom.gb --config D", which puts the command first,
    // where runCli looks for it. If nothing but the option was given, it stays in front and runCli
    // reports that there is no command.
    QStringList moved;
    while (!args.isEmpty() && isConfigOption(args.first())) {
        const int taken = args.first() == kConfig ? 2 : 1;
        for (int i = 0; i < taken && !args.isEmpty(); ++i)
            moved.append(args.takeFirst());
    }
    return args + moved;
}

int runCommand(const CliCommand& command, const Parsed& parsed, QTextStream& out, QTextStream& err) {
    const ConfigFolderChoice config =
        configFolderChoice(parsed.options.contains(kConfig) ? parsed.options.value(kConfig) : QString());
    if (!config.ok()) {
        // Only a missing value is a mistake in the command line and earns the usage lines; other
        // errors are about the folder itself.
        if (config.missingValue) return usageError(err, &command, config.error);
        err << kTool << ": " << config.error << '\n';
        return kExitCannotRun;
    }
    if (command.readsConfiguration && !holdsConfiguration(config.folder)) {
        err << kTool << ": "
            << noConfigurationText(QFile::decodeName(QByteArray::fromStdString(config.folder.native())))
            << '\n';
        return kExitCannotRun;
    }
    auto document = std::make_unique<EditorDocument>(config.folder);
    QStringList arguments = parsed.positionals;
    // parse has made sure that this position exists. For make-patch it is 1, which leaves ORIGINAL
    // and OUT for the run function; for commands that do not place ROM it is 0.
    const QString romPath = arguments.takeAt(positionalNames(command).indexOf(kRomArgument));
    // The context only refers to the document, which this function owns until the command has
    // returned.
    CliContext context{*document, document->state(), romPath, arguments, parsed.options, out, err};
    // An exception from the command ends in status 2 just like a ROM that cannot be opened, so a
    // command that means status 1 has to return it.
    try {
        document->openRom(context.romPath);
        return command.run(context);
    } catch (const TolvaneError& e) {
        context.error(errorBoxText(e.text()));
    } catch (const std::bad_alloc&) {
        context.error(QStringLiteral("Out of memory."));
    }
    return kExitCannotRun;
}
} // namespace

void CliContext::error(const QString& text) const {
    err << kTool << ": " << text << '\n';
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const QStringList args = withLeadingConfigLast(arguments);
    if (args.isEmpty() || isConfigOption(args.first()))
        return usageError(err, nullptr, QStringLiteral("no command given"));
    if (isHelp(args.first())) return toolHelp(out);
    const CliCommand* command = findCommand(args.first());
    if (!command) {
        if (isOption(args.first()))
            return usageError(err, nullptr, QStringLiteral("unknown option \"%1\"").arg(args.first()));
        return usageError(err, nullptr, QStringLiteral("unknown command \"%1\"").arg(args.first()));
    }
    const QStringList rest = args.mid(1);
    // A help option anywhere after the command wins, even where it would be another option's
    // value. It is looked for before parse, so "list --help" does not complain of a missing ROM.
    if (std::any_of(rest.cbegin(), rest.cend(), isHelp)) return commandHelp(*command, out);
    Parsed parsed;
    if (const auto problem = parse(*command, rest, parsed)) return usageError(err, command, *problem);
    return runCommand(*command, parsed, out, err);
}
