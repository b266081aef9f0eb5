#pragma once

#include "wild/WildSlots.h"

struct EditorState;

// The user's edits of one slot. Both mark the map changed, as the randomizer does: a level
// typed is an edit like any other, and loading another map must not drop it without asking.
//
// slot is the selected line of the table's list, 0 to 6; -1 (no line selected) gives the edit
// no slot to write to, and nothing changes. Both return whether a slot was written.

// species: 1 to 251, the picked entry of the species box plus one.
bool storeSpecies(EditorState& state, TimeOfDay time, int slot, int species);
// level: the level field's value, already brought into 1 to 255.
bool storeLevel(EditorState& state, TimeOfDay time, int slot, int level);
// The level field's write-back while it is being set to show a slot (a level 0 is shown, and
// so stored, as 1): not the user's edit, so it marks nothing.
bool storeShownLevel(EditorState& state, TimeOfDay time, int slot, int level);
