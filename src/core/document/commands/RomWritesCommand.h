#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/rom/RomWrites.h"

// Writes runs of bytes into the ROM image as one step (tweaks applied, recovered edits, a
// block's tiles); undo puts back the bytes they replaced. Block images of the tileset shown
// that are drawn from those bytes are redrawn either way, whichever map the step was made on.
class RomWritesCommand : public RomEditCommand {
public:
    // Throws TolvaneError, before the step exists, when a run would grow the image past its
    // limit, so that redo cannot fail.
    RomWritesCommand(EditorDocument& document, const QString& text, RomWrites writes);

private:
    void edit(bool forward) override;
    void redrawBlocksWritten();

    RomWrites m_writes;
};
