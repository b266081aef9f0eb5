/*
 * Stores a level straight into the slot, past the undo history and without a notification;
 * slotAt() gives null for a slot outside the table.
 */
#include "wild/WildEdits.h"

#include "document/EditorState.h"

namespace {
WildSlot* slotAt(EditorState& state, TimeOfDay time, int slot) {
    if (slot < 0 || slot >= kSlotsPerTable) return nullptr;
    return &state.wild.table(time)[std::size_t(slot)];
}
} // namespace

bool storeShownLevel(EditorState& state, TimeOfDay time, int slot, int level) {
    WildSlot* target = slotAt(state, time, slot);
    if (!target) return false;
    target->level = std::uint8_t(level);
    return true;
}
