#include "core/map/MapDrawing.h"

#include "core/map/MapState.h"
#include "core/map/TilesetState.h"
#include "core/map/ZoomedBlocks.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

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

namespace {
// The screen edge of cell n at a zoom of scale: a whole pixel, so cells meet without gaps.
int screenEdge(int cell, qreal scale) {
    return qRound(qreal(kBlock) * cell * scale);
}

// The map drawn in screen pixels for a scaled painter: blocks from the zoom's images (or scaled
// from their own when none is given), while the grid and the illegal cells' outlines stay one
// screen pixel wide so that they remain readable at every zoom. Row by row, as the surface's
// memory lies.
bool drawZoomedMap(QPainter& painter, const CellRange& cells, const MapState& map,
                   const TilesetState& tileset, bool grid, const QColor& illegalFill,
                   const ZoomedBlocks* zoomed) {
    const QTransform scaled = painter.worldTransform();
    const qreal scale = scaled.m11();
    painter.save();
    painter.setWorldTransform(QTransform::fromTranslate(scaled.dx(), scaled.dy()));
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    const qint64 available = map.MapData.size();
    bool illegalSeen = false;
    // Each block's picture is looked up once a paint, not once a cell: a screen at 25 % holds
    // thousands of cells.
    std::array<const QImage*, 256> sized{};
    std::array<const QImage*, 256> source{};
    std::array<bool, 256> resolved{};
    const auto resolve = [&](int number) {
        resolved[size_t(number)] = true;
        source[size_t(number)] = blockImage(tileset, number);
        if (source[size_t(number)] && zoomed && zoomed->cellSize() == screenEdge(1, scale) &&
            zoomed->grid() == grid)
            sized[size_t(number)] = zoomed->image(number, *source[size_t(number)]);
    };
    std::vector<int> columnEdges;
    for (int c = cells.firstColumn; c <= cells.lastColumn + 1; ++c)
        columnEdges.push_back(screenEdge(c, scale));
    for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
        const int y = screenEdge(r, scale);
        const int height = screenEdge(r + 1, scale) - y;
        const qint64 rowStart = qint64(r) * map.MapWidth;
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
            const qint64 index = rowStart + c;
            const int x = columnEdges[size_t(c - cells.firstColumn)];
            const int width = columnEdges[size_t(c - cells.firstColumn + 1)] - x;
            const int number = index < available ? data[index] : 0;
            if (!resolved[size_t(number)]) resolve(number);
            // Cells of whole-pixel zooms are all of the zoom's size; others differ by a pixel.
            const QImage* picture = width == height ? sized[size_t(number)] : nullptr;
            if (picture && picture->width() == width) {
                painter.drawImage(x, y, *picture);
                continue;
            }
            if (const QImage* image = source[size_t(number)]) {
                painter.drawImage(QRect(x, y, width, height), *image);
            } else {
                painter.setPen(Qt::black);
                painter.setBrush(illegalFill);
                painter.drawRect(outlineOf(x, y, width, height));
                painter.setBrush(Qt::NoBrush);
                illegalSeen = true;
            }
            if (grid) {
                painter.setPen(Qt::black);
                painter.drawRect(outlineOf(x, y, width, height));
            }
        }
    }
    painter.restore();
    return illegalSeen;
}

// Blocks side by side, columns to a row. Each block has the one column's grid lines (above,
// below and left of it); what a last, short row leaves empty is the surface's to fill.
void drawBlockColumns(QPainter& painter, const TilesetState& ts, bool grid, const QRect& region,
                      int columns) {
    const int count = std::clamp(ts.BlockCount, 0, int(TilesetState::kSlotCount));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const QRect block(kBlock * (i % columns), kBlock * (i / columns), kBlock, kBlock);
        if (!region.isNull() && !region.intersects(block)) continue;
        const QImage& image = ts.BlockImages[size_t(i)];
        if (!image.isNull()) painter.drawImage(block.topLeft(), image);
        if (grid) painter.drawLine(block.topLeft(), block.topRight());
        if (grid) painter.drawLine(block.bottomLeft(), block.bottomRight());
        if (grid) painter.drawLine(block.topLeft(), block.bottomLeft());
    }
}

bool isZoomed(const QPainter& painter) {
    const QTransform& t = painter.worldTransform();
    return t.type() == QTransform::TxScale && t.m11() == t.m22() && t.m11() > 0 && t.m11() != 1;
}
} // namespace

DrawReport DrawMap(QPainter& painter, const QRect& region, const MapState& map, const TilesetState& tileset,
                   bool grid, const QColor& illegalFill, const ZoomedBlocks* zoomed) {
    DrawReport report;
    const CellRange cells = cellsMeeting(region, map.MapWidth, map.MapHeight);
    if (cells.isEmpty()) return report;
    if (isZoomed(painter)) {
        report.illegalBlockSeen = drawZoomedMap(painter, cells, map, tileset, grid, illegalFill, zoomed);
        return report;
    }
    const auto* data = reinterpret_cast<const quint8*>(map.MapData.constData());
    const qint64 available = map.MapData.size();
    bool illegalSeen = false;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // Row by row, as the map's bytes and the surface's memory lie.
    for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
        for (int c = cells.firstColumn; c <= cells.lastColumn; ++c) {
            const qint64 index = qint64(r) * map.MapWidth + c;
            const int x = kBlock * c;
            const int y = kBlock * r;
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

void DrawBlocks(QPainter& painter, const TilesetState& ts, bool grid, const QRect& region, int columns) {
    if (columns > 1) {
        drawBlockColumns(painter, ts, grid, region, columns);
        return;
    }
    const int count = std::clamp(ts.BlockCount, 0, int(TilesetState::kSlotCount));
    int first = 0;
    int last = count - 1;
    if (!region.isNull()) {
        first = std::max(0, region.top() / kBlock);
        last = std::min(last, region.bottom() / kBlock);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (int i = first; i <= last; ++i) {
        const QImage& image = ts.BlockImages[size_t(i)];
        if (!image.isNull()) painter.drawImage(0, kBlock * i, image);
        if (grid) painter.drawRect(outlineOf(0, kBlock * i, 2 * kBlock, kBlock));
    }
}

QRect paletteBlockRect(int blockNumber, int columns) {
    const int i = blockNumber - 1;
    const int across = std::max(1, columns);
    return QRect(kBlock * (i % across), kBlock * (i / across), kBlock, kBlock);
}

void DrawChosenBlockFrame(QPainter& painter, int blockNumber, int blockCount, int columns) {
    if (blockNumber < 1 || blockNumber > std::min(blockCount, int(TilesetState::kSlotCount))) return;
    const QRect block = paletteBlockRect(blockNumber, columns);
    // Inside the block's own square, so one column's 64-pixel palette shows all of it: black,
    // two pixels of yellow, black, seen on light and dark tiles alike.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawRect(block.adjusted(0, 0, -1, -1));
    painter.drawRect(block.adjusted(3, 3, -4, -4));
    painter.setPen(QPen(QColor(255, 220, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(block).adjusted(2, 2, -2, -2));
    painter.restore();
}
