#pragma once

#include "core/events/EventTables.h"
#include "core/map/DrawReport.h"

#include <QColor>
#include <QRect>

class QPainter;
struct MapState;
struct TilesetState;
struct EventIcons;
class ZoomedBlocks;

// The event cell of a pixel of the event view, and a cell's square on it.
inline constexpr int kEventCellSize = 32;
QRect eventCellRect(int column, int row);

// Blends the icon of kind over the 32 x 32 square at (x, y); draws nothing for EventKind::None.
void DrawEventIcon(QPainter& painter, int x, int y, EventKind kind, const EventIcons& icons);

// Draws the map under clip (DrawMap), then the icons of the events whose cells meet clip: in
// one cell the warps first, then the signposts, then the people, each kind in table order, so
// a person lies on top.
// Reports what DrawMap met. A scaled painter draws the map as DrawMap does (zoomed holding the
// reduced blocks) and the icons scaled with it.
DrawReport DrawEvents(QPainter& painter, const QRect& clip, const MapState& map, const TilesetState& tileset,
                      bool grid, const EventTables& tables, const EventIcons& icons,
                      const QColor& illegalFill, const ZoomedBlocks* zoomed = nullptr);
