// File > Create Patch and Apply Patch: BPS and IPS patches of the open ROM, made from and applied
// to the image as Save would write it, so that nobody needs to save first.
#include "gui/mainwindow/TMainForm.h"

#include "core/config/UserSettingsFile.h"

#include "core/common/TolvaneError.h"
#include "core/document/RomPatching.h"
#include "gui/widgets/Prompts.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace {
// One settings value holds the originals of several ROMs: a map from the ROM's sameFileKey to the
// path of the original last chosen for it.
const QString kOriginalsKey = QStringLiteral("Patches/originals");
const QString kOriginalTitle = QStringLiteral("Choose the original ROM the patch starts from");
const QString kCreateTitle = QStringLiteral("Create Patch");
// The order counts: withPatchSuffix takes filter index 1, counted from 0, to mean IPS.
const QString kCreateFilter = QStringLiteral("BPS patches (*.bps)|*.bps|IPS patches (*.ips)|*.ips");
const QString kApplyTitle = QStringLiteral("Apply Patch");
const QString kApplyFilter =
    QStringLiteral("Patches (*.bps, *.ips)|*.bps;*.ips|BPS patches (*.bps)|*.bps|IPS patches (*.ips)|*.ips|"
                   "All files (*.*)|*.*");

// An empty path matches nothing, not even another empty one.
bool sameFile(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() && sameFileKey(a) == sameFileKey(b);
}

// A name typed without an extension gets the one of the file type chosen.
QString withPatchSuffix(const QString& path, int filterIndex) {
    // Whatever follows the last dot counts as an extension, so "game.v2" stays as typed, while
    // "game" becomes "game.ips" with filter index 1 and "game.bps" with any other.
    if (!QFileInfo(path).suffix().isEmpty()) return path;
    return path + (filterIndex == 1 ? QStringLiteral(".ips") : QStringLiteral(".bps"));
}

QString byteText(qint64 n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}
} // namespace

void TMainForm::buildPatchItems(QMenu* file) {
    file->addSeparator()->setObjectName(QStringLiteral("PatchSeparator1"));
    CreatePatch1 = addMenuItem(file, "CreatePatch1", QStringLiteral("Create Patch…"),
                               QStringLiteral("Write a BPS or IPS patch from an original ROM to this one."),
                               {}, false, &TMainForm::CreatePatch1Click);
    ApplyPatch1 = addMenuItem(file, "ApplyPatch1", QStringLiteral("Apply Patch…"),
                              QStringLiteral("Apply a BPS or IPS patch to this ROM."), {}, false,
                              &TMainForm::ApplyPatch1Click);
}

QString TMainForm::rememberedOriginal() const {
    if (!m_settingsFile) return QString();
    // Another editor may have remembered one meanwhile.
    m_settingsFile->sync();
    // A ROM with no entry gives an empty string, which CreatePatch1Click takes as nothing
    // remembered; its dialog then starts at the open ROM.
    return m_settings->value(kOriginalsKey).toMap().value(sameFileKey(m_state.RomFileName)).toString();
}

// The whole map is read, changed in one entry and written back. The sync before the read brings in
// entries another editor wrote, which would otherwise be overwritten; the one at the end hands the
// new entry on at once.
void TMainForm::rememberOriginal(const QString& original) {
    if (!m_settingsFile) return;
    m_settingsFile->sync();
    QVariantMap originals = m_settings->value(kOriginalsKey).toMap();
    const QString key = sameFileKey(m_state.RomFileName);
    if (originals.value(key).toString() == original) return;
    originals.insert(key, original);
    m_settings->setValue(kOriginalsKey, originals);
    m_settingsFile->sync();
}

void TMainForm::CreatePatch1Click() {
    const QString remembered = rememberedOriginal();
    const auto original = m_prompts.openFile(kOriginalTitle, QString::fromLatin1(kRomFileFilter),
                                             remembered.isEmpty() ? m_state.RomFileName : remembered);
    if (!original) return;
    const QString folder =
        m_patchFolder.isEmpty() ? QFileInfo(m_state.RomFileName).absolutePath() : m_patchFolder;
    // Only the last extension is replaced: "game.v2.sfc" suggests "game.v2.bps".
    const QString suggested =
        QDir(folder).filePath(QFileInfo(m_state.RomFileName).completeBaseName() + ".bps");
    const auto chosen = m_prompts.saveFile(kCreateTitle, kCreateFilter, suggested, QString());
    if (!chosen) return;
    const QString out = withPatchSuffix(chosen->path, chosen->filterIndex);
    m_patchFolder = QFileInfo(out).absolutePath();
    // Checked on the name with its suffix added, since that is the file written. Writing over the
    // open ROM's file or the original would destroy one of the patch's two sources.
    if (sameFile(out, m_state.RomFileName) || sameFile(out, original->path)) {
        m_prompts.error(
            QStringLiteral("\"%1\" is a ROM the patch is made from: choose another file for the patch.")
                .arg(QDir::toNativeSeparators(out)));
        return;
    }
    // Reached only when both dialogs were answered and the output was accepted, so a cancelled or
    // refused attempt leaves the remembered original as it was.
    rememberOriginal(original->path);
    createPatch(m_state, original->path, out);
    noteFileWritten(QStringLiteral("Wrote the patch %1 to %2"), out);
}

void TMainForm::ApplyPatch1Click() {
    const auto chosen = m_prompts.openFile(
        kApplyTitle, kApplyFilter,
        m_patchFolder.isEmpty() ? QFileInfo(m_state.RomFileName).absolutePath() : m_patchFolder);
    if (!chosen) return;
    // Set before the patch is tried, so the next patch dialog, for creating or applying, starts
    // here even if this one fails.
    m_patchFolder = QFileInfo(chosen->path).absolutePath();
    const QString name = QFileInfo(chosen->path).fileName();
    PatchApplied applied;
    try {
        applied = applyPatch(m_document, chosen->path);
    } catch (const TolvaneError& e) {
        m_prompts.error(errorBoxText(e.text()));
        return;
    }
    if (!applied.changed) {
        m_prompts.information(
            QStringLiteral("The patch \"%1\" changes nothing: this ROM already holds what it "
                           "makes.")
                .arg(name));
        return;
    }
    // Both values go into one arg call, so a "%2" within the patch's file name is not taken for a
    // placeholder.
    QString note =
        QStringLiteral("Applied the patch %1: %2 changed").arg(name, byteText(applied.changedBytes));
    if (applied.sizeAfter != applied.sizeBefore)
        note += QStringLiteral(", the ROM now has %1").arg(byteText(applied.sizeAfter));
    // The full stop comes last because the size clause is optional: "…: 1 byte changed." or "…:
    // 512 bytes changed, the ROM now has 1024 bytes."
    DisplayHint(note + QLatin1Char('.'));
}
