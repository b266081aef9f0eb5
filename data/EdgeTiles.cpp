/*
 * Draws an 8 x 8 border tile by measuring how far a pixel lies from the outer ground and choosing
 * its colour from that distance. Going inwards come the outer ground, one rim pixel of either
 * ground, and then the untouched inner tile.
 */
#include "EdgeTiles.h"

#include <algorithm>

namespace demo {

namespace {
constexpr int kSize = 8;
// Larger than the greatest distance within a tile, 7, so with no side set the tile stays all inner
// ground.
constexpr int kFar = 99;

// Distance in pixels from the nearest border the outer ground comes from.
int distanceFromOuter(int x, int y, unsigned sides) {
    int d = kFar;
    if (sides & North) d = std::min(d, y);
    if (sides & South) d = std::min(d, kSize - 1 - y);
    if (sides & West) d = std::min(d, x);
    if (sides & East) d = std::min(d, kSize - 1 - x);
    // Taking the larger of the two distances gives a square patch in the corner.
    if (sides & NorthWestCorner) d = std::min(d, std::max(x, y));
    if (sides & NorthEastCorner) d = std::min(d, std::max(kSize - 1 - x, y));
    if (sides & SouthWestCorner) d = std::min(d, std::max(x, kSize - 1 - y));
    if (sides & SouthEastCorner) d = std::min(d, std::max(kSize - 1 - x, kSize - 1 - y));
    return d;
}

// Where two sides meet, the border is rounded off by one pixel.
bool inRoundedCorner(int x, int y, unsigned sides, int depth) {
    const bool nearNorth = (sides & North) && y == depth;
    const bool nearSouth = (sides & South) && kSize - 1 - y == depth;
    const bool nearWest = (sides & West) && x == depth;
    const bool nearEast = (sides & East) && kSize - 1 - x == depth;
    return (nearNorth || nearSouth) && (nearWest || nearEast);
}
} // namespace

PixelGrid edgeTile(const EdgeStyle& style, unsigned sides) {
    PixelGrid tile = style.inner;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int d = distanceFromOuter(x, y, sides);
            // With depth 2 and North alone, row 0 is outer, row 1 outerRim, row 2 innerRim and the
            // rest inner. With North and West, pixel (2, 2) turns from innerRim to outerRim, which
            // rounds the corner.
            if (d < style.depth - 1 || (d == style.depth && inRoundedCorner(x, y, sides, style.depth)))
                tile.set(x, y, d < style.depth - 1 ? style.outer.at(x, y) : style.outerRim);
            else if (d == style.depth - 1)
                tile.set(x, y, style.outerRim);
            else if (d == style.depth)
                tile.set(x, y, style.innerRim);
        }
    return tile;
}

} // namespace demo
