#pragma once

#include "core/document/MapSession.h"
#include "core/document/commands/RomEditCommand.h"
#include "core/rom/RomWrites.h"

#include <optional>

struct RecoveryRecord;

// The edits a recovery file brought back, as one step: undo puts back the bytes of the file. The
// map shown is read again from the image each way.
class RecoveredEditsCommand : public RomEditCommand {
public:
    RecoveredEditsCommand(EditorDocument& document, RomWrites writes);

private:
    void edit(bool forward) override;

    RomWrites m_writes;
};

// Opens the recorded ROM with the map the record names, and pushes its edits as the step
// "Recovered edits". Returns how that map's load went (none when the record names no map).
// Throws TolvaneError when the ROM cannot be read (nothing changes) or is no longer the file the
// edits were made on (it stays open, unedited).
std::optional<MapLoadReport> recoverEdits(EditorDocument& document, const RecoveryRecord& record);
