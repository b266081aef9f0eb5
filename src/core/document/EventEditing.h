#pragma once

#include <QString>

class EditorDocument;
struct EventBlock;
struct EventCounts;
struct EventDrag;

// The event view's and the event adjuster's edits of the loaded map's event tables, each a step
// of the map's history.

// A left press on the event view (see pressEvent). A press on an event is an edit: it marks the
// map changed at once, though only the moves that follow make a step.
bool beginEventDrag(EditorDocument& document, EventDrag& drag, int x, int y);
// A move to cell (column, row) during a drag: the selected event goes there, in the drag's step.
bool continueEventDrag(EditorDocument& document, EventDrag& drag, int column, int row);
// Any button's release ends the drag; returns whether one was under way.
bool endEventDrag(EditorDocument& document, EventDrag& drag);

// Writes block into the ROM image as one step and makes the map's event tables the ones it
// holds, with the six Events.ini keys of section that go with it. Throws TolvaneError, with
// nothing changed, when the block would grow the image past its limit or a key cannot be written.
void rebuildEvents(EditorDocument& document, const QString& section, const EventBlock& block,
                   const EventCounts& counts);
