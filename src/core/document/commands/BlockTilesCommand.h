#pragma once

#include "core/blocks/BlockTiles.h"
#include "core/document/commands/RomEditCommand.h"

#include <QImage>

// Writes the 16 tile bytes of one block of the built tileset into the ROM image and redraws that
// block's image; undo puts back the bytes and the image as they were. Bytes past the end of the
// ROM image are not written, and the image shows what the ROM then holds. Tiles the ROM holds
// already make the command obsolete from the start.
class BlockTilesCommand : public RomEditCommand {
public:
    BlockTilesCommand(EditorDocument& document, int blockIndex, const BlockTiles& tiles);

private:
    void edit(bool forward) override;

    int m_blockIndex;
    std::int64_t m_address;
    BlockTiles m_before;
    BlockTiles m_after;
    QImage m_imageBefore;
};
