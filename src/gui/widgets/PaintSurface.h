#pragma once

#include <QWidget>

class QPainter;

// A drawing surface whose owner paints it and handles its mouse: the map view, the event view
// and the block palette. It is opaque (its background is never cleared before a paint), and
// while a button is held it keeps receiving moves and the release, also outside itself.
class QScrollArea;

// The scroll area around a drawing surface shows the window's background beside it.
void showWindowBackground(QScrollArea* area);

//
// A surface can be zoomed: it then paints with the painter scaled and hands its owner regions and
// mouse positions in unscaled pixels (floor division, so positions left of or above it stay
// negative), so the owner works in the same pixels at every zoom.
class PaintSurface : public QWidget {
    Q_OBJECT
public:
    explicit PaintSurface(QWidget* parent = nullptr);

    // The zoom in percent (100: one pixel a pixel). The surface's size follows it.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The size of what is drawn, in unscaled pixels; the widget is that size at the zoom.
    void setContentSize(const QSize& size);
    QSize contentSize() const;
    // Repaints the part showing area (unscaled pixels).
    void updateArea(const QRect& area);
    // The surface's own pixels of an unscaled point, and back.
    QPointF toScreen(const QPointF& point) const;
    QPointF toContent(const QPointF& point) const;

signals:
    // region: the rectangle being repainted, in unscaled pixels.
    void painting(QPainter& painter, const QRect& region);
    void mousePressed(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);
    void mouseReleased(Qt::MouseButton button, int x, int y);
    // A wheel turned with Ctrl held: steps up (positive) or down, at position (the surface's own
    // pixels). A plain wheel is left to the scroll area around the surface, and so is every
    // wheel while nothing is connected here.
    void zoomWheel(int steps, const QPointF& position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize scaledSize(const QSize& size) const;
    int unscaled(qreal v) const;
    QRect screenRect(const QRect& area) const;

    int m_zoom = 100;
    QSize m_contentSize{0, 0};
    // What a high-resolution wheel turned short of a whole step.
    int m_wheelRest = 0;
};
