/*
 * Hands the parts of an EditorState to the drawing functions that take map, tileset, grid and
 * events one by one, so that callers holding the state need not unpack it.
 */
#include "core/document/StateDrawing.h"

#include "core/document/EditorState.h"

DrawReport DrawMap(QPainter& painter, const QRect& region, const EditorState& state,
                   const QColor& illegalFill) {
    // The argument types pick the other overload, so this is no recursion.
    return DrawMap(painter, region, state.map, state.tileset, state.grid, illegalFill);
}

void DrawBlocks(QPainter& painter, const EditorState& state, const QRect& region) {
    DrawBlocks(painter, state.tileset, state.grid, region);
}

DrawReport DrawEvents(QPainter& painter, const QRect& clip, const EditorState& state, const EventIcons& icons,
                      const QColor& illegalFill) {
    return DrawEvents(painter, clip, state.map, state.tileset, state.grid, state.events, icons, illegalFill);
}
