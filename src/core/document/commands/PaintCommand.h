#pragma once

#include "core/document/commands/CellChanges.h"
#include "core/document/commands/EditRun.h"
#include "core/map/MapPainting.h"

#include <QRect>
#include <QUndoCommand>
#include <cstdint>
#include <vector>

class EditorDocument;

// One paint stroke, press to release: the cells it changed, each once, with the block each held
// before the stroke and the one it holds now. The commands of one stroke merge into the first,
// so the stroke is one step however many cells it covers; a stroke that ends up changing no
// byte is obsolete and leaves the history. Undo and redo announce the changed cells' bounding
// rectangle once.
class PaintCommand : public QUndoCommand {
public:
    // Paints block into those of cells whose byte differs from it.
    PaintCommand(EditorDocument& document, int stroke, const std::vector<MapCell>& cells, std::uint8_t block);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

    int cellCount() const { return int(m_cells.size()); }
    // The stroke has ended: nothing merges in any more, so the merge index goes.
    void endStroke() { m_position = {}; }

private:
    void write(bool after);

    // A cell the stroke changed, with the block it held before the stroke.
    using Cell = CellChange;

    EditorDocument& m_document;
    EditRun m_run;
    // In the order the stroke first met them, each once.
    std::vector<Cell> m_cells;
    // Where each cell of the map stands in m_cells (-1: not met), made when a second command
    // merges in, so that merging is constant time per cell.
    std::vector<std::int32_t> m_position;
    // The cells' bounding rectangle, and how many hold another block than before the stroke.
    QRect m_bounds;
    std::size_t m_changedCells = 0;
};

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
