#pragma once

#include "document/EditorState.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <QUndoStack>
#include <filesystem>

class QUndoCommand;

// The editor's one document: owns the state and the undo history for the whole run, and
// announces every change so that each view repaints or refills itself.
//
// Edits are QUndoCommands pushed with push(); a command changes the state in redo() and undo()
// and calls the notify functions below for what it changed. MapChanged follows the history (it
// is set while the stack is away from the point last written into the ROM image), so commands
// leave it alone; a command that changes ROM bytes itself sets RomChanged.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(std::filesystem::path configFolder, QObject* parent = nullptr);
    ~EditorDocument() override;

    EditorState& state() { return m_state; }
    const EditorState& state() const { return m_state; }

    QUndoStack& undoStack() { return m_undo; }
    // Runs the command's redo() and keeps it in the history.
    void push(QUndoCommand* command);
    // Forgets every step: a map load, a ROM opened, a map test start a new history.
    void resetHistory();

    void notifyCellsChanged(const QRect& cells);
    void notifyMapReplaced();
    void notifyBlocksChanged();
    void notifyEventsChanged();
    void notifyWildChanged();
    void notifyFlagsChanged();
    void notifyRomChanged();
    void notifyConfigChanged();
    void notifyAreaListChanged(const QStringList& areas);
    void notifyHideShowNamesChanged();

signals:
    // Map cells (columns and rows, not pixels) whose blocks changed.
    void cellsChanged(const QRect& cells);
    // Another map (or another size) is shown: views resize and repaint whole.
    void mapReplaced();
    // Block images of the loaded tileset were rebuilt.
    void blocksChanged();
    void eventsChanged();
    void wildChanged();
    // MapChanged or RomChanged changed.
    void flagsChanged();
    // ROM bytes outside the loaded map changed (tweaks, event tables rebuilt, block tiles).
    void romChanged();
    // A configuration file changed (areas, maps, events, hide/show names).
    void configChanged();
    // The configuration editor hands over the area list the main window shows.
    void areaListChanged(const QStringList& areas);
    // The hide/show names of HideShow.ini changed; the person window relists them.
    void hideShowNamesChanged();

private:
    EditorState m_state;
    QUndoStack m_undo;
};
