#pragma once

#include <QString>
#include <cstdint>

struct MapState;
class IniFile;
class RomImage;

// What reading a map's definition and block bytes came to; the shell shows the warning.
struct MapReadResult {
    enum class Outcome {
        Read,       // MapData, sizes and offset hold the new map
        NotFound,   // no "Start offset": MapOffset is 0, no map counts as loaded
        TooBig,     // the bytes are not all in the ROM: the previous map stays loaded as it was
        BadNumbers, // a negative offset or size: nothing was changed
    };
    Outcome outcome = Outcome::Read;
    QString warning;

    bool ok() const { return outcome == Outcome::Read; }
};

// The map's tileset number ("Tileset", low 8 bits), read before the map itself.
std::uint8_t mapTileset(const IniFile& mapsIni, const QString& name);

// Refuses a definition with a negative "Start offset", "X size" or "Y size" before anything is
// changed; an array of negative length has no meaning and no offset below 0 can be read.
MapReadResult checkMapNumbers(const IniFile& mapsIni, const QString& name);

// Reads the map's offset, sizes and comment (as both views' hints) from Maps.Ini and its block
// bytes from the ROM. After TooBig the previous offset and size are put back, so MapData is never
// paired with another map's place in the ROM.
MapReadResult readMap(MapState& map, const IniFile& mapsIni, RomImage& rom, const QString& name);

inline constexpr char kMapTooBigText[] = "Map is too big to be read from file.";
QString mapNotFoundText(const QString& name);
QString windowCaptionFor(const QString& mapName);
