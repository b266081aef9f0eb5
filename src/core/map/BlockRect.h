#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;
struct MapState;
struct TilesetState;

// A rectangle of block bytes cut from a map (row after row), as copy and paste carry it.
struct BlockRect {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t at(int column, int row) const {
        return std::uint8_t(bytes.at(qsizetype(row) * width + column));
    }
};

// The cells of map inside cells (columns and rows), or the reason they cannot be copied: a
// rectangle that leaves the map or reaches cells the map's data does not hold.
struct BlockRectCopy {
    std::optional<BlockRect> rect;
    QString message;
};
BlockRectCopy copyBlockRect(const MapState& map, const QRect& cells);

// Draws the rectangle's cells that meet region (in the rectangle's own pixels, 64 a cell) with
// the map view's DrawMap, so a copied picture and the stamp look as the map does.
void drawBlockRect(QPainter& painter, const QRect& region, const BlockRect& rect, const TilesetState& tileset,
                   const QColor& illegalFill);

// When the rectangle holds block numbers past a tileset of blockCount blocks (a copy from a map
// of a larger tileset), the words that say which: "The stamp holds blocks 40–67, past this
// tileset's 63 blocks."
std::optional<QString> blocksPastTilesetText(const BlockRect& rect, int blockCount);

// The rectangle's picture for other programs, scaled down to at most maxSide pixels a side so a
// large copy does not fill the clipboard with hundreds of megabytes.
QImage blockRectPicture(const BlockRect& rect, const TilesetState& tileset, const QColor& illegalFill,
                        int maxSide = 2048);
