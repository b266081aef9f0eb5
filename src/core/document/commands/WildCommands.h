#pragma once

#include "core/document/commands/ChangeValue.h"
#include "core/wild/WildSlots.h"

#include <array>

class EditorDocument;

// One slot's species pick or level change. Consecutive level changes of the same slot in one
// typing run merge into one step, so typing "42" is one step (the page starts a new run when the
// user leaves the field, and an undo or redo ends the run too); a species pick is always a step
// of its own. A run that brings the level back to what it was is no step.
class SetWildSlotCommand : public ChangeValue<WildSlot> {
public:
    enum class Field { Species, Level };
    // typingRun: the level field's run (see SpinEdit::editRun); 0 is a step of its own.
    SetWildSlotCommand(EditorDocument& document, TimeOfDay time, int slot, Field field, WildSlot after,
                       int typingRun = 0);

private:
    void write(const WildSlot& value) override;
    bool sameTarget(const ChangeValue& next) const override;

    EditorDocument& m_document;
    TimeOfDay m_time;
    int m_slot;
    Field m_field;
};

// All 21 slots (morning, day, night) before and after a randomizer run: one step.
class RandomizeCommand : public ChangeValue<std::array<WildTable, 3>> {
public:
    RandomizeCommand(EditorDocument& document, const WildSlots& before, const WildSlots& after);

private:
    void write(const std::array<WildTable, 3>& tables) override;
    bool sameTarget(const ChangeValue&) const override { return false; }

    EditorDocument& m_document;
};
