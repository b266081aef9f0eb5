#pragma once

#include "TilesetBuilder.h"

namespace demo {

// The demo's three tilesets, drawn here pixel by pixel. Each block has a one-character symbol
// that the map layouts use.
DemoTileset makeOutdoorTileset(); // 1: town and route
DemoTileset makeIndoorTileset();  // 2: houses and the lab
DemoTileset makeCaveTileset();    // 3: caves

} // namespace demo
