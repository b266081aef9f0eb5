#pragma once

#include "wild/WildSlots.h"

struct EditorState;

// The user's edits of one slot. Which of them mark the map changed is part of the rule: a
// species pick does, a level edit does not (so a map on which only levels changed is not
// offered for saving when another map is loaded). The randomizer marks it too.
//
// slot is the selected line of the table's list, 0 to 6; -1 (no line selected) gives the edit
// no slot to write to, and nothing changes. Both return whether a slot was written.

// species: 1 to 251, the picked entry of the species box plus one.
bool storeSpecies(EditorState& state, TimeOfDay time, int slot, int species);
// level: the level field's value, already brought into 1 to 255.
bool storeLevel(EditorState& state, TimeOfDay time, int slot, int level);
