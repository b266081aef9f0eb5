#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/rom/RomWrites.h"

// Writes the tweaks' bytes into the ROM image as one step; undo puts back the bytes they replaced.
class ApplyTweaksCommand : public RomEditCommand {
public:
    ApplyTweaksCommand(EditorDocument& document, RomWrites writes);

private:
    void edit(bool forward) override;

    RomWrites m_writes;
};
