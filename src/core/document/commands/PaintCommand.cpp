#include "core/document/commands/PaintCommand.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/CommandIds.h"

#include <algorithm>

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
    if (m_position.empty()) {
        m_position.reserve(m_cells.size() * 2);
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_position.emplace(m_cells[i].index, std::int32_t(i));
    }
    for (const Cell& cell : next->m_cells) {
        const auto [at, metFirst] = m_position.try_emplace(cell.index, std::int32_t(m_cells.size()));
        if (metFirst) {
            // Met first now: it held next's before until this stroke changed it.
            m_cells.push_back(cell);
            ++m_changedCells;
            continue;
        }
        Cell& held = m_cells[std::size_t(at->second)];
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
    // An undone stroke takes no more cells: nothing merges across an undo.
    m_position = {};
}
