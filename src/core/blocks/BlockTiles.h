#pragma once

#include "core/rom/RomWrites.h"

#include <QString>
#include <array>
#include <cstdint>

class RomImage;
struct TilesetState;

// The 16 tile numbers of one block, row by row from the top, each row from the left.
inline constexpr int kBlockTileBytes = 16;
using BlockTiles = std::array<std::uint8_t, kBlockTileBytes>;

// Blocks of the tileset whose images were built last: a tileset request that failed afterwards
// does not make its blocks editable.
int editableBlockCount(const TilesetState& tileset);
// ROM offset of the block with the given index from 0 of the built tileset.
std::int64_t blockAddress(const TilesetState& tileset, int blockIndex);

// Reads a block's tile bytes by the rule its image was built with: where the ROM ends, the byte
// read last in the blockset stands for the rest (0 when none was read).
BlockTiles readBlockTiles(const RomImage& rom, const TilesetState& tileset, int blockIndex);
// How many of the block's 16 bytes lie inside the ROM image (the ones a write can store).
int storableBlockBytes(const RomImage& rom, std::int64_t address);
// Writes the bytes of the block that lie inside the ROM image; the image never grows.
void writeBlockTiles(RomImage& rom, std::int64_t address, const BlockTiles& tiles);
// The same bytes as writes to make one undo step of: only those inside the ROM image.
RomWrites blockTilesWrites(const RomImage& rom, std::int64_t address, const BlockTiles& tiles);

// Redraws image blockIndex of the built tileset from tile bytes, leaving every other block alone.
void redrawBlockImage(TilesetState& tileset, int blockIndex, const BlockTiles& tiles);

// The tile number under a point of the tiles picture (sixteen tiles a row).
int tileAt(int x, int y);
// The cell (0 to 15) of a 64 x 64 block under a point; -1 outside the cells.
int blockCellAt(int x, int y);

// The labels of the block editor.
QString tileLabelText(int tile);
QString blockLabelText(int blockIndex);
QString addressLabelText(std::int64_t address);
QString blockEditorCaption(std::uint8_t tileset);
// The warning when some of a block's bytes lie past the end of the ROM image.
QString blockPastEndText(int blockIndex, int unstored);
