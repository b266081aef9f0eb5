#pragma once

#include "core/document/commands/ChangeValue.h"
#include "core/events/EventLayer.h"
#include "core/events/EventTables.h"

#include <cstdint>
#include <utility>
#include <vector>

class EditorDocument;

// One drag of an event, press to release: the record's cell (column, row) before the drag and
// after it. The first move to another cell makes the step and each later move merges into it; a
// drag that ends where it started, like a click, is no step (though the press marks the map
// changed).
class MoveEventCommand : public ChangeValue<std::pair<std::uint8_t, std::uint8_t>> {
public:
    MoveEventCommand(EditorDocument& document, int drag, EventHit event, std::uint8_t column,
                     std::uint8_t row);

private:
    void write(const std::pair<std::uint8_t, std::uint8_t>& cell) override;
    bool sameTarget(const ChangeValue& next) const override;

    EditorDocument& m_document;
    EventHit m_event;
};

// A field of a property window: the bytes of one record it sets. Consecutive changes of the
// same field (the same record and bytes) in one typing run merge into one step, so typing "123"
// is one step; the window starts a new run when the user leaves a field, and an undo or redo
// ends the run too. A run that brings the bytes back to what they were is no step.
class SetEventBytesCommand : public ChangeValue<std::vector<std::pair<int, std::uint8_t>>> {
public:
    using Bytes = std::vector<std::pair<int, std::uint8_t>>; // byte index, value
    // The run of a click or a pick: a step of its own, never merged.
    static constexpr int kOwnStep = 0;
    SetEventBytesCommand(EditorDocument& document, EventKind kind, int index, Bytes bytes,
                         int typingRun = kOwnStep);

private:
    void write(const Bytes& bytes) override;
    bool sameTarget(const ChangeValue& next) const override;

    EditorDocument& m_document;
    EventKind m_kind;
    int m_index;
};
