#include "core/document/commands/PlaceBlocksCommand.h"

#include "core/document/EditorDocument.h"
#include "core/map/BlockRect.h"
#include "core/map/FloodFill.h"
#include "core/map/MapPainting.h"

#include <algorithm>
#include <memory>

namespace {
// The cells that change, each with its bounds grown to hold it.
class ChangedCells {
public:
    explicit ChangedCells(const MapState& map) : m_map(map) {}

    void add(std::int64_t index, std::uint8_t after) {
        const auto before = std::uint8_t(m_map.MapData.at(qsizetype(index)));
        if (before == after) return;
        m_cells.push_back({index, before, after});
        const int column = int(index % m_map.MapWidth), row = int(index / m_map.MapWidth);
        if (m_cells.size() == 1) {
            m_left = m_right = column;
            m_top = m_bottom = row;
            return;
        }
        m_left = std::min(m_left, column);
        m_right = std::max(m_right, column);
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row);
    }
    void reserve(std::size_t n) { m_cells.reserve(n); }
    std::vector<PlaceBlocksCommand::Cell> take() { return std::move(m_cells); }
    QRect bounds() const {
        return m_cells.empty() ? QRect() : QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom));
    }

private:
    const MapState& m_map;
    std::vector<PlaceBlocksCommand::Cell> m_cells;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

void pushChanges(EditorDocument& document, const QString& text, ChangedCells& changed) {
    const QRect bounds = changed.bounds();
    document.push(new PlaceBlocksCommand(document, text, changed.take(), bounds));
}
} // namespace

PlaceBlocksCommand::PlaceBlocksCommand(EditorDocument& document, const QString& text, std::vector<Cell> cells,
                                       const QRect& bounds)
    : m_document(document), m_cells(std::move(cells)), m_bounds(bounds) {
    setText(text);
    setObsolete(m_cells.empty());
}

void PlaceBlocksCommand::write(bool after) {
    writeCellChanges(m_document, m_cells, m_bounds, after);
}

void PlaceBlocksCommand::redo() {
    write(true);
}

void PlaceBlocksCommand::undo() {
    write(false);
}

bool fillAt(EditorDocument& document, int x, int y) {
    const EditorState& state = document.state();
    const std::optional<MapCell> cell = cellAt(state.map, x, y);
    if (!cell) return false;
    const auto block = std::uint8_t(state.paint.CurrentBlock & 0xFF);
    if (std::uint8_t(state.map.MapData.at(qsizetype(cell->index))) == block) return true;
    const std::vector<std::int64_t> region = floodFillCells(state.map, cell->index);
    ChangedCells changed(state.map);
    changed.reserve(region.size());
    for (std::int64_t index : region)
        changed.add(index, block);
    pushChanges(document, QStringLiteral("Fill"), changed);
    return true;
}

bool placeStamp(EditorDocument& document, const BlockRect& stamp, int column, int row) {
    const MapState& map = document.stateForEdit().map;
    const std::int64_t cells =
        std::min<std::int64_t>(std::int64_t(map.MapWidth) * map.MapHeight, map.MapData.size());
    const QRect onMap =
        QRect(column, row, stamp.width, stamp.height) & QRect(0, 0, map.MapWidth, map.MapHeight);
    if (onMap.isEmpty()) return false;
    ChangedCells changed(map);
    for (int r = onMap.top(); r <= onMap.bottom(); ++r) {
        for (int c = onMap.left(); c <= onMap.right(); ++c) {
            const std::int64_t index = std::int64_t(r) * map.MapWidth + c;
            if (index >= cells) break;
            changed.add(index, stamp.at(c - column, r - row));
        }
    }
    if (changed.bounds().isEmpty()) return false;
    pushChanges(document, QStringLiteral("Paste"), changed);
    return true;
}
