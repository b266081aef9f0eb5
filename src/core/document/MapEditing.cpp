#include "core/document/MapEditing.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/PaintCommand.h"
#include "core/document/commands/PlaceBlocksCommand.h"
#include "core/map/BlockRect.h"
#include "core/map/FloodFill.h"
#include "core/map/MapPainting.h"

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
    const EditorState& state = document.state();
    const auto block = std::uint8_t(state.paint.CurrentBlock & 0xFF);
    auto command = std::make_unique<PaintCommand>(document, state.paint.stroke, cells, block);
    for (const MapCell& cell : cells)
        if (std::uint8_t(state.map.MapData.at(qsizetype(cell.index))) == block)
            document.notifyCellsChanged(QRect(cell.column, cell.row, 1, 1));
    document.push(command.release());
}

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
    std::vector<CellChange> take() { return std::move(m_cells); }
    QRect bounds() const {
        return m_cells.empty() ? QRect() : QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom));
    }

private:
    const MapState& m_map;
    std::vector<CellChange> m_cells;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

void pushChanges(EditorDocument& document, const QString& text, ChangedCells& changed) {
    const QRect bounds = changed.bounds();
    document.push(new PlaceBlocksCommand(document, text, changed.take(), bounds));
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
    paint.Painting = false;
    // A later press starts a run of its own, so a new step even when no other step came between.
    paint.stroke = 0;
    document.endTouch();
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
    const MapState& map = document.state().map;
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
