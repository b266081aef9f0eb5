#pragma once

#include "core/map/BlockRect.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

// What a left press on the map view does.
enum class MapTool { Paint, Fill, Select };

// The name a tool is kept under in the user's settings, and back (nothing for an unknown name).
QString mapToolName(MapTool tool);
std::optional<MapTool> mapToolNamed(const QString& name);

// The map page's tools: the chosen one, the selected rectangle and the stamp being placed.
struct MapToolState {
    MapTool tool = MapTool::Paint;
    // The selected cells (columns and rows); empty when nothing is selected.
    QRect selection;
    // A left press of the Select tool is being dragged out from this cell.
    bool selecting = false;
    QPoint selectionAnchor;
    // The rectangle Paste made; it follows the pointer until Esc drops it, also into other maps.
    std::optional<BlockRect> stamp;
    // The tileset into which the user agreed to place the stamp's blocks past its count.
    std::optional<int> stampAllowedInTileset;
    // The cell under the pointer while it is over the map view, where the stamp is shown.
    std::optional<QPoint> pointerCell;
};

// The selection from the anchor cell to the cell under the pointer, kept inside the map.
QRect selectionTo(const QPoint& anchor, const QPoint& cell, int mapWidth, int mapHeight);
// Where the stamp's top-left cell lies when the pointer is over cell: the pointer holds the
// stamp by its middle cell.
QPoint stampOriginFor(const BlockRect& stamp, const QPoint& cell);
// The cells the stamp covers while the pointer is over cell (may reach off the map).
QRect stampCellsAt(const BlockRect& stamp, const QPoint& cell);
// The cells the stamp is shown over now; empty with no stamp or with the pointer off the map.
QRect shownStampCells(const MapToolState& tools);
// The cell of a view pixel, rounding toward minus infinity so points left of or above the map
// give negative cells.
QPoint cellOfPixel(int x, int y);
