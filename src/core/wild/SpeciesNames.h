#pragma once

#include "core/wild/WildSlots.h"

#include <QString>
#include <QStringList>

// The 251 species names in national order: entry i names species i + 1. The same list fills
// the three species boxes.
const QStringList& SpeciesNames();

// The name of a species number; empty for 0 and 252 to 255, which have none.
QString speciesName(int species);

// A slot's line in its list: the name, " - ", the level in decimal ("Pidgey - 5", " - 7").
QString slotLineText(const WildSlot& slot);
