#pragma once

#include "document/EditorDocument.h"

#include "rom/RomWrites.h"

#include <QUndoCommand>

class EditorDocument;

// Writes the tweaks' bytes into the ROM image as one step; undo puts back the bytes they replaced.
// Both directions leave the image differing from the file on disk, so both set RomChanged.
class ApplyTweaksCommand : public RomEditCommand {
public:
    ApplyTweaksCommand(EditorDocument& document, RomWrites writes);

    void redo() override;
    void undo() override;

private:
    void announce();

    EditorDocument& m_document;
    RomWrites m_writes;
};
