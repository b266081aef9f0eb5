/*
 * Writes a finished DemoWorld to disk, either as its list of named files or as PNG pictures of its
 * maps. The pictures are drawn by reading block and tile numbers back out of the ROM bytes at the
 * recorded offsets, so a table placed or recorded wrongly shows in them. Both ways create the
 * folder first and report failures as std::runtime_error.
 */
#include "DemoOutput.h"

#include "core/common/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <stdexcept>

namespace demo {

namespace {

constexpr int kBlockPixels = 64;
constexpr int kTilePixels = 16;
constexpr int kCellPixels = 32;

void makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create the folder " + folder.toStdString());
}

void writeFile(const QString& path, const QByteArray& bytes) {
    try {
        writeFileSafely(path, bytes);
    } catch (const TolvaneError& e) {
        // Callers then have one exception type to handle, the same one that makeFolder and
        // pngBytes throw.
        throw std::runtime_error(e.what());
    }
}

// A block image cut from the tiles picture by the block's 16 tile bytes in the ROM.
QImage blockImage(const QByteArray& rom, int blockOffset, const QImage& tiles) {
    QImage block(kBlockPixels, kBlockPixels, QImage::Format_RGB32);
    QPainter painter(&block);
    for (int k = 0; k < 16; ++k) {
        // The cast keeps bytes from 128 up positive. Tile 200 is cut from column 200 % 16 = 8 and
        // row 200 / 16 = 12, which is pixel (128, 192) of the tiles picture.
        const int tile = static_cast<unsigned char>(rom.at(blockOffset + k));
        const QRect source(kTilePixels * (tile % 16), kTilePixels * (tile / 16), kTilePixels, kTilePixels);
        painter.drawImage(QPoint(kTilePixels * (k % 4), kTilePixels * (k / 4)), tiles, source);
    }
    return block;
}

QImage mapImage(const DemoWorld& world, const PlacedMap& map) {
    const DemoTileset& tileset = world.tileset(map.layout.tileset);
    const int blocksetOffset = world.blocksetOffset(map.layout.tileset);
    const int width = map.layout.width();
    const int height = map.layout.height();
    QImage image(kBlockPixels * width, kBlockPixels * height, QImage::Format_RGB32);
    image.fill(Qt::magenta); // shows any cell left undrawn
    QPainter painter(&image);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const int block = static_cast<unsigned char>(world.rom.at(map.offset + r * width + c));
            // Block numbers count from 1, so block 3 has its 16 tile bytes at the blockset offset
            // + 32. A 0 or a number past the last block has no tiles, and its square stays
            // magenta.
            if (block < 1 || block > tileset.blockCount()) continue;
            painter.drawImage(QPoint(kBlockPixels * c, kBlockPixels * r),
                              blockImage(world.rom, blocksetOffset + 16 * (block - 1), tileset.tiles));
        }
    return image;
}

void markCell(QPainter& painter, int x, int y, const QColor& colour) {
    const QRect cell(kCellPixels * x, kCellPixels * y, kCellPixels, kCellPixels);
    QColor fill = colour;
    fill.setAlpha(128);
    painter.fillRect(cell, fill);
    painter.setPen(colour.darker());
    // With a one-pixel pen, drawRect reaches one pixel past the right and bottom of its rectangle;
    // shrinking it keeps the outline inside the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

QImage eventsImage(const QImage& mapPicture, const PlacedMap& map) {
    // The marks go on a copy, so the caller's plain picture keeps its pixels.
    QImage image = mapPicture;
    QPainter painter(&image);
    // Warps and signposts hold y in byte 0 and x in byte 1; people hold them one byte later, in
    // bytes 1 and 2.
    for (const WarpBytes& w : map.events.warps)
        markCell(painter, w[1], w[0], QColor(0x80, 0x30, 0xc0));
    for (const SignpostBytes& s : map.events.signposts)
        markCell(painter, s[1], s[0], QColor(0xf0, 0x90, 0x20));
    for (const PersonBytes& p : map.events.people)
        markCell(painter, p[2], p[1], QColor(0x20, 0xc0, 0xa0));
    return image;
}

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        throw std::runtime_error("cannot encode a preview: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace

void writeDemoFiles(const DemoWorld& world, const QString& folder) {
    makeFolder(folder);
    for (const DemoFile& file : world.files)
        writeFile(QDir(folder).filePath(file.name), file.bytes);
}

void writeDemoPreviews(const DemoWorld& world, const QString& folder) {
    makeFolder(folder);
    for (const PlacedMap& map : world.maps) {
        const QImage picture = mapImage(world, map);
        writeFile(QDir(folder).filePath(map.layout.name + ".png"), pngBytes(picture));
        writeFile(QDir(folder).filePath(map.layout.name + " events.png"),
                  pngBytes(eventsImage(picture, map)));
    }
}

} // namespace demo
