#pragma once

#include "core/document/RomStep.h"

#include <QUndoCommand>

class EditorDocument;

// An edit of ROM bytes that leaves the loaded map's blocks, events and wild slots as they are:
// a step of the history that never makes the map count as changed. Either way the image then
// differs from the file on disk (undoing one edit does not undo the others), so redo and undo
// both set RomChanged and announce it.
class RomEditCommand : public QUndoCommand, public RomStep {
public:
    void redo() final;
    void undo() final;
    bool ofWholeRom() const override { return true; }

protected:
    RomEditCommand(EditorDocument& document, const QString& text);

    EditorDocument& document() const { return m_document; }
    // Writes the edit's bytes (forward) or puts back the ones they replaced, with what follows
    // from them in memory; touches no file.
    virtual void edit(bool forward) = 0;

private:
    void announce();

    EditorDocument& m_document;
};
