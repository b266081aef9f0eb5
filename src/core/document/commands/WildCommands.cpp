/*
 * Undo steps for wild slots: one replaces a single slot, the other all three tables of the day
 * together. Both give ChangeValue the values before and after, and supply the write that stores a
 * value in the document and then notifies.
 */
#include "core/document/commands/WildCommands.h"

#include "core/document/EditorDocument.h"

namespace {
std::array<WildTable, 3> slotsOf(const WildSlots& wild) {
    return {wild.MorningSlots, wild.DaySlots, wild.NightSlots};
}
} // namespace

// The value before is taken from the document here, so build the command before changing the slot;
// slot must be a valid index of the table.
SetWildSlotCommand::SetWildSlotCommand(EditorDocument& document, TimeOfDay time, int slot, Field field,
                                       WildSlot after, int typingRun)
    : ChangeValue(field == Field::Species ? QStringLiteral("Pick Species") : QStringLiteral("Change Level"),
                  document.stateForEdit().wild.table(time)[std::size_t(slot)], after, CommandId::SetWildSlot,
                  document.editRun(field == Field::Species ? 0 : typingRun)),
      m_document(document), m_time(time), m_slot(slot), m_field(field) {}

// The cast needs next to be a SetWildSlotCommand. Two level changes of morning slot 3 match; a
// change of day slot 3, or a species pick on either side, does not.
bool SetWildSlotCommand::sameTarget(const ChangeValue& next) const {
    const auto& change = static_cast<const SetWildSlotCommand&>(next);
    return m_field == Field::Level && change.m_field == Field::Level && change.m_time == m_time &&
           change.m_slot == m_slot;
}

void SetWildSlotCommand::write(const WildSlot& value) {
    m_document.stateForEdit().wild.table(m_time)[std::size_t(m_slot)] = value;
    m_document.notifyWildChanged();
}

RandomizeCommand::RandomizeCommand(EditorDocument& document, const WildSlots& before, const WildSlots& after)
    : ChangeValue(QStringLiteral("Randomize"), slotsOf(before), slotsOf(after)), m_document(document) {}

void RandomizeCommand::write(const std::array<WildTable, 3>& tables) {
    WildSlots& wild = m_document.stateForEdit().wild;
    // Only the slots: the offset they belong to is the map's, not the step's.
    wild.MorningSlots = tables[0];
    wild.DaySlots = tables[1];
    wild.NightSlots = tables[2];
    m_document.notifyWildChanged();
}
