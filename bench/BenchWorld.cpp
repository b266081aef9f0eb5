#include "BenchWorld.h"

#include "map/TilesetLoader.h"

#include <QDir>

std::unique_ptr<EditorState> benchWorld(int side, const QImage& tiles, QRandomGenerator& random) {
    auto state = std::make_unique<EditorState>(QDir::tempPath().toStdString());
    state->tileset.TilesBitmap = tiles;
    QByteArray rom(0x100 + 16 * 256 + side * side, '\0');
    for (char& b : rom)
        b = char(random.bounded(256));
    for (int i = 0x100 + 16 * 256; i < rom.size(); ++i)
        rom[i] = char(1 + random.bounded(255));
    state->rom.setBytes(rom);
    state->tileset.BlocksetOffset = 0x100;
    state->tileset.BlockCount = 256;
    buildBlockImages(*state, 1);
    state->map.MapOffset = 0x100 + 16 * 256;
    state->map.MapWidth = side;
    state->map.MapHeight = side;
    state->map.MapData = rom.mid(state->map.MapOffset);
    return state;
}
