#include "core/events/EventIo.h"

#include "core/config/IniFile.h"
#include "core/rom/RomImage.h"

namespace {
// The person records as the ROM holds them: with the bias of 4 on both coordinates.
std::array<PersonRecord, EventTables::kCapacity> biasedPeople(const EventTables& tables) {
    // The whole table is copied, but only the records in use get the bias, as only those are
    // written.
    std::array<PersonRecord, EventTables::kCapacity> people = tables.PeopleTable;
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = people[size_t(i)].bytes;
        // A coordinate of 10 goes out as 14; 251 is the largest that still fits the byte.
        b[2] = static_cast<std::uint8_t>(b[2] + 4);
        b[1] = static_cast<std::uint8_t>(b[1] + 4);
    }
    return people;
}

// The person records as the ROM holds them: with the bias of 4 on both coordinates. A byte that
// was read below the bias and still holds what was read goes back as it was: it was never
// edited, and raising it would change a byte the user never touched.
std::array<PersonRecord, EventTables::kCapacity> savedPeople(const EventTables& tables, const RomImage& rom) {
    std::array<PersonRecord, EventTables::kCapacity> people = tables.PeopleTable;
    const QByteArray& image = rom.bytes();
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = people[size_t(i)].bytes;
        for (const int at : {xByte(EventKind::Person), yByte(EventKind::Person)}) {
            const qint64 offset =
                qint64(tables.PeopleOffset) + qint64(recordSize(EventKind::Person)) * i + at;
            const bool inImage = offset >= 0 && offset < image.size();
            const auto stored = inImage ? std::uint8_t(image.at(offset)) : std::uint8_t(0);
            if (inImage && stored < 4 && stored == b[at]) continue;
            b[at] = static_cast<std::uint8_t>(b[at] + 4);
        }
    }
    return people;
}

// A byte below the bias cannot have been written by a save; it is kept rather than wrapped.
bool removeBias(std::uint8_t& byte) {
    // A byte of 4 becomes 0, the first column or row; a byte of 3 stays 3 and is reported.
    if (byte < 4) return false;
    byte = static_cast<std::uint8_t>(byte - 4);
    return true;
}

bool removePeopleBias(EventTables& tables) {
    bool intact = true;
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = tables.PeopleTable[size_t(i)].bytes;
        // The call stands left of &&, so it runs even when intact is already false. Swapped, the
        // first bad byte would leave the bias on all the coordinates after it.
        intact = removeBias(b[2]) && intact;
        intact = removeBias(b[1]) && intact;
    }
    return intact;
}

qint64 tableBytes(const EventTables& tables, EventKind kind) {
    return qint64(recordSize(kind)) * tables.recordCount(kind);
}

} // namespace

bool readEventRecords(EventTables& tables, RomImage& rom) {
    rom.setCursor(tables.WarpOffset);
    rom.read(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.read(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.read(tables.PeopleTable.data(), tableBytes(tables, EventKind::Person));
    return removePeopleBias(tables);
}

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

bool rereadEventRecords(EventTables& tables, RomImage& rom) {
    // Bytes a short read keeps are the tables' own: given the bias back first, they come out as
    // they went in.
    tables.PeopleTable = biasedPeople(tables);
    return readEventRecords(tables, rom);
}

bool LoadEvents(EventTables& tables, QString& eventHint, const IniFile& eventsIni, RomImage& rom,
                const QString& name) {
    // Only a bad coordinate touches eventHint; otherwise the caller's text stays. The load goes on
    // either way, and the result tells of the tables, not of the corruption.
    if (!ReadEvents(tables, eventsIni, rom, name)) eventHint = QLatin1String(kCorruptedPeopleHint);
    return tables.hasTables();
}

void checkSaveEvents(const EventTables& tables, const RomImage& rom) {
    if (!tables.hasTables()) return;
    rom.checkWrite(tables.WarpOffset, tableBytes(tables, EventKind::Warp), QStringLiteral("the warp table"));
    rom.checkWrite(tables.SignpostOffset, tableBytes(tables, EventKind::Signpost),
                   QStringLiteral("the signpost table"));
    rom.checkWrite(tables.PeopleOffset, tableBytes(tables, EventKind::Person),
                   QStringLiteral("the people table"));
}

void SaveEvents(const EventTables& tables, RomImage& rom) {
    if (!tables.hasTables()) return;
    checkSaveEvents(tables, rom);
    // Written from a copy: a write that fails halfway leaves the tables in memory as they were.
    const auto people = savedPeople(tables, rom);
    rom.setCursor(tables.WarpOffset);
    rom.write(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.write(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.write(people.data(), tableBytes(tables, EventKind::Person));
}
