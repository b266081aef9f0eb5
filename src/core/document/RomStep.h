#pragma once

#include <QByteArray>

// What the histories must know of a step that edits ROM bytes outside the map's own data: it
// never makes the map count as changed, and it may belong to the ROM as a whole.
class RomStep {
public:
    // A step of the ROM as a whole, undoable whichever map is shown; false for one that belongs
    // to the map it was made on.
    virtual bool ofWholeRom() const = 0;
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
    ~RomStep() = default;
};
