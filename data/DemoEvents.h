#pragma once

#include "DemoMaps.h"

#include <array>
#include <cstdint>
#include <vector>

namespace demo {

using WarpBytes = std::array<std::uint8_t, 5>;
using SignpostBytes = std::array<std::uint8_t, 5>;
// Person coordinates are plain cell numbers here; the ROM holds them plus 4.
using PersonBytes = std::array<std::uint8_t, 13>;

struct DemoEvents {
    std::vector<WarpBytes> warps;
    std::vector<SignpostBytes> signposts;
    std::vector<PersonBytes> people;

    bool empty() const { return warps.empty() && signposts.empty() && people.empty(); }
};

// The warps, signposts and people of a map; empty for a map without event tables.
DemoEvents demoEvents(const DemoMapLayout& map);

// The bytes of the tables as they lie in the ROM, the people with their coordinate bias.
QByteArray warpTableBytes(const DemoEvents& events);
QByteArray signpostTableBytes(const DemoEvents& events);
QByteArray peopleTableBytes(const DemoEvents& events);

// Names of the hide/show flags that the demo's people use, by flag number.
std::vector<std::pair<int, QString>> demoHideShowNames();

} // namespace demo
