#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

// The block images of the tileset built last, and the tiles picture they were cut from.
struct TilesetState {
    static constexpr int kSlotCount = 256;
    static constexpr int kBlockSize = 64;
    static constexpr int kTileSize = 16;

    QImage TilesBitmap{144, 96, QImage::Format_RGB32};
    // Slot i holds block number i + 1; a slot is null until first needed, then reused.
    std::array<QImage, kSlotCount> BlockImages;
    int BlockCount = 0;
    std::int32_t BlocksetOffset = 0;
    std::uint8_t CurrentTileset = 0;

    // What the images were built from. A failed request changes BlocksetOffset and BlockCount
    // but not the images, so whoever writes blocks back goes by these.
    std::int32_t builtBlocksetOffset = 0;
    int builtBlockCount = 0;
    // The 256 tiles of the built tileset's picture, 16 x 16 pixels each, one after the other,
    // kept so that one block's image can be redrawn without rebuilding the others.
    std::vector<quint32> cutTiles;
};
