#pragma once

#include "GbcTiles.h"
#include "PixelGrid.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace demo {

// Tile numbers of a square of 2 x 2 tiles, the size of one event cell.
struct Quad {
    int topLeft, topRight, bottomLeft, bottomRight;
};

// The 16 tile numbers of a block, four rows of four from the top left.
using BlockTiles = std::array<int, 16>;
using BlockRow = std::array<int, 4>;

BlockTiles blockOfRows(BlockRow row0, BlockRow row1, BlockRow row2, BlockRow row3);
// The block's four event cells: top left, top right, bottom left, bottom right.
BlockTiles blockOfQuads(Quad topLeft, Quad topRight, Quad bottomLeft, Quad bottomRight);
BlockTiles blockOfTile(int tile);
Quad quadOfTile(int tile);

// A finished tileset: its tiles picture, its blockset bytes and the map symbol of each block.
// The picture is what its tiles show as Game Boy Color graphics (gbc), so that the editor can
// make it again from the ROM.
struct DemoTileset {
    int number = 0;
    QString tilesFileName;
    QImage tiles;
    GbcTiles gbc;
    QByteArray blockset;
    std::map<char, int> blockOfSymbol;

    int blockCount() const { return int(blockset.size() / 16); }
};

// Collects a tileset's art tile by tile and its blocks one by one, numbering both in order.
class TilesetBuilder {
public:
    static constexpr int kTilesPerRow = 16;
    static constexpr int kTilePixels = 8;

    TilesetBuilder();

    int addTile(const PixelGrid& tile);
    // A picture whose sides are multiples of 8 pixels, cut into tiles numbered row by row.
    std::vector<int> addTiles(const PixelGrid& picture);
    // A picture of 16 x 16 pixels as one event cell.
    Quad addQuad(const PixelGrid& picture);
    const PixelGrid& tileArt(int tile) const { return m_tiles.at(std::size_t(tile)); }

    // Map files name this block by its symbol; returns the block number, counted from 1.
    int addBlock(char symbol, const BlockTiles& tiles);

    DemoTileset finish(int number, const QString& tilesFileName, const Palette& palette) const;

private:
    std::vector<PixelGrid> m_tiles;
    QByteArray m_blockset;
    std::map<char, int> m_blockOfSymbol;
};

} // namespace demo
