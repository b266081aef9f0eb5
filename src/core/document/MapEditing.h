#pragma once

#include <QPoint>
#include <vector>

class EditorDocument;
struct BlockRect;

// The map view's edits of the loaded map's blocks, each a step of the map's history: a paint
// stroke, a fill, a placed stamp.

// A left press on the map view: paints the cell under (x, y) with the low 8 bits of
// CurrentBlock and starts painting. Returns false (and changes nothing) when the point is off
// the map. A press counts as an edit even when the cell held that block already: MapChanged is
// set, though no step is made for it.
bool beginPaintStroke(EditorDocument& document, int x, int y);
// A pointer movement while painting: paints every cell on the line from the stroke's last
// position to (x, y), the cell under the pointer included, into the same step, so a fast
// movement leaves no gap. Returns whether the cell under the pointer lies on the map.
bool continuePaintStroke(EditorDocument& document, int x, int y);
void endPaintStroke(EditorDocument& document);

// The cells (column, row) of the line from cell (c0, r0) to cell (c1, r1), both ends included,
// each once, each a neighbour of the one before (sides or corners).
std::vector<QPoint> cellsOnLine(int c0, int r0, int c1, int r1);

// A left press of the Fill tool at (x, y) in the map view's pixels: fills the four-way connected
// cells holding the pressed cell's byte with the low 8 bits of CurrentBlock, as one step. Returns
// false when the point is off the map; a fill that changes nothing makes no step.
bool fillAt(EditorDocument& document, int x, int y);

// Places stamp with its top-left cell at (column, row) of the loaded map, as one step: the cells
// that fall off the map (or past the map's data) are left out, and a stamp that changes no byte
// makes no step. Returns whether a step was made.
bool placeStamp(EditorDocument& document, const BlockRect& stamp, int column, int row);
