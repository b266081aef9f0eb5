#pragma once

// Which steps merge. The tool that starts an edit (a paint stroke, an event drag, a typing run
// in a field) takes a run from the document and gives it to every command of that edit; two
// commands merge when they carry the same run and no undo or redo came between them. A run of
// 0 is a step of its own (a click, a pick).
struct EditRun {
    int run = 0;
    int historyMoves = 0;

    bool mergesWith(const EditRun& next) const {
        return run != 0 && run == next.run && historyMoves == next.historyMoves;
    }
};
