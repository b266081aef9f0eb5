/*
 * Holds the demo maps as rows of block symbols and translates them into block numbers and event
 * cells. The town and the caves are typed with plain water and floor, and `withShores` and
 * `withCaveBorders` put in the borders through `autoTile`. `mapBlocks` then looks the symbols up
 * in a tileset, and `cellOf` finds the blocks that events stand on. Both read the finished rows,
 * where a typed '~', '.' or ',' may have become a border symbol.
 */
#include "DemoMaps.h"

#include <stdexcept>

namespace demo {

namespace {

constexpr int kOutdoor = 1;
constexpr int kIndoor = 2;
constexpr int kCave = 3;

// All of these count as water, so a '~' beside them gets no shoreline: the town's sea stays plain
// below the row of '-'.
bool isOutdoorWater(char c) {
    return std::string_view("~|!-PQ").find(c) != std::string_view::npos;
}

// Water meets land with a shoreline; the sea runs on past the map's edges.
SymbolRows withShores(const SymbolRows& rows) {
    auto land = [](char c) { return !isOutdoorWater(c); };
    // With only eight symbols, a '~' that has land at nothing but a corner makes `autoTile` throw.
    // The town pond avoids this; its first block has land to the north and west and becomes '7'.
    return autoTile(rows, '~', land, "78946123");
}

// Rock frames the cave floor, and the floor frames underground pools.
SymbolRows withCaveBorders(const SymbolRows& rows) {
    auto notWater = [](char c) { return c != '~'; };
    auto rock = [](char c) { return c == 'X'; };
    // No pass writes 'X', '~', '.' or ',', so none changes what another one looks for. In the
    // first cave the floor at column 3, row 4 has rock only to the south-west and becomes 'z'.
    const SymbolRows pools = autoTile(rows, '~', notWater, "QWEADZSCrtvb");
    // Pebbly floor next to rock gives way to the plain border blocks.
    return autoTile(autoTile(pools, '.', rock, "78946123qezc"), ',', rock, "78946123qezc");
}

// The events count symbols in these rows and set some people on fixed cells. A new 'd', 'S' or '*'
// ahead of an old one changes which block an event gets, and an inserted row leaves the fixed
// cells behind.
DemoMapLayout harborTown() {
    DemoMapLayout map{"Harbor Town",       "Harbor", 0, kOutdoor, "a quiet town by the sea",
                      KeySpelling::Editor, {}};
    // clang-format off
    map.rows = withShores({
        "TTTTTTTTT==TTTTTTTTT",
        "T**......==......**T",
        "T.ab.ab..==.S..ab..T",
        "T.cd.cd..==....cd..T",
        "T..=..=..==.....=..T",
        "T..==============..T",
        "T.fffff..==..ffff..T",
        "T*~~~~*..==.ABC..T.T",
        "T.~~~~...==.DEF....T",
        "T.~~~~..T=====.*.T.T",
        "T*~~~~...==...**...T",
        "TTt.ab...==....S..TT",
        "T...cd...==.......tT",
        "T....=...==..*.....T",
        "sssssssss==sssssssss",
        "---------PQ---------",
        "~~~~~~~~~|!~~~~~~~~~",
        "~~~~~~~~~|!~~~~~~~~~",
    });
    // clang-format on
    return map;
}

DemoMapLayout harborLab() {
    DemoMapLayout map{"Harbor Lab", "Harbor", 2, kIndoor, "", KeySpelling::HandTyped, {}};
    // clang-format off
    map.rows = {
        "BMNMB",
        ",,,,,",
        ",tt,P",
        "P,x,,",
    };
    // clang-format on
    return map;
}

DemoMapLayout harborHouse() {
    DemoMapLayout map{"Harbor House", "Harbor", 3, kIndoor, "the house by the pond", KeySpelling::Editor, {}};
    // clang-format off
    map.rows = {
        "bNWB",
        "d...",
        "..o.",
        "p.X.",
    };
    // clang-format on
    return map;
}

DemoMapLayout route1() {
    DemoMapLayout map{"Route 1",           "Harbor", 1, kOutdoor, "from the harbor up to the north cave",
                      KeySpelling::Editor, {}};
    // clang-format off
    map.rows = {
        "^^^^^^^^^^",
        "uuuuOuuuuu",
        "TT.,=..*TT",
        "T...=...tT",
        "T.S.=;;;;T",
        "T...=;;;;T",
        "T,..=;;;;T",
        "T...==...T",
        "T*...=...T",
        "T____=___T",
        "T....=..*T",
        "T;;;.=...T",
        "T;;;.====T",
        "T;;;....=T",
        "T......,=T",
        "T..t..*.=T",
        "T;;;;;;.=T",
        "T;;;;;;.=T",
        "T...=====T",
        "T*..=....T",
        "T___=____T",
        "T...=..,.T",
        "T.;;=;;..T",
        "T.;;=;;.*T",
        "T...=....T",
        "TT..==.,TT",
        "TTTT==TTTT",
    };
    // clang-format on
    return map;
}

// A passage of '.' or ',' must be at least two blocks across, because rock on opposite sides of a
// block makes `autoTile` throw.
DemoMapLayout northCave1F() {
    DemoMapLayout map{"North Cave 1F", "North Cave", 4, kCave, "cave entrance", KeySpelling::Editor, {}};
    // clang-format off
    map.rows = withCaveBorders({
        "XXXXXXXXXXXXXXX",
        "X......XXX....X",
        "X.,....XXX.,..X",
        "X..H...XXX.k..X",
        "X....,.XXX....X",
        "XXX..XXXXX..,.X",
        "XXX..XXXXXX..XX",
        "X.............X",
        "X..o...,..O...X",
        "X.,...~~~~..k.X",
        "X..k..~~~~..,.X",
        "X....,........X",
        "XXXXX.....XXXXX",
        "XXXXX..,..XXXXX",
        "XXXXXX.x..XXXXX",
    });
    // clang-format on
    return map;
}

// 'U' here and 'H' in the first cave are the two ends of one connection. The border passes leave
// both symbols alone, so the events can still find them.
DemoMapLayout northCaveB1F() {
    DemoMapLayout map{"North Cave B1F",       "North Cave",        5, kCave,
                      "the underground pool", KeySpelling::Editor, {}};
    // clang-format off
    map.rows = withCaveBorders({
        "XXXXXXXXXXXX",
        "X....XXXXXXX",
        "X.U..XX....X",
        "X..,.XX.k..X",
        "X.......,..X",
        "XXX.~~~~...X",
        "XX..~~~~..XX",
        "XX..~~~~..XX",
        "X..,..,....X",
        "X..o..k.O..X",
        "X.,.....,..X",
        "XXXXXXXXXXXX",
    });
    // clang-format on
    return map;
}

} // namespace

// The list is not in order of map number: the lab, number 2, comes before the route, number 1.
// Tell maps apart by `mapId`, not by position.
std::vector<DemoMapLayout> demoMapLayouts() {
    return {harborTown(), harborLab(), harborHouse(), route1(), northCave1F(), northCaveB1F()};
}

// One byte a block, row by row from the top. An unknown symbol throws instead of being skipped,
// since a gap would shift all the blocks after it.
QByteArray mapBlocks(const DemoMapLayout& map, const DemoTileset& tileset) {
    QByteArray blocks;
    for (const std::string& row : map.rows) {
        if (int(row.size()) != map.width())
            throw std::logic_error("uneven rows in map " + map.name.toStdString());
        for (char symbol : row) {
            const auto found = tileset.blockOfSymbol.find(symbol);
            if (found == tileset.blockOfSymbol.end())
                throw std::logic_error("map " + map.name.toStdString() + " uses unknown block symbol " +
                                       symbol);
            blocks.append(char(found->second));
        }
    }
    return blocks;
}

// `nth` counts matches from 0, left to right and then down, and drops only on a match because &&
// tests the symbol first. A block is 2 x 2 cells, and `dx` and `dy` choose one: the town's fourth
// 'd' is block 5, 12, so offset 0, 1 gives cell 10, 25.
Cell cellOf(const DemoMapLayout& map, char symbol, int nth, int dx, int dy) {
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            if (map.rows[std::size_t(y)][std::size_t(x)] == symbol && nth-- == 0)
                return {2 * x + dx, 2 * y + dy};
    throw std::logic_error("map " + map.name.toStdString() + " has no block " + symbol + " for an event");
}

} // namespace demo
