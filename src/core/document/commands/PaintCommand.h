#pragma once

#include "core/document/EditRun.h"
#include "core/document/commands/CellChanges.h"
#include "core/map/MapPainting.h"

#include <QRect>
#include <QUndoCommand>
#include <cstdint>
#include <unordered_map>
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

private:
    void write(bool after);

    // A cell the stroke changed, with the block it held before the stroke.
    using Cell = CellChange;

    EditorDocument& m_document;
    EditRun m_run;
    // In the order the stroke first met them, each once.
    std::vector<Cell> m_cells;
    // Where each cell met stands in m_cells, made when a second command merges in, so that
    // merging is constant time per cell. Keyed by the cells met rather than sized to the map, so
    // a step kept in the history holds no more than its cells, with no word needed when the
    // stroke ends.
    std::unordered_map<std::int64_t, std::int32_t> m_position;
    // The cells' bounding rectangle, and how many hold another block than before the stroke.
    QRect m_bounds;
    std::size_t m_changedCells = 0;
};
