#pragma once

#include "core/patches/Patches.h"

#include <QByteArray>
#include <QString>

struct EditorState;
class EditorDocument;

// Patches of the open ROM: made from, and applied to, the image as Save would write it, so the
// held edits of the loaded map count without a save first.

// The ROM image with the held edits of the loaded map, its events and its wild slots written in.
// Throws TolvaneError when they would grow it past its limit.
QByteArray imageAsSaved(const EditorState& state);

// The patch from the original ROM at originalPath to imageAsSaved, written to outPath in the
// format its extension names. Throws TolvaneError naming the file that failed; nothing is
// written then.
PatchWritten createPatch(const EditorState& state, const QString& originalPath, const QString& outPath);

// What applying a patch came to.
struct PatchApplied {
    // False when the patch gives the image back unchanged: no step was made.
    bool changed = false;
    qint64 changedBytes = 0;
    qint64 sizeBefore = 0;
    qint64 sizeAfter = 0;
};

// Applies the patch at patchPath to imageAsSaved as one step "Apply patch NAME"; the map, its
// events, wild slots and blocks are shown from the patched image. Throws TolvaneError
// "Cannot apply the patch ..." when it is refused, with nothing changed.
PatchApplied applyPatch(EditorDocument& document, const QString& patchPath);
