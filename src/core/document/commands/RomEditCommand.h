#pragma once

#include <QByteArray>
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
    // Whether undo shows map edits again that the image it puts back does not hold: the step
    // then counts as a map edit, so a map undone to before it is never left without a question.
    virtual bool undoShowsUnwrittenEdits() const { return false; }
    // Whether the last undo or redo read bytes it wrote into the map shown: the image then
    // changed under the map's written point, which no longer tells what the image holds.
    virtual bool movedShownMapBytes() const { return false; }
    // For a step of the ROM as a whole: whether image (the held edits written in) still holds
    // what the step wrote, so that undoing it puts back no byte another map's edit wrote since.
    virtual bool stillHoldsItsBytes(const QByteArray& image) const {
        Q_UNUSED(image);
        return true;
    }
    // For a step of a map's history: what image holds at every place the step writes (and the
    // size, where the step changes it). Its map's steps are kept aside only while these stay.
    virtual QByteArray bytesItWrites(const QByteArray& image) const {
        Q_UNUSED(image);
        return {};
    }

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
