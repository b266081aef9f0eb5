/*
 * Swaps an inner symbol that touches outer ground for a border symbol. `neighboursOf` looks at the
 * eight cells around it, `edgeIndex` turns them into a position in `edges`, and `autoTile` writes
 * the symbol found there. Neighbours are read from the input while a copy takes the results, so a
 * replaced cell never affects the cells after it.
 */
#include "AutoTile.h"

#include <stdexcept>

namespace demo {

namespace {

struct Neighbours {
    bool n, s, w, e, nw, ne, sw, se;
};

Neighbours neighboursOf(const SymbolRows& rows, int x, int y, const IsOuter& outer) {
    auto isOuter = [&](int cx, int cy) {
        if (cy < 0 || cy >= int(rows.size()) || cx < 0 || cx >= int(rows[std::size_t(cy)].size()))
            return false;
        return outer(rows[std::size_t(cy)][std::size_t(cx)]);
    };
    return {isOuter(x, y - 1),     isOuter(x, y + 1),     isOuter(x - 1, y),     isOuter(x + 1, y),
            isOuter(x - 1, y - 1), isOuter(x + 1, y - 1), isOuter(x - 1, y + 1), isOuter(x + 1, y + 1)};
}

// The index into the edge symbols, or -1 for a cell that shows no border.
int edgeIndex(const Neighbours& k, int x, int y) {
    if ((k.n && k.s) || (k.w && k.e))
        throw std::logic_error("map cell " + std::to_string(x) + "," + std::to_string(y) +
                               " has outer ground on opposite sides");
    // Sides are tested before corners, so a corner counts only when all four sides are inner.
    // Outer ground at north and west gives 0, at north alone 1.
    if (k.n) return k.w ? 0 : k.e ? 2 : 1;
    if (k.s) return k.w ? 5 : k.e ? 7 : 6;
    if (k.w) return 3;
    if (k.e) return 4;
    if (k.nw) return 8;
    if (k.ne) return 9;
    if (k.sw) return 10;
    if (k.se) return 11;
    return -1;
}

} // namespace

SymbolRows autoTile(const SymbolRows& rows, char inner, const IsOuter& outer, std::string_view edges) {
    SymbolRows result = rows;
    for (int y = 0; y < int(rows.size()); ++y)
        for (int x = 0; x < int(rows[std::size_t(y)].size()); ++x) {
            if (rows[std::size_t(y)][std::size_t(x)] != inner) continue;
            const int index = edgeIndex(neighboursOf(rows, x, y, outer), x, y);
            // The cast to int keeps -1 below the size; compared as unsigned, it would throw for
            // every plain cell.
            if (index >= int(edges.size())) throw std::logic_error("no block for this border");
            if (index >= 0) result[std::size_t(y)][std::size_t(x)] = edges[std::size_t(index)];
        }
    return result;
}

} // namespace demo
