#include "core/document/commands/RomWritesCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/events/EventIo.h"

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

// The map shows what the image holds now, and a save writes nothing else. The block images are
// redrawn from the tiles kept: no file is read.
void RomWritesCommand::rereadShownMap() {
    EditorState& state = document().stateForEdit();
    MapState& map = state.map;
    if (!map.isLoaded()) return;
    RomImage& rom = state.rom;
    const QByteArray& image = rom.bytes();
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    if (map.MapOffset + size <= image.size()) map.MapData = image.mid(map.MapOffset, size);
    if (state.events.hasTables()) rereadEventRecords(state.events, rom);
    WildSlots& wild = state.wild;
    if (wild.WildOffset > 0 && qint64(wild.WildOffset) + qint64(3 * sizeof(WildTable)) <= image.size()) {
        rom.setCursor(wild.WildOffset);
        for (TimeOfDay time : kTimesOfDay)
            rom.read(wild.table(time).data(), sizeof(WildTable));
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
