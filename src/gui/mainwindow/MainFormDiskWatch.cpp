// The main window's watch on the ROM file: another program's change is offered for reloading,
// and no save replaces it, or writes where it went away, without the user's word.
#include "core/common/TolvaneError.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {
// How soon a check put off by a modal window or a held button looks again.
constexpr int kRetryMs = 250;

QString shownName(const QString& path) {
    return QFileInfo(path).fileName();
}
} // namespace

void TMainForm::buildDiskWatch() {
    m_diskWatch = new QFileSystemWatcher(this);
    m_diskCheckTimer = new QTimer(this);
    m_diskCheckTimer->setSingleShot(true);
    connect(m_diskCheckTimer, &QTimer::timeout, this, &TMainForm::checkRomOnDiskWhenIdle);
    // A tool that saves by renaming a new file over the old one ends the watch on the old file;
    // the folder's watch sees the new one come.
    connect(m_diskWatch, &QFileSystemWatcher::fileChanged, this, &TMainForm::romFileTouched);
    connect(m_diskWatch, &QFileSystemWatcher::directoryChanged, this, &TMainForm::romFileTouched);
    connect(&m_document, &EditorDocument::romFileSynced, this, &TMainForm::watchRomFile);
}

void TMainForm::watchRomFile() {
    const QString path = m_state.romStamp.path();
    m_declinedDisk = RomFileStamp();
    m_missingNoted = false;
    endDiskNote();
    const QStringList watched = m_diskWatch->files() + m_diskWatch->directories();
    if (!watched.isEmpty()) m_diskWatch->removePaths(watched);
    if (path.isEmpty()) return;
    m_diskWatch->addPath(path);
    m_diskWatch->addPath(QFileInfo(path).absolutePath());
}

void TMainForm::romFileTouched() {
    const QString path = m_state.romStamp.path();
    if (path.isEmpty()) return;
    if (!m_diskWatch->files().contains(path) && QFileInfo::exists(path)) m_diskWatch->addPath(path);
    // Checked once the event loop is back, never inside another command.
    m_diskCheckTimer->start(0);
}

void TMainForm::checkRomOnDiskWhenIdle() {
    // Back from another program, the window's activation checks again.
    if (!isActiveWindow()) return;
    // Not under a modal window (a tool window works on the image a reload would replace, a file
    // dialog may be choosing where to save), nor while a button is held (a stroke under way):
    // checked once they are gone.
    if (QApplication::activeModalWidget() || QApplication::mouseButtons() != Qt::NoButton) {
        m_diskCheckTimer->start(kRetryMs);
        return;
    }
    checkRomOnDisk();
}

void TMainForm::checkRomOnDisk() {
    if (m_askingAboutDisk || !m_state.romOpen || !m_state.romStamp.isSet()) return;
    const QString path = m_state.RomFileName;
    const RomOnDisk disk = m_document.romFileOnDisk(path);
    if (disk == RomOnDisk::Missing) {
        if (!m_missingNoted)
            showDiskNote(
                QStringLiteral("%1 is gone from disk; Save offers another name.").arg(shownName(path)));
        m_missingNoted = true;
        return;
    }
    m_missingNoted = false;
    if (disk == RomOnDisk::Unchanged) {
        m_declinedDisk = RomFileStamp();
        endDiskNote();
        return;
    }
    // The user kept the editor's copy of this very file once: asked again only when it changes.
    if (m_declinedDisk.isSet() && m_declinedDisk.check() == RomOnDisk::Unchanged) return;
    const bool edits = m_state.MapChanged || m_state.RomChanged;
    const QString question =
        edits
            ? QStringLiteral("%1 changed on disk. Reload it and drop the unsaved edits?").arg(shownName(path))
            : QStringLiteral("%1 changed on disk. Reload?").arg(shownName(path));
    m_askingAboutDisk = true;
    const Prompts::Answer answer = m_prompts.askYesNo(question, edits);
    m_askingAboutDisk = false;
    if (answer == Prompts::Answer::Yes) {
        guarded([&] { openRomWith(path, AcceptAnswer::No); });
        return;
    }
    try {
        m_declinedDisk = RomFileStamp::ofFile(path);
    } catch (const TolvaneError&) {
        m_declinedDisk = RomFileStamp();
    }
    showDiskNote(QStringLiteral("%1 changed on disk; Save asks first.").arg(shownName(path)));
}

void TMainForm::showDiskNote(const QString& note) {
    m_diskNote = note;
    DisplayHint(note);
}

void TMainForm::endDiskNote() {
    // Only the note itself: a hint shown since then stays.
    if (!m_diskNote.isEmpty() && statusText(1) == m_diskNote) DisplayHint(QString());
    m_diskNote.clear();
}

TMainForm::WriteChoice TMainForm::askBeforeWriting(const QString& path, bool chosenInDialog) {
    const RomOnDisk disk = m_document.romFileOnDisk(path);
    if (disk == RomOnDisk::Unchanged) return {WriteChoice::Write, ChangedOnDisk::Refuse};
    // A name chosen in the Save As dialog where no file is any more is simply a new file.
    if (disk == RomOnDisk::Missing && chosenInDialog) return {WriteChoice::Write, ChangedOnDisk::Overwrite};
    m_askingAboutDisk = true;
    Prompts::Answer answer;
    if (disk == RomOnDisk::Changed) {
        answer =
            m_prompts.choose(QStringLiteral("%1 changed on disk since it was opened. Overwrite it with the "
                                            "editor's copy, or save under another name?")
                                 .arg(shownName(path)),
                             QStringLiteral("Overwrite"), QStringLiteral("Save As..."));
    } else {
        const Prompts::Answer saveAs = m_prompts.askYesNo(
            QStringLiteral("%1 is no longer on disk: it was removed or renamed since it was opened. Save it "
                           "under another name?")
                .arg(shownName(path)),
            true);
        answer = saveAs == Prompts::Answer::Yes ? Prompts::Answer::No : Prompts::Answer::Cancel;
    }
    m_askingAboutDisk = false;
    switch (answer) {
    case Prompts::Answer::Yes:
        return {WriteChoice::Write, ChangedOnDisk::Overwrite};
    case Prompts::Answer::No:
        return {WriteChoice::SaveAs, ChangedOnDisk::Refuse};
    case Prompts::Answer::Cancel:
        break;
    }
    return {WriteChoice::Nothing, ChangedOnDisk::Refuse};
}
