/*
 * Turns pointer presses and movements into undoable edits of MapData. Each painted cell becomes a
 * one-cell command tagged with the current stroke number, and commands with equal numbers merge
 * into one step. A stroke runs from beginPaintStroke through continuePaintStroke to
 * endPaintStroke, sharing the Painting flag and stroke counter in the document's PaintState.
 */
#include "map/PaintCommand.h"

#include "document/EditorDocument.h"

namespace {
constexpr int kPaintCommandId = 1;

bool paintUnder(EditorDocument& document, int x, int y) {
    EditorState& state = document.state();
    const std::optional<MapCell> cell = cellAt(state, x, y);
    if (!cell) return false;
    state.paint.HoverIndex = std::int32_t(cell->index);
    document.push(
        new PaintCommand(document, state.paint.stroke, *cell, std::uint8_t(state.paint.CurrentBlock & 0xFF)));
    return true;
}
} // namespace

PaintCommand::PaintCommand(EditorDocument& document, int stroke, const MapCell& cell, std::uint8_t block)
    : m_document(document), m_stroke(stroke) {
    setText(QStringLiteral("Paint"));
    // Read here because redo overwrites the byte; undo has no other record of it.
    const auto before = std::uint8_t(document.state().map.MapData.at(qsizetype(cell.index)));
    m_cells.push_back({cell, before, block});
}

int PaintCommand::id() const {
    return kPaintCommandId;
}

bool PaintCommand::mergeWith(const QUndoCommand* other) {
    // Qt offers only commands with the same id for merging, which makes this cast valid.
    const auto* next = static_cast<const PaintCommand*>(other);
    if (next->m_stroke != m_stroke) return false;
    for (const Cell& cell : next->m_cells) {
        auto known = std::find_if(m_cells.begin(), m_cells.end(),
                                  [&](const Cell& c) { return c.at.index == cell.at.index; });
        // A cell painted again keeps its first before value: 2 painted to 7, then 9, undoes to 2.
        if (known != m_cells.end())
            known->after = cell.after;
        else
            m_cells.push_back(cell);
    }
    return true;
}

void PaintCommand::apply(bool after) {
    QByteArray& data = m_document.state().map.MapData;
    for (const Cell& cell : m_cells) {
        if (cell.at.index >= data.size()) continue;
        data[qsizetype(cell.at.index)] = char(after ? cell.after : cell.before);
        // The rectangle is in cells, not pixels.
        m_document.notifyCellsChanged(QRect(cell.at.column, cell.at.row, 1, 1));
    }
}

void PaintCommand::redo() {
    apply(true);
}

void PaintCommand::undo() {
    apply(false);
}

bool beginPaintStroke(EditorDocument& document, int x, int y) {
    PaintState& paint = document.state().paint;
    // Raised before painting, since the command copies the number when built.
    ++paint.stroke;
    // A press off the map leaves Painting unset, so dragging onto the map afterwards paints
    // nothing.
    if (!paintUnder(document, x, y)) return false;
    paint.Painting = true;
    return true;
}

bool continuePaintStroke(EditorDocument& document, int x, int y) {
    if (!document.state().paint.Painting) return false;
    // Leaving the map returns false but keeps Painting set, so coming back continues the same
    // step.
    return paintUnder(document, x, y);
}

void endPaintStroke(EditorDocument& document) {
    PaintState& paint = document.state().paint;
    paint.Painting = false;
    // A later press starts a new step even when no other step came between.
    ++paint.stroke;
}
