#pragma once

#include "wild/WildSlots.h"

struct EditorState;

// The user's edits of one slot are steps of the history (pickSpecies, changeLevel).
//
// slot is the selected line of the table's list, 0 to 6; -1 (no line selected) gives the edit
// no slot to write to, and nothing changes. Returns whether a slot was written.

// The level field's write-back while it is being set to show a slot (a level 0 is shown, and
// so stored, as 1): not the user's edit, so it marks nothing.
bool storeShownLevel(EditorState& state, TimeOfDay time, int slot, int level);
