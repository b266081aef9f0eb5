#pragma once

#include "wild/WildSlots.h"

class RomImage;

// Writes the three tables, 14 bytes each, at WildOffset; nothing when it is 0.
void SavePokemon(const WildSlots& wild, RomImage& rom);
