#include "core/events/EventDrawing.h"

#include "core/events/EventIcons.h"
#include "core/map/MapDrawing.h"

#include <QPainter>

QRect eventCellRect(int column, int row) {
    return {kEventCellSize * column, kEventCellSize * row, kEventCellSize, kEventCellSize};
}

void DrawEventIcon(QPainter& painter, int x, int y, EventKind kind, const EventIcons& icons) {
    const QImage& icon = icons.forKind(kind);
    if (icon.isNull()) return;
    painter.drawImage(x, y, icon);
}

namespace {
struct EventCellSpan {
    int firstColumn, lastColumn, firstRow, lastRow;
    bool contains(int column, int row) const {
        return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
    }
};

// Icons of different cells never overlap, so drawing kind by kind over the whole range gives
// the same picture as a cell-by-cell scan, at the cost of one pass over the tables.
void drawKind(QPainter& painter, const EventTables& tables, EventKind kind, const EventCellSpan& range,
              const EventIcons& icons) {
    for (int i = 0; i < tables.recordCount(kind); ++i) {
        const std::uint8_t* b = tables.recordBytes(kind, i);
        const int column = b[xByte(kind)];
        const int row = b[yByte(kind)];
        if (range.contains(column, row))
            DrawEventIcon(painter, kEventCellSize * column, kEventCellSize * row, kind, icons);
    }
}
} // namespace

DrawReport DrawEvents(QPainter& painter, const QRect& clip, const MapState& map, const TilesetState& tileset,
                      bool grid, const EventTables& tables, const EventIcons& icons,
                      const QColor& illegalFill, const ZoomedBlocks* zoomed) {
    const DrawReport report = DrawMap(painter, clip, map, tileset, grid, illegalFill, zoomed);
    if (clip.isEmpty()) return report;
    // Truncating division, as the view's cells are counted from its top-left corner.
    const EventCellSpan range{clip.left() / kEventCellSize, clip.right() / kEventCellSize,
                              clip.top() / kEventCellSize, clip.bottom() / kEventCellSize};
    for (EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person})
        drawKind(painter, tables, kind, range, icons);
    return report;
}
