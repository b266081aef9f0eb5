/*
 * Cuts a rectangle of block bytes out of a map and draws it again, through a painter or as an
 * image. copyBlockRect checks the selection against the map's size and then its data, so a
 * rectangle it returns holds exactly width times height bytes. Drawing wraps those bytes in a
 * temporary MapState for DrawMap, with the caller's tileset. That tileset may be smaller than the
 * bytes need, which blocksPastTilesetText puts into words.
 */
#include "core/map/BlockRect.h"

#include "core/common/HexText.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapState.h"
#include "core/map/TilesetState.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;

// The rectangle as a map of its own, so DrawMap draws it; the bytes are shared, not copied.
MapState asMap(const BlockRect& rect) {
    MapState map;
    map.MapData = rect.bytes;
    map.MapWidth = rect.width;
    map.MapHeight = rect.height;
    return map;
}
} // namespace

BlockRectCopy copyBlockRect(const MapState& map, const QRect& cells) {
    BlockRectCopy copy;
    if (cells.isEmpty() || !QRect(0, 0, map.MapWidth, map.MapHeight).contains(cells)) {
        copy.message = QStringLiteral("No blocks are selected on the map.");
        return copy;
    }
    // The bottom right cell has the highest index read, so checking it covers the whole selection.
    // With 42 bytes on a map 10 wide, X 1, Y 4 is index 41 and passes; X 2, Y 4 is 42 and is
    // refused, and the message names that cell.
    const std::int64_t last = std::int64_t(cells.bottom()) * map.MapWidth + cells.right();
    if (last >= map.MapData.size()) {
        copy.message = QStringLiteral("The selection reaches cells past the end of the map's data in the ROM "
                                      "(from X: %1 Y: %2 on); select only cells that hold blocks.")
                           .arg(map.MapData.size() % std::max(1, map.MapWidth))
                           .arg(map.MapData.size() / std::max(1, map.MapWidth));
        return copy;
    }
    BlockRect rect{cells.width(), cells.height(), {}};
    rect.bytes.reserve(qsizetype(rect.width) * rect.height);
    for (int row = cells.top(); row <= cells.bottom(); ++row)
        rect.bytes.append(map.MapData.constData() + std::int64_t(row) * map.MapWidth + cells.left(),
                          rect.width);
    copy.rect = std::move(rect);
    return copy;
}

void drawBlockRect(QPainter& painter, const QRect& region, const BlockRect& rect, const TilesetState& tileset,
                   const QColor& illegalFill) {
    DrawMap(painter, region, asMap(rect), tileset, false, illegalFill);
}

QImage blockRectPicture(const BlockRect& rect, const TilesetState& tileset, const QColor& illegalFill,
                        int maxSide) {
    if (rect.isEmpty()) return {};
    const std::int64_t side = std::int64_t(kBlock) * std::max(rect.width, rect.height);
    const double scale = side > maxSide ? double(maxSide) / double(side) : 1.0;
    // 64 by 4 blocks are 4096 by 256 pixels, so scale is 0.5 and the picture 2048 by 128. The
    // floor of 1 keeps a very thin rectangle from rounding to a null image.
    const QSize size(std::max(1, int(rect.width * kBlock * scale)),
                     std::max(1, int(rect.height * kBlock * scale)));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(illegalFill);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    if (scale < 1.0) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawBlockRect(painter, QRect(0, 0, rect.width * kBlock, rect.height * kBlock), rect, tileset,
                  illegalFill);
    return picture;
}

std::optional<QString> blocksPastTilesetText(const BlockRect& rect, int blockCount) {
    int lowest = 256, highest = 0;
    for (const char byte : rect.bytes) {
        const int block = quint8(byte);
        // Numbers up to and including blockCount pass. The quint8 cast above matters where char is
        // signed: 0x80 would turn negative and slip through.
        if (block <= blockCount) continue;
        lowest = std::min(lowest, block);
        highest = std::max(highest, block);
    }
    if (highest == 0) return std::nullopt;
    const QString blocks =
        lowest == highest ? QStringLiteral("block %1").arg(hexText(lowest, 2))
                          : QStringLiteral("blocks %1\u2013%2").arg(hexText(lowest, 2), hexText(highest, 2));
    return QStringLiteral("The stamp holds %1, past this tileset's %2 blocks.").arg(blocks).arg(blockCount);
}
