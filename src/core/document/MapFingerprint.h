#pragma once

#include <QByteArray>

struct EditorState;

// A digest of what the undo steps of the shown map act on: its place, sizes and blocks, its
// event tables (the meaningful records) and its wild slots. Two states with the same digest
// take the same steps.
QByteArray mapFingerprint(const EditorState& state);
