/*
 * Paints the icon of each map tool in code instead of loading image files. mapToolIcon collects
 * one pixmap per size from drawn, which hands paintOnGrid a callback; that callback reaches the
 * shape's own function through draw. The shape functions use grid coordinates only, so one
 * description serves every size.
 */
#include "gui/map/MapToolIcons.h"

#include "gui/widgets/DrawnIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// Each icon is drawn on a 24 x 24 grid and scaled to the pixmap's size.
constexpr int kGrid = 24;

void drawPaint(QPainter& p) {
    // A pencil lying from the lower left to the upper right.
    p.translate(12, 12);
    // With y growing downward, -45 degrees turns counter-clockwise. The pencil is drawn lying
    // along the x axis: its point at (-11, 0) lands near (4.2, 19.8) on the grid, the lower left.
    p.rotate(-45);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(-6, -3, 13, 6));
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(7, -3, 3, 6));
    QPainterPath tip;
    tip.moveTo(-6, -3);
    tip.lineTo(-11, 0);
    tip.lineTo(-6, 3);
    tip.closeSubpath();
    p.setBrush(QColor(245, 225, 190));
    p.drawPath(tip);
    p.setBrush(QColor(40, 40, 40));
    QPainterPath lead;
    lead.moveTo(-9, -1.2);
    lead.lineTo(-11, 0);
    lead.lineTo(-9, 1.2);
    lead.closeSubpath();
    p.drawPath(lead);
}

void drawFill(QPainter& p) {
    // A tilted bucket pouring a drop.
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    // The shift and tilt apply to the bucket alone; after restore the drop is placed in plain grid
    // coordinates.
    p.save();
    p.translate(10, 12);
    p.rotate(-30);
    p.setBrush(QColor(150, 160, 175));
    QPainterPath bucket;
    bucket.moveTo(-6, -5);
    bucket.lineTo(6, -5);
    bucket.lineTo(5, 7);
    bucket.lineTo(-5, 7);
    bucket.closeSubpath();
    p.drawPath(bucket);
    p.setBrush(QColor(60, 130, 220));
    p.drawEllipse(QRectF(-6, -7, 12, 4));
    p.restore();
    QPainterPath drop;
    drop.moveTo(19, 12);
    drop.cubicTo(22, 17, 22, 20, 19, 20.5);
    drop.cubicTo(16, 20, 16, 17, 19, 12);
    p.setBrush(QColor(60, 130, 220));
    p.drawPath(drop);
}

void drawSelect(QPainter& p) {
    // A dashed frame around a cell.
    p.setBrush(QColor(200, 220, 250));
    // The fill goes first and without an outline, so the dashes drawn afterwards lie on top of it.
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(4, 4, 16, 16));
    QPen dashes(QColor(30, 30, 30), 1.6, Qt::CustomDashLine);
    // Dash lengths count in pen widths: 2.0 times 1.6 gives dashes of 3.2 grid units, with gaps of
    // 2.4.
    dashes.setDashPattern({2.0, 1.5});
    p.setPen(dashes);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
}

void draw(MapTool tool, QPainter& p) {
    switch (tool) {
    case MapTool::Paint:
        drawPaint(p);
        break;
    case MapTool::Fill:
        drawFill(p);
        break;
    case MapTool::Select:
        drawSelect(p);
        break;
    }
}

QPixmap drawn(MapTool tool, int side) {
    return paintedPixmap(QSize(side, side), [tool](QPainter& painter, const QRect& rect) {
        paintOnGrid(painter, rect, kGrid, [tool](QPainter& p) { draw(tool, p); });
    });
}
} // namespace

QIcon mapToolIcon(MapTool tool) {
    QIcon icon;
    // Each size is painted afresh, so QIcon can choose a fitting pixmap and small icons are not
    // shrunk from a large one.
    for (int side : {16, 24, 32, 48})
        icon.addPixmap(drawn(tool, side));
    return icon;
}
