/*
 * Paints the map and the block palette through a QPainter, limited to the region asked for.
 * DrawMap turns the region into cells with cellsMeeting, gets each cell's image from blockImage
 * and reports whether one had none. noteDrawReport then carries that report into the map's hint.
 * DrawBlocks works out its own range of palette slots and skips missing images without a report.
 */
#include "core/map/MapDrawing.h"

#include "core/map/MapState.h"
#include "core/map/TilesetState.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;

// A stroked QRect covers its size plus the pen: one pixel less gives the 64-pixel square.
QRect outlineOf(int x, int y, int width, int height) {
    return QRect(x, y, width - 1, height - 1);
}

const QImage* blockImage(const TilesetState& ts, int blockNumber) {
    // Block numbers start at 1, so block 1 is slot 0 and a byte of 0 has no image. The minimum
    // keeps the slot below kSlotCount even when BlockCount is larger.
    if (blockNumber < 1 || blockNumber > std::min(ts.BlockCount, int(TilesetState::kSlotCount)))
        return nullptr;
    const QImage& image = ts.BlockImages[size_t(blockNumber - 1)];
    return image.isNull() ? nullptr : &image;
}

void drawIllegalCell(QPainter& painter, int x, int y, const QColor& fill) {
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    painter.drawRect(outlineOf(x, y, kBlock, kBlock));
    // DrawMap draws its grid outlines with no brush; with the fill left set, they would cover the
    // block images.
    painter.setBrush(Qt::NoBrush);
}
} // namespace

QRect cellRect(int column, int row) {
    return QRect(kBlock * column, kBlock * row, kBlock, kBlock);
}

CellRange cellsMeeting(const QRect& region, int mapWidth, int mapHeight) {
    CellRange range;
    if (region.isEmpty() || mapWidth <= 0 || mapHeight <= 0) return range;
    // Floor division: a region reaching left of or above the surface starts at cell 0.
    auto cellOf = [](int pixel) { return pixel < 0 ? -1 - (-1 - pixel) / kBlock : pixel / kBlock; };
    range.firstColumn = std::max(0, cellOf(region.left()));
    range.firstRow = std::max(0, cellOf(region.top()));
    // A region wholly left of the map ends at a pixel such as -1, which cellOf puts in cell -1, so
    // the last column stays below the first and the range is empty. Division toward zero would
    // give 0 and draw column 0.
    range.lastColumn = std::min(mapWidth - 1, cellOf(region.right()));
    range.lastRow = std::min(mapHeight - 1, cellOf(region.bottom()));
    return range;
}

DrawReport DrawMap(QPainter& painter, const QRect& region, const MapState& map, const TilesetState& tileset,
                   bool grid, const QColor& illegalFill) {
    DrawReport report;
    const CellRange cells = cellsMeeting(region, map.MapWidth, map.MapHeight);
    if (cells.isEmpty()) return report;
    // Read as unsigned bytes, so block numbers above 127 do not turn negative.
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    const qint64 available = map.MapData.size();
    bool illegalSeen = false;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
        for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
            // Cells are stored row by row, one byte each: with a width of 20, column 3 of row 2 is
            // byte 43.
            const qint64 index = qint64(r) * map.MapWidth + c;
            const int x = kBlock * c;
            const int y = kBlock * r;
            // A cell past the end of MapData is drawn as illegal instead of being read.
            const QImage* image = index < available ? blockImage(tileset, data[index]) : nullptr;
            if (image) {
                painter.drawImage(x, y, *image);
            } else {
                drawIllegalCell(painter, x, y, illegalFill);
                illegalSeen = true;
            }
            if (grid) painter.drawRect(outlineOf(x, y, kBlock, kBlock));
        }
    }
    report.illegalBlockSeen = illegalSeen;
    return report;
}

bool noteDrawReport(MapState& map, const DrawReport& report) {
    const QString warning = QString::fromLatin1(kIllegalBlockHint);
    // An unchanged hint returns false, so repeated drawing of the same illegal blocks reports a
    // change only once.
    if (!report.illegalBlockSeen || map.mapHint == warning) return false;
    map.mapHint = warning;
    return true;
}

void DrawBlocks(QPainter& painter, const TilesetState& ts, bool grid, const QRect& region) {
    // A count of 0 makes last -1, and the loop draws nothing.
    const int count = std::clamp(ts.BlockCount, 0, int(TilesetState::kSlotCount));
    int first = 0;
    int last = count - 1;
    if (!region.isNull()) {
        first = std::max(0, region.top() / kBlock);
        // The bottom pixel is inclusive: a region from y = 100 to 199 covers slots 1 to 3, which
        // are blocks 2 to 4.
        last = std::min(last, region.bottom() / kBlock);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (int i = first; i <= last; ++i) {
        const QImage& image = ts.BlockImages[size_t(i)];
        if (!image.isNull()) painter.drawImage(0, kBlock * i, image);
        // Drawn after the image so that the lines stay visible, and also for a slot without an
        // image.
        if (grid) painter.drawRect(outlineOf(0, kBlock * i, 2 * kBlock, kBlock));
    }
}
