/*
 * Turns pixel positions on the map view and the block palette into cells and block numbers, for
 * status texts and for picking the current block. Map lookups take their bounds from cellAt;
 * palettes of several columns take theirs from paletteBlockAt.
 */
#include "core/map/MapPainting.h"

#include "core/common/HexText.h"
#include "core/map/MapState.h"
#include "core/map/TilesetState.h"

namespace {
constexpr int kBlock = TilesetState::kBlockSize;

// Map and palette positions divide truncating toward zero; the validity tests exclude the
// negative side.
int cellNumber(int pixel) {
    return pixel / kBlock;
}
} // namespace

std::optional<MapCell> cellAt(const MapState& map, int x, int y) {
    const MapCell cell{cellNumber(x), cellNumber(y),
                       std::int64_t(cellNumber(y)) * map.MapWidth + cellNumber(x)};
    const std::int64_t cells =
        std::min<std::int64_t>(std::int64_t(map.MapWidth) * map.MapHeight, map.MapData.size());
    // The sign is tested on the pixels because -1 / 64 is 0 and would pass as column 0. The column
    // needs its own test: at width 10, column 12 of row 0 has index 12, a cell of row 1.
    if (x < 0 || y < 0 || cell.column >= map.MapWidth || cell.index >= cells) return std::nullopt;
    return cell;
}

std::optional<MapCell> hoverCell(PaintState& paint, const MapState& map, int x, int y) {
    // Stored before the bounds test, so it may name no cell under the pointer; the returned value
    // tells.
    paint.HoverIndex = std::int32_t(std::int64_t(cellNumber(y)) * map.MapWidth + cellNumber(x));
    return cellAt(map, x, y);
}

QString mapCellStatusText(const MapState& map, const MapCell& cell) {
    // at() needs an index inside MapData, so the cell must come from cellAt on the map as it is
    // now.
    const auto byte = quint8(map.MapData.at(qsizetype(cell.index)));
    return QStringLiteral("X: %1 Y: %2 Block: %3 Offset: %4")
        .arg(cell.column)
        .arg(cell.row)
        .arg(hexText(byte, 2), hexText(map.MapOffset + cell.index, 2));
}

std::optional<int> pickFromMap(PaintState& paint, const MapState& map, const TilesetState& tileset, int x,
                               int y) {
    const std::optional<MapCell> cell = cellAt(map, x, y);
    if (!cell) return std::nullopt;
    const int v = quint8(map.MapData.at(qsizetype(cell->index)));
    if (v < 1 || v > tileset.BlockCount) return std::nullopt;
    paint.CurrentBlock = v;
    return v;
}

QString paletteStatusText(const TilesetState& tileset, int y) {
    const std::int64_t i = cellNumber(y);
    // Numbers start at 1 but offsets at 0: y = 130 gives i = 2, block 3, 32 bytes past
    // BlocksetOffset.
    return QStringLiteral("Block: %1 Offset: %2")
        .arg(hexText(i + 1, 2), hexText(std::int64_t(tileset.BlocksetOffset) + 16 * i, 1));
}

void pickFromPalette(PaintState& paint, int y) {
    paint.CurrentBlock = cellNumber(y) + 1;
}

std::optional<int> paletteBlockAt(const TilesetState& tileset, int x, int y, int columns) {
    if (columns <= 1) return cellNumber(y) + 1;
    if (x < 0 || y < 0 || x >= kBlock * columns) return std::nullopt;
    // With 4 columns, (70, 130) gives 2 * 4 + 1 + 1 = 10. The empty end of a short last row
    // exceeds BlockCount and yields nothing.
    const std::int64_t number = std::int64_t(y / kBlock) * columns + x / kBlock + 1;
    if (number > tileset.BlockCount) return std::nullopt;
    return int(number);
}

QString paletteStatusText(const TilesetState& tileset, int x, int y, int columns) {
    if (columns <= 1) return paletteStatusText(tileset, y);
    const std::optional<int> number = paletteBlockAt(tileset, x, y, columns);
    if (!number) return QString();
    // Converts the number to its y in a single column, so the other overload can be reused: block
    // 10 becomes y = 576, which divides back to 9.
    return paletteStatusText(tileset, kBlock * (*number - 1));
}

bool pickFromPalette(PaintState& paint, const TilesetState& tileset, int x, int y, int columns) {
    const std::optional<int> number = paletteBlockAt(tileset, x, y, columns);
    if (!number) return false;
    paint.CurrentBlock = *number;
    return true;
}
