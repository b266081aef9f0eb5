#pragma once

class QWidget;

// Moves a top-level window so that its whole frame, title bar included, lies on the available
// area of its screen, so it can always be moved and closed with the mouse. Before the desktop
// has framed the window its frame is estimated from the style's title bar height. A window
// larger than the area keeps its top left corner on it. A maximized or full-screen window, and
// one already on the area, stay where they are.
void moveOntoScreen(QWidget* window);
