#include "gui/widgets/PaintSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

PaintSurface::PaintSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    emit painting(painter, event->rect());
}

namespace {
// Floor division keeps positions left of or above the surface negative, also inside (-1, 0).
int pixel(qreal v) {
    return qFloor(v);
}
} // namespace

void PaintSurface::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), pixel(event->position().x()), pixel(event->position().y()));
}

void PaintSurface::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(pixel(event->position().x()), pixel(event->position().y()));
}

void PaintSurface::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), pixel(event->position().x()), pixel(event->position().y()));
}

void showWindowBackground(QScrollArea* area) {
    // Where the view does not reach (a map smaller than the area) the window's background shows,
    // never what an earlier, larger map or another page left there.
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->viewport()->setAutoFillBackground(true);
}
