/*
 * Puts one side of a list of cell changes into the map's bytes, shared by paint strokes and placed
 * blocks.
 */
#include "core/document/commands/CellChanges.h"

#include "core/document/EditorDocument.h"

void writeCellChanges(EditorDocument& document, const std::vector<CellChange>& cells, const QRect& bounds,
                      bool after) {
    QByteArray& data = document.stateForEdit().map.MapData;
    char* out = data.data();
    for (const CellChange& cell : cells)
        if (cell.index < data.size()) out[cell.index] = char(after ? cell.after : cell.before);
    // Empty bounds announce nothing.
    if (!bounds.isEmpty()) document.notifyCellsChanged(bounds);
}
