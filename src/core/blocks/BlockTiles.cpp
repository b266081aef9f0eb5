#include "core/blocks/BlockTiles.h"

#include "core/common/HexText.h"
#include "core/map/TilesetLoader.h"
#include "core/map/TilesetState.h"
#include "core/rom/RomImage.h"

#include <algorithm>

namespace {
constexpr int kTile = TilesetState::kTileSize;
constexpr int kBytes = 16;

bool insideRom(const RomImage& rom, std::int64_t address) {
    return address >= 0 && address < rom.size();
}
} // namespace

int editableBlockCount(const TilesetState& tileset) {
    return std::clamp(tileset.builtBlockCount, 0, int(TilesetState::kSlotCount));
}

std::int64_t blockAddress(const TilesetState& tileset, int blockIndex) {
    // Widened to 64 bits before the arithmetic, so the sum cannot overflow int. With the blockset
    // at 0x4000, block 3 starts at 0x4000 + 16 * 3 = 0x4030.
    return std::int64_t(tileset.builtBlocksetOffset) + std::int64_t(kBytes) * blockIndex;
}

BlockTiles readBlockTiles(const RomImage& rom, const TilesetState& tileset, int blockIndex) {
    const char* bytes = rom.bytes().constData();
    const std::int64_t start = tileset.builtBlocksetOffset;
    const std::int64_t address = blockAddress(tileset, blockIndex);
    // The byte the build read last before it ran out of ROM.
    std::uint8_t last = 0;
    // A blockset that starts inside the ROM and runs out of it has read the ROM's final byte last;
    // one that starts outside has read nothing and keeps 0.
    if (insideRom(rom, start)) last = std::uint8_t(bytes[rom.size() - 1]);
    BlockTiles tiles{};
    for (int k = 0; k < kBytes; ++k) {
        const std::int64_t at = address + k;
        tiles[k] = insideRom(rom, at) ? std::uint8_t(bytes[at]) : last;
    }
    return tiles;
}

int storableBlockBytes(const RomImage& rom, std::int64_t address) {
    int count = 0;
    for (int k = 0; k < kBytes; ++k)
        count += insideRom(rom, address + k) ? 1 : 0;
    return count;
}

void writeBlockTiles(RomImage& rom, std::int64_t address, const BlockTiles& tiles) {
    for (int k = 0; k < kBytes; ++k) {
        if (!insideRom(rom, address + k)) continue;
        rom.setCursor(address + k);
        rom.write(&tiles[k], 1);
    }
}

RomWrites blockTilesWrites(const RomImage& rom, std::int64_t address, const BlockTiles& tiles) {
    // The bytes inside the image are one run: the image is a single range of offsets.
    QByteArray run;
    std::int64_t start = -1;
    for (int k = 0; k < kBytes; ++k) {
        if (!insideRom(rom, address + k)) continue;
        if (start < 0) start = address + k;
        run.append(char(tiles[k]));
    }
    RomWrites writes;
    if (start >= 0) writes.add(start, run);
    return writes;
}

void redrawBlockImage(TilesetState& tileset, int blockIndex, const BlockTiles& tiles) {
    if (blockIndex < 0 || blockIndex >= editableBlockCount(tileset)) return;
    // A tile byte can be any value from 0 to 255, so pixels for all 256 tiles must be present
    // before drawing.
    if (tileset.cutTiles.size() < size_t(256 * kTile * kTile)) return;
    QImage& image = tileset.BlockImages[size_t(blockIndex)];
    if (image.isNull() || image.format() != QImage::Format_RGB32)
        image = QImage(TilesetState::kBlockSize, TilesetState::kBlockSize, QImage::Format_RGB32);
    drawBlockFromTiles(image, tiles.data(), tileset.cutTiles);
}

int tileAt(int x, int y) {
    // Tested before dividing, because integer division rounds toward zero and would put a point
    // just left of or above the picture in tile 0.
    if (x < 0 || y < 0) return -1;
    return x / kTile + 16 * (y / kTile);
}

int blockCellAt(int x, int y) {
    if (x < 0 || y < 0 || x >= 4 * kTile || y >= 4 * kTile) return -1;
    // In a 64 x 64 block the cells are 16 wide, so the point (20, 35) gives 1 + 4 * 2 = 9.
    return x / kTile + 4 * (y / kTile);
}

QString tileLabelText(int tile) {
    return QStringLiteral("Tile: ") + hexText(tile, 2);
}

QString blockLabelText(int blockIndex) {
    return QStringLiteral("Block: ") + hexText(blockIndex, 2);
}

QString addressLabelText(std::int64_t address) {
    return QStringLiteral("Address: ") + hexText(address, 2);
}

QString blockEditorCaption(std::uint8_t tileset) {
    return QStringLiteral("Block Editor - Tileset ") + QString::number(tileset);
}

QString blockPastEndText(int blockIndex, int unstored) {
    return QStringLiteral("Block %1 ends past the end of the ROM image: %2 of its 16 tiles cannot be "
                          "stored and were not written.")
        .arg(hexText(blockIndex, 2))
        .arg(unstored);
}
