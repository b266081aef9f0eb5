#pragma once

class EditorDocument;
struct RecoveryRecord;

// Opens the recorded ROM and pushes its edits as the step "Recovered edits" (undo puts back the
// bytes of the file). Throws TolvaneError when the ROM cannot be read (nothing changes), or is
// no longer the file the edits were made on, or the edits would grow it past its limit (it stays
// open, unedited).
void recoverEdits(EditorDocument& document, const RecoveryRecord& record);
