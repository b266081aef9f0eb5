#pragma once

#include "core/wild/WildSlots.h"

#include <QString>
#include <optional>

class EditorDocument;
struct RandomizerRanges;

// The wild page's edits of the loaded map's wild slots, each a step of the map's history.

// The user's edits of a slot as steps. slot is the selected line, 0 to 6; -1 (no line selected)
// gives the edit no slot to write to, and nothing changes. Both return whether a slot was
// written. A level equal to the slot's one is no change and no step; picking the species the
// slot holds is no step either, but it marks the map changed as every pick does.
bool pickSpecies(EditorDocument& document, TimeOfDay time, int slot, int species);
bool changeLevel(EditorDocument& document, TimeOfDay time, int slot, int level, int typingRun = 0);
// Runs the randomizer (randomizeSlots) as one step; returns its refusal, if any.
std::optional<QString> randomizeAsStep(EditorDocument& document, const RandomizerRanges& ranges);
