/*
 * Moves an event or sets bytes of its record, both as swaps of a value read from the event tables
 * when the command is made. ChangeValue holds the two values and calls write with one of them.
 * Each write looks the record up again by kind and index, so no pointer into the tables is kept
 * between steps, and then announces what changed.
 */
#include "core/document/commands/EventCommands.h"

#include "core/document/EditorDocument.h"
#include "core/events/EventDrawing.h"

namespace {
std::pair<std::uint8_t, std::uint8_t> cellOf(const EditorDocument& document, EventHit event,
                                             std::pair<std::uint8_t, std::uint8_t> missing) {
    const std::uint8_t* bytes = document.state().events.recordBytes(event.kind, event.index);
    if (!bytes) return missing;
    return {bytes[xByte(event.kind)], bytes[yByte(event.kind)]};
}

// A missing record gives back the new values as the old ones, so before equals after and the step
// is obsolete from the start.
SetEventBytesCommand::Bytes recordValues(const EditorDocument& document, EventKind kind, int index,
                                         const SetEventBytesCommand::Bytes& bytes) {
    const std::uint8_t* record = document.state().events.recordBytes(kind, index);
    SetEventBytesCommand::Bytes values;
    for (const auto& [byte, value] : bytes)
        values.emplace_back(byte, record ? record[byte] : value);
    return values;
}
} // namespace

MoveEventCommand::MoveEventCommand(EditorDocument& document, int drag, EventHit event, std::uint8_t column,
                                   std::uint8_t row)
    : ChangeValue(QStringLiteral("Move ") + eventRecordName(event.kind, event.index),
                  cellOf(document, event, {0, 0}), {column, row}, CommandId::MoveEvent,
                  document.editRun(drag)),
      m_document(document), m_event(event) {}

bool MoveEventCommand::sameTarget(const ChangeValue& next) const {
    const auto& move = static_cast<const MoveEventCommand&>(next);
    return move.m_event.kind == m_event.kind && move.m_event.index == m_event.index;
}

void MoveEventCommand::write(const std::pair<std::uint8_t, std::uint8_t>& cell) {
    // The tables may have been replaced since: a record that is gone is not written.
    std::uint8_t* bytes = m_document.stateForEdit().events.recordBytes(m_event.kind, m_event.index);
    if (!bytes) return;
    // Read before the bytes are overwritten, since the cell left needs announcing too: a move from
    // (5, 7) to (6, 7) announces both.
    const QRect left(bytes[xByte(m_event.kind)], bytes[yByte(m_event.kind)], 1, 1);
    bytes[xByte(m_event.kind)] = cell.first;
    bytes[yByte(m_event.kind)] = cell.second;
    if (left.topLeft() == QPoint(cell.first, cell.second)) return;
    m_document.notifyEventCellsChanged(left);
    m_document.notifyEventCellsChanged(QRect(cell.first, cell.second, 1, 1));
}

SetEventBytesCommand::SetEventBytesCommand(EditorDocument& document, EventKind kind, int index, Bytes bytes,
                                           int typingRun)
    : ChangeValue(QStringLiteral("Change ") + eventRecordName(kind, index),
                  recordValues(document, kind, index, bytes), bytes, CommandId::SetEventBytes,
                  document.editRun(typingRun)),
      m_document(document), m_kind(kind), m_index(index) {}

// Compares which bytes are set, in order, not their values: byte 2 set to 1 and then to 12 can
// merge, byte 2 and then byte 3 cannot. A merge keeps the first before and takes the later after,
// so with differing bytes undo would miss some.
bool SetEventBytesCommand::sameTarget(const ChangeValue& next) const {
    const auto& change = static_cast<const SetEventBytesCommand&>(next);
    if (change.m_kind != m_kind || change.m_index != m_index || change.after().size() != after().size())
        return false;
    for (std::size_t i = 0; i < after().size(); ++i)
        if (change.after()[i].first != after()[i].first) return false;
    return true;
}

void SetEventBytesCommand::write(const Bytes& bytes) {
    std::uint8_t* record = m_document.stateForEdit().events.recordBytes(m_kind, m_index);
    if (!record) return;
    for (const auto& [byte, value] : bytes)
        record[byte] = value;
    m_document.notifyEventRecordChanged(m_kind, m_index);
}
