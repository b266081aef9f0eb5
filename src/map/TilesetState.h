#pragma once

#include <QImage>
#include <array>
#include <cstdint>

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
};
