/*
 * Turns view pixels into cells, and cells into a selection or the area a stamp covers. It keeps no
 * state: callers pass everything in. Tool names convert both ways through mapToolName.
 */
#include "core/map/MapToolState.h"

#include "core/map/TilesetState.h"

#include <algorithm>

namespace {
int floorCell(int pixel) {
    constexpr int kBlock = TilesetState::kBlockSize;
    // The shift by one keeps exact multiples in their own cell: with 64-pixel blocks, -64 gives -1
    // and -65 gives -2.
    return pixel >= 0 ? pixel / kBlock : -((-(pixel + 1)) / kBlock) - 1;
}
} // namespace

QString mapToolName(MapTool tool) {
    switch (tool) {
    case MapTool::Fill:
        return QStringLiteral("fill");
    case MapTool::Select:
        return QStringLiteral("select");
    case MapTool::Paint:
        break;
    }
    return QStringLiteral("paint");
}

std::optional<MapTool> mapToolNamed(const QString& name) {
    for (MapTool tool : {MapTool::Paint, MapTool::Fill, MapTool::Select})
        if (name == mapToolName(tool)) return tool;
    return std::nullopt;
}

QRect selectionTo(const QPoint& anchor, const QPoint& cell, int mapWidth, int mapHeight) {
    // An empty map would give std::clamp an upper bound below 0, which is undefined.
    if (mapWidth <= 0 || mapHeight <= 0) return {};
    auto inside = [&](const QPoint& p) {
        return QPoint(std::clamp(p.x(), 0, mapWidth - 1), std::clamp(p.y(), 0, mapHeight - 1));
    };
    const QPoint a = inside(anchor), b = inside(cell);
    // QRect includes both corners, so anchor and cell being equal selects one cell.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QPoint stampOriginFor(const BlockRect& stamp, const QPoint& cell) {
    // Halves round down: a stamp 4 wide starts 2 columns left of cell.
    return cell - QPoint(stamp.width / 2, stamp.height / 2);
}

QRect stampCellsAt(const BlockRect& stamp, const QPoint& cell) {
    return QRect(stampOriginFor(stamp, cell), QSize(stamp.width, stamp.height));
}

QRect shownStampCells(const MapToolState& tools) {
    if (!tools.stamp || !tools.pointerCell) return {};
    return stampCellsAt(*tools.stamp, *tools.pointerCell);
}

QPoint cellOfPixel(int x, int y) {
    return QPoint(floorCell(x), floorCell(y));
}
