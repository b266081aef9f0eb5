/*
 * Draws the outdoor scenery as character art and assembles it into a tileset of 8 x 8 pixel tiles
 * and blocks of 4 x 4 tiles. makeOutdoorTileset passes one TilesetBuilder through all steps: tiles
 * are added first, because a block may use only tiles that already exist, and their numbers travel
 * in small structs to the helpers that lay out blocks. Each block is filed under a character that
 * must be unique in the tileset. Colours come in last, when finish renders the art through
 * outdoorPalette, so a character without a colour fails there.
 */
#include "DemoTilesets.h"
#include "EdgeTiles.h"

namespace demo {

namespace {

// Built on the first call and then shared. Upper and lower case are separate entries, and listing
// a character twice throws. '#' needs a colour although no drawing here uses it, because finish
// fills the empty part of the tiles picture with it and every pixel is looked up. The digits 1 to
// 4 are in no drawing either; addRoof recolours into them.
const Palette& outdoorPalette() {
    static const Palette palette{
        {'#', 0x202830},                                                                     // never drawn
        {'A', 0x88c070}, {'B', 0xb0e090}, {'C', 0x58a048}, {'D', 0x306830}, {'K', 0x183018}, // greens
        {'p', 0xe8d098}, {'P', 0xc8a868}, {'q', 0xa08048},                                   // path
        {'s', 0xf8e8b0}, {'S', 0xe0c888},                                                    // sand
        {'w', 0x60a0e8}, {'W', 0x4080d0}, {'v', 0xc0e8f8}, {'V', 0x2860a0},                  // water
        {'t', 0xb07840}, {'T', 0x704020},                                                    // wood
        {'r', 0xe06048}, {'R', 0xb03828}, {'o', 0xf89878}, {'X', 0x701810},                  // red roof
        {'1', 0x6890d8}, {'2', 0x4060b0}, {'3', 0xa8c8f0}, {'4', 0x203870},                  // blue roof
        {'e', 0xf8f0d8}, {'E', 0xd8c8a0}, {'F', 0xa89870}, {'m', 0x605850},                  // walls
        {'b', 0xa8d8f8}, {'n', 0x5078a8}, {'i', 0xffffff},                                   // glass
        {'h', 0xc08048}, {'H', 0x784020}, {'j', 0xf8d040},                                   // door
        {'f', 0xf06080}, {'y', 0xf8e050},                                                    // flowers
        {'G', 0xe0d8c8}, {'l', 0xc0b8a8}, {'L', 0x908878}, {'M', 0x585048}, {'Z', 0x181818}, // rock
    };
    return palette;
}

// These grids are built during static initialisation, so a row of the wrong length throws there
// and ends the program at start-up. A forgotten comma does the same, since it joins two rows into
// one of 16 characters.
const PixelGrid kGrass{
    "AAAAAAAA", "AAAAACAA", "AAAACACA", "AAAAAAAA", "AAAAAAAA", "ACAAAAAA", "CACAAAAA", "AAAAAAAA",
};
const PixelGrid kGrassLight{
    "AAAAAAAA", "AABAAAAA", "AAAAAAAA", "AAAAAABA", "AAAAAAAA", "AAAAAAAA", "ABAAAAAA", "AAAAAAAA",
};
// The lower four rows repeat the upper four moved two pixels to the right with wrap-around:
// ADAAADAA becomes AAADAAAD. The pattern also repeats every four columns, so a block filled with
// this one tile shows no seams.
const PixelGrid kTallGrass{
    "ADAAADAA", "DCDADCDA", "CBCDCBCD", "CCCCCCCC", "AAADAAAD", "DADCDADC", "CDCBCDCB", "CCCCCCCC",
};
const PixelGrid kPath{
    "pppppppp", "pppppPpp", "pPpppppp", "pppppppp", "ppppPppp", "pppppppp", "ppPppppp", "pppppppP",
};
const PixelGrid kPathPebbles{
    "pppppppp", "ppPqpppp", "pppPpppp", "pppppppp", "pppppppp", "ppppppqp", "pPppppPp", "pppppppp",
};
// Petals are drawn with 'f' alone, so swapping that one character recolours the flowers and leaves
// their 'y' centres and the grass as they are.
const PixelGrid kFlowers{
    "AfAAAfAA", "fyfAfyfA", "AfACAfAC", "AAAAAAAA", "AAfAAAfA", "AfyfAfyf", "CAfACAfA", "AAAAAAAA",
};
const PixelGrid kSand{
    "ssssssss", "ssSsssss", "ssssssSs", "ssssssss", "sSssssss", "sssssSss", "ssssssss", "sssSssss",
};
const PixelGrid kLedge{
    "AAAAAAAA", "AAAAACAA", "BBBBBBBB", "CBCCCBCC", "DCDDDCDD", "KDKKKDKK", "CCCCCCCC", "ACACACAC",
};
const PixelGrid kWater{
    "wwwwwwww", "wwwwwwww", "wvvwwwww", "vwwvwwww", "wwwwwwww", "wwwwwwww", "wwwwwvvw", "wwwwvwwv",
};
const PixelGrid kWaterRipple{
    "wwwwwwww", "wwwvvwww", "wwvwwvww", "wwwwwwww", "wwwwwwww", "wwwwwwww", "vvwwwwww", "wwvwwwWw",
};
// Planks run downwards, each four pixels wide with a dark right edge. Counting from 0, the cross
// joint is on row 3 in the left plank and on row 6 in the right one, so the joints stay staggered
// when tiles are stacked.
const PixelGrid kPier{
    "tttTtttT", "tttTtttT", "tHtTtHtT", "TTTTtttT", "tttTtttT", "tttTtttT", "tttTTTTT", "tHtTtHtT",
};
const PixelGrid kFence{
    "AAAAAAAA", "AAiFAAAA", "iiiiiiii", "FFiFFFFF", "AAiFAAAA", "iiiiiiii", "FFiFFFFF", "ACiFCAAA",
};

// Tiles carry their own background, so the tree is drawn on 'A', the base colour of kGrass, and
// blends into grass tiles beside it. On sand or path it would show a green square.
const PixelGrid kTree{
    // clang-format off
    "AAAAAADDDDAAAAAA",
    "AAAADDCCCCDDAAAA",
    "AAADCCBBCCCCDAAA",
    "AADCBBCCCCBCCDAA",
    "ADCCBCCCCBBCCCDA",
    "ADCBCCCCBCCCCCDA",
    "DCCCCCCBCCCCCCCD",
    "DCCCCCBBCCCCCDCD",
    "DDCCCCBCCCCCDCDD",
    "ADCDCCCCCCCDCDDA",
    "AADDDCDCDCDDDDAA",
    "AAAADDDDDDDDAAAA",
    "AAAAAAKttTKAAAAA",
    "AAAAAAKttTKAAAAA",
    "AAAAACKttTKCAAAA",
    "AAAACCCKKKCCCAAA",
    // clang-format on
};

const PixelGrid kSign{
    // clang-format off
    "AAAAAAAAAAAAAAAA",
    "AAAAAAAAAAAAAAAA",
    "AAHHHHHHHHHHHHAA",
    "AHhhhhhhhhhhhhHA",
    "AHheeeeeeeeeehHA",
    "AHheHHHeHHHeehHA",
    "AHheeeeeeeeeehHA",
    "AHheHHeHHHHeehHA",
    "AHheeeeeeeeeehHA",
    "AHhhhhhhhhhhhhHA",
    "AAHHHHHHHHHHHHAA",
    "AAAAAAHhhHAAAAAA",
    "AAAAAAHhhHAAAAAA",
    "AAAAAAHhhHAAAAAA",
    "AAAAACHHHHCAAAAA",
    "AAAAAAAAAAAAAAAA",
    // clang-format on
};

// Roof shingles in courses of four pixel rows, so they tile in both directions.
const PixelGrid kRoof{
    "oooRoooR", "rrrRrrrR", "rrrRrrrR", "RRRRRRRR", "oRoooRoo", "rRrrrRrr", "rRrrrRrr", "RRRRRRRR",
};
// Rows 4 to 7 are the same as in kRoof, so the shingle courses carry on without a break into the
// kRoof tile below.
const PixelGrid kRoofRidge{
    "XXXXXXXX", "oooooooo", "rrrrrrrr", "RRRRRRRR", "oRoooRoo", "rRrrrRrr", "rRrrrRrr", "RRRRRRRR",
};
// Rows 0 to 3 are the upper course of kRoof and continue the roof above. Row 4 is the roof's
// outline, and the last three rows already show the wall in the roof's shadow, getting lighter
// towards kWall below.
const PixelGrid kRoofEave{
    "oooRoooR", "rrrRrrrR", "rrrRrrrR", "RRRRRRRR", "XXXXXXXX", "FFFFFFFF", "EEEEEEEE", "eeeeeeee",
};
const PixelGrid kWall{
    "eeeeeeee", "eeeeeeee", "eeeeeeee", "EEEEEEEE", "eeeeeeee", "eeeeeeee", "eeeeeeee", "EEEEEEEE",
};
// The bottom row is grass green, not wall: the ground starts inside this tile, which matters for
// the outlines in addWalls.
const PixelGrid kWallBase{
    "eeeeeeee", "eeeeeeee", "eeeeeeee", "EEEEEEEE", "eeeeeeee", "FFFFFFFF", "mmmmmmmm", "CCCCCCCC",
};
const PixelGrid kWindow{
    // clang-format off
    "eennnnnnnnnnnnee",
    "eenbbibbnbbbbnee",
    "eenbibbbnbbbbnee",
    "eenibbbbnbbbbnee",
    "eennnnnnnnnnnnee",
    "eenbbbbbnbbbbnee",
    "eennnnnnnnnnnnee",
    "EEEFFFFFFFFFFEEE",
    // clang-format on
};
const PixelGrid kDoor{
    // clang-format off
    "eeHHHHHHHHHHHHee",
    "eeHhhhhhhhhhhHee",
    "eeHhHHHHHHHHhHee",
    "eeHhHhhhhhhHhHee",
    "eeHhHhhhhhhHhHee",
    "EEHhHHHHHHHHhHEE",
    "eeHhhhhhhhhhhHee",
    "eeHhhhhhhhhjhHee",
    "eeHhhhhhhhhhhHee",
    "eeHhHHHHHHHHhHee",
    "eeHhHhhhhhhHhHee",
    "eeHhHhhhhhhHhHee",
    "eeHhHHHHHHHHhHee",
    "eeHhhhhhhhhhhHee",
    "mmHhhhhhhhhhhHmm",
    "CCHHHHHHHHHHHHCC",
    // clang-format on
};

// Rock in rounded lumps, lit from the top left, as large as an event cell so it does not look
// like brickwork.
const PixelGrid kRock{
    // clang-format off
    "GGllllLMGGlllLLM",
    "GllllllLMGllllLM",
    "lllllllLMlllllLM",
    "lllllLLMMlllLLMM",
    "LLLLLMMMlLLLMMMG",
    "MMMMMMMGllMMMMGl",
    "GGllLMGlllllLMll",
    "GlllllLMlllllLMl",
    "llllllLMllllLLMl",
    "lllllLLMLLLLMMMl",
    "LLLLLMMMMMMMMllL",
    "MMMMMMGGllllLMLL",
    "GGlllLGlllllllLM",
    "GllllllLlllllLLM",
    "lllllllLMLLLLLMM",
    "LLLLLLMMMMMMMMMM",
    // clang-format on
};

// The rock's lower half where the cliff meets the grass.
PixelGrid cliffFoot() {
    // Takes rows 8 to 15 of the rock. Rows 0 to 2 of the result stay rock; rows 3 to 7 are painted
    // over with one character each, from 'M' at row 3 to 'A' at row 7, which meets the base colour
    // of the grass. The five characters of ground must match these five rows.
    PixelGrid foot = kRock.crop(0, 8, 16, 8);
    const char* ground = "MKDCA";
    for (int y = 3; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            foot.set(x, y, ground[y - 3]);
    return foot;
}

// The dark arch of a cave mouth, two event cells wide, over rock; '.' lets the rock show.
const PixelGrid kCaveArch{
    // clang-format off
    "................................",
    "..........MMMMMMMMMMMM..........",
    ".......MMMZZZZZZZZZZZZMMM.......",
    ".....MMZZZZZZZZZZZZZZZZZZMM.....",
    "....MZZZZZZZZZZZZZZZZZZZZZZM....",
    "...MZZZZZZZZZZZZZZZZZZZZZZZZM...",
    "..MZZZZZZZZZZZZZZZZZZZZZZZZZZM..",
    "..MZZZZZZZZZZZZZZZZZZZZZZZZZZM..",
    ".MZZZZZZZZZZZZZZZZZZZZZZZZZZZZM.",
    ".MZZZZZZZZZZZZZZZZZZZZZZZZZZZZM.",
    "MZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZM",
    "MZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZM",
    "MZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZM",
    "DMZZZZZZZZZZZZZZZZZZZZZZZZZZZZMD",
    "CDqqqqqqqqqqqqqqqqqqqqqqqqqqqqDC",
    "ACPPPPPPPPPPPPPPPPPPPPPPPPPPPPCA",
    // clang-format on
};

// The cave mouth set into the foot of a cliff.
PixelGrid caveMouth() {
    // The blank fill has no palette colour, so none of it may remain. Each pass of the loop covers
    // 16 columns, rock above and cliff foot below, and the two passes fill all 32 x 16 pixels.
    PixelGrid mouth(32, 16, ' ');
    for (int x = 0; x < 32; x += 16) {
        mouth.blit(kRock.crop(0, 0, 16, 8), x, 0);
        mouth.blit(cliffFoot(), x, 8);
    }
    // The arch has to go on last, or the rock would cover it. In its bottom three rows the
    // outermost columns are 'D', 'C' and 'A', the same characters cliffFoot has there, so the
    // ground runs on into a neighbouring cliff block.
    mouth.blit(kCaveArch, 0, 0, '.');
    return mouth;
}

// Returns a copy of an 8 x 8 tile with column 0 painted in the outline character from fromRow
// downwards. It overwrites whatever that column showed, even ground or wall, so addRoof and
// addWalls repaint such pixels afterwards.
PixelGrid leftEnd(const PixelGrid& tile, char outline, int fromRow = 0) {
    PixelGrid end = tile;
    for (int y = fromRow; y < 8; ++y)
        end.set(0, y, outline);
    return end;
}
PixelGrid rightEnd(const PixelGrid& tile, char outline, int fromRow = 0) {
    PixelGrid end = tile;
    for (int y = fromRow; y < 8; ++y)
        end.set(7, y, outline);
    return end;
}

// Tile numbers of one roof colour as a three by three set: ridge, middle and eave, each with a
// left and a right end. The centre tiles repeat, so the same nine tiles serve roofs of different
// widths.
struct RoofTiles {
    int ridgeLeft, ridge, ridgeRight, left, middle, right, eaveLeft, eave, eaveRight;
};

// Adds the nine roof tiles with each character of from replaced by the one at the same position in
// to. The two strings must be equally long, as recoloured throws when a match has no partner.
RoofTiles addRoof(TilesetBuilder& b, const char* from, const char* to) {
    auto tint = [&](const PixelGrid& g) { return g.recoloured(from, to); };
    // Runs a one-pixel picture through the same recolouring to learn the outline character: 'X'
    // for the red roof, '4' for the blue one. The ends are tinted again after the outline is
    // drawn, which leaves '4' alone because it is not among the characters being replaced.
    const char outline = tint(PixelGrid{"X"}).at(0, 0);
    RoofTiles roof;
    roof.ridgeLeft = b.addTile(tint(leftEnd(kRoofRidge, outline)));
    roof.ridge = b.addTile(tint(kRoofRidge));
    roof.ridgeRight = b.addTile(tint(rightEnd(kRoofRidge, outline)));
    roof.left = b.addTile(tint(leftEnd(kRoof, outline)));
    roof.middle = b.addTile(tint(kRoof));
    roof.right = b.addTile(tint(rightEnd(kRoof, outline)));
    PixelGrid eaveLeft = leftEnd(kRoofEave, outline);
    // Rows 5 to 7 of the eave show wall, so their edge takes the wall's outline 'm' instead of the
    // roof's and lines up with the wall tile below.
    eaveLeft.set(0, 5, 'm'), eaveLeft.set(0, 6, 'm'), eaveLeft.set(0, 7, 'm');
    PixelGrid eaveRight = rightEnd(kRoofEave, outline);
    eaveRight.set(7, 5, 'm'), eaveRight.set(7, 6, 'm'), eaveRight.set(7, 7, 'm');
    roof.eaveLeft = b.addTile(tint(eaveLeft));
    roof.eave = b.addTile(tint(kRoofEave));
    roof.eaveRight = b.addTile(tint(eaveRight));
    return roof;
}

struct WallTiles {
    int left, middle, right, baseLeft, base, baseRight, windowLeft, windowRight;
    Quad door;
};

WallTiles addWalls(TilesetBuilder& b) {
    WallTiles wall;
    wall.left = b.addTile(leftEnd(kWall, 'm'));
    wall.middle = b.addTile(kWall);
    wall.right = b.addTile(rightEnd(kWall, 'm'));
    PixelGrid baseLeft = leftEnd(kWallBase, 'm');
    // The outline stops one pixel early, because row 7 of the base is grass.
    baseLeft.set(0, 7, 'C');
    PixelGrid baseRight = rightEnd(kWallBase, 'm');
    baseRight.set(7, 7, 'C');
    wall.baseLeft = b.addTile(baseLeft);
    wall.base = b.addTile(kWallBase);
    wall.baseRight = b.addTile(baseRight);
    // The 16 x 8 picture is cut from left to right, so index 0 is the left half.
    const std::vector<int> window = b.addTiles(kWindow);
    wall.windowLeft = window[0];
    wall.windowRight = window[1];
    wall.door = b.addQuad(kDoor);
    return wall;
}

struct ShoreTiles {
    int north, south, west, east, northWest, northEast, southWest, southEast;
};

ShoreTiles addShores(TilesetBuilder& b) {
    const EdgeStyle style{kGrass, kWater, 3, 'C', 'v'};
    // The entries must stay in the field order of ShoreTiles, since they are matched by position.
    // A corner combines two directions with '|'.
    return {b.addTile(edgeTile(style, North)),        b.addTile(edgeTile(style, South)),
            b.addTile(edgeTile(style, West)),         b.addTile(edgeTile(style, East)),
            b.addTile(edgeTile(style, North | West)), b.addTile(edgeTile(style, North | East)),
            b.addTile(edgeTile(style, South | West)), b.addTile(edgeTile(style, South | East))};
}

// Adds a house of two by two blocks. The symbols are used in reading order: roof left, roof right,
// wall with window, wall with door. With "abcd" a map shows the house as ab above cd. At least
// four characters must be passed; the array size in the parameter is not checked.
void addHouseBlocks(TilesetBuilder& b, const RoofTiles& roof, const WallTiles& wall, const char symbols[4]) {
    const int r = roof.middle;
    b.addBlock(symbols[0],
               blockOfRows({roof.ridgeLeft, roof.ridge, roof.ridge, roof.ridge}, {roof.left, r, r, r},
                           {roof.left, r, r, r}, {roof.eaveLeft, roof.eave, roof.eave, roof.eave}));
    b.addBlock(symbols[1],
               blockOfRows({roof.ridge, roof.ridge, roof.ridge, roof.ridgeRight}, {r, r, r, roof.right},
                           {r, r, r, roof.right}, {roof.eave, roof.eave, roof.eave, roof.eaveRight}));
    const int w = wall.middle;
    b.addBlock(symbols[2],
               blockOfRows({wall.left, w, w, w}, {wall.left, wall.windowLeft, wall.windowRight, w},
                           {wall.left, w, w, w}, {wall.baseLeft, wall.base, wall.base, wall.base}));
    // The door takes the lower left event cell of this block, tile rows 2 and 3 in columns 0 and
    // 1, so it reaches the ground.
    b.addBlock(symbols[3],
               blockOfRows({w, w, w, wall.right}, {w, w, w, wall.right},
                           {wall.door.topLeft, wall.door.topRight, w, wall.right},
                           {wall.door.bottomLeft, wall.door.bottomRight, wall.base, wall.baseRight}));
}

// The lab: three blocks wide, a window on either side of its door, which fills one event cell.
void addLabBlocks(TilesetBuilder& b, const RoofTiles& roof, const WallTiles& wall) {
    // Laid out as ABC above DEF, with the door in the lower left event cell of E. The symbols are
    // fixed, so a second call on the same builder would throw.
    const int r = roof.middle;
    const int ridge = roof.ridge;
    const int eave = roof.eave;
    b.addBlock('A', blockOfRows({roof.ridgeLeft, ridge, ridge, ridge}, {roof.left, r, r, r},
                                {roof.left, r, r, r}, {roof.eaveLeft, eave, eave, eave}));
    b.addBlock(
        'B', blockOfRows({ridge, ridge, ridge, ridge}, {r, r, r, r}, {r, r, r, r}, {eave, eave, eave, eave}));
    b.addBlock('C', blockOfRows({ridge, ridge, ridge, roof.ridgeRight}, {r, r, r, roof.right},
                                {r, r, r, roof.right}, {eave, eave, eave, roof.eaveRight}));
    const int w = wall.middle;
    const int base = wall.base;
    b.addBlock('D', blockOfRows({wall.left, w, w, w}, {wall.left, wall.windowLeft, wall.windowRight, w},
                                {wall.left, w, w, w}, {wall.baseLeft, base, base, base}));
    b.addBlock('E', blockOfRows({w, w, w, w}, {w, w, w, w}, {wall.door.topLeft, wall.door.topRight, w, w},
                                {wall.door.bottomLeft, wall.door.bottomRight, base, base}));
    b.addBlock('F', blockOfRows({w, w, w, wall.right}, {w, wall.windowLeft, wall.windowRight, wall.right},
                                {w, w, w, wall.right}, {base, base, base, wall.baseRight}));
}

void addWaterBlocks(TilesetBuilder& b, int water, int ripple, const ShoreTiles& s) {
    // Shore tiles take only the outer row or column of an edge block; the rest is water with a few
    // ripples placed by hand. The corners are those of a pond surrounded by grass, and '~' fills
    // the middle.
    const int w = water, v = ripple;
    b.addBlock('~', blockOfRows({w, w, v, w}, {w, w, w, w}, {v, w, w, w}, {w, w, w, v}));
    // Pond edges, laid out like a numeric keypad: 7 8 9 / 4 ~ 6 / 1 2 3.
    b.addBlock('7', blockOfRows({s.northWest, s.north, s.north, s.north}, {s.west, w, w, v},
                                {s.west, w, w, w}, {s.west, v, w, w}));
    b.addBlock('8',
               blockOfRows({s.north, s.north, s.north, s.north}, {w, w, v, w}, {w, w, w, w}, {v, w, w, w}));
    b.addBlock('9', blockOfRows({s.north, s.north, s.north, s.northEast}, {w, v, w, s.east},
                                {w, w, w, s.east}, {w, w, v, s.east}));
    b.addBlock('4', blockOfRows({s.west, w, v, w}, {s.west, w, w, w}, {s.west, v, w, w}, {s.west, w, w, v}));
    b.addBlock('6', blockOfRows({w, v, w, s.east}, {w, w, w, s.east}, {v, w, w, s.east}, {w, w, v, s.east}));
    b.addBlock('1', blockOfRows({s.west, w, v, w}, {s.west, w, w, w}, {s.west, v, w, w},
                                {s.southWest, s.south, s.south, s.south}));
    b.addBlock('2',
               blockOfRows({w, v, w, w}, {w, w, w, v}, {v, w, w, w}, {s.south, s.south, s.south, s.south}));
    b.addBlock('3', blockOfRows({w, v, w, s.east}, {w, w, w, s.east}, {v, w, w, s.east},
                                {s.south, s.south, s.south, s.southEast}));
}

} // namespace

DemoTileset makeOutdoorTileset() {
    // The calls below add 74 tiles of the 256 a tileset can hold. A tile's number is its place in
    // the order of adding, so a new tile in the middle shifts all later numbers; use the returned
    // values, never literal numbers.
    TilesetBuilder b;
    const int grass = b.addTile(kGrass);
    const int grassLight = b.addTile(kGrassLight);
    const int tall = b.addTile(kTallGrass);
    const int path = b.addTile(kPath);
    const int pebbles = b.addTile(kPathPebbles);
    const int flowers = b.addTile(kFlowers);
    // White flowers are the pink ones mirrored, so the two tiles differ in layout as well as
    // colour.
    const int whiteFlowers = b.addTile(kFlowers.mirrored().recoloured("f", "i"));
    const int sand = b.addTile(kSand);
    const int ledge = b.addTile(kLedge);
    const int water = b.addTile(kWater);
    const int ripple = b.addTile(kWaterRipple);
    const int pier = b.addTile(kPier);
    const int fence = b.addTile(kFence);
    const Quad tree = b.addQuad(kTree);
    const Quad sign = b.addQuad(kSign);
    const ShoreTiles shore = addShores(b);
    const int beach = b.addTile(edgeTile({kSand, kWater, 3, 'S', 'v'}, North));
    const RoofTiles redRoof = addRoof(b, "", "");
    // Pairs by position: 'r' becomes '1', 'R' '2', 'o' '3' and 'X' '4', the four blues of the
    // palette.
    const RoofTiles blueRoof = addRoof(b, "rRoX", "1234");
    const WallTiles wall = addWalls(b);
    const Quad rock = b.addQuad(kRock);
    const std::vector<int> foot = b.addTiles(cliffFoot());
    const std::vector<int> mouth = b.addTiles(caveMouth());

    const int g = grass, l = grassLight, p = path, q = pebbles;
    b.addBlock('.', blockOfRows({g, g, l, g}, {g, l, g, g}, {l, g, g, l}, {g, g, l, g}));
    b.addBlock(',', blockOfRows({l, g, g, g}, {g, g, l, g}, {g, g, g, g}, {g, l, g, g}));
    b.addBlock(';', blockOfTile(tall));
    b.addBlock('=', blockOfRows({p, p, p, q}, {p, q, p, p}, {p, p, p, p}, {q, p, p, q}));
    const int f = flowers, w = whiteFlowers;
    b.addBlock('*', blockOfRows({f, w, f, f}, {w, f, f, w}, {f, f, w, f}, {f, w, f, f}));
    b.addBlock('s', blockOfTile(sand));
    // The ledge fills only the lowest tile row; the three rows above are ordinary grass.
    b.addBlock('_', blockOfRows({g, l, g, g}, {g, g, g, l}, {l, g, g, g}, {ledge, ledge, ledge, ledge}));
    b.addBlock('T', blockOfQuads(tree, tree, tree, tree));
    b.addBlock('t', blockOfQuads(tree, tree, quadOfTile(g), quadOfTile(l)));
    b.addBlock('S', blockOfQuads(quadOfTile(g), quadOfTile(l), sign, quadOfTile(g)));
    b.addBlock('f', blockOfRows({g, l, g, g}, {fence, fence, fence, fence}, {g, g, l, g}, {l, g, g, g}));
    addWaterBlocks(b, water, ripple, shore);
    // The pier is two event cells wide and straddles two blocks: '|' holds its left half, '!' its right.
    b.addBlock('|', blockOfRows({water, ripple, pier, pier}, {water, water, pier, pier},
                                {ripple, water, pier, pier}, {water, water, pier, pier}));
    // Pier tiles sit in columns 2 and 3 of '|' and in columns 0 and 1 here, so the blocks must be
    // placed side by side to give the full width of four tiles.
    b.addBlock('!', blockOfRows({pier, pier, water, ripple}, {pier, pier, water, water},
                                {pier, pier, ripple, water}, {pier, pier, water, water}));
    b.addBlock('-', blockOfRows({beach, beach, beach, beach}, {water, ripple, water, water},
                                {water, water, water, ripple}, {ripple, water, water, water}));
    // P and Q are the top ends of '|' and '!': the beach edge fills the first row beside the pier,
    // and the rows below match open water.
    b.addBlock('P', blockOfRows({beach, beach, pier, pier}, {water, water, pier, pier},
                                {ripple, water, pier, pier}, {water, water, pier, pier}));
    b.addBlock('Q', blockOfRows({pier, pier, beach, beach}, {pier, pier, water, water},
                                {pier, pier, ripple, water}, {pier, pier, water, water}));
    addHouseBlocks(b, redRoof, wall, "abcd");
    addLabBlocks(b, blueRoof, wall);
    b.addBlock('^', blockOfQuads(rock, rock, rock, rock));
    b.addBlock('u', blockOfRows({rock.topLeft, rock.topRight, rock.topLeft, rock.topRight},
                                {rock.bottomLeft, rock.bottomRight, rock.bottomLeft, rock.bottomRight},
                                {rock.topLeft, rock.topRight, rock.topLeft, rock.topRight},
                                {foot[0], foot[1], foot[0], foot[1]}));
    // The upper half is plain rock as in 'u'. The mouth picture is 32 x 16 pixels, cut row by row
    // into eight tiles, so indices 0 to 3 are its upper row and 4 to 7 its lower one.
    b.addBlock('O', blockOfRows({rock.topLeft, rock.topRight, rock.topLeft, rock.topRight},
                                {rock.bottomLeft, rock.bottomRight, rock.bottomLeft, rock.bottomRight},
                                {mouth[0], mouth[1], mouth[2], mouth[3]},
                                {mouth[4], mouth[5], mouth[6], mouth[7]}));
    return b.finish(1, QStringLiteral("outdoor.bmp"), outdoorPalette());
}

} // namespace demo
