#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// Rows of block symbols, one character a block.
using SymbolRows = std::vector<std::string>;

// Replaces each `inner` symbol by the edge block that fits its neighbours: where a neighbour is
// outer ground, the border shows. `edges` names the blocks for outer ground at north-west,
// north, north-east, west, east, south-west, south, south-east, then inside corners at
// north-west, north-east, south-west, south-east. Cells outside the map count as inner ground.
// Throws when a cell has outer ground on opposite sides, which no block can show.
using IsOuter = std::function<bool(char)>;
SymbolRows autoTile(const SymbolRows& rows, char inner, const IsOuter& outer, std::string_view edges);

} // namespace demo
