/*
 * Gathers tiles and blocks under running numbers and turns them into a finished tileset. Tiles
 * have to be added before the blocks that use them, because addBlock refuses numbers not yet given
 * out. Tile art stays in palette characters until finish looks up the colours and hands them to
 * fitToGbc. Bad input throws std::logic_error.
 */
#include "TilesetBuilder.h"

#include <stdexcept>

namespace demo {

namespace {
// Also keeps every tile number within the single byte it gets in the blockset.
constexpr int kSheetTiles = 256;
} // namespace

BlockTiles blockOfRows(BlockRow row0, BlockRow row1, BlockRow row2, BlockRow row3) {
    BlockTiles tiles{};
    const std::array<BlockRow, 4> rows{row0, row1, row2, row3};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            tiles[std::size_t(4 * r + c)] = rows[std::size_t(r)][std::size_t(c)];
    return tiles;
}

// The cells' rows interleave: top cells {1, 2, 3, 4} and {5, 6, 7, 8} give the rows 1 2 5 6 and 3
// 4 7 8.
BlockTiles blockOfQuads(Quad topLeft, Quad topRight, Quad bottomLeft, Quad bottomRight) {
    return blockOfRows(
        {topLeft.topLeft, topLeft.topRight, topRight.topLeft, topRight.topRight},
        {topLeft.bottomLeft, topLeft.bottomRight, topRight.bottomLeft, topRight.bottomRight},
        {bottomLeft.topLeft, bottomLeft.topRight, bottomRight.topLeft, bottomRight.topRight},
        {bottomLeft.bottomLeft, bottomLeft.bottomRight, bottomRight.bottomLeft, bottomRight.bottomRight});
}

BlockTiles blockOfTile(int tile) {
    BlockTiles tiles;
    tiles.fill(tile);
    return tiles;
}

Quad quadOfTile(int tile) {
    return {tile, tile, tile, tile};
}

TilesetBuilder::TilesetBuilder() = default;

int TilesetBuilder::addTile(const PixelGrid& tile) {
    if (tile.width() != kTilePixels || tile.height() != kTilePixels)
        throw std::logic_error("a tile must be 8 x 8 pixels");
    if (m_tiles.size() >= std::size_t(kSheetTiles))
        throw std::logic_error("more than 256 tiles in one tileset");
    // Equal art is not looked for, so the same tile added twice takes two numbers. Numbers count
    // from 0.
    m_tiles.push_back(tile);
    return int(m_tiles.size()) - 1;
}

std::vector<int> TilesetBuilder::addTiles(const PixelGrid& picture) {
    if (picture.width() % kTilePixels != 0 || picture.height() % kTilePixels != 0)
        throw std::logic_error("a picture of tiles must measure whole tiles");
    std::vector<int> numbers;
    // Row by row, which addQuad relies on for its corner order. If the sheet fills up midway, the
    // tiles already cut stay added.
    for (int y = 0; y < picture.height(); y += kTilePixels)
        for (int x = 0; x < picture.width(); x += kTilePixels)
            numbers.push_back(addTile(picture.crop(x, y, kTilePixels, kTilePixels)));
    return numbers;
}

Quad TilesetBuilder::addQuad(const PixelGrid& picture) {
    if (picture.width() != 2 * kTilePixels || picture.height() != 2 * kTilePixels)
        throw std::logic_error("an event cell picture must be 16 x 16 pixels");
    const std::vector<int> n = addTiles(picture);
    return {n[0], n[1], n[2], n[3]};
}

int TilesetBuilder::addBlock(char symbol, const BlockTiles& tiles) {
    if (m_blockOfSymbol.count(symbol))
        throw std::logic_error(std::string("block symbol used twice: ") + symbol);
    // All tiles are checked before the first is appended, so a refused block leaves no partial 16
    // bytes to shift later ones.
    for (int tile : tiles)
        if (tile < 0 || tile >= int(m_tiles.size()))
            throw std::logic_error(std::string("block uses a tile that was never drawn: ") + symbol);
    for (int tile : tiles)
        m_blockset.append(char(tile));
    // Taken after appending, so the first block is 1, and block n starts at byte 16 * (n - 1).
    const int number = int(m_blockset.size() / 16);
    m_blockOfSymbol[symbol] = number;
    return number;
}

DemoTileset TilesetBuilder::finish(int number, const QString& tilesFileName, const Palette& palette) const {
    std::vector<std::array<QRgb, 64>> tiles;
    for (const PixelGrid& art : m_tiles) {
        // This reference holds only until the next emplace_back, which may move the tiles.
        std::array<QRgb, 64>& tile = tiles.emplace_back();
        for (int y = 0; y < kTilePixels; ++y)
            for (int x = 0; x < kTilePixels; ++x)
                tile[std::size_t(kTilePixels * y + x)] = palette.colour(art.at(x, y));
    }
    DemoTileset tileset;
    tileset.number = number;
    tileset.tilesFileName = tilesFileName;
    tileset.gbc = fitToGbc(tiles);
    // Taken from the fitted graphics rather than the drawn art, so the picture shows the colours
    // after reduction to the palettes.
    tileset.tiles = tileset.gbc.picture.convertToFormat(QImage::Format_RGB888);
    tileset.blockset = m_blockset;
    tileset.blockOfSymbol = m_blockOfSymbol;
    return tileset;
}

} // namespace demo
