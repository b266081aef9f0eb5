/*
 * Builds ROM images and a Pokémons.ini with known wild data. Tables are laid out as raw slot
 * bytes, level before species, seven slots each in the order morning, day, night.
 */
#include "WildFixture.h"

#include "support/RomPattern.h"

#include <cstring>

namespace wildfixture {

QByteArray romWithSlots(int offset) {
    QByteArray rom = patternRom(kRomSize);
    // k = 0 gives (10, 1) and k = 20 gives (30, 61). The loop ends early when a whole pair no
    // longer fits before the end.
    for (int k = 0; k < 21 && offset + 2 * k + 1 < kRomSize; ++k) {
        rom[offset + 2 * k] = char(10 + k);
        rom[offset + 2 * k + 1] = char(1 + 3 * k);
    }
    return rom;
}

void putTables(QByteArray& rom, int offset, const WildTable& morning, const WildTable& day,
               const WildTable& night) {
    const QByteArray bytes = tableBytes(morning) + tableBytes(day) + tableBytes(night);
    rom.replace(offset, bytes.size(), bytes);
}

WildTable tableOf(std::initializer_list<std::pair<int, int>> entries) {
    // Zeroed first, so slots without an entry stay (0, 0). At most seven entries fit.
    WildTable table{};
    std::size_t k = 0;
    for (const auto& [level, species] : entries) {
        table[k].level = std::uint8_t(level);
        table[k].species = std::uint8_t(species);
        ++k;
    }
    return table;
}

void writePokemonsIni(TestWorld& world, const QList<std::pair<QString, QString>>& maps) {
    QString text;
    for (const auto& [name, offset] : maps) {
        text += QStringLiteral("[%1]\r\n").arg(name);
        if (!offset.isEmpty()) text += QStringLiteral("Start offset=%1\r\n").arg(offset);
    }
    world.writeText(QStringLiteral("Pokémons.ini"), text);
}

QByteArray tableBytes(const WildTable& table) {
    QByteArray bytes(int(sizeof(WildTable)), '\0');
    std::memcpy(bytes.data(), table.data(), sizeof(WildTable));
    return bytes;
}

} // namespace wildfixture
