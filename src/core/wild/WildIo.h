#pragma once

#include "core/wild/WildSlots.h"

#include <QString>

class IniFile;
class RomImage;

// The ROM offset of a map's wild data: key "Start offset" of the map's section in
// Pokémons.ini, 0 (no wild data) when the section or the key is missing.
std::int32_t wildOffsetOf(const IniFile& pokemonsIni, const QString& mapName);

enum class WildLoad { NoWildData, Loaded };

// Sets WildOffset for the map and, when it has wild data, reads the three tables (14 bytes
// each) from there. Without wild data the tables keep what they held. When the 42 bytes are
// not all in the ROM it throws TolvaneError(wildReadErrorText(...)) with WildOffset set to 0 and
// the tables as they were, so that nothing is ever written back to an offset that could not
// be read.
// "Stream read error" with the map, the offset and the first table that is not in the ROM.
QString wildReadErrorText(const QString& mapName, std::int32_t wildOffset, TimeOfDay time,
                          std::int64_t romSize);

WildLoad LoadPokemon(WildSlots& wild, const IniFile& pokemonsIni, RomImage& rom, const QString& mapName);

// Writes the three tables, 14 bytes each, at WildOffset; nothing when it is 0.
void SavePokemon(const WildSlots& wild, RomImage& rom);
// Throws as RomImage::checkWrite when SavePokemon would grow the image past its limit.
void checkSavePokemon(const WildSlots& wild, const RomImage& rom);
