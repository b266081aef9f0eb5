#pragma once

#include "wild/Randomizer.h"
#include "wild/WildSlots.h"

#include <QUndoCommand>
#include <optional>

class EditorDocument;

// One slot's species pick or level change. Consecutive level changes of the same slot in one
// typing run merge into one step, so typing "42" is one step (the page starts a new run when the
// user leaves the field, and an undo or redo ends the run too); a species pick is always a step
// of its own. A run that brings the level back to what it was is no step.
class SetWildSlotCommand : public QUndoCommand {
public:
    enum class Field { Species, Level };
    SetWildSlotCommand(EditorDocument& document, TimeOfDay time, int slot, Field field, WildSlot after,
                       int typingRun = 0);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void redo() override;
    void undo() override;

private:
    void write(WildSlot value);

    EditorDocument& m_document;
    TimeOfDay m_time;
    int m_slot;
    Field m_field;
    int m_typingRun;
    int m_historyMoves;
    WildSlot m_before;
    WildSlot m_after;
};

// All 21 slots before and after a randomizer run: one step.
class RandomizeCommand : public QUndoCommand {
public:
    RandomizeCommand(EditorDocument& document, const WildSlots& before, const WildSlots& after);
    void redo() override;
    void undo() override;

private:
    void write(const WildSlots& tables);

    EditorDocument& m_document;
    WildSlots m_before;
    WildSlots m_after;
};

// The user's edits of a slot as steps. slot is the selected line, 0 to 6; -1 (no line selected)
// gives the edit no slot to write to, and nothing changes. Both return whether a slot was
// written. A level equal to the slot's one is no change and no step; picking the species the
// slot holds is no step either, but it marks the map changed as every pick does.
bool pickSpecies(EditorDocument& document, TimeOfDay time, int slot, int species);
bool changeLevel(EditorDocument& document, TimeOfDay time, int slot, int level, int typingRun = 0);
// Runs the randomizer (randomizeSlots) as one step; returns its refusal, if any.
std::optional<QString> randomizeAsStep(EditorDocument& document, const RandomizerRanges& ranges);
