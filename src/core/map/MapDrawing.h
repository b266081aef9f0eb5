#pragma once

#include "core/map/DrawReport.h"

#include <QColor>
#include <QRect>

class QPainter;
struct MapState;
struct TilesetState;
class ZoomedBlocks;

// Draws the cells of map that meet region (in the surface's pixels) over what the surface shows.
// An illegal cell (a byte of 0, above BlockCount, or a block without an image) is filled with
// illegalFill and outlined in black, and reported. Draws the grid when grid is on.
// A painter scaled for a zoomed view (region still in unscaled pixels) gets the blocks at the
// zoom, from zoomed when it holds them at that cell size, with the grid and outlines one screen
// pixel wide.
DrawReport DrawMap(QPainter& painter, const QRect& region, const MapState& map, const TilesetState& tileset,
                   bool grid, const QColor& illegalFill, const ZoomedBlocks* zoomed = nullptr);

// Puts the warning of an illegal block on the map view's hint; returns whether the hint changed.
bool noteDrawReport(MapState& map, const DrawReport& report);

// Draws the block images of the tileset in a column (block i + 1 at y = 64 * i), with the grid
// when it is on: an outline twice a block wide, so a line above, below and left of each block.
// Only the blocks that meet region are drawn; a null region means all of them.
// With more columns, block i + 1 sits at column i mod columns of row i div columns, each with the
// same lines above, below and left of it.
void DrawBlocks(QPainter& painter, const TilesetState& tileset, bool grid, const QRect& region = QRect(),
                int columns = 1);
// The palette square of block blockNumber (1-based) in a palette of the given columns.
QRect paletteBlockRect(int blockNumber, int columns);
// Frames the chosen block in the palette, when it is one of the blockCount blocks.
void DrawChosenBlockFrame(QPainter& painter, int blockNumber, int blockCount, int columns);

// The cells of a map of the given size that meet region, as first and last column and row
// (inclusive); empty when no cell meets it.
struct CellRange {
    int firstColumn = 0, lastColumn = -1, firstRow = 0, lastRow = -1;
    bool isEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
};
CellRange cellsMeeting(const QRect& region, int mapWidth, int mapHeight);

// The view rectangle of map cell (column, row).
QRect cellRect(int column, int row);
