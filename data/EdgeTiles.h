#pragma once

#include "PixelGrid.h"

namespace demo {

// Which sides of a tile the outer ground reaches in from (shore land around water, rock around a
// cave floor). Corner bits give the small outer patch of an inside corner.
enum EdgeSide : unsigned {
    North = 1,
    South = 2,
    West = 4,
    East = 8,
    NorthWestCorner = 16,
    NorthEastCorner = 32,
    SouthWestCorner = 64,
    SouthEastCorner = 128,
};

struct EdgeStyle {
    PixelGrid outer; // the ground that reaches in (land, rock)
    PixelGrid inner; // the ground it borders (water, floor)
    int depth = 2;   // how many pixels the outer ground reaches in
    char outerRim;   // the outer ground's last pixel row along the border
    char innerRim;   // the inner ground's first pixel row along the border (foam, shadow)
};

// One 8 x 8 tile of the border between two grounds, so blocks can show round ponds and cave walls.
PixelGrid edgeTile(const EdgeStyle& style, unsigned sides);

} // namespace demo
