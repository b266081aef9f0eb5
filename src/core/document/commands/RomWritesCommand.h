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
    // Reread: the map shown was read before the writes came (recovered edits), so everything it
    // holds is read again from the image each way, in memory only.
    enum class ShownMap { Keep, Reread };
    RomWritesCommand(EditorDocument& document, const QString& text, RomWrites writes,
                     ShownMap shown = ShownMap::Keep);

    bool movedShownMapBytes() const override { return m_movedShownMapBytes; }
    bool stillHoldsItsBytes(const QByteArray& image) const override;

private:
    void edit(bool forward) override;
    void redrawBlocksWritten();
    void rereadShownMap();

    RomWrites m_writes;
    ShownMap m_shown;
    bool m_movedShownMapBytes = false;
};
