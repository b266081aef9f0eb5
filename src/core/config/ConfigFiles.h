#pragma once

#include "core/config/IniFile.h"

#include <QString>
#include <filesystem>

// The six configuration files the main window keeps open for the whole run.
struct ConfigFiles {
    IniFile MainIni;
    IniFile MapsIni;
    IniFile TilesetsIni;
    IniFile PokemonsIni;
    IniFile EventsIni;
    IniFile HideShowIni;

    // Names the files in the given program folder; nothing is read or created.
    static ConfigFiles open(const std::filesystem::path& folder);
};

// "Pokémons.ini" in the folder: the UTF-8 spelling, or the single-byte (Latin-1 E9) spelling
// when only that one exists; a new file is created with the UTF-8 spelling.
std::filesystem::path pokemonsIniPath(const std::filesystem::path& folder);
// "Tweaks.ini" in the folder.
std::filesystem::path tweaksIniPath(const std::filesystem::path& folder);

// The program folder: the folder of the running executable.
std::filesystem::path programFolder();
