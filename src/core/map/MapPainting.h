#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

struct MapState;
struct PaintState;
struct TilesetState;

// The map cell under a point of the map view, (x div 64, y div 64), and its index in MapData.
struct MapCell {
    int column = 0;
    int row = 0;
    std::int64_t index = 0;
};

// The cell under (x, y) when the point lies on the map (and its byte is in MapData); nothing
// otherwise. Sets HoverIndex either way, as every pointer movement does.
std::optional<MapCell> hoverCell(PaintState& paint, const MapState& map, int x, int y);
// The same test without touching the paint state.
std::optional<MapCell> cellAt(const MapState& map, int x, int y);

// "X: 3 Y: 1 Block: 2A Offset: 40D" for the cell.
QString mapCellStatusText(const MapState& map, const MapCell& cell);

// A right or middle press: when the cell under (x, y) holds a legal block number v, makes it the
// current block and returns v; nothing otherwise. The map is not changed.
std::optional<int> pickFromMap(PaintState& paint, const MapState& map, const TilesetState& tileset, int x,
                               int y);

// The palette: the block under y, its status text, and picking it.
QString paletteStatusText(const TilesetState& tileset, int y);
void pickFromPalette(PaintState& paint, int y);

// A palette of several columns (block i + 1 at column i mod columns, row i div columns): the
// block under (x, y), when one of the tileset's blocks lies there. One column goes by y alone,
// as above.
std::optional<int> paletteBlockAt(const TilesetState& tileset, int x, int y, int columns);
// Its status text, null where no block lies.
QString paletteStatusText(const TilesetState& tileset, int x, int y, int columns);
// Makes the block under (x, y) the current block; false (nothing changed) where no block lies.
bool pickFromPalette(PaintState& paint, const TilesetState& tileset, int x, int y, int columns);

// The palette scroll position that puts the row of block v at the top.
inline int paletteScrollFor(int blockNumber, int columns = 1) {
    return 64 * ((blockNumber - 1) / (columns > 1 ? columns : 1));
}
