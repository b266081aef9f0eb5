/*
 * Decides which folder the program works on: the one named by --config or, without the option, one
 * picked by where a Main.Ini lies. takeConfigFolder strips the option from the arguments and
 * passes its value to configFolderChoice, which checks it or falls back to defaultConfigFolder. A
 * null string means the option was not given and an empty one that its value was left out, so the
 * two must stay distinct. Problems come back as text in ConfigFolderChoice.
 */
#include "core/config/ConfigFolderOption.h"

#include "core/config/ConfigFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kOption = QStringLiteral("--config");

ConfigFolderChoice missingValue() {
    return {{}, QStringLiteral("The option --config needs a folder."), true};
}
} // namespace

std::filesystem::path defaultConfigFolder(const std::filesystem::path& programFolder,
                                          const std::filesystem::path& userFolder) {
    return holdsConfiguration(programFolder) ? programFolder : userFolder;
}

std::filesystem::path defaultConfigFolder() {
    return defaultConfigFolder(programFolder(), userConfigFolder());
}

std::filesystem::path userConfigFolder() {
    // The editor's AppConfigLocation, spelt out: the command-line tool has a name of its own.
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(QFile::encodeName(generic + QStringLiteral("/Tolvane")).toStdString());
}

bool holdsConfiguration(const std::filesystem::path& folder) {
    // With the error code, a folder that is missing or cannot be looked into counts as holding no
    // configuration instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "Main.Ini", ec);
}

ConfigFolderChoice takeConfigFolder(QStringList& args) {
    QString folder; // null until the option is met
    // The index stays put after a removal, since the next argument has moved into its place. The
    // last option wins: {"--config", "a", "x", "--config=b"} chooses b and leaves only "x" in
    // args.
    for (qsizetype i = 0; i < args.size();) {
        const QString& arg = args.at(i);
        if (arg == kOption) {
            if (i + 1 >= args.size()) return missingValue();
            folder = args.at(i + 1);
            if (folder.isEmpty()) return missingValue();
            args.remove(i, 2);
        } else if (arg.startsWith(kOption + QLatin1Char('='))) {
            folder = arg.mid(kOption.size() + 1);
            if (folder.isEmpty()) return missingValue();
            args.remove(i);
        } else {
            ++i;
        }
    }
    return configFolderChoice(folder);
}

ConfigFolderChoice configFolderChoice(const QString& given) {
    if (given.isNull()) return {defaultConfigFolder(), {}};
    if (given.isEmpty()) return missingValue();
    const QFileInfo info(given);
    if (!info.isDir()) return {{}, configFolderMissingText(given)};
    // Made absolute so that the choice names the same folder even if the working directory changes
    // later.
    return {std::filesystem::path(QFile::encodeName(info.absoluteFilePath()).toStdString()), {}};
}

QString configFolderMissingText(const QString& folder) {
    return QStringLiteral("The configuration folder \"%1\" does not exist.").arg(folder);
}

QString noConfigurationText(const QString& folder) {
    return QStringLiteral("The configuration folder \"%1\" holds no Main.Ini. Choose the folder of the "
                          "configuration files with --config DIR.")
        .arg(folder);
}
