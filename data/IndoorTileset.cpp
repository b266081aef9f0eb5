/*
 * Draws the tileset for houses and the lab as character pictures and assembles it into blocks of 4
 * x 4 tiles. Pictures with see-through parts are first laid over a floor and then cut into 8 x 8
 * tiles; the blocks are made of the tile numbers that come back, so tiles are added before blocks.
 * Furniture used in both places is cut once for each floor, because a tile holds floor and
 * furniture pixels together.
 */
#include "DemoTilesets.h"

namespace demo {

namespace {

const Palette& indoorPalette() {
    // Built once, on the first call. Letters differ by case, and '.' and ' ' have no colour here,
    // so overFloor must have replaced them before a picture goes to the builder.
    static const Palette palette{
        {'#', 0x202830},                                                    // never drawn
        {'h', 0xe8c088}, {'H', 0xd0a068}, {'j', 0x987040},                  // wooden floor
        {'f', 0xf0f0e8}, {'F', 0xd0d8d8},                                   // lab floor
        {'i', 0xe0e8f0}, {'I', 0xc0d0e8}, {'J', 0x7890c0}, {'K', 0x303040}, // wallpaper and trim
        {'b', 0xa8d8f8}, {'n', 0x7088a8}, {'w', 0xffffff},                  // glass
        {'t', 0xb07840}, {'T', 0x6a4020}, {'o', 0xe0a868},                  // furniture wood
        {'r', 0xd05050}, {'g', 0x50a060}, {'u', 0x5070c8}, {'y', 0xe8c840}, // book spines
        {'l', 0xd8d8e0}, {'L', 0xa0a0b0}, {'M', 0x606070},                  // machines
        {'c', 0x70e0b0}, {'C', 0x308060},                                   // screens
        {'m', 0xc84840}, {'x', 0xf08878},                                   // door mat
        {'A', 0x68b058}, {'D', 0x307030}, {'p', 0xc06838}, {'P', 0x803818}, // potted plant
        {'s', 0xf0f0f8}, {'S', 0xc8c8e0},                                   // bed sheets
    };
    return palette;
}

// One tile holds two planks. The joint sits at column 5 in the upper one and at column 1 in the
// lower one, so repeated tiles show staggered boards.
const PixelGrid kWoodFloor{
    "hhhhhHhh", "hhhhhHhh", "hhhhhHhh", "HHHHHHHH", "hHhhhhhh", "hHhhhhhh", "hHhhhhhh", "jHHHHHHH",
};
// Light and dark squares of 4 x 4 pixels, set crosswise so that the checks carry on from tile to
// tile.
const PixelGrid kLabFloor{
    "ffffFFFF", "ffffFFFF", "ffffFFFF", "ffffFFFF", "FFFFffff", "FFFFffff", "FFFFffff", "FFFFffff",
};
const PixelGrid kWallTop{
    "KKKKKKKK", "JJJJJJJJ", "IiiiIiii", "IiiiIiii", "IiiiIiii", "IiiiIiii", "IiIiIiIi", "IiiiIiii",
};
// The dotted rows are 2 and 6 here, 6 in the wall top and 2 in the wall foot. Stacked in a wall
// block they fall on rows 6, 10, 14, 18, 22 and 26, four pixels apart, so a change to one picture
// must keep that step.
const PixelGrid kWallpaper{
    "IiiiIiii", "IiiiIiii", "IiIiIiIi", "IiiiIiii", "IiiiIiii", "IiiiIiii", "IiIiIiIi", "IiiiIiii",
};
const PixelGrid kWallFoot{
    "IiiiIiii", "IiiiIiii", "IiIiIiIi", "IiiiIiii", "JJJJJJJJ", "tttttttt", "TTTTTTTT", "KKKKKKKK",
};
// Brings its own wallpaper around the frame and has no '.', so it goes to the builder without
// overFloor. Its 16 x 16 pixels make four tiles.
const PixelGrid kWindow{
    // clang-format off
    "IiiiIiiiIiiiIiii",
    "IinnnnnnnnnnnnIi",
    "IinwbbbbnbbwbnIi",
    "IinbwbbbnbwbbnIi",
    "IinbbwbbnwbbbnIi",
    "IinbbbbbnbbbbnIi",
    "IinnnnnnnnnnnnIi",
    "IinbbbwbnbbbbnIi",
    "IinbbwbbnbbbwnIi",
    "IinbwbbbnbbwbnIi",
    "IinbbbbbnbbbbnIi",
    "IinnnnnnnnnnnnIi",
    "ItttttttttttttIi",
    "IiTTTTTTTTTTTTii",
    "IiiiIiiiIiiiIiii",
    "IiiiIiiiIiiiIiii",
    // clang-format on
};
// Tall furniture stands against the back wall: the picture covers the wall from top to floor.
const PixelGrid kBookshelf{
    // clang-format off
    "KKKKKKKKKKKKKKKK",
    "JTTTTTTTTTTTTTTJ",
    "ITtttttttttttttT",
    "ITrrguuyyrgguutT",
    "ITrrguuyyrgguutT",
    "ITrrguuyyrgguutT",
    "ITrrguuyyrgguutT",
    "ITTTTTTTTTTTTTTT",
    "ITtttttttttttttT",
    "ITuyyrrgguyyrrtT",
    "ITuyyrrgguyyrrtT",
    "ITuyyrrgguyyrrtT",
    "ITuyyrrgguyyrrtT",
    "ITTTTTTTTTTTTTTT",
    "ITtttttttttttttT",
    "ITggruuuyrrgyytT",
    "ITggruuuyrrgyytT",
    "ITggruuuyrrgyytT",
    "ITggruuuyrrgyytT",
    "ITTTTTTTTTTTTTTT",
    "ITtttttttttttttT",
    "ITrrrryyguuurrtT",
    "ITrrrryyguuurrtT",
    "ITrrrryyguuurrtT",
    "ITrrrryyguuurrtT",
    "ITTTTTTTTTTTTTTT",
    "ITtttttttttttttT",
    "ITttttttttttttTT",
    "ITTTTTTTTTTTTTTT",
    "KTTTTTTTTTTTTTTK",
    "................",
    "................",
    // clang-format on
};
// The wall ends higher here than in a plain wall block: counted from 0, rows 16 to 19 show the
// wall foot at both edges, and from row 20 on the '.' lets the floor through.
const PixelGrid kMachine{
    // clang-format off
    "KKKKKKKKKKKKKKKK",
    "JJJJJJJJJJJJJJJJ",
    "IiiiIiiiIiiiIiii",
    "IiMMMMMMMMMMMMii",
    "IMlllllllllllLMi",
    "IMlMMMMMMMMMMLMi",
    "IMlMCcCCCCcCMLMi",
    "IMlMCCcCCcCCMLMi",
    "IMlMCCCccCCCMLMi",
    "IMlMCCcCCcCCMLMi",
    "IMlMCcCCCCcCMLMi",
    "IMlMMMMMMMMMMLMi",
    "IMlllllllllllLMi",
    "IMlLrLyLcLLLLLMi",
    "IMlllllllllllLMi",
    "IMLLLLLLLLLLLLMi",
    "JMMMMMMMMMMMMMMJ",
    "tMllllllllllllMt",
    "TMlLLLLLLLLLLlMT",
    "KMlLllllllllLlMK",
    ".MlLlMMMMMMlLlM.",
    ".MlLllllllllLlM.",
    ".MlLLLLLLLLLLlM.",
    ".MllllllllllllM.",
    ".MlLLLlLLLlLLlM.",
    ".MllllllllllllM.",
    ".MLLLLLLLLLLLLM.",
    ".MMMMMMMMMMMMMM.",
    "..MMMMMMMMMMMM..",
    "................",
    "................",
    "................",
    // clang-format on
};
// 32 x 16 pixels make eight tiles, as wide as a block: numbers 0 to 3 are the upper row and 4 to 7
// the lower row with the legs.
const PixelGrid kTable{
    // clang-format off
    "................................",
    ".TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT.",
    "TooooooooooooooooooooooooooooooT",
    "TowwoooooooooooooooooooooooooooT",
    "TowoooooooooooowwwooooooooooooT.",
    "ToooooooooooooowwwoooooooooooooT",
    "TooooooooooooooooooooooooooooooT",
    "TttttttttttttttttttttttttttttttT",
    "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
    ".TtT........................TtT.",
    ".TtT........................TtT.",
    ".TtT........................TtT.",
    ".TtT........................TtT.",
    ".TTT........................TTT.",
    "................................",
    "................................",
    // clang-format on
};
// 16 x 16 pixels make four tiles, a quarter of a block.
const PixelGrid kPlant{
    // clang-format off
    "......DD........",
    "...D.DAAD..D....",
    "..DAD.DAADDAD...",
    ".DAAADAAADAAAD..",
    ".DAAAADAAAAAAD..",
    "..DAAAADAAAADAD.",
    ".DAADAAADAAAAAD.",
    ".DAAAADADAADAD..",
    "..DDAAAADAAAD...",
    "....DDDDDDDD....",
    "....PPPPPPPP....",
    "....PppppppP....",
    ".....PppppP.....",
    ".....PppppP.....",
    "......PPPP......",
    "................",
    // clang-format on
};
const PixelGrid kMat{
    // clang-format off
    "................................",
    "................................",
    "..mmmmmmmmmmmmmmmmmmmmmmmmmmmm..",
    "..mxxxxxxxxxxxxxxxxxxxxxxxxxxm..",
    "..mxmmmmmmmmmmmmmmmmmmmmmmmmxm..",
    "..mxmxxmmxxmmxxmmxxmmxxmmxxmxm..",
    "..mxmmxxmmxxmmxxmmxxmmxxmmxmxm..",
    "..mxmxxmmxxmmxxmmxxmmxxmmxxmxm..",
    "..mxmmmmmmmmmmmmmmmmmmmmmmmmxm..",
    "..mxxxxxxxxxxxxxxxxxxxxxxxxxxm..",
    "..mmmmmmmmmmmmmmmmmmmmmmmmmmmm..",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    // clang-format on
};
// 16 x 32 pixels make eight tiles, half a block wide and a full block high. The last four rows are
// bare floor, which keeps the legs off the block's lower edge.
const PixelGrid kBed{
    // clang-format off
    ".TTTTTTTTTTTTTT.",
    "TtttttttttttttT.",
    "TtsssssssssssTtT",
    "TtssssssssssssTT",
    "TtSSSSSSSSSSSSTT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuwuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuwuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuwuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuwuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuwuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TuuuuuuuuuuuuuuT",
    "TJJJJJJJJJJJJJJT",
    "TttttttttttttttT",
    "TTTTTTTTTTTTTTTT",
    ".TtT........TtT.",
    ".TTT........TTT.",
    "................",
    "................",
    "................",
    "................",
    // clang-format on
};

// Furniture pictures use '.' where the floor shows through.
PixelGrid overFloor(const PixelGrid& picture, const PixelGrid& floor) {
    // None of the ' ' filling is left at the end: the pictures measure multiples of 8, so the
    // floor copies cover the whole ground.
    PixelGrid ground(picture.width(), picture.height(), ' ');
    for (int y = 0; y < picture.height(); y += 8)
        for (int x = 0; x < picture.width(); x += 8)
            ground.blit(floor, x, y);
    // Must come after the floor, which would otherwise paint over the furniture. The floor copies
    // start at multiples of 8, so floor seen through a gap lines up with the bare floor tiles
    // around it.
    ground.blit(picture, 0, 0, '.');
    return ground;
}

// Tile numbers of the furniture on one floor, running left to right and then down, the order in
// which addFloorBlocks reads them.
struct Furniture {
    std::vector<int> table, plant, mat;
};

Furniture addFurniture(TilesetBuilder& b, const PixelGrid& floor) {
    // A braced list is evaluated from left to right, so the tiles are added as table, plant, mat.
    // Separate function arguments would have no such fixed order, and the tile numbers could then
    // differ between compilers.
    return {b.addTiles(overFloor(kTable, floor)), b.addTiles(overFloor(kPlant, floor)),
            b.addTiles(overFloor(kMat, floor))};
}

// Blocks that stand on one kind of floor: bare floor, a table, a plant and the door mat.
void addFloorBlocks(TilesetBuilder& b, int floor, const Furniture& f, const char symbols[4]) {
    // The symbols are read in the order floor, table, plant, mat. The floor given must be the one
    // the furniture was drawn over, or the ground would change at the furniture's edge.
    const int o = floor;
    const auto& t = f.table;
    const auto& p = f.plant;
    const auto& m = f.mat;
    b.addBlock(symbols[0], blockOfTile(floor));
    b.addBlock(symbols[1],
               blockOfRows({o, o, o, o}, {o, o, o, o}, {t[0], t[1], t[2], t[3]}, {t[4], t[5], t[6], t[7]}));
    // The plant fills the upper left quarter, which is the event cell at offset (0, 0) of the
    // block.
    b.addBlock(symbols[2], blockOfRows({p[0], p[1], o, o}, {p[2], p[3], o, o}, {o, o, o, o}, {o, o, o, o}));
    // The mat fills the lower half, so an event on it belongs at offset (0, 1) or (1, 1).
    b.addBlock(symbols[3],
               blockOfRows({o, o, o, o}, {o, o, o, o}, {m[0], m[1], m[2], m[3]}, {m[4], m[5], m[6], m[7]}));
}

} // namespace

DemoTileset makeIndoorTileset() {
    TilesetBuilder b;
    const int wood = b.addTile(kWoodFloor);
    const int lab = b.addTile(kLabFloor);
    const int top = b.addTile(kWallTop);
    const int paper = b.addTile(kWallpaper);
    const int foot = b.addTile(kWallFoot);
    const Quad window = b.addQuad(kWindow);
    // Two tiles a row and four rows: numbers 0 and 1 are the top of the shelf, 6 and 7 its bottom.
    // The machine and the bed are numbered the same way.
    const std::vector<int> shelf = b.addTiles(overFloor(kBookshelf, kWoodFloor));
    const std::vector<int> machine = b.addTiles(overFloor(kMachine, kLabFloor));
    const std::vector<int> bed = b.addTiles(overFloor(kBed, kWoodFloor));
    const Furniture onWood = addFurniture(b, kWoodFloor);
    const Furniture onLab = addFurniture(b, kLabFloor);

    const int i = paper;
    b.addBlock('W', blockOfRows({top, top, top, top}, {i, i, i, i}, {i, i, i, i}, {foot, foot, foot, foot}));
    // The window takes the middle four tiles, pixels 8 to 23 both ways, with wallpaper left and
    // right of it.
    b.addBlock('N', blockOfRows({top, top, top, top}, {i, window.topLeft, window.topRight, i},
                                {i, window.bottomLeft, window.bottomRight, i}, {foot, foot, foot, foot}));
    const auto& s = shelf;
    // A shelf is half a block wide, so its two columns are used twice to stand two shelves side by
    // side.
    b.addBlock('B', blockOfRows({s[0], s[1], s[0], s[1]}, {s[2], s[3], s[2], s[3]}, {s[4], s[5], s[4], s[5]},
                                {s[6], s[7], s[6], s[7]}));
    // The right half repeats the rows of the 'W' block, so the wall runs on without a break into a
    // wall block next to it.
    b.addBlock('b', blockOfRows({s[0], s[1], top, top}, {s[2], s[3], i, i}, {s[4], s[5], i, i},
                                {s[6], s[7], foot, foot}));
    const auto& m = machine;
    b.addBlock('M', blockOfRows({m[0], m[1], m[0], m[1]}, {m[2], m[3], m[2], m[3]}, {m[4], m[5], m[4], m[5]},
                                {m[6], m[7], m[6], m[7]}));
    b.addBlock('d', blockOfRows({bed[0], bed[1], wood, wood}, {bed[2], bed[3], wood, wood},
                                {bed[4], bed[5], wood, wood}, {bed[6], bed[7], wood, wood}));
    // Block symbols are apart from the palette letters: 'b' is glass in a picture but a shelf
    // block here. Within the tileset they must stay distinct, and case counts: 'p' and 'X' stand
    // on wood, 'P' and 'x' on the lab floor.
    addFloorBlocks(b, wood, onWood, ".opX");
    addFloorBlocks(b, lab, onLab, ",tPx");
    // The number 2 is what a map layout gives as its tileset to use these blocks, and DemoWorld
    // looks the tileset up by it.
    return b.finish(2, QStringLiteral("indoor.bmp"), indoorPalette());
}

} // namespace demo
