#include "tweaks/ApplyTweaksCommand.h"

#include "document/EditorDocument.h"

ApplyTweaksCommand::ApplyTweaksCommand(EditorDocument& document, RomWrites writes)
    : RomEditCommand(QStringLiteral("Apply tweaks")), m_document(document), m_writes(std::move(writes)) {
    // Refused here, before the step exists, so that redo cannot fail.
    m_writes.check(document.state().rom);
}

void ApplyTweaksCommand::redo() {
    m_writes.apply(m_document.state().rom);
    announce();
}

void ApplyTweaksCommand::undo() {
    m_writes.revert(m_document.state().rom);
    announce();
}

void ApplyTweaksCommand::announce() {
    m_document.state().RomChanged = true;
    m_document.notifyRomChanged();
    m_document.notifyFlagsChanged();
}
