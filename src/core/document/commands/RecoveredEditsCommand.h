#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/rom/RomWrites.h"

struct RecoveryRecord;

// The edits a recovery file brought back, as one step: undo puts back the bytes of the file.
class RecoveredEditsCommand : public RomEditCommand {
public:
    RecoveredEditsCommand(EditorDocument& document, RomWrites writes);

private:
    void edit(bool forward) override;

    RomWrites m_writes;
};

// Opens the recorded ROM and pushes its edits as the step "Recovered edits". Throws TolvaneError
// when the ROM cannot be read (nothing changes) or is no longer the file the edits were made on
// (it stays open, unedited).
void recoverEdits(EditorDocument& document, const RecoveryRecord& record);
