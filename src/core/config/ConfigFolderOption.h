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

// Takes "--config DIR" or "--config=DIR" out of args (the program's arguments without the
// program name) and returns the folder it names; without the option, the program folder.
// A missing value or a folder that does not exist is refused.
ConfigFolderChoice takeConfigFolder(QStringList& args);

// The folder a given "--config" value names; a null value means the program folder.
ConfigFolderChoice configFolderChoice(const QString& given);

QString configFolderMissingText(const QString& folder);
