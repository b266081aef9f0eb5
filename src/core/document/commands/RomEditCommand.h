#pragma once

#include <QUndoCommand>

class EditorDocument;

// An edit of ROM bytes that leaves the loaded map's blocks, events and wild slots as they are:
// a step of the history that never makes the map count as changed. Either way the image then
// differs from the file on disk (undoing one edit does not undo the others), so redo and undo
// both set RomChanged and announce it.
class RomEditCommand : public QUndoCommand {
public:
    void redo() final;
    void undo() final;
    // A step of the ROM as a whole, undoable whichever map is shown; false for one that belongs
    // to the map it was made on.
    virtual bool ofWholeRom() const { return true; }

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
