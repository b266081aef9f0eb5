#pragma once

#include "core/document/commands/CellChanges.h"

#include <QRect>
#include <QUndoCommand>
#include <cstdint>
#include <vector>

class EditorDocument;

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
