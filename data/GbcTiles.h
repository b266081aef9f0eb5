#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>
#include <array>
#include <vector>

namespace demo {

// A tileset's art as a Game Boy Color holds it: every tile in 2 bits a pixel, coloured by one
// of eight palettes of four colours each, all colours in 15 bits.
struct GbcTiles {
    QByteArray tileData;   // 16 bytes a tile
    QByteArray paletteMap; // a palette number a tile, two tiles a byte, the even one low
    QList<QRgb> colours;   // 32: palette k is colours 4k to 4k + 3, each exact in 15 bits
    QImage picture;        // the tiles picture these show: 256 x 256, tiles past them black

    int tileCount() const { return int(tileData.size() / 16); }
    // The 64 bytes of the palettes as colour words, little-endian.
    QByteArray paletteWords() const;
};

// Fits tiles of any colours (8 x 8 pixels each, row after row) to eight palettes of four
// colours: tiles of like colours share a palette, and each pixel takes the nearest colour of its
// tile's palette. The same tiles give the same result on every run.
GbcTiles fitToGbc(const std::vector<std::array<QRgb, 64>>& tiles);

// Compresses tile data into the stream the editor's decoder reads, ending in FF.
QByteArray compressTileData(const QByteArray& data);

} // namespace demo
