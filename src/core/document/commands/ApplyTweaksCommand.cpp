#include "core/document/commands/ApplyTweaksCommand.h"

#include "core/document/EditorDocument.h"

ApplyTweaksCommand::ApplyTweaksCommand(EditorDocument& document, RomWrites writes)
    : RomEditCommand(document, QStringLiteral("Apply tweaks")), m_writes(std::move(writes)) {
    // Refused here, before the step exists, so that redo cannot fail.
    m_writes.check(document.state().rom);
}

void ApplyTweaksCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().state().rom);
    else
        m_writes.revert(document().state().rom);
}
