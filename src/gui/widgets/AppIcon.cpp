/*
 * Paints the application icon from back to front: a dark rounded tile, a 3 × 3 map of terrain
 * blocks, the lines between them and a yellow frame round the centre block. appIconImage draws one
 * size, and appIcon repeats it for each entry of appIconSizes, so small sizes are drawn afresh and
 * not shrunk from a large one. The block painters work in grid units inside the rectangle
 * blockRect gives them, and each sets the pen and brush it needs.
 */
#include "gui/widgets/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Drawn on a 64 × 64 grid, scaled to the size asked for.
constexpr qreal kGrid = 64;
constexpr qreal kBlock = 16;
// Used for the top margin as well: 8 + 3 × 16 + 8 = 64 centres the map on the grid.
constexpr qreal kMapLeft = 8;

enum class Block { Grass, Water, Path, Tree };

// Indexed by row, then column; the tree at (1, 1) is the block that gets the frame.
const Block kMap[3][3] = {
    {Block::Grass, Block::Grass, Block::Water},
    {Block::Path, Block::Tree, Block::Water},
    {Block::Path, Block::Path, Block::Grass},
};

const QColor kGrass(88, 176, 72);
const QColor kGrassDark(52, 128, 48);
const QColor kWater(56, 128, 216);
const QColor kWave(176, 216, 248);
const QColor kPath(224, 196, 128);
const QColor kPebble(184, 150, 92);

void drawGrass(QPainter& p, const QRectF& r) {
    p.fillRect(r, kGrass);
    p.setPen(QPen(kGrassDark, 1.5, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF& tuft : {QPointF(4, 5), QPointF(10, 11)}) {
        const QPointF base = r.topLeft() + tuft;
        p.drawLine(base, base + QPointF(-1.5, -2.5));
        p.drawLine(base, base + QPointF(1.5, -2.5));
    }
}

void drawWater(QPainter& p, const QRectF& r) {
    p.fillRect(r, kWater);
    p.setPen(QPen(kWave, 1.5, Qt::SolidLine, Qt::RoundCap));
    // The brush left by the tile or an earlier block would otherwise fill the curve.
    p.setBrush(Qt::NoBrush);
    for (qreal y : {5.0, 11.0}) {
        QPainterPath wave;
        wave.moveTo(r.left() + 3, r.top() + y);
        // The control points lie 2.5 above and then 2.5 below the line, so the wave crests,
        // crosses at 8 and dips.
        wave.quadTo(r.left() + 5.5, r.top() + y - 2.5, r.left() + 8, r.top() + y);
        wave.quadTo(r.left() + 10.5, r.top() + y + 2.5, r.left() + 13, r.top() + y);
        p.drawPath(wave);
    }
}

void drawPath(QPainter& p, const QRectF& r) {
    p.fillRect(r, kPath);
    p.setPen(Qt::NoPen);
    p.setBrush(kPebble);
    p.drawEllipse(r.topLeft() + QPointF(5, 5), 1.2, 1.2);
    p.drawEllipse(r.topLeft() + QPointF(11, 10), 1.2, 1.2);
}

void drawTree(QPainter& p, const QRectF& r) {
    p.fillRect(r, kGrass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 72, 40));
    p.drawRect(QRectF(r.left() + 6.5, r.top() + 9, 3, 5));
    // Painted after the trunk to cover its top: the crown ends at 11.5 and the trunk at 14.
    p.setBrush(kGrassDark);
    p.drawEllipse(QRectF(r.left() + 2.5, r.top() + 1.5, 11, 10));
    p.setBrush(QColor(120, 196, 96));
    p.drawEllipse(QRectF(r.left() + 5, r.top() + 3.5, 3.5, 3));
}

void drawBlock(QPainter& p, Block block, const QRectF& r) {
    switch (block) {
    case Block::Grass:
        drawGrass(p, r);
        break;
    case Block::Water:
        drawWater(p, r);
        break;
    case Block::Path:
        drawPath(p, r);
        break;
    case Block::Tree:
        drawTree(p, r);
        break;
    }
}

QRectF blockRect(int row, int column) {
    return QRectF(kMapLeft + column * kBlock, kMapLeft + row * kBlock, kBlock, kBlock);
}
} // namespace

QList<int> appIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QImage appIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);

    // Inset by 1 because half of the 2-unit outline falls outside the rectangle; its outer edge
    // then meets the image border.
    const QRectF tile(1, 1, 62, 62);
    p.setPen(QPen(QColor(20, 28, 44), 2));
    p.setBrush(QColor(40, 54, 80));
    p.drawRoundedRect(tile, 11, 11);

    QPainterPath map;
    map.addRoundedRect(QRectF(kMapLeft, kMapLeft, 3 * kBlock, 3 * kBlock), 4, 4);
    p.save();
    // The blocks are filled as plain squares; the clip rounds the map's corners, and restore lifts
    // it before the lines and frame are drawn.
    p.setClipPath(map);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            drawBlock(p, kMap[row][column], blockRect(row, column));
    p.restore();

    // The grid between the blocks.
    p.setPen(QPen(QColor(20, 28, 44, 150), 1));
    for (int k = 1; k < 3; ++k) {
        const qreal at = kMapLeft + k * kBlock;
        p.drawLine(QPointF(at, kMapLeft), QPointF(at, kMapLeft + 3 * kBlock));
        p.drawLine(QPointF(kMapLeft, at), QPointF(kMapLeft + 3 * kBlock, at));
    }

    // The chosen block, framed as the palette frames it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 214, 40), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The block spans 24 to 40. Moved out to 23.5, the 3-unit pen covers 22 to 25, two units
    // outside the block and one inside.
    p.drawRect(blockRect(1, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    return image;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : appIconSizes())
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}
