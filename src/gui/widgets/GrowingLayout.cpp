/*
 * Places hand-laid controls anew for each window size, working from geometry recorded once instead
 * of from the last placement, so rounding does not build up over many resizes. Lines are added
 * first, then setBase records the controls and sorts the containers; from then on the window's
 * resize events lead through apply to place. After clear there is nothing to place until lines and
 * base are set again.
 */
#include "gui/widgets/GrowingLayout.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// What shows more when it is larger: lists and scroll areas, fields, groups and plain panels.
bool stretches(const QWidget* widget) {
    // The meta-object test matches a bare QWidget; a subclass with its own Q_OBJECT, such as
    // QLabel, fails it and keeps its size.
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QGroupBox*>(widget) ||
           widget->metaObject() == &QWidget::staticMetaObject;
}

int depthBelow(const QWidget* widget, const QWidget* window) {
    int depth = 0;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        ++depth;
    return depth;
}
} // namespace

GrowingLayout::GrowingLayout(QWidget* window) : QObject(window), m_window(window) {
    window->installEventFilter(this);
}

void GrowingLayout::clear() {
    m_lines.clear();
    m_containers.clear();
}

GrowingLayout::Container* GrowingLayout::containerOf(QWidget* widget) {
    for (Container& c : m_containers)
        if (c.widget == widget) return &c;
    return nullptr;
}

void GrowingLayout::addColumn(QWidget* container, int x, double share) {
    m_lines.append({container, Qt::Horizontal, x, share});
    if (!containerOf(container)) m_containers.append({container, {}, {}});
}

void GrowingLayout::addRow(QWidget* container, int y, double share) {
    m_lines.append({container, Qt::Vertical, y, share});
    if (!containerOf(container)) m_containers.append({container, {}, {}});
}

void GrowingLayout::setBase(QSize baseSize) {
    m_baseSize = baseSize;
    // The window is recorded even when no line was drawn in it, since its depth of 0 puts it
    // first.
    if (!containerOf(m_window)) m_containers.append({m_window, {}, {}});
    // A container is placed after the one holding it, which gives it its size.
    std::stable_sort(m_containers.begin(), m_containers.end(),
                     [this](const Container& a, const Container& b) {
                         return depthBelow(a.widget, m_window) < depthBelow(b.widget, m_window);
                     });
    for (Container& c : m_containers) {
        // Inner containers are measured as they stand, so they must already have their laid-out
        // size here; the window itself may have been enlarged before.
        c.base = c.widget == m_window ? baseSize : c.widget->size();
        c.controls.clear();
        for (QObject* child : c.widget->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // Child windows such as dialogs are left out: their geometry is not in the container's
            // coordinates.
            if (widget && !widget->isWindow()) c.controls.append({widget, widget->geometry()});
        }
    }
    apply();
}

int GrowingLayout::offset(const QWidget* container, Qt::Orientation orientation, int position,
                          int extra) const {
    double share = 0.0;
    // An edge exactly on a line does not move. Shares are summed before rounding, so three lines
    // of a third pass on 100 extra pixels whole, not 99.
    for (const Line& line : m_lines)
        if (line.container == container && line.orientation == orientation && line.at < position)
            share += line.share;
    return int(std::lround(share * extra));
}

void GrowingLayout::place(const Container& container) {
    const QSize now = container.widget == m_window ? m_window->size() : container.widget->size();
    // Below the base size the extra is 0 and controls stay at their recorded places.
    const int wider = std::max(0, now.width() - container.base.width());
    const int taller = std::max(0, now.height() - container.base.height());
    for (const Placed& p : container.controls) {
        const QRect& b = p.base;
        const int left = b.x() + offset(container.widget, Qt::Horizontal, b.x(), wider);
        const int top = b.y() + offset(container.widget, Qt::Vertical, b.y(), taller);
        // The size it has now: a caption may have been sized to a new text since the base.
        QSize size = p.widget->size();
        // Both edges move on their own: with a line at 200, share 0.5 and 100 extra, a field from
        // 100 to 250 keeps its left edge and ends at 300.
        if (stretches(p.widget)) {
            const int right =
                b.x() + b.width() + offset(container.widget, Qt::Horizontal, b.x() + b.width(), wider);
            const int bottom =
                b.y() + b.height() + offset(container.widget, Qt::Vertical, b.y() + b.height(), taller);
            size = QSize(right - left, bottom - top);
        }
        // For a nested container this sets the size its own place call reads later in the same
        // apply.
        p.widget->setGeometry(QRect(QPoint(left, top), size));
    }
}

void GrowingLayout::apply() {
    if (!m_baseSize.isValid()) return;
    for (const Container& c : m_containers)
        place(c);
}

bool GrowingLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Resize) apply();
    return QObject::eventFilter(watched, event);
}
