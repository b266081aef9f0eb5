/*
 * Follows a document's changes and mirrors its unsaved edits into a file. romFileSynced sets the
 * baseline, the ROM bytes that later images are compared with; change signals then start a timer,
 * and its timeout runs update. Before the first romFileSynced m_romPath is empty, and schedule and
 * update do nothing. discard puts the keeper back into such a rest until the next romFileSynced.
 */
#include "core/document/RecoveryKeeper.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/Recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

RecoveryKeeper::RecoveryKeeper(EditorDocument& document, QString folder, QObject* parent)
    : QObject(parent), m_document(document) {
    // The time to the millisecond and the process id together keep editors started at the same
    // moment from sharing a name.
    const QString name =
        QStringLiteral("%1-%2%3")
            .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")))
            .arg(QCoreApplication::applicationPid())
            .arg(QLatin1String(kRecoverySuffix));
    m_filePath = QDir(folder).filePath(name);
    m_lock = recoveryLock(m_filePath);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::timerFired);
    connect(&document, &EditorDocument::romFileSynced, this, &RecoveryKeeper::romFileSynced);
    // A merged step (a paint stroke) changes the state without moving the index: every
    // announcement of a change schedules a write.
    connect(&document, &EditorDocument::historyChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::cellsChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::mapReplaced, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::eventsChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::eventCellsChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::eventRecordChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::wildChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::romChanged, this, &RecoveryKeeper::schedule);
    connect(&document, &EditorDocument::flagsChanged, this, &RecoveryKeeper::schedule);
}

// Defined here because the header only declares QLockFile, and the unique_ptr needs the whole type
// to delete it. The recovery file itself is not removed.
RecoveryKeeper::~RecoveryKeeper() = default;

void RecoveryKeeper::schedule() {
    // A running timer is not restarted, so steady editing cannot put the write off: changes at 0
    // and 400 ms are both written at 500 ms.
    if (m_discarded || m_romPath.isEmpty() || m_timer.isActive()) return;
    m_timer.start();
}

void RecoveryKeeper::timerFired() {
    // Qt does not support exceptions leaving a slot, so the error goes out as a signal.
    try {
        update();
    } catch (const TolvaneError& e) {
        emit failed(e.text());
    }
}

void RecoveryKeeper::romFileSynced(const QString& path) {
    // Made absolute so that the record still finds the ROM when the next start has another working
    // directory.
    m_romPath = QFileInfo(path).absoluteFilePath();
    m_romBytes = m_document.stateForEdit().rom.bytes();
    m_romSha256 = sha256Of(m_romBytes);
    m_discarded = false;
    m_timer.stop();
    removeFile();
}

void RecoveryKeeper::update() {
    m_timer.stop();
    if (m_discarded || m_romPath.isEmpty()) return;
    // A copy: the held edits are written into it, and the document's own image stays as it is.
    RomImage image = m_document.stateForEdit().rom;
    writeHeldEdits(m_document.stateForEdit(), image);
    RecoveryRecord record;
    record.runs = differingRuns(m_romBytes, image.bytes());
    if (record.runs.isEmpty()) {
        removeFile();
        return;
    }
    record.romPath = m_romPath;
    record.romSize = m_romBytes.size();
    record.romSha256 = m_romSha256;
    record.written = QDateTime::currentDateTimeUtc();
    record.imageSize = image.size();
    const MapState& map = m_document.state().map;
    if (map.isLoaded()) record.mapName = map.CurrentMapName;
    const QString folder = QFileInfo(m_filePath).absolutePath();
    // Must come before tryLock, since the lock file lies in the same folder.
    if (!QDir().mkpath(folder))
        throw TolvaneError(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
    // The lock only keeps other editors from offering the file: the file is written without it.
    if (!m_lock->isLocked()) m_lock->tryLock(0);
    writeRecoveryFile(m_filePath, encodeRecovery(record));
}

void RecoveryKeeper::discard() {
    m_discarded = true;
    m_timer.stop();
    removeFile();
}

void RecoveryKeeper::removeFile() {
    // The file goes before the lock; the other way round, another editor could take the lock and
    // offer a file about to vanish. That there may be no file yet is no error.
    QFile::remove(m_filePath);
    if (m_lock->isLocked()) m_lock->unlock();
}
