#pragma once

#include "gui/widgets/ToolHost.h"

#include <QString>
#include <functional>

class QWidget;

// What the main window's pages (events, wild slots) need of the window they sit in, so that
// they reach none of its widgets.
class PageHost : public ToolHost {
public:
    virtual void setStatusText(const QString& text) = 0;
    // A status text that tells what lies under the pointer: after an undo or redo, describe()
    // gives it anew, as long as no other text has replaced it.
    virtual void setPointerStatusText(const QString& text, std::function<QString()> describe) = 0;
    // The views' hints changed (an illegal block drawn on any of them warns on the map view).
    virtual void refreshViewHints() = 0;
    // The event page shows event tables (the event adjuster can rebuild them) or none.
    virtual void eventTablesShown(bool shown) = 0;
    // The main window (parent of the property windows, receiver of the hints) and its map view,
    // right of which the property windows open.
    virtual QWidget& hostWindow() = 0;
    virtual QWidget& mapView() = 0;
};
