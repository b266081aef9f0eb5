#pragma once

// The ids of the commands that merge with the next command of the same kind (QUndoCommand::id).
enum class CommandId : int {
    Paint = 1,
    MoveEvent,
    SetEventBytes,
    SetWildSlot,
};
