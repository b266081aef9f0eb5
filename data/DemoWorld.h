#pragma once

#include "DemoEvents.h"
#include "DemoMaps.h"
#include "DemoTilesets.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace demo {

struct DemoFile {
    QString name; // relative to the program folder
    QByteArray bytes;
};

struct PlacedMap {
    DemoMapLayout layout;
    int offset = 0;
    DemoEvents events;
    int warpOffset = 0, signpostOffset = 0, peopleOffset = 0;
};

// Where a tileset's tile graphics lie in the demo ROM (0: not there).
struct TileGraphics {
    int tilesOffset = 0;
    int paletteMapOffset = 0;
    int palettesOffset = 0;
};

// The whole demo: a ROM of our own bytes, the tiles pictures and the seven configuration files
// that describe where everything lies in the ROM.
struct DemoWorld {
    QByteArray rom;
    std::vector<DemoTileset> tilesets;
    std::vector<int> blocksetOffsets;       // by index into tilesets
    std::vector<TileGraphics> tileGraphics; // by index into tilesets
    std::vector<PlacedMap> maps;
    std::vector<DemoFile> files;

    const DemoTileset& tileset(int number) const;
    int blocksetOffset(int number) const;
};

inline constexpr char kDemoRomName[] = "demo.gb";

// Builds the same bytes on every run.
DemoWorld buildDemoWorld();

} // namespace demo
