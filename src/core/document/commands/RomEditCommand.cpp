/*
 * Runs the subclass's edit in either direction, then sets RomChanged before the document's
 * listeners are told, so a listener that reads the flag finds it set.
 */
#include "core/document/commands/RomEditCommand.h"

#include "core/document/EditorDocument.h"

RomEditCommand::RomEditCommand(EditorDocument& document, const QString& text)
    : QUndoCommand(text), m_document(document) {}

void RomEditCommand::redo() {
    edit(true);
    announce();
}

void RomEditCommand::undo() {
    edit(false);
    announce();
}

void RomEditCommand::announce() {
    m_document.stateForEdit().RomChanged = true;
    m_document.notifyRomChanged();
    m_document.notifyFlagsChanged();
}
