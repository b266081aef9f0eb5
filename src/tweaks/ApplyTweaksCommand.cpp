/*
 * Steers the undo step through edit(): forward applies the held writes to the document's ROM
 * image, backward reverts them.
 */
#include "tweaks/ApplyTweaksCommand.h"

#include "document/EditorDocument.h"

ApplyTweaksCommand::ApplyTweaksCommand(EditorDocument& document, RomWrites writes)
    : RomEditCommand(document, QStringLiteral("Apply tweaks")), m_writes(std::move(writes)) {}

void ApplyTweaksCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().state().rom);
    else
        m_writes.revert(document().state().rom);
}
