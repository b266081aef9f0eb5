#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

class EditorDocument;

// A map cell by its index in MapData, with the block it held before an edit and the one the
// edit leaves in it.
struct CellChange {
    std::int64_t index;
    std::uint8_t before;
    std::uint8_t after;
};

// Writes every cell's after (or, for undo, before) block into the map and announces bounds,
// the cells' bounding rectangle in columns and rows, once. Cells past the map's end are passed
// over.
void writeCellChanges(EditorDocument& document, const std::vector<CellChange>& cells, const QRect& bounds,
                      bool after);
