#include "gui/widgets/PaintSurface.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>

PaintSurface::PaintSurface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

namespace {
// Floor and ceiling of a / b for b > 0, also for negative a.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

int widgetExtent(std::int64_t pixels) {
    return int(std::clamp<std::int64_t>(pixels, 0, QWIDGETSIZE_MAX));
}
} // namespace

void PaintSurface::setZoom(int percent) {
    if (percent <= 0 || percent == m_zoom) return;
    const QSize content = contentSize();
    m_zoom = percent;
    m_wheelRest = 0;
    setContentSize(content);
    update();
}

QSize PaintSurface::scaledSize(const QSize& size) const {
    return QSize(widgetExtent(ceilDiv(std::int64_t(size.width()) * m_zoom, 100)),
                 widgetExtent(ceilDiv(std::int64_t(size.height()) * m_zoom, 100)));
}

void PaintSurface::setContentSize(const QSize& size) {
    m_contentSize = size;
    resize(scaledSize(size));
}

QSize PaintSurface::contentSize() const {
    // Sized by hand rather than by setContentSize: the content is what the size shows.
    if (size() != scaledSize(m_contentSize))
        return QSize(int(floorDiv(std::int64_t(width()) * 100, m_zoom)),
                     int(floorDiv(std::int64_t(height()) * 100, m_zoom)));
    return m_contentSize;
}

QRect PaintSurface::screenRect(const QRect& area) const {
    if (m_zoom == 100) return area;
    const auto edge = [this](std::int64_t v) { return floorDiv(v * m_zoom, 100); };
    const auto farEdge = [this](std::int64_t v) { return ceilDiv(v * m_zoom, 100); };
    const std::int64_t left = edge(area.left());
    const std::int64_t top = edge(area.top());
    return QRect(int(left), int(top), widgetExtent(farEdge(std::int64_t(area.right()) + 1) - left),
                 widgetExtent(farEdge(std::int64_t(area.bottom()) + 1) - top));
}

void PaintSurface::updateArea(const QRect& area) {
    update(screenRect(area));
}

QPointF PaintSurface::toScreen(const QPointF& point) const {
    return point * m_zoom / 100.0;
}

QPointF PaintSurface::toContent(const QPointF& point) const {
    return point * 100.0 / m_zoom;
}

void PaintSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (m_zoom == 100) {
        emit painting(painter, event->rect());
        return;
    }
    // Every unscaled pixel that any screen pixel of the rectangle shows a part of.
    const QRect screen = event->rect();
    const std::int64_t left = floorDiv(std::int64_t(screen.left()) * 100, m_zoom);
    const std::int64_t top = floorDiv(std::int64_t(screen.top()) * 100, m_zoom);
    const std::int64_t right = ceilDiv((std::int64_t(screen.right()) + 1) * 100, m_zoom) - 1;
    const std::int64_t bottom = ceilDiv((std::int64_t(screen.bottom()) + 1) * 100, m_zoom) - 1;
    const qreal scale = m_zoom / 100.0;
    painter.scale(scale, scale);
    emit painting(painter, QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))));
}

int PaintSurface::unscaled(qreal v) const {
    // Floor division keeps positions left of or above the surface negative, also inside (-1, 0).
    return m_zoom == 100 ? qFloor(v) : qFloor(v * 100 / m_zoom);
}

void PaintSurface::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button(), unscaled(event->position().x()), unscaled(event->position().y()));
}

void PaintSurface::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(unscaled(event->position().x()), unscaled(event->position().y()));
}

void PaintSurface::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event->button(), unscaled(event->position().x()), unscaled(event->position().y()));
}

void PaintSurface::wheelEvent(QWheelEvent* event) {
    // A surface nothing zooms (the palette) leaves Ctrl+wheel to its scroll area as well.
    if (!(event->modifiers() & Qt::ControlModifier) ||
        !isSignalConnected(QMetaMethod::fromSignal(&PaintSurface::zoomWheel))) {
        event->ignore();
        return;
    }
    event->accept();
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0) emit zoomWheel(steps, event->position());
}

void showWindowBackground(QScrollArea* area) {
    // Where the view does not reach (a map smaller than the area) the window's background shows,
    // never what an earlier, larger map or another page left there.
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->viewport()->setAutoFillBackground(true);
}
