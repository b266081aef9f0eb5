#pragma once

#include "core/events/EventTables.h"

#include <QString>

// The event in a cell: the first warp, else the first signpost, else the first person there
// (so a press on a shared cell picks the warp although the person is drawn on top).
EventHit GetEventData(const EventTables& tables, int column, int row);

// "Warp 2", "Signpost 1", "Person 3": how the editor names a record (index from 0) to the user.
QString eventRecordName(EventKind kind, int index);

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

// A left press at pixel (x, y): selects what lies there, and starts a drag when that is an
// event. Returns whether a drag started. The moves are the drag's undo step (beginEventDrag).
bool pressEvent(const EventTables& tables, EventHit& selected, EventDrag& drag, int x, int y);
