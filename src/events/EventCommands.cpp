/*
 * Makes edits of event records undoable: moving an event by a drag, and setting bytes from a
 * property window. A command copies the old bytes from the tables when it is constructed, so it
 * has to be built before the new ones are written; its first redo() makes the change. A drag runs
 * begin, continue, end, and its moves push commands that merge into one. Both commands look their
 * record up by kind and index on each write instead of keeping a pointer to it.
 */
#include "events/EventCommands.h"

#include "document/EditorDocument.h"
#include "events/EventDrawing.h"

namespace {
// The undo stack tries to merge two commands only when their ids are equal, which is what makes
// the casts in mergeWith valid. Another command type on the same stack needs a number of its own.
constexpr int kMoveEventId = 2;
constexpr int kSetEventBytesId = 3;

// Counts from 1, so the first drag does not share the step 0 that an EventDrag starts with.
int nextDrag() {
    static int drags = 0;
    return ++drags;
}
} // namespace

QString eventRecordName(EventKind kind, int index) {
    const char* word = kind == EventKind::Warp       ? "Warp "
                       : kind == EventKind::Signpost ? "Signpost "
                                                     : "Person ";
    return QLatin1String(word) + QString::number(index + 1);
}

MoveEventCommand::MoveEventCommand(EditorDocument& document, int drag, EventHit event, std::uint8_t column,
                                   std::uint8_t row)
    : m_document(document), m_drag(drag), m_historyMoves(document.historyMoves()), m_event(event),
      m_toColumn(column), m_toRow(row) {
    setText(QStringLiteral("Move ") + eventRecordName(event.kind, event.index));
    if (const std::uint8_t* bytes = document.state().events.recordBytes(event.kind, event.index)) {
        m_fromColumn = bytes[xByte(event.kind)];
        m_fromRow = bytes[yByte(event.kind)];
    }
}

int MoveEventCommand::id() const {
    return kMoveEventId;
}

bool MoveEventCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const MoveEventCommand*>(other);
    // The stack has already run redo() on next, so merging only takes over its target. The history
    // count differs once an undo or redo came between, and then the move stays a separate step.
    if (next->m_drag != m_drag || next->m_historyMoves != m_historyMoves) return false;
    m_toColumn = next->m_toColumn;
    m_toRow = next->m_toRow;
    // Back where the drag started: the drag changed nothing.
    setObsolete(m_toColumn == m_fromColumn && m_toRow == m_fromRow);
    return true;
}

void MoveEventCommand::place(std::uint8_t column, std::uint8_t row) {
    // The tables may have been replaced since: a record that is gone is not written.
    std::uint8_t* bytes = m_document.state().events.recordBytes(m_event.kind, m_event.index);
    if (!bytes) return;
    // The old cell is read before the bytes are overwritten, since both squares need repainting.
    const QRect left(bytes[xByte(m_event.kind)], bytes[yByte(m_event.kind)], 1, 1);
    bytes[xByte(m_event.kind)] = column;
    bytes[yByte(m_event.kind)] = row;
    if (left.topLeft() == QPoint(column, row)) return;
    m_document.notifyEventCellsChanged(left);
    m_document.notifyEventCellsChanged(QRect(column, row, 1, 1));
}

void MoveEventCommand::redo() {
    place(m_toColumn, m_toRow);
}

void MoveEventCommand::undo() {
    place(m_fromColumn, m_fromRow);
}

bool beginEventDrag(EditorDocument& document, EventDrag& drag, int x, int y) {
    EditorState& state = document.state();
    if (!pressEvent(state.events, state.SelectedEvent, drag, x, y)) return false;
    drag.step = nextDrag();
    document.beginTouch();
    return true;
}

bool continueEventDrag(EditorDocument& document, EventDrag& drag, int column, int row) {
    if (!drag.DraggingEvent || (column == drag.DragColumn && row == drag.DragRow)) return false;
    drag.DragColumn = column;
    drag.DragRow = row;
    // The drag does not hold the event itself, so a move goes to whatever is selected; the
    // selection must stay the same until the release.
    const EventHit selected = document.state().SelectedEvent;
    const std::uint8_t* bytes = document.state().events.recordBytes(selected.kind, selected.index);
    if (!bytes) return false;
    // A position is one byte, so column 257 is stored as 1.
    const auto toColumn = std::uint8_t(column), toRow = std::uint8_t(row);
    // A cell 256 columns or rows away holds the same bytes: no change, no step.
    if (bytes[xByte(selected.kind)] == toColumn && bytes[yByte(selected.kind)] == toRow) return true;
    document.push(new MoveEventCommand(document, drag.step, selected, toColumn, toRow));
    return true;
}

bool endEventDrag(EditorDocument& document, EventDrag& drag) {
    // The flag pairs one endTouch with the beginTouch of the press, even if further releases
    // follow.
    if (!drag.DraggingEvent) return false;
    drag.DraggingEvent = false;
    document.endTouch();
    return true;
}

SetEventBytesCommand::SetEventBytesCommand(EditorDocument& document, EventKind kind, int index, Bytes bytes,
                                           int typingRun)
    : m_document(document), m_kind(kind), m_index(index), m_typingRun(typingRun),
      m_historyMoves(document.historyMoves()), m_after(std::move(bytes)) {
    setText(QStringLiteral("Change ") + eventRecordName(kind, index));
    const std::uint8_t* record = document.state().events.recordBytes(kind, index);
    // Without a record the new value also stands in as the old one, so changesAnything() returns
    // false.
    for (const auto& [byte, value] : m_after)
        m_before.emplace_back(byte, record ? record[byte] : value);
}

int SetEventBytesCommand::id() const {
    return kSetEventBytesId;
}

bool SetEventBytesCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetEventBytesCommand*>(other);
    // Testing this command for kOwnStep is enough, as the run of next must be equal to it.
    if (m_typingRun == kOwnStep || next->m_typingRun != m_typingRun || next->m_kind != m_kind ||
        next->m_index != m_index || next->m_historyMoves != m_historyMoves ||
        next->m_after.size() != m_after.size())
        return false;
    for (std::size_t i = 0; i < m_after.size(); ++i)
        if (next->m_after[i].first != m_after[i].first) return false;
    // m_before is kept, so undo goes back to the start of the run: typing 123 over a 7 sets 1, 12
    // and 123, and one undo restores the 7.
    m_after = next->m_after;
    setObsolete(!changesAnything());
    return true;
}

void SetEventBytesCommand::write(const Bytes& bytes) {
    std::uint8_t* record = m_document.state().events.recordBytes(m_kind, m_index);
    if (!record) return;
    for (const auto& [byte, value] : bytes)
        record[byte] = value;
    m_document.notifyEventRecordChanged(m_kind, m_index);
}

void SetEventBytesCommand::redo() {
    write(m_after);
}

void SetEventBytesCommand::undo() {
    write(m_before);
}
