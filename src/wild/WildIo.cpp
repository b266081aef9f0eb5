#include "wild/WildIo.h"

#include "rom/RomImage.h"

void SavePokemon(const WildSlots& wild, RomImage& rom)
{
    if (wild.WildOffset == 0)
        return;
    rom.setCursor(wild.WildOffset);
    rom.write(wild.MorningSlots.data(), 14);
    rom.write(wild.DaySlots.data(), 14);
    rom.write(wild.NightSlots.data(), 14);
}
