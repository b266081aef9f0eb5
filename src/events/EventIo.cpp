/*
 * Reads a map's event tables from the ROM image and writes them back, using the offsets and counts
 * in the map's ini section. Bytes 1 and 2 of a person record are 4 higher in the ROM than in
 * memory: reading takes the 4 off, and saving adds it just for the write. The offsets and counts
 * that SaveEvents uses are those the last ReadEvents left in the tables.
 */
#include "events/EventIo.h"

#include "document/EditorState.h"
#include "config/IniFile.h"
#include "rom/RomImage.h"

namespace {
// The cast keeps the low eight bits, so a shift by 4 and one by -4 cancel out exactly.
void shiftPeople(EventTables& tables, int delta) {
    for (int i = 0; i < tables.recordCount(EventKind::Person); ++i) {
        auto& b = tables.PeopleTable[size_t(i)].bytes;
        b[2] = static_cast<std::uint8_t>(b[2] + delta);
        b[1] = static_cast<std::uint8_t>(b[1] + delta);
    }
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
        // removeBias stands to the left of && so that it runs even after an earlier byte failed.
        // The other way round, the bytes after the first bad one would keep their bias.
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
    // The key is looked up in this spelling; when it is not found, the count becomes 0.
    tables.SignpostCount = key("Singposts");
    tables.SignpostOffset = key("Singpost offset");
    tables.PeopleCount = key("Peoples");
    tables.PeopleOffset = key("People offset");

    rom.setCursor(tables.WarpOffset);
    rom.read(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.read(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.read(tables.PeopleTable.data(), tableBytes(tables, EventKind::Person));
    return removePeopleBias(tables);
}

bool LoadEvents(EditorState& state, const QString& name) {
    // A bad byte only sets the hint: the tables are kept, and the result does not depend on it.
    if (!ReadEvents(state.events, state.config.EventsIni, state.rom, name))
        state.map.eventHint = QLatin1String(kCorruptedPeopleHint);
    return state.events.hasTables();
}

void SaveEvents(EventTables& tables, RomImage& rom) {
    if (!tables.hasTables()) return;
    shiftPeople(tables, 4);
    rom.setCursor(tables.WarpOffset);
    rom.write(tables.WarpTable.data(), tableBytes(tables, EventKind::Warp));
    rom.setCursor(tables.SignpostOffset);
    rom.write(tables.SignpostTable.data(), tableBytes(tables, EventKind::Signpost));
    rom.setCursor(tables.PeopleOffset);
    rom.write(tables.PeopleTable.data(), tableBytes(tables, EventKind::Person));
    shiftPeople(tables, -4);
}
