/*
 * Moves the wild slots between the ROM image and memory as raw bytes, one table after another from
 * WildOffset, in the order of kTimesOfDay. An offset of 0 means no wild data: loading reports it
 * and saving does nothing.
 */
#include "wild/WildIo.h"

#include "config/IniFile.h"
#include "rom/RomImage.h"

std::int32_t wildOffsetOf(const IniFile& pokemonsIni, const QString& mapName) {
    return pokemonsIni.ReadInteger(mapName, QStringLiteral("Start offset"), 0);
}

WildLoad LoadPokemon(WildSlots& wild, const IniFile& pokemonsIni, RomImage& rom, const QString& mapName) {
    wild.WildOffset = wildOffsetOf(pokemonsIni, mapName);
    if (wild.WildOffset == 0) return WildLoad::NoWildData;
    // Read aside first, so a read that fails halfway leaves the old tables whole.
    WildSlots read;
    try {
        rom.setCursor(wild.WildOffset);
        for (TimeOfDay time : kTimesOfDay)
            rom.readExactly(read.table(time).data(), sizeof(WildTable));
    } catch (...) {
        // Keeps a later save from writing the old slots at the new offset.
        wild.WildOffset = 0;
        throw;
    }
    for (TimeOfDay time : kTimesOfDay)
        wild.table(time) = read.table(time);
    return WildLoad::Loaded;
}

void checkSavePokemon(const WildSlots& wild, const RomImage& rom) {
    if (wild.WildOffset == 0) return;
    rom.checkWrite(wild.WildOffset, qint64(sizeof(WildTable)) * qint64(std::size(kTimesOfDay)), QStringLiteral("the wild slots"));
}

void SavePokemon(const WildSlots& wild, RomImage& rom) {
    if (wild.WildOffset == 0) return;
    checkSavePokemon(wild, rom);
    rom.setCursor(wild.WildOffset);
    for (TimeOfDay time : kTimesOfDay)
        rom.write(wild.table(time).data(), sizeof(WildTable));
}
