/*
 * Draws small button pictures as vector shapes behind a QIconEngine, which lets Qt request them at
 * the size it needs. drawnIcon wraps an engine that stores only the kind; its paint sets up the
 * grid with paintOnGrid, then hands a Pencil to the matching draw function. pixmap runs the same
 * paint on a transparent picture, so both routes draw alike. The draw functions paint from back to
 * front, so the order of their calls decides what covers what.
 */
#include "gui/widgets/DrawnIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {
// Every picture is drawn on a 16 × 16 grid and scaled to the size asked for.
constexpr qreal kGrid = 16.0;

// Applies the disabled look in one place: the draw functions pass normal colours and need not know
// the button's state. It keeps a reference to the painter and must not outlive it.
class Pencil {
public:
    Pencil(QPainter& painter, bool disabled) : m_painter(painter), m_disabled(disabled) {}

    // A disabled button's picture is grey and faint, as the desktop greys its text.
    QColor colour(QRgb rgb) const {
        if (!m_disabled) return QColor(rgb);
        // Brightness 0 to 255 is squeezed into 96 to 249 (96 + 255 × 3 / 5), so black turns
        // mid-grey while light and dark parts stay distinct.
        const int grey = 96 + qGray(rgb) * 3 / 5;
        return QColor(grey, grey, grey);
    }
    void shape(const QPainterPath& path, QRgb fill, QRgb outline, qreal width = 1.0) {
        m_painter.setPen(QPen(colour(outline), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.setBrush(colour(fill));
        m_painter.drawPath(path);
    }
    // The outline is centred on the edge of rect, so an edge at 1.5 is stroked from 1 to 2, a
    // whole grid unit that stays crisp at 16 pixels.
    void box(const QRectF& rect, QRgb fill, QRgb outline, qreal radius = 0.0) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        shape(path, fill, outline);
    }
    void line(QPointF from, QPointF to, QRgb rgb, qreal width) {
        m_painter.setPen(QPen(colour(rgb), width, Qt::SolidLine, Qt::RoundCap));
        m_painter.drawLine(from, to);
    }
    // Lines of text on a page: short strokes at the given heights.
    void textLines(qreal left, qreal right, std::initializer_list<qreal> heights, QRgb rgb) {
        for (qreal y : heights)
            line({left, y}, {right, y}, rgb, 1.0);
    }

private:
    QPainter& m_painter;
    bool m_disabled;
};

void drawPlus(Pencil& pen) {
    QPainterPath plus;
    // With the default odd-even rule the crossing of the two bars would be a hole. simplified()
    // then merges them into one outline, with no strokes through the middle.
    plus.setFillRule(Qt::WindingFill);
    plus.addRoundedRect(QRectF(6.25, 1.75, 3.5, 12.5), 1.0, 1.0);
    plus.addRoundedRect(QRectF(1.75, 6.25, 12.5, 3.5), 1.0, 1.0);
    pen.shape(plus.simplified(), qRgb(0x3C, 0xA0, 0x46), qRgb(0x1E, 0x5E, 0x26));
}

void drawDisk(Pencil& pen) {
    QPainterPath body;
    body.moveTo(2.0, 1.5);
    body.lineTo(12.0, 1.5);
    body.lineTo(14.5, 4.0);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.lineTo(1.5, 2.0);
    body.closeSubpath();
    pen.shape(body, qRgb(0x2F, 0x5F, 0xA7), qRgb(0x1A, 0x35, 0x60));
    // The metal shutter with its window, and the label below.
    pen.box(QRectF(4.5, 1.5, 7.0, 4.5), qRgb(0xD8, 0xDC, 0xE2), qRgb(0x1A, 0x35, 0x60));
    pen.box(QRectF(8.5, 2.5, 1.5, 2.5), qRgb(0x2F, 0x5F, 0xA7), qRgb(0x2F, 0x5F, 0xA7));
    pen.box(QRectF(3.5, 8.5, 9.0, 6.0), qRgb(0xFA, 0xFA, 0xF5), qRgb(0x1A, 0x35, 0x60));
    pen.textLines(5.0, 11.0, {10.5, 12.5}, qRgb(0x8A, 0x94, 0xA6));
}

void drawCross(Pencil& pen) {
    // Both dark strokes come before both red ones, or the second dark stroke would cut across the
    // first red one. Widths 4 and 2.5 leave a dark rim of 0.75 on each side.
    for (const auto& [from, to] : {std::pair{QPointF(3.5, 3.5), QPointF(12.5, 12.5)},
                                   std::pair{QPointF(12.5, 3.5), QPointF(3.5, 12.5)}})
        pen.line(from, to, qRgb(0x7A, 0x14, 0x14), 4.0);
    for (const auto& [from, to] : {std::pair{QPointF(3.5, 3.5), QPointF(12.5, 12.5)},
                                   std::pair{QPointF(12.5, 3.5), QPointF(3.5, 12.5)}})
        pen.line(from, to, qRgb(0xD8, 0x30, 0x30), 2.5);
}

void drawCopy(Pencil& pen) {
    pen.box(QRectF(1.5, 1.5, 8.5, 10.5), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x4A, 0x4A, 0x4A), 0.5);
    pen.textLines(3.5, 8.0, {4.5, 6.5, 8.5}, qRgb(0x8A, 0x94, 0xA6));
    // The front page is filled, hiding the part of the back page and its lines that it overlaps.
    pen.box(QRectF(6.0, 4.5, 8.5, 10.0), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x4A, 0x4A, 0x4A), 0.5);
    pen.textLines(8.0, 12.5, {7.5, 9.5, 11.5}, qRgb(0x2F, 0x5F, 0xA7));
}

void drawPaste(Pencil& pen) {
    pen.box(QRectF(2.0, 2.5, 12.0, 12.5), qRgb(0xB5, 0x7E, 0x3E), qRgb(0x6A, 0x45, 0x1E), 1.0);
    pen.box(QRectF(4.0, 4.5, 8.0, 9.0), qRgb(0xFF, 0xFF, 0xFF), qRgb(0x6A, 0x45, 0x1E), 0.5);
    // The clip comes last: it runs from 1 to 4 and covers the board's top edge at 2.5.
    pen.box(QRectF(5.0, 1.0, 6.0, 3.0), qRgb(0xC8, 0xCC, 0xD2), qRgb(0x4A, 0x4A, 0x4A), 1.0);
    pen.textLines(5.5, 10.5, {7.0, 9.0, 11.0}, qRgb(0x2F, 0x5F, 0xA7));
}

class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(DrawnIcon kind) : m_kind(kind) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        paintOnGrid(*painter, rect, kGrid, [&](QPainter& grid) {
            const bool disabled = mode == QIcon::Disabled;
            // Lasts for this picture only, as paintOnGrid restores the painter after the lambda
            // returns.
            if (disabled) grid.setOpacity(0.6);
            Pencil pen(grid, disabled);
            switch (m_kind) {
            case DrawnIcon::NewEntry:
                drawPlus(pen);
                break;
            case DrawnIcon::SaveEntry:
                drawDisk(pen);
                break;
            case DrawnIcon::DeleteEntry:
                drawCross(pen);
                break;
            case DrawnIcon::Copy:
                drawCopy(pen);
                break;
            case DrawnIcon::Paste:
                drawPaste(pen);
                break;
            }
        });
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return paintedPixmap(
            size, [&](QPainter& painter, const QRect& rect) { paint(&painter, rect, mode, state); });
    }

    // Gives a copied icon an engine of its own; the kind is all there is to copy.
    QIconEngine* clone() const override { return new DrawnIconEngine(m_kind); }

private:
    DrawnIcon m_kind;
};
} // namespace

QIcon drawnIcon(DrawnIcon kind) {
    // QIcon takes ownership of the engine.
    return QIcon(new DrawnIconEngine(kind));
}

void paintOnGrid(QPainter& painter, const QRect& rect, qreal grid,
                 const std::function<void(QPainter&)>& draw) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(rect.width(), rect.height());
    // The shift is in the units of rect, so it must precede the scale. A 24 × 16 rect has a side
    // of 16: the picture moves 4 to the right and, on a grid of 16, is scaled by 1.
    painter.translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter.scale(side / grid, side / grid);
    draw(painter);
    painter.restore();
}

QPixmap paintedPixmap(QSize size, const std::function<void(QPainter&, const QRect&)>& paint) {
    QPixmap picture(size);
    // A new pixmap's content is undefined, so it is cleared before paint draws on it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(painter, picture.rect());
    return picture;
}
