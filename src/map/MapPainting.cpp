/*
 * Turns pixel positions on the map view and the palette into cells and block numbers, and words
 * their status texts. Hovering and picking on the map both rely on cellAt to decide whether a
 * point counts; picks land in paint.CurrentBlock.
 */
#include "map/MapPainting.h"

#include "common/HexText.h"
#include "document/EditorState.h"

namespace {
constexpr int kBlock = TilesetState::kBlockSize;

// Map and palette positions divide truncating toward zero; the validity tests exclude the
// negative side.
int cellNumber(int pixel) {
    return pixel / kBlock;
}
} // namespace

std::optional<MapCell> cellAt(const EditorState& state, int x, int y) {
    const MapState& map = state.map;
    const MapCell cell{cellNumber(x), cellNumber(y),
                       std::int64_t(cellNumber(y)) * map.MapWidth + cellNumber(x)};
    const std::int64_t cells =
        std::min<std::int64_t>(std::int64_t(map.MapWidth) * map.MapHeight, map.MapData.size());
    // Pixels are tested for sign because x = -1 also divides to column 0. Without the column test,
    // a point right of the map would pass as the next row: at width 20, x = 1280 gives index 20.
    if (x < 0 || y < 0 || cell.column >= map.MapWidth || cell.index >= cells) return std::nullopt;
    return cell;
}

std::optional<MapCell> hoverCell(EditorState& state, int x, int y) {
    state.paint.HoverIndex = std::int32_t(std::int64_t(cellNumber(y)) * state.map.MapWidth + cellNumber(x));
    return cellAt(state, x, y);
}

QString mapCellStatusText(const EditorState& state, const MapCell& cell) {
    const auto byte = quint8(state.map.MapData.at(qsizetype(cell.index)));
    return QStringLiteral("X: %1 Y: %2 Block: %3 Offset: %4")
        .arg(cell.column)
        .arg(cell.row)
        .arg(hexText(byte, 2), hexText(state.map.MapOffset + cell.index, 2));
}

std::optional<int> pickFromMap(EditorState& state, int x, int y) {
    const std::optional<MapCell> cell = cellAt(state, x, y);
    if (!cell) return std::nullopt;
    const int v = quint8(state.map.MapData.at(qsizetype(cell->index)));
    // Block numbers start at 1, so a 0 byte names no image; a refused byte leaves CurrentBlock as
    // it was.
    if (v < 1 || v > state.tileset.BlockCount) return std::nullopt;
    state.paint.CurrentBlock = v;
    return v;
}

QString paletteStatusText(const EditorState& state, int y) {
    // Counts from 0, at 16 bytes a block: y = 130 gives i = 2, shown as block 3 at BlocksetOffset
    // + 32.
    const std::int64_t i = cellNumber(y);
    return QStringLiteral("Block: %1 Offset: %2")
        .arg(hexText(i + 1, 2), hexText(std::int64_t(state.tileset.BlocksetOffset) + 16 * i, 1));
}

void pickFromPalette(EditorState& state, int y) {
    state.paint.CurrentBlock = cellNumber(y) + 1;
}
