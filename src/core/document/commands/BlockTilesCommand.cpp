#include "core/document/commands/BlockTilesCommand.h"

#include "core/document/EditorDocument.h"

namespace {
// The ROM's bytes at the block's place, exactly (not the build's stand-ins past the end), so
// that undo writes back only what was there.
BlockTiles romBytesAt(const RomImage& rom, std::int64_t address) {
    // Places outside the ROM stay 0: with 4 bytes left at the address, bytes 0 to 3 are read and
    // 12 remain 0.
    BlockTiles bytes{};
    for (int k = 0; k < 16; ++k) {
        const std::int64_t at = address + k;
        if (at >= 0 && at < rom.size()) bytes[k] = std::uint8_t(rom.bytes().constData()[at]);
    }
    return bytes;
}
} // namespace

BlockTilesCommand::BlockTilesCommand(EditorDocument& document, int blockIndex, const BlockTiles& tiles)
    : RomEditCommand(document, QStringLiteral("Block tiles")), m_blockIndex(blockIndex),
      m_address(blockAddress(document.state().tileset, blockIndex)), m_after(tiles) {
    EditorState& state = document.state();
    m_before = romBytesAt(state.rom, m_address);
    m_imageBefore = state.tileset.BlockImages[size_t(blockIndex)].copy();
    // Tiles the ROM already holds are no edit: no step, and the ROM does not count as changed.
    bool same = true;
    for (int k = 0; k < 16; ++k) {
        const std::int64_t at = m_address + k;
        if (at >= 0 && at < state.rom.size() && m_before[k] != m_after[k]) same = false;
    }
    setObsolete(same);
}

void BlockTilesCommand::edit(bool forward) {
    EditorState& state = document().state();
    if (forward) {
        writeBlockTiles(state.rom, m_address, m_after);
        // Read back after the write, since the ROM may not have taken all of m_after.
        redrawBlockImage(state.tileset, m_blockIndex, readBlockTiles(state.rom, state.tileset, m_blockIndex));
    } else {
        writeBlockTiles(state.rom, m_address, m_before);
        state.tileset.BlockImages[size_t(m_blockIndex)] = m_imageBefore;
    }
    document().notifyBlocksChanged();
}
