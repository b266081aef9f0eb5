#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The program's icon, drawn in code: a few map blocks (grass, water, path, a tree) on a rounded
// tile with the chosen block framed. The window icon and the installed PNG files are the same
// drawing.

// The sizes the icon is drawn and installed at, in pixels a side.
QList<int> appIconSizes();
// The icon at size × size pixels, with transparent corners.
QImage appIconImage(int size);
// Every size of appIconSizes(), for QApplication::setWindowIcon.
QIcon appIcon();
