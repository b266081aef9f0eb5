#pragma once

// What the histories must know of a step that edits ROM bytes outside the map's own data: it
// never makes the map count as changed, and it may belong to the ROM as a whole.
class RomStep {
public:
    // A step of the ROM as a whole, undoable whichever map is shown; false for one that belongs
    // to the map it was made on.
    virtual bool ofWholeRom() const = 0;

protected:
    ~RomStep() = default;
};
