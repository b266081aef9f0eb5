/*
 * Copies bytes of the ROM image into the shown map's blocks, event records and wild slots, asking
 * the written predicate about each piece before replacing it. Blocks are tested byte by byte,
 * event records and wild slots as whole units. The block images are redrawn whatever the predicate
 * answers.
 */
#include "core/document/commands/ShownMapReread.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorState.h"
#include "core/events/EventIo.h"

#include <cstring>

namespace {
qint64 tableOffset(const EventTables& events, EventKind kind) {
    switch (kind) {
    case EventKind::Warp:
        return events.WarpOffset;
    case EventKind::Signpost:
        return events.SignpostOffset;
    case EventKind::Person:
    case EventKind::None:
        break;
    }
    return events.PeopleOffset;
}
} // namespace

bool readWrittenBytesIntoShownMap(EditorState& state, const WrittenBytes& written) {
    MapState& map = state.map;
    if (!map.isLoaded()) return false;
    bool read = false;
    RomImage& rom = state.rom;
    const QByteArray& image = rom.bytes();
    for (qsizetype i = 0; i < map.MapData.size(); ++i) {
        const qint64 at = qint64(map.MapOffset) + i;
        if (at < image.size() && written(at, 1)) {
            map.MapData[i] = image.at(at);
            read = true;
        }
    }
    EventTables& events = state.events;
    if (events.hasTables()) {
        // Read into a copy, because rereadEventRecords replaces whole tables and takes the bias
        // off people; the loop then moves over just the records written. The copy keeps the counts
        // and offsets, so an index valid in events is valid in fresh too.
        EventTables fresh = events;
        rereadEventRecords(fresh, rom);
        for (const EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person}) {
            const int size = recordSize(kind);
            for (int i = 0; i < events.recordCount(kind); ++i)
                if (written(tableOffset(events, kind) + qint64(i) * size, size)) {
                    std::memcpy(events.recordBytes(kind, i), fresh.recordBytes(kind, i), size_t(size));
                    read = true;
                }
        }
    }
    WildSlots& wild = state.wild;
    // All three tables must fit in the image, which keeps the copies below inside it.
    if (wild.WildOffset > 0 && qint64(wild.WildOffset) + qint64(3 * sizeof(WildTable)) <= image.size()) {
        qint64 at = wild.WildOffset;
        for (TimeOfDay time : kTimesOfDay)
            for (WildSlot& slot : wild.table(time)) {
                if (written(at, qint64(sizeof slot))) {
                    std::memcpy(&slot, image.constData() + at, sizeof slot);
                    read = true;
                }
                // Moves on for skipped slots too, as the slots lie back to back.
                at += qint64(sizeof slot);
            }
    }
    for (int i = 0; i < editableBlockCount(state.tileset); ++i)
        redrawBlockImage(state.tileset, i, readBlockTiles(rom, state.tileset, i));
    return read;
}
