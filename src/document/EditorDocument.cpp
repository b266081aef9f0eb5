/*
 * Ties the editor's state to its undo history and lets commands, which are not members, announce
 * their changes through notify methods that each emit one signal.
 */
#include "document/EditorDocument.h"

#include <QUndoCommand>

EditorDocument::EditorDocument(std::filesystem::path configFolder, QObject* parent)
    : QObject(parent), m_state(std::move(configFolder)) {}

EditorDocument::~EditorDocument() = default;

void EditorDocument::push(QUndoCommand* command) {
    // The stack takes ownership and calls redo() at once, so the caller must neither apply the
    // edit itself nor delete the command.
    m_undo.push(command);
}

void EditorDocument::resetHistory() {
    // Clearing deletes the commands without calling undo(), so the state keeps their edits.
    m_undo.clear();
}

void EditorDocument::notifyCellsChanged(const QRect& cells) {
    emit cellsChanged(cells);
}
void EditorDocument::notifyMapReplaced() {
    emit mapReplaced();
}
void EditorDocument::notifyBlocksChanged() {
    emit blocksChanged();
}
void EditorDocument::notifyEventsChanged() {
    emit eventsChanged();
}
void EditorDocument::notifyWildChanged() {
    emit wildChanged();
}
void EditorDocument::notifyFlagsChanged() {
    emit flagsChanged();
}
void EditorDocument::notifyRomChanged() {
    emit romChanged();
}
void EditorDocument::notifyConfigChanged() {
    emit configChanged();
}
void EditorDocument::notifyAreaListChanged(const QStringList& areas) {
    emit areaListChanged(areas);
}
void EditorDocument::notifyHideShowNamesChanged() {
    emit hideShowNamesChanged();
}
