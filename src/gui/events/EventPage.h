#pragma once

#include "core/events/EventIcons.h"
#include "core/events/EventLayer.h"
#include "core/map/ZoomedBlocks.h"

#include <QPointer>
#include <QString>

class PageHost;
class QWidget;
class QScrollArea;
class QLabel;
class QPainter;
class QRect;
class PaintSurface;
class EventWindow;
class TWarpForm;
class TSingpostForm;
class TPeopleForm;

// The event page of the main window: the event view over the map, and the property windows.
class EventPage {
public:
    EventPage(PageHost& form, QWidget* page);
    ~EventPage();

    // The three property windows, created after the main window at start-up.
    void createPropertyWindows();
    // Reads the map's event tables again, sets the page up and announces the new tables (the
    // event adjuster's reload).
    void LoadEvents(const QString& name);
    // Sets the page up for the tables just read (hasTables: the map has event tables).
    void showLoadedEvents(bool hasTables);
    void hidePropertyWindows();
    // A map shown without event tables of its own (the map tester's): only the note is shown;
    // the tables held stay as they are.
    void showNoEventsNote();
    // No map is loaded: neither the event view nor the note are shown, as at start.
    void showNoMap();
    // Mirrors the event view's hint (comment or warning).
    void refreshHint();
    // The tables were changed in memory by someone else (a map file): the open windows show
    // their records again, or stop editing records that are gone.
    void refreshPropertyWindows();

    void EventBoxPaint(QPainter& painter, const QRect& region);
    void EventBoxMouseMove(int x, int y);
    void EventBoxMouseDown(Qt::MouseButton button, int x, int y);
    void EventBoxMouseUp(Qt::MouseButton button, int x, int y);
    EventHit GetEventData(int column, int row) const;

    const EventIcons& icons() const { return m_icons; }
    const EventDrag& drag() const { return m_drag; }

    QScrollArea* EventScrollBox = nullptr;
    PaintSurface* EventBox = nullptr;
    QLabel* NoEventsLabel = nullptr;
    QLabel* WarpImage = nullptr;
    QLabel* SignpostImage = nullptr;
    QLabel* PeopleImage = nullptr;

    QPointer<TWarpForm> WarpForm;
    QPointer<TSingpostForm> SingpostForm;
    QPointer<TPeopleForm> PeopleForm;

private:
    QLabel* makeIconPicture(const char* name, const QImage& icon);
    EventWindow* windowOf(EventKind kind) const;
    void showPropertyWindow(EventKind kind);

    PageHost& m_form;
    EventIcons m_icons;
    ZoomedBlocks m_zoomedBlocks;
    EventDrag m_drag;
};
