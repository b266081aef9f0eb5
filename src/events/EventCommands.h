#pragma once

#include "events/EventLayer.h"
#include "events/EventTables.h"

#include <QUndoCommand>
#include <cstdint>
#include <utility>
#include <vector>

class EditorDocument;

// "Warp 2", "Signpost 1", "Person 3": how a step names the record it changed.
QString eventRecordName(EventKind kind, int index);

// One drag of an event, press to release: the record's cell before the drag and after it. The
// first move to another cell makes the step and each later move merges into it; a drag that
// ends where it started, like a click, is no step (though the press marks the map changed).
class MoveEventCommand : public QUndoCommand {
public:
    MoveEventCommand(EditorDocument& document, int drag, EventHit event, std::uint8_t column,
                     std::uint8_t row);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

private:
    void place(std::uint8_t column, std::uint8_t row);

    EditorDocument& m_document;
    int m_drag;
    int m_historyMoves;
    EventHit m_event;
    std::uint8_t m_fromColumn = 0, m_fromRow = 0;
    std::uint8_t m_toColumn, m_toRow;
};

// A left press on the event view (see pressEvent). A press on an event is an edit: it marks the
// map changed at once, though only the moves that follow make a step.
bool beginEventDrag(EditorDocument& document, EventDrag& drag, int x, int y);
// A move to cell (column, row) during a drag: the selected event goes there, in the drag's step.
bool continueEventDrag(EditorDocument& document, EventDrag& drag, int column, int row);
// Any button's release ends the drag; returns whether one was under way.
bool endEventDrag(EditorDocument& document, EventDrag& drag);

// A field of a property window: the bytes of one record it sets. Consecutive changes of the
// same field (the same record and bytes) in one typing run merge into one step, so typing "123"
// is one step; the window starts a new run when the user leaves a field, and an undo or redo
// ends the run too. A run that brings the bytes back to what they were is no step.
class SetEventBytesCommand : public QUndoCommand {
public:
    using Bytes = std::vector<std::pair<int, std::uint8_t>>; // byte index, value
    // The run of a click or a pick: a step of its own, never merged.
    static constexpr int kOwnStep = -1;
    SetEventBytesCommand(EditorDocument& document, EventKind kind, int index, Bytes bytes,
                         int typingRun = kOwnStep);

    // Whether the command changes any byte; one that does not is never pushed.
    bool changesAnything() const { return m_before != m_after; }

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

private:
    void write(const Bytes& bytes);

    EditorDocument& m_document;
    EventKind m_kind;
    int m_index;
    int m_typingRun;
    int m_historyMoves;
    Bytes m_before;
    Bytes m_after;
};
