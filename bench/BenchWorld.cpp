/*
 * Builds ready-to-draw editor states in memory, so that a benchmark needs no ROM file. Both
 * builders lay out a small ROM the same way: 0x100 leading bytes, the blockset, then the map up to
 * the last byte. They hand it to the state, set the tileset fields, have the block images built
 * and copy the map's bytes into MapData. One fills the ROM from the caller's generator, so an
 * equal seed and equal call order give an equal world; the other takes its blocks from the demo
 * world.
 */
#include "BenchWorld.h"
#include "core/document/MapLoadSteps.h"

#include "DemoWorld.h"
#include "core/map/TilesetLoader.h"

#include <QDir>

QImage gameBoyTiles(QRandomGenerator& random) {
    QImage tiles(256, 256, QImage::Format_RGB32);
    for (int ty = 0; ty < 16; ++ty)
        for (int tx = 0; tx < 16; ++tx) {
            QRgb shades[4];
            for (QRgb& s : shades)
                s = random.generate() | 0xFF000000u;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const QRgb c = shades[random.bounded(4)];
                    // Each tile pixel becomes a 2 x 2 square: d = 0 to 3 gives the offsets (0,0),
                    // (1,0), (0,1), (1,1), so tx = 1, x = 3 covers columns 22 and 23.
                    for (int d = 0; d < 4; ++d)
                        tiles.setPixel(16 * tx + 2 * x + d % 2, 16 * ty + 2 * y + d / 2, c);
                }
        }
    return tiles;
}

std::unique_ptr<EditorState> benchWorld(int side, const QImage& tiles, QRandomGenerator& random) {
    return benchWorld(side, side, tiles, random);
}

std::unique_ptr<EditorState> benchWorld(int width, int height, const QImage& tiles,
                                        QRandomGenerator& random) {
    auto state = std::make_unique<EditorState>(QDir::tempPath().toStdString());
    state->tileset.TilesBitmap = tiles;
    // Widened before multiplying, so a large map's cell count doesn't overflow int.
    const qsizetype cells = qsizetype(width) * height;
    QByteArray rom(0x100 + 16 * 256 + cells, '\0');
    for (char& b : rom)
        b = char(random.bounded(256));
    // Second pass over the map's bytes alone: bounded(255) yields 0 to 254, so cells hold 1 to 255
    // and never 0.
    for (qsizetype i = 0x100 + 16 * 256; i < rom.size(); ++i)
        rom[i] = char(1 + random.bounded(255));
    state->rom.setBytes(rom);
    state->tileset.BlocksetOffset = 0x100;
    state->tileset.BlockCount = 256;
    buildBlockImages(*state, 1);
    state->map.MapOffset = 0x100 + 16 * 256;
    state->map.MapWidth = width;
    state->map.MapHeight = height;
    state->map.MapData = rom.mid(state->map.MapOffset);
    return state;
}

std::unique_ptr<EditorState> realisticWorld(int width, int height) {
    const demo::DemoWorld world = demo::buildDemoWorld();
    const demo::PlacedMap* town = nullptr;
    const demo::PlacedMap* route = nullptr;
    for (const demo::PlacedMap& map : world.maps) {
        if (map.layout.name == QLatin1String("Harbor Town")) town = &map;
        if (map.layout.name == QLatin1String("Route 1")) route = &map;
    }
    // One blockset serves the whole pattern, so both maps must share a tileset; qFatal ends the
    // program before a null pointer is used below.
    if (!town || !route || town->layout.tileset != route->layout.tileset)
        qFatal("the demo has no town and route");
    const int tilesetNumber = town->layout.tileset;
    const demo::DemoTileset& tileset = world.tileset(tilesetNumber);
    auto blocksOf = [&](const demo::PlacedMap& map) {
        return world.rom.mid(map.offset, map.layout.width() * map.layout.height());
    };
    const QByteArray townBlocks = blocksOf(*town), routeBlocks = blocksOf(*route);
    const int townW = town->layout.width(), townH = town->layout.height();
    const int routeW = route->layout.width(), routeH = route->layout.height();
    // The two side by side; below the shorter one its last row goes on (the sea, a row of trees).
    const int patternW = townW + routeW, patternH = std::max(townH, routeH);
    auto patternCell = [&](int x, int y) {
        // Rows past the shorter map clamp to its last: with townH = 9, y = 12 reads row 8.
        if (x < townW) return townBlocks[std::min(y, townH - 1) * townW + x];
        return routeBlocks[std::min(y, routeH - 1) * routeW + (x - townW)];
    };

    auto state = std::make_unique<EditorState>(QDir::tempPath().toStdString());
    state->tileset.TilesBitmap = tileset.tiles;
    const int blocksetOffset = 0x100;
    const int mapOffset = blocksetOffset + int(tileset.blockset.size());
    QByteArray rom(blocksetOffset, '\0');
    rom += tileset.blockset;
    rom.reserve(mapOffset + qsizetype(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rom.append(patternCell(x % patternW, y % patternH));
    state->rom.setBytes(rom);
    state->tileset.BlocksetOffset = blocksetOffset;
    state->tileset.BlockCount = tileset.blockCount();
    buildBlockImages(*state, tilesetNumber);
    state->map.MapOffset = mapOffset;
    state->map.MapWidth = width;
    state->map.MapHeight = height;
    // Nothing follows the map in the ROM, so the rest is exactly width x height bytes.
    state->map.MapData = rom.mid(mapOffset);
    return state;
}
