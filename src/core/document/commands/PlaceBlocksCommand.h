#pragma once

#include "core/document/commands/CellChanges.h"

#include <QRect>
#include <QUndoCommand>
#include <cstdint>
#include <vector>

class EditorDocument;
struct BlockRect;

// Blocks written into many cells at once (a fill, a placed stamp): one step that keeps only the
// cells it changed, with the byte each held before and the one it holds after. Never merges.
class PlaceBlocksCommand : public QUndoCommand {
public:
    using Cell = CellChange;

    // cells: only cells whose byte changes; bounds: their bounding rectangle in columns and rows.
    // With no cell the command is obsolete from the start, and push drops it.
    PlaceBlocksCommand(EditorDocument& document, const QString& text, std::vector<Cell> cells,
                       const QRect& bounds);

    void redo() override;
    void undo() override;

    int cellCount() const { return int(m_cells.size()); }

private:
    void write(bool after);

    EditorDocument& m_document;
    std::vector<Cell> m_cells;
    QRect m_bounds;
};

// A left press of the Fill tool at (x, y) in the map view's pixels: fills the four-way connected
// cells holding the pressed cell's byte with the low 8 bits of CurrentBlock, as one step. Returns
// false when the point is off the map; a fill that changes nothing makes no step.
bool fillAt(EditorDocument& document, int x, int y);

// Places stamp with its top-left cell at (column, row) of the loaded map, as one step: the cells
// that fall off the map (or past the map's data) are left out, and a stamp that changes no byte
// makes no step. Returns whether a step was made.
bool placeStamp(EditorDocument& document, const BlockRect& stamp, int column, int row);
