/*
 * Gives access to the records of the three event tables by kind. recordCount decides which records
 * exist, and recordBytes hands out pointers only within that count. The size and cell position
 * functions let callers handle all kinds in one loop.
 */
#include "core/events/EventTables.h"

#include <algorithm>
#include <utility>

namespace {
// Offset 0 means the map has no such table: its records are never read from, or written to,
// the ROM's first bytes, so none of them exists.
int kept(std::int32_t count, std::int32_t offset) {
    if (offset == 0) return 0;
    // A count of -3 gives 0 and one of 300 gives 255.
    return std::clamp<std::int32_t>(count, 0, EventTables::kCapacity);
}
} // namespace

int EventTables::recordCount(EventKind kind) const {
    switch (kind) {
    case EventKind::Warp:
        return kept(WarpCount, WarpOffset);
    case EventKind::Signpost:
        return kept(SignpostCount, SignpostOffset);
    case EventKind::Person:
        return kept(PeopleCount, PeopleOffset);
    case EventKind::None:
        break;
    }
    return 0;
}

const std::uint8_t* EventTables::recordBytes(EventKind kind, int index) const {
    // EventKind::None has a count of 0, so it leaves here with any index.
    if (index < 0 || index >= recordCount(kind)) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    switch (kind) {
    case EventKind::Warp:
        return WarpTable[i].bytes;
    case EventKind::Signpost:
        return SignpostTable[i].bytes;
    case EventKind::Person:
        return PeopleTable[i].bytes;
    case EventKind::None:
        break;
    }
    return nullptr;
}

std::uint8_t* EventTables::recordBytes(EventKind kind, int index) {
    // The cast only removes the const that as_const added; without as_const the call would pick
    // this overload again and never end.
    return const_cast<std::uint8_t*>(std::as_const(*this).recordBytes(kind, index));
}

int recordSize(EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return int(sizeof(WarpRecord));
    case EventKind::Signpost:
        return int(sizeof(SignpostRecord));
    case EventKind::Person:
        return int(sizeof(PersonRecord));
    case EventKind::None:
        break;
    }
    return 0;
}

int xByte(EventKind kind) {
    // A person record holds its row in byte 1 and its column in byte 2, one byte later than the
    // other kinds.
    return kind == EventKind::Person ? 2 : 1;
}
int yByte(EventKind kind) {
    return kind == EventKind::Person ? 1 : 0;
}
