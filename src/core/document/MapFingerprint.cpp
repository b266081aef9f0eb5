/*
 * Feeds one SHA-256 hash with the map's numbers and blocks, then the event tables, then the wild
 * slots. The order of the calls is part of the digest, so two digests compare only when made by
 * the same sequence.
 */
#include "core/document/MapFingerprint.h"

#include "core/document/EditorState.h"

#include <QCryptographicHash>

namespace {
// Hashes the eight bytes as they lie in memory, so the digest depends on the machine's byte order.
void addNumber(QCryptographicHash& hash, std::int64_t n) {
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
}

// The count goes in before the records, so that records moving from one table to the next cannot
// give the same stream of bytes.
void addTable(QCryptographicHash& hash, const EventTables& events, EventKind kind) {
    const int count = events.recordCount(kind);
    addNumber(hash, count);
    for (int i = 0; i < count; ++i)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(events.recordBytes(kind, i)), recordSize(kind)));
}
} // namespace

QByteArray mapFingerprint(const EditorState& state) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const MapState& map = state.map;
    for (const std::int64_t n :
         {std::int64_t(map.MapOffset), std::int64_t(map.MapWidth), std::int64_t(map.MapHeight)})
        addNumber(hash, n);
    // The length marks where the blocks end and the event numbers begin.
    addNumber(hash, map.MapData.size());
    hash.addData(map.MapData);
    const EventTables& events = state.events;
    for (const std::int64_t n : {events.WarpCount, events.SignpostCount, events.PeopleCount,
                                 events.WarpOffset, events.SignpostOffset, events.PeopleOffset})
        addNumber(hash, n);
    for (const EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person})
        addTable(hash, events, kind);
    const WildSlots& wild = state.wild;
    addNumber(hash, wild.WildOffset);
    for (const TimeOfDay time : kTimesOfDay)
        for (const WildSlot& slot : wild.table(time))
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&slot), sizeof slot));
    return hash.result();
}
