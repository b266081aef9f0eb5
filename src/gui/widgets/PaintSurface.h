#pragma once

#include <QWidget>

class QPainter;

// A drawing surface whose owner paints it and handles its mouse: the map view, the event view
// and the block palette. It is opaque (its background is never cleared before a paint), and
// while a button is held it keeps receiving moves and the release, also outside itself.
class QScrollArea;

// The scroll area around a drawing surface shows the window's background beside it.
void showWindowBackground(QScrollArea* area);

class PaintSurface : public QWidget {
    Q_OBJECT
public:
    explicit PaintSurface(QWidget* parent = nullptr);

signals:
    // region: the rectangle being repainted, in the surface's pixels.
    void painting(QPainter& painter, const QRect& region);
    void mousePressed(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);
    void mouseReleased(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
