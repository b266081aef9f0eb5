#pragma once

#include "events/EventTables.h"

class RomImage;

// Writes the first count records of each table at its offset, the person bias of 4 put back
// for the write only; nothing when all three offsets are 0.
void SaveEvents(EventTables& tables, RomImage& rom);
