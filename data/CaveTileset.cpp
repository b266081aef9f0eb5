/*
 * Draws a cave tileset from letter pictures and assembles it into map blocks. The letters name
 * colours in `cavePalette`, and the pictures go as 8 x 8 tiles into a `TilesetBuilder`, which
 * answers with tile numbers. `makeCaveTileset` lays those numbers out in blocks of 4 x 4 tiles,
 * each under the symbol that the cave maps use. Tiles have to be added before the blocks that name
 * them, and the border symbols follow the order of the `edges` in `autoTile`.
 */
#include "DemoTilesets.h"
#include "EdgeTiles.h"

namespace demo {

namespace {

// '.' has no colour here, so a picture that uses it has to pass through `overFloor` before it
// becomes tiles. The static is built once, on the first call, and later calls return the same
// object.
const Palette& cavePalette() {
    static const Palette palette{
        {'#', 0x202830},                                                    // never drawn
        {'c', 0xc8a070}, {'C', 0xb08858}, {'u', 0x806038},                  // floor
        {'h', 0xb8a898}, {'l', 0x988070}, {'L', 0x705848}, {'M', 0x483428}, // rock
        {'Z', 0x201810},                                                    // darkness
        {'w', 0x4878b8}, {'W', 0x305890}, {'v', 0x88b0e0},                  // water
        {'b', 0x90e0f8}, {'B', 0x4098c8}, {'i', 0xffffff},                  // crystals
        {'t', 0xc08040}, {'T', 0x704020},                                   // ladders
        {'y', 0xfff8d0}, {'Y', 0xe8d8a0},                                   // daylight
    };
    return palette;
}

// Used three ways: as a tile, as the ground under the pictures in `overFloor`, and as one side of
// both borders. A change here reaches all of them.
const PixelGrid kFloor{
    "cccccccc", "ccCccccc", "cccccccc", "cccccCcc", "cccccccc", "cCcccccc", "cccccccC", "cccccccc",
};
const PixelGrid kPebbles{
    "cccccccc", "ccuCcccc", "cccccccc", "cccccccc", "cccccCuc", "cccccccc", "cCcccccc", "ccccccCc",
};
// Rock in rounded lumps, as large as an event cell so it does not look like brickwork.
const PixelGrid kRock{
    // clang-format off
    "hhllllLMhhlllLLM",
    "hllllllLMhllllLM",
    "lllllllLMlllllLM",
    "lllllLLMMlllLLMM",
    "LLLLLMMMlLLLMMMh",
    "MMMMMMMhllMMMMhl",
    "hhllLMhlllllLMll",
    "hlllllLMlllllLMl",
    "llllllLMllllLLMl",
    "lllllLLMLLLLMMMl",
    "LLLLLMMMMMMMMllL",
    "MMMMMMhhllllLMLL",
    "hhlllLhlllllllLM",
    "hllllllLlllllLLM",
    "lllllllLMLLLLLMM",
    "LLLLLLMMMMMMMMMM",
    // clang-format on
};
const PixelGrid kWater{
    "wwwwwwww", "wwvvwwww", "wvwwvwww", "wwwwwwww", "wwwwwwww", "wwwwwvvw", "wwwwvwwv", "wwwwwwww",
};
// 16 x 16 pixels, the size of one event cell, like the ladder, the hole and the crystal below. '.'
// marks pixels where the floor shows through.
const PixelGrid kBoulder{
    // clang-format off
    "................",
    ".....MMMMMM.....",
    "...MMhhllllMM...",
    "..MhhhlllllLLM..",
    ".MhhlllllllLLLM.",
    ".MhllllllllLLLM.",
    "MhlllllllLLLLLLM",
    "MllllllllLLLLLLM",
    "MlllllllLLLLLLLM",
    "MLlllllLLLLLLLMM",
    ".MLLLLLLLLLLLMM.",
    ".MMLLLLLLLLLMMM.",
    "..uMMMMMMMMMMu..",
    "...uuuuuuuuuu...",
    "................",
    "................",
    // clang-format on
};
const PixelGrid kLadderUp{
    // clang-format off
    "..TT........TT..",
    "..tT........tT..",
    "..tTTTTTTTTTtT..",
    "..ttttttttttttT.",
    "..tT........tT..",
    "..tT........tT..",
    "..tTTTTTTTTTtT..",
    "..ttttttttttttT.",
    "..tT........tT..",
    "..tT........tT..",
    "..tTTTTTTTTTtT..",
    "..ttttttttttttT.",
    "..tT........tT..",
    "..tT........tT..",
    "..uu........uu..",
    "................",
    // clang-format on
};
// The gaps between the rungs are 'Z' and not '.', so the shaft stays dark and floor shows only
// outside the rim.
const PixelGrid kHoleDown{
    // clang-format off
    "................",
    "....uuuuuuuu....",
    "..uuMMMMMMMMuu..",
    ".uMMZZZZZZZZMMu.",
    ".uMZtTZZZZtTZMu.",
    "uMZZtTTTTTtTZZMu",
    "uMZZttttttttZZMu",
    "uMZZtTZZZZtTZZMu",
    "uMZZtTTTTTtTZZMu",
    "uMZZttttttttZZMu",
    ".uMZtTZZZZtTZMu.",
    ".uMMZZZZZZZZMMu.",
    "..uuMMMMMMMMuu..",
    "....uuuuuuuu....",
    "................",
    "................",
    // clang-format on
};
const PixelGrid kCrystal{
    // clang-format off
    "................",
    "........i.......",
    ".......ibB......",
    ".......bbB......",
    "...i...bbB..i...",
    "..ibB..bbB.ibB..",
    "..bbB.ibbBBbbB..",
    "..bbBBbbbBBbbB..",
    "...bBbbbbBBbB...",
    "...bBbbbbBBbB...",
    "....BbbbbBBB....",
    "...uuBBBBBBuu...",
    "....uuuuuuuu....",
    "................",
    "................",
    "................",
    // clang-format on
};
// Daylight at the cave's mouth, as wide as a block and as high as one row of event cells.
const PixelGrid kDaylight{
    // clang-format off
    "cccccccccccccccccccccccccccccccc",
    "ccccYYYYYYYYYYYYYYYYYYYYYYYYcccc",
    "ccYYYYYYYYYYYYYYYYYYYYYYYYYYYYcc",
    "cYYYYyyyyyyyyyyyyyyyyyyyyyYYYYYc",
    "YYYyyyyyyyyyyyyyyyyyyyyyyyyyyYYY",
    "YYyyyyyyyyyyyyyyyyyyyyyyyyyyyyYY",
    "Yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy",
    // clang-format on
};

// Lays floor tiles first, then the picture with '.' left out. A 16 x 16 picture gets four floor
// tiles, at 0,0, 8,0, 0,8 and 8,8, so the floor pattern runs on into the plain floor tiles around
// it.
PixelGrid overFloor(const PixelGrid& picture) {
    PixelGrid ground(picture.width(), picture.height(), ' ');
    for (int y = 0; y < picture.height(); y += 8)
        for (int x = 0; x < picture.width(); x += 8)
            ground.blit(kFloor, x, y);
    ground.blit(picture, 0, 0, '.');
    return ground;
}

// Tiles of a border, by the sides the outer ground comes from.
struct Border {
    int n, s, w, e, nw, ne, sw, se; // the inner ground's edges and its outer corners
    int inNW, inNE, inSW, inSE;     // inside corners: the outer ground only at one corner
};

// The braces fill `Border` by position, so these twelve calls must keep the order of its fields. A
// braced list is evaluated left to right, so the tiles are added in that order too. An outer
// corner is two sides joined with |, while an inside corner has a flag of its own.
Border addBorder(TilesetBuilder& b, const EdgeStyle& style) {
    auto add = [&](unsigned sides) { return b.addTile(edgeTile(style, sides)); };
    return {add(North),
            add(South),
            add(West),
            add(East),
            add(North | West),
            add(North | East),
            add(South | West),
            add(South | East),
            add(NorthWestCorner),
            add(NorthEastCorner),
            add(SouthWestCorner),
            add(SouthEastCorner)};
}

// Nine blocks that frame an area of inner ground, keyed like a numeric keypad, plus four
// inside corners.
void addBorderBlocks(TilesetBuilder& b, int inner, const Border& e, const char symbols[13]) {
    // `symbols` holds twelve characters and the closing null, ordered like the `edges` of
    // `autoTile`: 0 is north-west, 4 east, 7 south-east, and 8 to 11 are the inside corners. The
    // short name `o` keeps the rows below readable as pictures.
    const int o = inner;
    // Only the tiles on the outer rim differ from the inner ground: one corner, three north, three
    // west, and nine plain ones.
    b.addBlock(symbols[0],
               blockOfRows({e.nw, e.n, e.n, e.n}, {e.w, o, o, o}, {e.w, o, o, o}, {e.w, o, o, o}));
    b.addBlock(symbols[1], blockOfRows({e.n, e.n, e.n, e.n}, {o, o, o, o}, {o, o, o, o}, {o, o, o, o}));
    b.addBlock(symbols[2],
               blockOfRows({e.n, e.n, e.n, e.ne}, {o, o, o, e.e}, {o, o, o, e.e}, {o, o, o, e.e}));
    b.addBlock(symbols[3], blockOfRows({e.w, o, o, o}, {e.w, o, o, o}, {e.w, o, o, o}, {e.w, o, o, o}));
    b.addBlock(symbols[4], blockOfRows({o, o, o, e.e}, {o, o, o, e.e}, {o, o, o, e.e}, {o, o, o, e.e}));
    b.addBlock(symbols[5],
               blockOfRows({e.w, o, o, o}, {e.w, o, o, o}, {e.w, o, o, o}, {e.sw, e.s, e.s, e.s}));
    b.addBlock(symbols[6], blockOfRows({o, o, o, o}, {o, o, o, o}, {o, o, o, o}, {e.s, e.s, e.s, e.s}));
    b.addBlock(symbols[7],
               blockOfRows({o, o, o, e.e}, {o, o, o, e.e}, {o, o, o, e.e}, {e.s, e.s, e.s, e.se}));
    b.addBlock(symbols[8], blockOfRows({e.inNW, o, o, o}, {o, o, o, o}, {o, o, o, o}, {o, o, o, o}));
    b.addBlock(symbols[9], blockOfRows({o, o, o, e.inNE}, {o, o, o, o}, {o, o, o, o}, {o, o, o, o}));
    b.addBlock(symbols[10], blockOfRows({o, o, o, o}, {o, o, o, o}, {o, o, o, o}, {e.inSW, o, o, o}));
    b.addBlock(symbols[11], blockOfRows({o, o, o, o}, {o, o, o, o}, {o, o, o, o}, {o, o, o, e.inSE}));
}

Quad quadOf(const std::vector<int>& n) {
    return {n[0], n[1], n[2], n[3]};
}

} // namespace

DemoTileset makeCaveTileset() {
    TilesetBuilder b;
    const int floor = b.addTile(kFloor);
    const int pebbles = b.addTile(kPebbles);
    const Quad rock = b.addQuad(kRock);
    const int water = b.addTile(kWater);
    // The outer ground comes first, the inner ground second: rock around floor here, floor around
    // water for `shore`. `kRock` is 16 x 16, so its upper left quarter is cut out to match the 8 x
    // 8 floor.
    const Border wall = addBorder(b, {kRock.crop(0, 0, 8, 8), kFloor, 3, 'M', 'u'});
    const Border shore = addBorder(b, {kFloor, kWater, 2, 'u', 'v'});
    const Quad boulder = quadOf(b.addTiles(overFloor(kBoulder)));
    const Quad ladder = quadOf(b.addTiles(overFloor(kLadderUp)));
    const Quad hole = quadOf(b.addTiles(overFloor(kHoleDown)));
    const Quad crystal = quadOf(b.addTiles(overFloor(kCrystal)));
    const std::vector<int> light = b.addTiles(kDaylight);

    const int f = floor, p = pebbles;
    const Quad ground = quadOfTile(f);
    b.addBlock('X', blockOfQuads(rock, rock, rock, rock));
    b.addBlock('.', blockOfRows({f, f, f, f}, {f, p, f, f}, {f, f, f, f}, {f, f, f, p}));
    b.addBlock(',', blockOfRows({p, f, f, f}, {f, f, f, p}, {f, f, p, f}, {f, f, f, f}));
    b.addBlock('~', blockOfTile(water));
    // The two literals join into twelve symbols. They must match the strings that
    // `withCaveBorders` passes to `autoTile`, or a map would show the wrong border or use a symbol
    // without a block.
    addBorderBlocks(b, floor, wall,
                    "789461"
                    "23qezc");
    addBorderBlocks(b, water, shore,
                    "QWEADZ"
                    "SCrtvb");
    b.addBlock('o', blockOfQuads(boulder, ground, ground, ground));
    b.addBlock('O', blockOfQuads(ground, boulder, boulder, ground));
    // The ladder fills the first quad, as the hole does in 'H', because the warps look for both at
    // offset 0, 0 of their block.
    b.addBlock('U', blockOfQuads(ladder, ground, ground, ground));
    b.addBlock('H', blockOfQuads(hole, ground, ground, ground));
    b.addBlock('k', blockOfQuads(ground, crystal, ground, ground));
    // Daylight covers the lower half of the block, four tiles wide and two high. The exit warps
    // stand on the two event cells there, at offsets 0, 1 and 1, 1.
    b.addBlock('x', blockOfRows({f, f, f, f}, {f, f, p, f}, {light[0], light[1], light[2], light[3]},
                                {light[4], light[5], light[6], light[7]}));
    return b.finish(3, QStringLiteral("cave.bmp"), cavePalette());
}

} // namespace demo
