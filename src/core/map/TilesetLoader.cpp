/*
 * Builds a tileset's block images in two stages that share a TilesetState. requestTileset reads
 * the definition and the tiles picture into it; after the answer Ready, buildBlockImages cuts the
 * picture into 256 squares, reads 16 tile numbers per block from the ROM and lays the squares out
 * 4 x 4. CurrentTileset is set at the end of the second stage, so a tileset that was requested but
 * not built is not taken for a finished one.
 */
#include "core/map/TilesetLoader.h"

#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/config/IniFile.h"
#include "core/map/TilesPictureSize.h"
#include "core/map/TilesetState.h"
#include "core/rom/RomImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kTile = TilesetState::kTileSize;
constexpr int kBlock = TilesetState::kBlockSize;
constexpr int kTilesPerBlock = 16;
// Far more than any tile sheet needs, and a bound on what a wrong file can make us hold.
constexpr qint64 kMaxTilesPicture = 64 * 1024 * 1024;

QString sectionOf(std::uint8_t n) {
    return QString::number(n);
}

// The 256 tiles cut out once, 16 x 16 pixels each, one after the other: a block is then built
// from whole-row copies without any bounds test.
std::vector<quint32> cutTiles(const QImage& picture) {
    // Filling first with the missing colour means the copying below only has to touch pixels the
    // picture has.
    std::vector<quint32> tiles(256 * kTile * kTile, kMissingTileColor);
    for (int t = 0; t < 256; ++t) {
        const int left = kTile * (t % 16);
        const int top = kTile * (t / 16);
        // In a picture 250 pixels wide the last column of tiles starts at 240 and gets 10 pixels
        // per row, leaving 6 in the missing colour. A tile wholly outside is clamped to 0.
        const int width = std::clamp(picture.width() - left, 0, kTile);
        const int height = std::clamp(picture.height() - top, 0, kTile);
        for (int y = 0; y < height; ++y) {
            // Reads pixels as 32-bit values, so the picture must already be in a 32-bit format;
            // buildBlockImages converts it beforehand.
            const auto* src = reinterpret_cast<const quint32*>(picture.constScanLine(top + y)) + left;
            std::memcpy(&tiles[(t * kTile + y) * kTile], src, size_t(width) * sizeof(quint32));
        }
    }
    return tiles;
}

// Reads all tile bytes in one run; where the ROM ends, the byte read last stands for the rest.
std::vector<quint8> readTileBytes(RomImage& rom, std::int32_t offset, int blockCount) {
    const std::int64_t wanted = std::int64_t(blockCount) * kTilesPerBlock;
    std::vector<quint8> bytes(size_t(wanted), 0);
    rom.setCursor(offset);
    const std::int64_t got = rom.read(bytes.data(), wanted);
    const quint8 last = got > 0 ? bytes[size_t(got - 1)] : 0;
    // If the ROM ends after 20 of 32 bytes, bytes 20 to 31 repeat byte 19.
    std::fill(bytes.begin() + got, bytes.end(), last);
    return bytes;
}

} // namespace

void drawBlockFromTiles(QImage& block, const quint8* tileBytes, const std::vector<quint32>& tiles) {
    for (int k = 0; k < kTilesPerBlock; ++k) {
        // A tile number is one byte, so it cannot exceed 255 and stays inside the 256 cut tiles.
        // The block itself must be 32 bits per pixel, as whole rows are copied into it.
        const quint32* tile = &tiles[size_t(tileBytes[k]) * kTile * kTile];
        const int x = kTile * (k % 4);
        const int y = kTile * (k / 4);
        for (int row = 0; row < kTile; ++row) {
            auto* dst = reinterpret_cast<quint32*>(block.scanLine(y + row)) + x;
            std::memcpy(dst, tile + row * kTile, kTile * sizeof(quint32));
        }
    }
}

TilesetDefinition readTilesetDefinition(const IniFile& ini, std::uint8_t n) {
    return {ini.ReadInteger(sectionOf(n), QStringLiteral("Start offset"), 0),
            std::clamp(ini.ReadInteger(sectionOf(n), QStringLiteral("Blocks"), 0), 0,
                       int(TilesetState::kSlotCount)),
            ini.ReadString(sectionOf(n), QStringLiteral("Tiles"), QString())};
}

QImage readTilesPicture(const std::filesystem::path& programFolder, const QString& name) {
    const QString path = QString::fromStdString(programFolder.string()) + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        throw TolvaneError(QStringLiteral("Cannot open the tiles picture \"%1\"").arg(path));
    const QByteArray bytes = readWholeFile(path, kMaxTilesPicture, QStringLiteral("a tiles picture"));
    // Has to come before decoding, because the decoded image no longer shows that rows were
    // missing.
    if (const QString shortfall = tilesPictureShortfall(path, bytes); !shortfall.isNull())
        throw TolvaneError(shortfall);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    // Without this the reader could fall back on the content and accept another format under a BMP
    // name.
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        throw TolvaneError(
            QStringLiteral("The tiles picture \"%1\" is not a readable BMP picture").arg(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

QString tilesetNotFoundText(std::uint8_t n) {
    return QStringLiteral("Tileset %1 was not found in \"Tilesets.ini\". Loading will be cancelled.").arg(n);
}

TilesetRequest requestTileset(TilesetState& ts, const IniFile& tilesetsIni,
                              const std::filesystem::path& programFolder, std::uint8_t n) {
    // Answers before the ini or the picture is read, so later changes to either are not noticed
    // while n stays the current tileset.
    if (n == ts.CurrentTileset) return {TilesetRequest::Outcome::AlreadyBuilt, {}};
    const TilesetDefinition definition = readTilesetDefinition(tilesetsIni, n);
    ts.BlocksetOffset = definition.startOffset;
    // Returns before BlockCount and TilesBitmap are touched, but BlocksetOffset is already 0 by
    // then.
    if (ts.BlocksetOffset == 0) return {TilesetRequest::Outcome::NotDefined, tilesetNotFoundText(n)};
    ts.BlockCount = definition.blocks;
    ts.TilesBitmap = readTilesPicture(programFolder, definition.tiles);
    return {TilesetRequest::Outcome::Ready, {}};
}

// Needs the BlocksetOffset, BlockCount and TilesBitmap that requestTileset stored; n only labels
// the result and must be the tileset requested.
void buildBlockImages(TilesetState& ts, RomImage& rom, std::uint8_t n) {
    const int count = std::clamp(ts.BlockCount, 0, int(TilesetState::kSlotCount));
    for (int i = 0; i < count; ++i) {
        // Images from an earlier build are reused and drawn over; slots from count upwards keep
        // what they held.
        if (ts.BlockImages[i].isNull()) ts.BlockImages[i] = QImage(kBlock, kBlock, QImage::Format_RGB32);
    }
    // Kept in the state so that single blocks can be redrawn with drawBlockFromTiles without
    // cutting the picture again.
    ts.cutTiles = cutTiles(ts.TilesBitmap.convertToFormat(QImage::Format_RGB32));
    const std::vector<quint8> bytes = readTileBytes(rom, ts.BlocksetOffset, count);
    for (int i = 0; i < count; ++i)
        drawBlockFromTiles(ts.BlockImages[i], &bytes[size_t(i) * kTilesPerBlock], ts.cutTiles);
    // Records what the images were really built from, with the clamped count, since the plain
    // fields may already be changed by a later request.
    ts.builtBlocksetOffset = ts.BlocksetOffset;
    ts.builtBlockCount = count;
    ts.CurrentTileset = n;
}

QString loadingTilesetText(std::uint8_t n) {
    return QStringLiteral("Loading Tileset %1 please wait...").arg(n);
}

QString tilesetLoadedText(std::uint8_t n) {
    return QStringLiteral("Tileset %1 loaded.").arg(n);
}
