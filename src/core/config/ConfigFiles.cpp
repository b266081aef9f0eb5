#include "core/config/ConfigFiles.h"

#include <QCoreApplication>
#include <QFile>

namespace fs = std::filesystem;

ConfigFiles ConfigFiles::open(const fs::path& folder) {
    return ConfigFiles{
        IniFile(folder / "Main.Ini"),     IniFile(folder / "Maps.Ini"),   IniFile(folder / "Tilesets.ini"),
        IniFile(pokemonsIniPath(folder)), IniFile(folder / "Events.ini"), IniFile(folder / "HideShow.ini"),
    };
}

fs::path pokemonsIniPath(const fs::path& folder) {
    // File names here are UTF-8, but a copy made from the single-byte Windows setup keeps the
    // name with the one byte E9 for "é". Taking that file when it is the only one keeps the wild
    // data and the grid setting the user already has; otherwise the name every tool here shows
    // correctly is used, and created when it is missing.
    const fs::path utf8 = folder / std::string("Pok\xC3\xA9mons.ini");
    const fs::path latin1 = folder / std::string("Pok\xE9mons.ini");
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(utf8, ec)) && fs::exists(fs::symlink_status(latin1, ec)))
        return latin1;
    return utf8;
}

fs::path tweaksIniPath(const fs::path& folder) {
    return folder / "Tweaks.ini";
}

fs::path programFolder() {
    return fs::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}
