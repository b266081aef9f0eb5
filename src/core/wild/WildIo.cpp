/*
 * Moves a map's three encounter tables between the ROM and a WildSlots. LoadPokemon records the
 * offset from the ini file in WildOffset, and SavePokemon writes back to that same place, so the
 * load comes first. The tables lie one after another in the order of kTimesOfDay, and at offset 0
 * neither function touches the ROM.
 */
#include "core/wild/WildIo.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/rom/RomImage.h"

#include <cstdlib>

namespace {
QString timeName(TimeOfDay time) {
    switch (time) {
    case TimeOfDay::Morning:
        return QStringLiteral("morning");
    case TimeOfDay::Day:
        return QStringLiteral("day");
    case TimeOfDay::Night:
        return QStringLiteral("night");
    }
    return {};
}

QString offsetText(std::int64_t offset) {
    return (offset < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + hexText(std::abs(offset), 4);
}
} // namespace

QString wildReadErrorText(const QString& mapName, std::int32_t wildOffset, TimeOfDay time,
                          std::int64_t romSize) {
    // Widened to 64 bits before the sum, so an offset near the 32-bit limit does not overflow.
    // With wild data at $1000, the night table is at $1000 + 2 * 14 = $101C.
    const std::int64_t tableOffset = std::int64_t(wildOffset) + std::int64_t(sizeof(WildTable)) * int(time);
    const QString where = tableOffset < 0
                              ? QStringLiteral("lies before the start of the ROM")
                              : QStringLiteral("runs past the end of the ROM (%1 bytes)").arg(romSize);
    // One arg call with all five strings replaces the markers in a single pass, so a "%1" inside a
    // map name stays as text.
    return QStringLiteral(
               "Stream read error: the wild data of \"%1\" at %2 (\"Start offset\" in Pok\u00e9mons.ini) "
               "%3: its %4 table at %5 cannot be read")
        .arg(mapName, offsetText(wildOffset), where, timeName(time), offsetText(tableOffset));
}

std::int32_t wildOffsetOf(const IniFile& pokemonsIni, const QString& mapName) {
    return pokemonsIni.ReadInteger(mapName, QStringLiteral("Start offset"), 0);
}

WildLoad LoadPokemon(WildSlots& wild, const IniFile& pokemonsIni, RomImage& rom, const QString& mapName) {
    wild.WildOffset = wildOffsetOf(pokemonsIni, mapName);
    if (wild.WildOffset == 0) return WildLoad::NoWildData;
    // The reads go here first, so a ROM that ends inside the night table does not leave the caller
    // with a new morning and an old night.
    WildSlots read;
    rom.setCursor(wild.WildOffset);
    for (TimeOfDay time : kTimesOfDay) {
        if (rom.read(read.table(time).data(), sizeof(WildTable)) == std::int64_t(sizeof(WildTable))) continue;
        // Kept for the message, since WildOffset is cleared before the throw.
        const std::int32_t offset = wild.WildOffset;
        wild.WildOffset = 0;
        throw TolvaneError(wildReadErrorText(mapName, offset, time, rom.size()));
    }
    for (TimeOfDay time : kTimesOfDay)
        wild.table(time) = read.table(time);
    return WildLoad::Loaded;
}

void checkSavePokemon(const WildSlots& wild, const RomImage& rom) {
    if (wild.WildOffset == 0) return;
    // The three tables count as one run of 42 bytes, so a refusal comes before the first of them
    // is written.
    rom.checkWrite(wild.WildOffset, qint64(sizeof(WildTable)) * qint64(std::size(kTimesOfDay)),
                   QStringLiteral("the wild slots"));
}

void SavePokemon(const WildSlots& wild, RomImage& rom) {
    if (wild.WildOffset == 0) return;
    checkSavePokemon(wild, rom);
    // Set once: each write moves the cursor 14 bytes on, to the next table.
    rom.setCursor(wild.WildOffset);
    for (TimeOfDay time : kTimesOfDay)
        rom.write(wild.table(time).data(), sizeof(WildTable));
}
