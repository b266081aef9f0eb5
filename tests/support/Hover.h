#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>
#include <QToolTip>
#include <QWidget>

// A pointer movement with no button held at pos of widget, delivered to it (QTest would only
// move the cursor).
inline void hover(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// What a pointer resting at pos of widget shows as its tool tip (empty: none); the tip is hidden
// again afterwards.
inline QString hoverTip(QWidget* widget, QPoint pos) {
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}
