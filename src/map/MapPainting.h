#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

struct EditorState;

// The map cell under a point of the map view, (x div 64, y div 64), and its index in MapData.
struct MapCell {
    int column = 0;
    int row = 0;
    std::int64_t index = 0;
};

// The cell under (x, y) when the point lies on the map (and its byte is in MapData); nothing
// otherwise. Sets HoverIndex either way, as every pointer movement does.
std::optional<MapCell> hoverCell(EditorState& state, int x, int y);
// The same test without touching the state.
std::optional<MapCell> cellAt(const EditorState& state, int x, int y);

// "X: 3 Y: 1 Block: 2A Offset: 40D" for the cell.
QString mapCellStatusText(const EditorState& state, const MapCell& cell);

// Stores the low 8 bits of CurrentBlock in the cell and marks the map changed; returns the view
// rectangle to redraw. The cell then shows what its byte names, so a CurrentBlock without an
// image (0, 256, or above the images built) shows as an illegal cell at once.
QRect paintCell(EditorState& state, const MapCell& cell);

// A left press on the map view: paints the cell under (x, y) and starts painting. Returns the
// rectangle to redraw; nothing (and no change) when the point is off the map.
std::optional<QRect> pressPaint(EditorState& state, int x, int y);
// A pointer movement: while painting, paints the cell under it. Returns the rectangle to redraw.
std::optional<QRect> dragPaint(EditorState& state, int x, int y);

// A right or middle press: when the cell under (x, y) holds a legal block number v, makes it the
// current block and returns v; nothing otherwise. The map is not changed.
std::optional<int> pickFromMap(EditorState& state, int x, int y);

// The palette: the block under y, its status text, and picking it.
QString paletteStatusText(const EditorState& state, int y);
void pickFromPalette(EditorState& state, int y);

// The palette scroll position that puts block v at the top.
inline int paletteScrollFor(int blockNumber) {
    return 64 * (blockNumber - 1);
}
