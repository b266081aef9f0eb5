#pragma once

#include "core/events/EventDrawing.h"
#include "core/map/MapDrawing.h"

class QPainter;
struct EditorState;

// The drawing functions on the editor's loaded map, tileset, event tables and grid setting.
DrawReport DrawMap(QPainter& painter, const QRect& region, const EditorState& state,
                   const QColor& illegalFill);
void DrawBlocks(QPainter& painter, const EditorState& state, const QRect& region = QRect());
DrawReport DrawEvents(QPainter& painter, const QRect& clip, const EditorState& state, const EventIcons& icons,
                      const QColor& illegalFill);
