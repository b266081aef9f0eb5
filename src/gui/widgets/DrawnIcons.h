#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <functional>

class QPainter;

// Small pictures for buttons whose captions tell nothing, drawn in code at each size a style asks
// for, so they stay sharp and belong to the project.
enum class DrawnIcon {
    NewEntry,    // a plus
    SaveEntry,   // a disk
    DeleteEntry, // a cross
    Copy,        // two pages
    Paste,       // a clipboard
};

QIcon drawnIcon(DrawnIcon kind);

// The canvas for pictures drawn in code: draw paints on a grid x grid square, antialiased and
// scaled into the largest square centred in rect. The painter is left as it was.
void paintOnGrid(QPainter& painter, const QRect& rect, qreal grid,
                 const std::function<void(QPainter&)>& draw);
// A transparent picture of the given size, painted by paint over its whole rectangle.
QPixmap paintedPixmap(QSize size, const std::function<void(QPainter&, const QRect&)>& paint);
