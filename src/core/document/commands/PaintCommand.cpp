#include "core/document/commands/PaintCommand.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/CommandIds.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;

// Cells of pixels left of or above the map are negative, so that a line through them bends at
// the map's edge as the pointer did.
int floorCell(int pixel) {
    return pixel >= 0 ? pixel / kBlock : -((-(pixel + 1)) / kBlock) - 1;
}

std::optional<MapCell> mapCell(const EditorState& state, int column, int row) {
    if (column < 0 || row < 0) return std::nullopt;
    return cellAt(state.map, column * kBlock, row * kBlock);
}

// Writes the cells as part of the running stroke: a step for the bytes that change (none when
// none does); a cell that already holds the block is redrawn all the same, as every cell
// painted is.
void paintCells(EditorDocument& document, const std::vector<MapCell>& cells) {
    EditorState& state = document.stateForEdit();
    const auto block = std::uint8_t(state.paint.CurrentBlock & 0xFF);
    auto command = std::make_unique<PaintCommand>(document, state.paint.stroke, cells, block);
    for (const MapCell& cell : cells)
        if (std::uint8_t(state.map.MapData.at(qsizetype(cell.index))) == block)
            document.notifyCellsChanged(QRect(cell.column, cell.row, 1, 1));
    document.push(command.release());
}
} // namespace

std::vector<QPoint> cellsOnLine(int c0, int r0, int c1, int r1) {
    std::vector<QPoint> cells;
    const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
    const int stepC = c0 < c1 ? 1 : -1, stepR = r0 < r1 ? 1 : -1;
    int error = dc + dr;
    cells.reserve(std::size_t(std::max(dc, -dr)) + 1);
    for (;;) {
        cells.emplace_back(c0, r0);
        if (c0 == c1 && r0 == r1) break;
        const int twice = 2 * error;
        if (twice >= dr) {
            error += dr;
            c0 += stepC;
        }
        if (twice <= dc) {
            error += dc;
            r0 += stepR;
        }
    }
    return cells;
}

PaintCommand::PaintCommand(EditorDocument& document, int stroke, const std::vector<MapCell>& cells,
                           std::uint8_t block)
    : m_document(document), m_run(document.editRun(stroke)) {
    setText(QStringLiteral("Paint"));
    const QByteArray& data = document.stateForEdit().map.MapData;
    m_cells.reserve(cells.size());
    for (const MapCell& cell : cells) {
        const auto before = std::uint8_t(data.at(qsizetype(cell.index)));
        if (before == block) continue;
        // A line meets each cell once; a cell given twice is stored once all the same.
        if (std::any_of(m_cells.begin(), m_cells.end(), [&](const Cell& c) { return c.index == cell.index; }))
            continue;
        m_cells.push_back({cell.index, before, block});
        m_bounds |= QRect(cell.column, cell.row, 1, 1);
    }
    m_changedCells = m_cells.size();
    setObsolete(m_changedCells == 0);
}

int PaintCommand::id() const {
    return int(CommandId::Paint);
}

bool PaintCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const PaintCommand*>(other);
    if (!m_run.mergesWith(next->m_run)) return false;
    const qsizetype mapSize = m_document.stateForEdit().map.MapData.size();
    if (m_position.size() != std::size_t(mapSize)) {
        m_position.assign(std::size_t(mapSize), -1);
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i].index < mapSize) m_position[std::size_t(m_cells[i].index)] = std::int32_t(i);
    }
    for (const Cell& cell : next->m_cells) {
        std::int32_t& at = m_position[std::size_t(cell.index)];
        if (at < 0) {
            // Met first now: it held next's before until this stroke changed it.
            at = std::int32_t(m_cells.size());
            m_cells.push_back(cell);
            ++m_changedCells;
            continue;
        }
        Cell& held = m_cells[std::size_t(at)];
        const bool wasChanged = held.before != held.after;
        held.after = cell.after;
        const bool isChanged = held.before != held.after;
        if (isChanged != wasChanged) isChanged ? ++m_changedCells : --m_changedCells;
    }
    m_bounds |= next->m_bounds;
    // A block picked during the stroke may have painted every cell back.
    setObsolete(m_changedCells == 0);
    return true;
}

void PaintCommand::write(bool after) {
    writeCellChanges(m_document, m_cells, m_bounds, after);
}

void PaintCommand::redo() {
    write(true);
}

void PaintCommand::undo() {
    write(false);
    endStroke();
}

bool beginPaintStroke(EditorDocument& document, int x, int y) {
    EditorState& state = document.stateForEdit();
    PaintState& paint = state.paint;
    paint.stroke = document.startEditRun();
    const std::optional<MapCell> cell = cellAt(state.map, x, y);
    if (!cell) return false;
    paint.HoverIndex = std::int32_t(cell->index);
    paint.strokeX = x;
    paint.strokeY = y;
    document.beginTouch();
    paintCells(document, {*cell});
    paint.Painting = true;
    return true;
}

bool continuePaintStroke(EditorDocument& document, int x, int y) {
    EditorState& state = document.stateForEdit();
    PaintState& paint = state.paint;
    if (!paint.Painting) return false;
    const std::vector<QPoint> line =
        cellsOnLine(floorCell(paint.strokeX), floorCell(paint.strokeY), floorCell(x), floorCell(y));
    paint.strokeX = x;
    paint.strokeY = y;
    // The first cell is where the pointer was: it was painted then, if it lies on the map.
    // Reused: a stroke makes one of these for every pointer movement.
    thread_local std::vector<MapCell> cells;
    cells.clear();
    for (std::size_t i = 1; i < line.size(); ++i)
        if (const std::optional<MapCell> cell = mapCell(state, line[i].x(), line[i].y()))
            cells.push_back(*cell);
    const std::optional<MapCell> under = cellAt(state.map, x, y);
    if (under) paint.HoverIndex = std::int32_t(under->index);
    if (!cells.empty()) paintCells(document, cells);
    return under.has_value();
}

void endPaintStroke(EditorDocument& document) {
    PaintState& paint = document.stateForEdit().paint;
    const QUndoStack& history = document.mapHistory();
    if (history.index() > 0)
        if (auto* step = dynamic_cast<PaintCommand*>(const_cast<QUndoCommand*>(history.command(history.index() - 1))))
            step->endStroke();
    paint.Painting = false;
    // A later press starts a run of its own, so a new step even when no other step came between.
    paint.stroke = 0;
    document.endTouch();
}
