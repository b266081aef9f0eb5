#pragma once

class QKeyEvent;
class QWidget;

// The keys of the editor's history: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
bool isHistoryKey(const QKeyEvent* key);

// A text field would take the history's keys for an undo of its own text; after this they pass
// it, to the window's Undo and Redo.
void leaveHistoryKeysToWindow(QWidget* field);
