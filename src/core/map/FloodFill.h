#pragma once

#include <cstdint>
#include <vector>

struct MapState;

// The cells (indices into MapData) four-way connected to the cell at start that hold the same
// byte, start included, in the order a breadth-first walk meets them. Only cells of the map's
// width and height whose byte MapData holds take part; a start outside them gives nothing.
std::vector<std::int64_t> floodFillCells(const MapState& map, std::int64_t start);
