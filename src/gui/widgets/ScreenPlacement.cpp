#include "gui/widgets/ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

void moveOntoScreen(QWidget* window) {
    // The desktop places a maximized or full-screen window; a move would undo that.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const QRect client = window->geometry();
    QRect frame = window->frameGeometry();
    if (frame == client) {
        // Not framed yet: leave room for a title bar and a thin border.
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        const int border = 4;
        frame = client.adjusted(-border, -title - border, border, border);
    }
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::max(work.left(), std::min(topLeft.x(), work.left() + work.width() - frame.width())));
    topLeft.setY(std::max(work.top(), std::min(topLeft.y(), work.top() + work.height() - frame.height())));
    // A window already on the area stays put: a move with an estimated frame would shift it.
    if (topLeft == frame.topLeft()) return;
    // move() places a window's frame, also one the desktop is still to frame: the client area
    // follows it.
    window->move(topLeft);
}
