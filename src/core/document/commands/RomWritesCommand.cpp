/*
 * Applies or reverts runs of bytes on the ROM image, then brings what is held in memory into line
 * with it. The mode fixed at construction picks the second half: either the shown map is read
 * again where the runs went, or just the block images whose tile bytes were touched are redrawn.
 */
#include "core/document/commands/RomWritesCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/document/commands/ShownMapReread.h"

RomWritesCommand::RomWritesCommand(EditorDocument& document, const QString& text, RomWrites writes,
                                   ShownMap shown)
    : RomEditCommand(document, text), m_writes(std::move(writes)), m_shown(shown) {
    m_writes.check(document.stateForEdit().rom);
}

bool RomWritesCommand::stillHoldsItsBytes(const QByteArray& image) const {
    // Tweaks and block tiles write no map's bytes; the writes read into the map shown may.
    if (m_shown == ShownMap::Keep) return true;
    // Asked of a scratch image built from the argument, not of the document's ROM: if the writes
    // would still change something there, the image no longer holds them.
    RomImage rom;
    rom.setBytes(image);
    return !m_writes.changes(rom);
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
void RomWritesCommand::rereadShownMap() {
    // Cleared first, so that a run with no map loaded does not report the result of an earlier
    // one.
    m_movedShownMapBytes = false;
    if (!document().state().map.isLoaded()) return;
    m_movedShownMapBytes = readWrittenBytesIntoShownMap(
        document().stateForEdit(),
        [this](std::int64_t offset, std::int64_t length) { return m_writes.touches(offset, length); });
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
