#include "core/events/EventIo.h"

#include "core/config/IniFile.h"
#include "core/rom/RomImage.h"

namespace {
// The person records as the ROM holds them: with the bias of 4 on both coordinates.
std::array<PersonRecord, EventTables::kCapacity> biasedPeople(const EventTables& tables) {
    std::array<PersonRecord, EventTables::kCapacity> people = tables.PeopleTable;
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = people[size_t(i)].bytes;
        b[2] = static_cast<std::uint8_t>(b[2] + 4);
        b[1] = static_cast<std::uint8_t>(b[1] + 4);
    }
    return people;
}

// A byte below the bias cannot have been written by a save; it is kept rather than wrapped.
bool removeBias(std::uint8_t& byte) {
    if (byte < 4) return false;
    byte = static_cast<std::uint8_t>(byte - 4);
    return true;
}

bool removePeopleBias(EventTables& tables) {
    bool intact = true;
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = tables.PeopleTable[size_t(i)].bytes;
        intact = removeBias(b[2]) && intact;
        intact = removeBias(b[1]) && intact;
    }
    return intact;
}

qint64 tableBytes(const EventTables& tables, EventKind kind) {
    return qint64(recordSize(kind)) * tables.recordCount(kind);
}
} // namespace

bool ReadEvents(EventTables& tables, const IniFile& eventsIni, RomImage& rom, const QString& name) {
    auto key = [&](const char* k) { return eventsIni.ReadInteger(name, QLatin1String(k), 0); };
    tables.WarpOffset = key("Warp offset");
    tables.WarpCount = key("Warps");
    tables.SignpostCount = key("Singposts");
    tables.SignpostOffset = key("Singpost offset");
    tables.PeopleCount = key("Peoples");
    tables.PeopleOffset = key("People offset");
    return readEventRecords(tables, rom);
}

bool readEventRecords(EventTables& tables, RomImage& rom) {
    rom.setCursor(tables.WarpOffset);
    rom.read(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.read(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.read(tables.PeopleTable.data(), tableBytes(tables, EventKind::Person));
    return removePeopleBias(tables);
}

bool LoadEvents(EventTables& tables, QString& eventHint, const IniFile& eventsIni, RomImage& rom,
                const QString& name) {
    if (!ReadEvents(tables, eventsIni, rom, name)) eventHint = QLatin1String(kCorruptedPeopleHint);
    return tables.hasTables();
}

void checkSaveEvents(const EventTables& tables, const RomImage& rom) {
    if (!tables.hasTables()) return;
    rom.checkWrite(tables.WarpOffset, tableBytes(tables, EventKind::Warp), QStringLiteral("the warp table"));
    rom.checkWrite(tables.SignpostOffset, tableBytes(tables, EventKind::Signpost),
                   QStringLiteral("the signpost table"));
    rom.checkWrite(tables.PeopleOffset, tableBytes(tables, EventKind::Person), QStringLiteral("the people table"));
}

void SaveEvents(const EventTables& tables, RomImage& rom) {
    if (!tables.hasTables()) return;
    checkSaveEvents(tables, rom);
    // Written from a copy: a write that fails halfway leaves the tables in memory as they were.
    const auto people = biasedPeople(tables);
    rom.setCursor(tables.WarpOffset);
    rom.write(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.write(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.write(people.data(), tableBytes(tables, EventKind::Person));
}
