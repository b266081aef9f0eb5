/*
 * Turns choices on the wild page into steps: each function changes a copy of the current slots and
 * pushes a command holding the result, so a refused or needless edit leaves the slots alone.
 */
#include "core/document/WildEditing.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/WildCommands.h"
#include "core/wild/Randomizer.h"

namespace {
// Guards the table index in both slot edits, which use it unchecked afterwards.
bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotsPerTable;
}
} // namespace

bool pickSpecies(EditorDocument& document, TimeOfDay time, int slot, int species) {
    if (!validSlot(slot)) return false;
    WildSlot after = document.stateForEdit().wild.table(time)[std::size_t(slot)];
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
    WildSlot after = document.stateForEdit().wild.table(time)[std::size_t(slot)];
    // Compared as the byte the slot stores, so a step is made only when that byte changes.
    if (after.level == std::uint8_t(level)) return false;
    after.level = std::uint8_t(level);
    document.push(
        new SetWildSlotCommand(document, time, slot, SetWildSlotCommand::Field::Level, after, typingRun));
    return true;
}

std::optional<QString> randomizeAsStep(EditorDocument& document, const RandomizerRanges& ranges) {
    // A reference to the live slots, while after is a copy: when randomizeSlots refuses, whatever
    // it did to the copy is dropped.
    const WildSlots& before = document.stateForEdit().wild;
    WildSlots after = before;
    if (auto refusal = randomizeSlots(after, ranges)) return refusal;
    document.push(new RandomizeCommand(document, before, after));
    return std::nullopt;
}
