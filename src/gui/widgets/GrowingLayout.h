#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

// Lets a window whose controls are placed by hand be enlarged by the user. Its laid-out size
// stays its start and least size; what the user gives beyond it is let in along chosen lines:
// a column line at x of a container shifts everything right of it by its share of the
// container's extra width, and a row line at y does the same downwards. Lists, scroll areas,
// fields and group boxes that a line crosses stretch; buttons and labels keep the size they
// have and move with their left or top edge. A group box that stretches passes its own extra on
// to the lines drawn inside it. So the arrangement holds at any size, and at the start size every
// control is exactly where the window's own layout put it.
class GrowingLayout : public QObject {
    Q_OBJECT
public:
    // Follows window's resizes from now on.
    explicit GrowingLayout(QWidget* window);

    // Forgets every line and the recorded places (before the window lays itself out anew).
    void clear();
    // Lines in container's coordinates as laid out; share is a part of the container's extra
    // (the shares of one container and direction add up to 1).
    void addColumn(QWidget* container, int x, double share);
    void addRow(QWidget* container, int y, double share);
    // Records the places of the containers' controls as laid out now, with baseSize the
    // window's size they were laid out for, and places them for the window's size now.
    void setBase(QSize baseSize);
    QSize baseSize() const { return m_baseSize; }
    // Places the controls for the window's size now.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line {
        QWidget* container;
        Qt::Orientation orientation;
        int at;
        double share;
    };
    struct Placed {
        QWidget* widget;
        QRect base;
    };
    struct Container {
        QWidget* widget;
        QSize base;
        QList<Placed> controls;
    };
    Container* containerOf(QWidget* widget);
    // How far an edge at position moves in container when it grew by extra.
    int offset(const QWidget* container, Qt::Orientation orientation, int position, int extra) const;
    void place(const Container& container);

    QWidget* m_window;
    QSize m_baseSize;
    QList<Line> m_lines;
    // The window first, then each container in the order its first line was added.
    QList<Container> m_containers;
};
