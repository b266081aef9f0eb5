#pragma once

#include "core/wild/WildSlots.h"
#include "support/TestWorld.h"

#include <QByteArray>
#include <QString>

class RomImage;

// Wild data for one test: a ROM whose bytes the test knows, and a Pokémons.ini naming the maps'
// wild offsets.
namespace wildfixture {

constexpr int kRomSize = 0x400;
constexpr int kWildOffset = 0x120;
constexpr int kOtherOffset = 0x200;

// patternRom(kRomSize) with the 42 bytes at offset replaced by
// slots (level, species) = (10 + k, 1 + 3k) for k = 0 to 20.
QByteArray romWithSlots(int offset = kWildOffset);
// Writes the 42 bytes of three tables at offset.
void putTables(QByteArray& rom, int offset, const WildTable& morning, const WildTable& day,
               const WildTable& night);
// A table whose slot k is (levels[k], species[k]).
WildTable tableOf(std::initializer_list<std::pair<int, int>> entries);

// Pokémons.ini with one section per "name=offset text" pair (an empty text: no key).
void writePokemonsIni(TestWorld& world, const QList<std::pair<QString, QString>>& maps);

QByteArray tableBytes(const WildTable& table);

} // namespace wildfixture
