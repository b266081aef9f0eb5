// The main window's part in keeping unsaved edits across a crash.
#include "core/document/RecoveredEdits.h"
#include "core/document/Recovery.h"
#include "core/document/RecoveryKeeper.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/Prompts.h"

#include <QFile>

namespace {
QString whenWritten(const RecoveryRecord& record) {
    return record.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString notRecovered(const RecoveryCandidate& c, const QString& why) {
    return QStringLiteral("The unsaved edits of %1 from %2 were not recovered: %3. They are kept in \"%4\".")
        .arg(c.record.romPath, whenWritten(c.record), why, c.filePath);
}
} // namespace

bool TMainForm::startRecovery(const QString& folder) {
    // Made first, so that it takes over edits recovered below.
    m_recovery = std::make_unique<RecoveryKeeper>(m_document, folder);
    // The timer's write has no command to end: the status bar says what failed.
    connect(m_recovery.get(), &RecoveryKeeper::failed, this, &TMainForm::DisplayHint);
    for (const RecoveryCandidate& candidate : findRecoveryFiles(folder))
        if (offerRecovery(candidate)) return true;
    return false;
}

// A file that cannot be recovered would warn at every start: the user may let it go.
void TMainForm::offerRemovingRecovery(const RecoveryCandidate& candidate, const QString& question) {
    if (m_prompts.askYesNo(question, true) == Prompts::Answer::Yes) QFile::remove(candidate.filePath);
}

bool TMainForm::offerRecovery(const RecoveryCandidate& candidate) {
    if (!candidate.error.isEmpty()) {
        offerRemovingRecovery(
            candidate,
            QStringLiteral("%1 Delete the recovery file \"%2\"?").arg(candidate.error, candidate.filePath));
        return false;
    }
    switch (candidate.romState) {
    case RecoveryRomState::Missing:
        offerRemovingRecovery(candidate, notRecovered(candidate, QStringLiteral("the file cannot be read")) +
                                             QStringLiteral(" Delete that file?"));
        return false;
    case RecoveryRomState::Changed:
        offerRemovingRecovery(candidate,
                              notRecovered(candidate, QStringLiteral("the file has changed since")) +
                                  QStringLiteral(" Delete that file?"));
        return false;
    case RecoveryRomState::AlreadySaved:
        QFile::remove(candidate.filePath);
        m_prompts.information(
            QStringLiteral("The unsaved edits of %1 from %2 are in the file already: it was saved with them. "
                           "Their recovery file \"%3\" was removed.")
                .arg(candidate.record.romPath, whenWritten(candidate.record), candidate.filePath));
        return false;
    case RecoveryRomState::Unchanged:
        break;
    }
    const QString question = QStringLiteral("Recover the unsaved edits of %1 from %2?")
                                 .arg(candidate.record.romPath, whenWritten(candidate.record));
    if (m_prompts.askYesNo(question, false) == Prompts::Answer::No) {
        QFile::remove(candidate.filePath);
        return false;
    }
    m_openDialogPath = candidate.record.romPath;
    std::optional<MapLoadReport> shown;
    const bool recovered = guarded([&] {
        shown = recoverEdits(m_document, candidate.record);
        // The old file goes only once this run's own file holds the edits.
        m_recovery->update();
        QFile::remove(candidate.filePath);
    });
    if (m_state.romOpen) enableRomCommands();
    // The map the edits were made on, so the user sees what came back.
    if (recovered && shown)
        guarded([&] {
            if (shown->ok()) chooseInLists(m_state.map.CurrentMapName);
            showListedMapLoad(*shown);
        });
    return recovered;
}
