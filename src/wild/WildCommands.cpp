/*
 * Turns edits of the wild slots into undo steps. The free functions work out the new value on a
 * copy and push a command, whose redo() and undo() write the new or old value into the document's
 * state and announce the change. A slot command takes its old value from the state while it is
 * built, so the new value must not be written beforehand.
 */
#include "wild/WildCommands.h"

#include "document/EditorDocument.h"

namespace {
// QUndoStack offers mergeWith() only commands with the same id, which is what makes the
// static_cast there valid; no other command type on the stack may use this number.
constexpr int kSetWildSlotId = 4;

bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotsPerTable;
}
} // namespace

SetWildSlotCommand::SetWildSlotCommand(EditorDocument& document, TimeOfDay time, int slot, Field field,
                                       WildSlot after, int typingRun)
    : m_document(document), m_time(time), m_slot(slot), m_field(field), m_typingRun(typingRun),
      m_historyMoves(document.historyMoves()), m_after(after) {
    setText(field == Field::Species ? QStringLiteral("Pick Species") : QStringLiteral("Change Level"));
    // The index is not checked here; pickSpecies() and changeLevel() test the slot with
    // validSlot() first.
    m_before = document.state().wild.table(time)[std::size_t(slot)];
}

int SetWildSlotCommand::id() const {
    return kSetWildSlotId;
}

bool SetWildSlotCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetWildSlotCommand*>(other);
    if (m_field != Field::Level || next->m_field != Field::Level || next->m_time != m_time ||
        next->m_slot != m_slot || next->m_typingRun != m_typingRun || next->m_historyMoves != m_historyMoves)
        return false;
    m_after = next->m_after;
    // A level typed from 5 to 4 and back to 5 ends where it began; Qt removes an obsolete command
    // from the stack.
    setObsolete(m_after.level == m_before.level && m_after.species == m_before.species);
    return true;
}

void SetWildSlotCommand::write(WildSlot value) {
    m_document.state().wild.table(m_time)[std::size_t(m_slot)] = value;
    m_document.notifyWildChanged();
}

void SetWildSlotCommand::redo() {
    write(m_after);
}

void SetWildSlotCommand::undo() {
    write(m_before);
}

RandomizeCommand::RandomizeCommand(EditorDocument& document, const WildSlots& before, const WildSlots& after)
    : m_document(document), m_before(before), m_after(after) {
    setText(QStringLiteral("Randomize"));
}

void RandomizeCommand::write(const WildSlots& tables) {
    WildSlots& wild = m_document.state().wild;
    // Only the slots: the offset they belong to is the map's, not the step's.
    wild.MorningSlots = tables.MorningSlots;
    wild.DaySlots = tables.DaySlots;
    wild.NightSlots = tables.NightSlots;
    m_document.notifyWildChanged();
}

void RandomizeCommand::redo() {
    write(m_after);
}

void RandomizeCommand::undo() {
    write(m_before);
}

bool pickSpecies(EditorDocument& document, TimeOfDay time, int slot, int species) {
    if (!validSlot(slot)) return false;
    WildSlot after = document.state().wild.table(time)[std::size_t(slot)];
    // Compared as stored, in one byte, so 256 equals 0.
    if (after.species == std::uint8_t(species)) {
        document.markTouched();
        return false;
    }
    after.species = std::uint8_t(species);
    document.push(new SetWildSlotCommand(document, time, slot, SetWildSlotCommand::Field::Species, after));
    return true;
}

bool changeLevel(EditorDocument& document, TimeOfDay time, int slot, int level, int typingRun) {
    if (!validSlot(slot)) return false;
    WildSlot after = document.state().wild.table(time)[std::size_t(slot)];
    if (after.level == std::uint8_t(level)) return false;
    after.level = std::uint8_t(level);
    document.push(
        new SetWildSlotCommand(document, time, slot, SetWildSlotCommand::Field::Level, after, typingRun));
    return true;
}

std::optional<QString> randomizeAsStep(EditorDocument& document, const RandomizerRanges& ranges) {
    // Refers to the live state; the command copies it while being built, before redo() can
    // overwrite it.
    const WildSlots& before = document.state().wild;
    WildSlots after = before;
    // Works on the copy, so a refusal leaves the document as it was.
    if (auto refusal = randomizeSlots(after, ranges)) return refusal;
    document.push(new RandomizeCommand(document, before, after));
    return std::nullopt;
}
