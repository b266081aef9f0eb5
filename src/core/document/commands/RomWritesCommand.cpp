#include "core/document/commands/RomWritesCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/events/EventIo.h"

#include <cstring>

RomWritesCommand::RomWritesCommand(EditorDocument& document, const QString& text, RomWrites writes,
                                   ShownMap shown)
    : RomEditCommand(document, text), m_writes(std::move(writes)), m_shown(shown) {
    m_writes.check(document.stateForEdit().rom);
}

void RomWritesCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().stateForEdit().rom);
    else
        m_writes.revert(document().stateForEdit().rom);
    if (m_shown == ShownMap::Reread)
        rereadShownMap();
    else
        redrawBlocksWritten();
}

// The map shows what the image holds now where the writes went, and a save writes nothing else.
// Only those bytes are read again: the rest of the map shown may hold edits the image does not
// (an edit undone after it was written), and they stay. The block images are redrawn from the
// tiles kept: no file is read.
void RomWritesCommand::rereadShownMap() {
    EditorState& state = document().stateForEdit();
    MapState& map = state.map;
    if (!map.isLoaded()) return;
    RomImage& rom = state.rom;
    const QByteArray& image = rom.bytes();
    for (qsizetype i = 0; i < map.MapData.size(); ++i) {
        const qint64 at = qint64(map.MapOffset) + i;
        if (at < image.size() && m_writes.touches(at, 1)) map.MapData[i] = image.at(at);
    }
    EventTables& events = state.events;
    if (events.hasTables()) {
        EventTables read = events;
        rereadEventRecords(read, rom);
        for (const EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person}) {
            const qint64 table = kind == EventKind::Warp       ? events.WarpOffset
                                 : kind == EventKind::Signpost ? events.SignpostOffset
                                                               : events.PeopleOffset;
            const int size = recordSize(kind);
            for (int i = 0; i < events.recordCount(kind); ++i)
                if (m_writes.touches(table + qint64(i) * size, size))
                    std::memcpy(events.recordBytes(kind, i), read.recordBytes(kind, i), size_t(size));
        }
    }
    WildSlots& wild = state.wild;
    if (wild.WildOffset > 0 && qint64(wild.WildOffset) + qint64(3 * sizeof(WildTable)) <= image.size()) {
        qint64 at = wild.WildOffset;
        for (TimeOfDay time : kTimesOfDay)
            for (WildSlot& slot : wild.table(time)) {
                if (m_writes.touches(at, qint64(sizeof slot)))
                    std::memcpy(&slot, image.constData() + at, sizeof slot);
                at += qint64(sizeof slot);
            }
    }
    for (int i = 0; i < editableBlockCount(state.tileset); ++i)
        redrawBlockImage(state.tileset, i, readBlockTiles(rom, state.tileset, i));
    document().notifyBlocksChanged();
    document().notifyMapReplaced();
    document().notifyEventsChanged();
    document().notifyWildChanged();
}

void RomWritesCommand::redrawBlocksWritten() {
    EditorState& state = document().stateForEdit();
    TilesetState& tileset = state.tileset;
    bool redrawn = false;
    for (int i = 0; i < editableBlockCount(tileset); ++i) {
        if (!m_writes.touches(blockAddress(tileset, i), kBlockTileBytes)) continue;
        redrawBlockImage(tileset, i, readBlockTiles(state.rom, tileset, i));
        redrawn = true;
    }
    if (redrawn) document().notifyBlocksChanged();
}
