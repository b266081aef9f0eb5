/*
 * Collects a region of equal bytes with a loop instead of recursion, marking a cell as seen when
 * it is queued so that it cannot enter the result twice.
 */
#include "core/map/FloodFill.h"

#include "core/map/MapState.h"

#include <algorithm>

std::vector<std::int64_t> floodFillCells(const MapState& map, std::int64_t start) {
    std::vector<std::int64_t> found;
    const std::int64_t width = map.MapWidth;
    if (width <= 0 || map.MapHeight <= 0) return found;
    // The product is taken in 64 bits, and a MapData shorter than it lowers the bound, so an index
    // below cells stays inside the bytes.
    const std::int64_t cells = std::min<std::int64_t>(width * map.MapHeight, map.MapData.size());
    if (start < 0 || start >= cells) return found;
    const auto* data = reinterpret_cast<const std::uint8_t*>(map.MapData.constData());
    const std::uint8_t target = data[start];
    std::vector<bool> seen(std::size_t(cells), false);
    // The found cells are the queue: the walk reads them in the order they were added.
    seen[std::size_t(start)] = true;
    found.push_back(start);
    auto visit = [&](std::int64_t cell) {
        if (seen[std::size_t(cell)] || data[cell] != target) return;
        seen[std::size_t(cell)] = true;
        found.push_back(cell);
    };
    for (std::size_t next = 0; next < found.size(); ++next) {
        const std::int64_t cell = found[next];
        const std::int64_t column = cell % width;
        // The column tests keep a sideways step from wrapping: at width 10, cell 10 has column 0,
        // so cell 9 is not its neighbour.
        if (column > 0) visit(cell - 1);
        if (column + 1 < width && cell + 1 < cells) visit(cell + 1);
        if (cell >= width) visit(cell - width);
        if (cell + width < cells) visit(cell + width);
    }
    return found;
}
