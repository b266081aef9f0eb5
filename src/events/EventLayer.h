#pragma once

#include "events/EventTables.h"

#include <QRect>
#include <QString>
#include <optional>

struct EditorState;

// The event in a cell: the first warp, else the first signpost, else the first person there
// (so a press on a shared cell picks the warp although the person is drawn on top).
EventHit GetEventData(const EventTables& tables, int column, int row);

// The status text of pointer position (x, y), both 0 or more: "Y: 2 X: 1 Warp1 Offset: 124B0".
QString eventStatusText(const EventTables& tables, int x, int y);

// A drag of the selected event over the view.
struct EventDrag {
    bool DraggingEvent = false;
    int DragColumn = 0;
    int DragRow = 0;
    // Numbers the drags, so that the moves of one drag merge into one step.
    int step = 0;
};

// A left press at pixel (x, y): selects what lies there, and starts a drag (setting
// MapChanged) when that is an event. Returns whether a drag started.
bool pressEvent(EditorState& state, EventDrag& drag, int x, int y);

// The squares a drag step repainted: where the event was and where it is now.
struct DragStep {
    QRect left;
    QRect entered;
};

// A move to cell (column, row) during a drag: when it is another cell, the selected event is
// put there (the low eight bits of each number) and the two squares to repaint are returned.
std::optional<DragStep> dragSelectedEvent(EventTables& tables, const EventHit& selected, EventDrag& drag,
                                          int column, int row);
