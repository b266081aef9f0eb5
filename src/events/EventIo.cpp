#include "events/EventIo.h"

#include "rom/RomImage.h"

#include <algorithm>

namespace {
int boundedCount(int count) { return std::clamp(count, 0, EventTables::kCapacity); }

void shiftPeople(EventTables& tables, int delta)
{
    for (int i = 0; i < boundedCount(tables.PeopleCount); ++i) {
        auto& b = tables.PeopleTable[size_t(i)].bytes;
        b[2] = static_cast<std::uint8_t>(b[2] + delta);
        b[1] = static_cast<std::uint8_t>(b[1] + delta);
    }
}
} // namespace

void SaveEvents(EventTables& tables, RomImage& rom)
{
    if (!tables.hasTables())
        return;
    shiftPeople(tables, 4);
    rom.setCursor(tables.WarpOffset);
    rom.write(tables.WarpTable.data(), 5 * qint64(boundedCount(tables.WarpCount)));
    rom.setCursor(tables.SignpostOffset);
    rom.write(tables.SignpostTable.data(), 5 * qint64(boundedCount(tables.SignpostCount)));
    rom.setCursor(tables.PeopleOffset);
    rom.write(tables.PeopleTable.data(), 13 * qint64(boundedCount(tables.PeopleCount)));
    shiftPeople(tables, -4);
}
