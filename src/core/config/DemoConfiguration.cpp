/*
 * Finds the demo's files beside the program and copies them into a configuration folder.
 * demoFileNames sets which files belong to the demo, and demoFilePath turns a name into a path for
 * source and target alike, so the two folders may spell Pokémons.ini differently. copyDemoFiles
 * reads the whole demo into memory, creates the folder, writes the files and removes its own new
 * ones when a write fails. Main.Ini is written last because holdsConfiguration judges a folder by
 * that file alone.
 */
#include "core/config/DemoConfiguration.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/config/ConfigFiles.h"
#include "core/config/ConfigFolderOption.h"

#include <QFile>
#include <vector>

#ifndef TOLVANE_DEMO_FROM_PROGRAM
// Joined to the program folder when relative; an absolute path here would take that folder's
// place.
#define TOLVANE_DEMO_FROM_PROGRAM "../share/tolvane/demo"
#endif

namespace fs = std::filesystem;

namespace {
// The demo's ROM is the largest of its files, and no ROM is over 8 MiB.
constexpr qint64 kMaxDemoFile = 8 * 1024 * 1024;
const QString kMainIni = QStringLiteral("Main.Ini");
const QString kPokemonsIni = QStringLiteral("Pokémons.ini");

QString shown(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

fs::path encoded(const QString& name) {
    return fs::path(QFile::encodeName(name).toStdString());
}

// Looks at the name itself without following a link, so a link whose target is gone still counts
// as there.
bool isThere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void makeFolder(const fs::path& folder) {
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(folder, ec);
    if (ec)
        throw TolvaneError(QStringLiteral("Cannot create folder \"%1\". %2")
                               .arg(shown(folder), QString::fromLocal8Bit(ec.message())));
}

// The copy order: Main.Ini last.
QStringList copyOrder() {
    QStringList names = demoFileNames();
    names.removeOne(kMainIni);
    names.append(kMainIni);
    return names;
}
} // namespace

QStringList configurationFileNames() {
    return {kMainIni,
            QStringLiteral("Maps.Ini"),
            QStringLiteral("Tilesets.ini"),
            kPokemonsIni,
            QStringLiteral("Events.ini"),
            QStringLiteral("HideShow.ini"),
            QStringLiteral("Tweaks.ini")};
}

QString demoRomName() {
    return QStringLiteral("demo.gb");
}

QStringList demoFileNames() {
    return configurationFileNames() + QStringList{demoRomName(), QStringLiteral("outdoor.bmp"),
                                                  QStringLiteral("indoor.bmp"), QStringLiteral("cave.bmp")};
}

fs::path demoFolderBeside(const fs::path& programFolder) {
    // With the default, /usr/bin leads to /usr/share/tolvane/demo. The ".." is worked out on the
    // path's text alone, without asking the file system.
    const fs::path installed = (programFolder / TOLVANE_DEMO_FROM_PROGRAM).lexically_normal();
    if (holdsConfiguration(installed)) return installed;
    // A Main.Ini alone may be the user's own configuration kept beside the program, so the ROM
    // must be there too.
    if (holdsConfiguration(programFolder) && isThere(programFolder / demoRomName().toStdString()))
        return programFolder;
    return {};
}

fs::path installedDemoFolder() {
    return demoFolderBeside(programFolder());
}

fs::path demoFilePath(const fs::path& folder, const QString& name) {
    if (name == kPokemonsIni) return pokemonsIniPath(folder);
    return folder / encoded(name);
}

QStringList existingDemoFiles(const fs::path& folder) {
    QStringList names;
    for (const QString& name : demoFileNames())
        if (isThere(demoFilePath(folder, name))) names.append(name);
    return names;
}

void copyDemoFiles(const fs::path& demoFolder, const fs::path& folder) {
    // Everything is read first: a demo that cannot be read leaves the folder untouched.
    const QStringList names = copyOrder();
    std::vector<QByteArray> contents;
    for (const QString& name : names)
        contents.push_back(readWholeFile(shown(demoFilePath(demoFolder, name)), kMaxDemoFile,
                                         QStringLiteral("a file of the demo")));

    makeFolder(folder);
    std::vector<fs::path> created;
    try {
        for (qsizetype i = 0; i < names.size(); ++i) {
            const fs::path target = demoFilePath(folder, names.at(i));
            // Asked before the write, since afterwards the target exists either way. Only files
            // that were not there before may be removed on a failure; a replaced file stays, with
            // the demo's contents.
            const bool isNew = !isThere(target);
            writeFileSafely(target, shown(target), contents.at(std::size_t(i)));
            if (isNew) created.push_back(target);
        }
    } catch (const TolvaneError&) {
        for (const fs::path& path : created) {
            std::error_code ec;
            fs::remove(path, ec);
        }
        throw;
    }
}
