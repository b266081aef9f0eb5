/*
 * Builds patches from, and applies them to, a copy of the ROM with the held edits written in, so
 * the document changes only when applyPatch pushes its command.
 */
#include "core/document/RomPatching.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/ApplyPatchCommand.h"

#include <QFileInfo>
#include <memory>

QByteArray imageAsSaved(const EditorState& state) {
    RomImage image = state.rom;
    writeHeldEdits(state, image);
    return image.bytes();
}

PatchWritten createPatch(const EditorState& state, const QString& originalPath, const QString& outPath) {
    return writePatchFile(originalPath, imageAsSaved(state), outPath);
}

PatchApplied applyPatch(EditorDocument& document, const QString& patchPath) {
    const QByteArray source = imageAsSaved(document.state());
    const QByteArray patched = applyPatchFile(patchPath, source);
    PatchApplied applied;
    applied.sizeBefore = document.state().rom.size();
    applied.sizeAfter = patched.size();
    auto command =
        std::make_unique<ApplyPatchCommand>(document, QFileInfo(patchPath).fileName(), source, patched);
    // The command marks itself obsolete when the patch changes nothing. Both results are read
    // before release, which empties the pointer and leaves the command to the document.
    applied.changed = !command->isObsolete();
    applied.changedBytes = command->changedBytes();
    document.push(command.release());
    return applied;
}
