#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

// The "--config DIR" option of the editor and the command-line tool: the folder of the
// configuration files and tiles pictures, so an installed copy can use a configuration kept
// anywhere.
struct ConfigFolderChoice {
    std::filesystem::path folder;
    // Empty when the choice can be used; otherwise what is wrong, in words for the user.
    QString error;
    // The option was given without a folder: a usage error rather than a missing folder.
    bool missingValue = false;

    bool ok() const { return error.isEmpty(); }
};

// The configuration folder when "--config" is not given: the program folder when it holds a
// Main.Ini (a build run where it was built, or a copy kept beside its configuration), otherwise
// the user's (an installed program, whose folder is shared and not the user's to write).
std::filesystem::path defaultConfigFolder(const std::filesystem::path& programFolder,
                                          const std::filesystem::path& userFolder);
// defaultConfigFolder() of the running program and the user's folder.
std::filesystem::path defaultConfigFolder();
// The user's configuration folder, the same for the editor and the command-line tool: the
// editor's AppConfigLocation (~/.config/Tolvane on Linux), which may not exist yet.
std::filesystem::path userConfigFolder();
// Whether the folder holds a configuration: its Main.Ini exists.
bool holdsConfiguration(const std::filesystem::path& folder);

// Takes "--config DIR" or "--config=DIR" out of args (the program's arguments without the
// program name) and returns the folder it names; without the option, the program folder.
// A missing value or a folder that does not exist is refused.
ConfigFolderChoice takeConfigFolder(QStringList& args);

// The folder a given "--config" value names; a null value means defaultConfigFolder().
ConfigFolderChoice configFolderChoice(const QString& given);

QString configFolderMissingText(const QString& folder);
// Why a folder without a Main.Ini cannot be worked on, and how to choose another.
QString noConfigurationText(const QString& folder);
