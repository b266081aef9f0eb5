#include "core/document/commands/RomWritesCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"

RomWritesCommand::RomWritesCommand(EditorDocument& document, const QString& text, RomWrites writes)
    : RomEditCommand(document, text), m_writes(std::move(writes)) {
    m_writes.check(document.stateForEdit().rom);
}

void RomWritesCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().stateForEdit().rom);
    else
        m_writes.revert(document().stateForEdit().rom);
    redrawBlocksWritten();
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
