#include "gui/widgets/ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

void moveOntoScreen(QWidget* window) {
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
    // move() places a window's frame, and the client area follows it.
    const QPoint clientTopLeft = client.topLeft() + (topLeft - frame.topLeft());
    if (window->frameGeometry() == client)
        window->move(clientTopLeft);
    else
        window->move(window->pos() + (topLeft - frame.topLeft()));
}
