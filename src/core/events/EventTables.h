#pragma once

#include <array>
#include <cstdint>

enum class EventKind : std::uint8_t { Warp = 0, Signpost = 1, Person = 2, None = 255 };

struct WarpRecord {
    std::uint8_t bytes[5];
};
struct SignpostRecord {
    std::uint8_t bytes[5];
};
struct PersonRecord {
    std::uint8_t bytes[13];
};
static_assert(sizeof(WarpRecord) == 5 && sizeof(SignpostRecord) == 5 && sizeof(PersonRecord) == 13);

// The three event tables of the loaded map. Person coordinates are held without their bias of 4.
struct EventTables {
    // Every count a window can give fits, so no count is ever refused or cut.
    static constexpr int kCapacity = 255;

    // As read from Events.ini; a count outside 0..kCapacity is kept as read, and only the
    // records that exist take part (see recordCount).
    std::int32_t WarpCount = 0, SignpostCount = 0, PeopleCount = 0;
    std::int32_t WarpOffset = 0, SignpostOffset = 0, PeopleOffset = 0;
    std::array<WarpRecord, kCapacity> WarpTable{};
    std::array<SignpostRecord, kCapacity> SignpostTable{};
    std::array<PersonRecord, kCapacity> PeopleTable{};

    bool hasTables() const { return WarpOffset != 0 || SignpostOffset != 0 || PeopleOffset != 0; }

    // The meaningful records of a table: its count, kept inside the table; 0 for a table at
    // offset 0 and for EventKind::None.
    int recordCount(EventKind kind) const;
    // The bytes of record index of a kind, or nullptr when that record is not among the
    // meaningful ones, so no caller can reach past a count or a table's end.
    std::uint8_t* recordBytes(EventKind kind, int index);
    const std::uint8_t* recordBytes(EventKind kind, int index) const;
};

// Record sizes in bytes and where each kind keeps its cell (person bytes without the bias).
int recordSize(EventKind kind);
int xByte(EventKind kind);
int yByte(EventKind kind);
// The largest column or row a record of kind can hold: a person's bytes carry the bias of 4.
constexpr int largestCoordinate(EventKind kind) {
    return kind == EventKind::Person ? 255 - 4 : 255;
}

struct EventHit {
    EventKind kind = EventKind::None;
    std::uint8_t index = 0;
};
