/*
 * Turns event drags and table rebuilds into steps of the document's history. beginEventDrag opens
 * a touch and stores a run number in the drag, continueEventDrag pushes a move command under that
 * number for each new cell, and endEventDrag closes the touch.
 */
#include "core/document/EventEditing.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/EventCommands.h"
#include "core/document/commands/RebuildEventsCommand.h"
#include "core/events/EventDrawing.h"
#include "core/events/EventLayer.h"

#include <algorithm>
#include <memory>

bool beginEventDrag(EditorDocument& document, EventDrag& drag, int x, int y) {
    EditorState& state = document.stateForEdit();
    if (!pressEvent(state.events, state.SelectedEvent, drag, x, y)) return false;
    drag.step = document.startEditRun();
    document.beginTouch();
    return true;
}

bool continueEventDrag(EditorDocument& document, EventDrag& drag, int column, int row) {
    // The event stops at the last cell its bytes can hold rather than wrapping round to 0.
    const int largest = largestCoordinate(document.state().SelectedEvent.kind);
    // With a largest coordinate of 255, column 300 becomes 255 and -1 becomes 0; further moves
    // past that edge in the same row then equal the stored cell and push nothing.
    column = std::clamp(column, 0, largest);
    row = std::clamp(row, 0, largest);
    if (!drag.DraggingEvent || (column == drag.DragColumn && row == drag.DragRow)) return false;
    drag.DragColumn = column;
    drag.DragRow = row;
    const EventHit selected = document.stateForEdit().SelectedEvent;
    if (!document.stateForEdit().events.recordBytes(selected.kind, selected.index)) return false;
    // A cell 256 columns or rows away holds the same bytes: the move is obsolete, no step.
    document.push(
        new MoveEventCommand(document, drag.step, selected, std::uint8_t(column), std::uint8_t(row)));
    return true;
}

bool endEventDrag(EditorDocument& document, EventDrag& drag) {
    // A release without a drag must not reach endTouch, since only a successful press called
    // beginTouch.
    if (!drag.DraggingEvent) return false;
    drag.DraggingEvent = false;
    document.endTouch();
    return true;
}

void rebuildEvents(EditorDocument& document, const QString& section, const EventBlock& block,
                   const EventCounts& counts) {
    auto step = std::make_unique<RebuildEventsCommand>(document, section, block, counts);
    // Taken before the push, as step is null once it has been moved from.
    EventsKeys keys = step->keys();
    document.pushWithKeys(std::move(step), std::move(keys));
}
