#pragma once

#include "core/document/MapSession.h"

#include <optional>

class EditorDocument;
struct RecoveryRecord;

// Opens the recorded ROM with the map the record names, and pushes its edits as the step
// "Recovered edits" (undo puts back the bytes of the file; the map shown is read again from the
// image each way). Returns how that map's load went (none when the record names no map). Throws
// TolvaneError when the ROM cannot be read (nothing changes), or is no longer the file the edits
// were made on, or the edits would grow it past its limit (it stays open, unedited).
std::optional<MapLoadReport> recoverEdits(EditorDocument& document, const RecoveryRecord& record);
