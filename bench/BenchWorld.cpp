#include "BenchWorld.h"

#include "map/TilesetLoader.h"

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
                    for (int d = 0; d < 4; ++d)
                        tiles.setPixel(16 * tx + 2 * x + d % 2, 16 * ty + 2 * y + d / 2, c);
                }
        }
    return tiles;
}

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
