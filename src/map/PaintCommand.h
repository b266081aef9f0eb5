#pragma once

#include "map/MapPainting.h"

#include <QUndoCommand>
#include <cstdint>
#include <vector>

class EditorDocument;

// One paint stroke, press to release: the cells it painted, each once, with the block each held
// before the stroke and the one it holds now. The single-cell commands of one stroke merge into
// the first, so the stroke is one step however many cells it covers.
class PaintCommand : public QUndoCommand {
public:
    PaintCommand(EditorDocument& document, int stroke, const MapCell& cell, std::uint8_t block);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

    int cellCount() const { return int(m_cells.size()); }

private:
    struct Cell {
        MapCell at;
        std::uint8_t before;
        std::uint8_t after;
    };
    void apply(bool after);

    EditorDocument& m_document;
    int m_stroke;
    std::vector<Cell> m_cells;
};

// A left press on the map view: paints the cell under (x, y) with the low 8 bits of
// CurrentBlock as a new step and starts painting. Returns false (and changes nothing) when the
// point is off the map. A press counts as an edit even when the cell held that block already.
bool beginPaintStroke(EditorDocument& document, int x, int y);
// A pointer movement while painting: paints the cell under it into the same step.
bool continuePaintStroke(EditorDocument& document, int x, int y);
void endPaintStroke(EditorDocument& document);
