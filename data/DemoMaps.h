#pragma once

#include "AutoTile.h"
#include "DemoTilesets.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace demo {

// How a map's definition is spelled in the configuration files. Both forms are valid; the demo
// shows each, as hand-typed files and the configuration editor would leave them.
enum class KeySpelling { Editor, HandTyped };

struct DemoMapLayout {
    QString name;
    QString area;
    int mapId = 0; // the number warps use to lead here
    int tileset = 0;
    QString comment;
    KeySpelling spelling = KeySpelling::Editor;
    SymbolRows rows; // one block symbol a cell, borders already chosen

    int width() const { return int(rows.front().size()); }
    int height() const { return int(rows.size()); }
};

struct Cell {
    int x, y;
};

// The demo's maps, area by area.
std::vector<DemoMapLayout> demoMapLayouts();

// The map's block bytes, row after row. Throws on a symbol the tileset lacks or uneven rows.
QByteArray mapBlocks(const DemoMapLayout& map, const DemoTileset& tileset);

// The event cell at offset (dx, dy) within the nth block (counted from 0, row by row) that
// shows the symbol. Events are placed this way so they stay on their doors when a layout changes.
Cell cellOf(const DemoMapLayout& map, char symbol, int nth = 0, int dx = 0, int dy = 0);

} // namespace demo
