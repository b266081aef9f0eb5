#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class QLockFile;

// The recovery file: what an editor that dies with unsaved edits leaves behind, so that the next
// start can put them back. It names the ROM file, the map that was shown, the size and SHA-256 of that file
// as the edits were made on, and the byte runs in which the image Save would write differs from it.

struct RecoveryRun {
    std::int64_t offset = 0;
    QByteArray bytes;
    bool operator==(const RecoveryRun&) const = default;
};

struct RecoveryRecord {
    QString romPath;
    std::int64_t romSize = 0;
    QByteArray romSha256; // raw digest, 32 bytes
    QDateTime written;    // UTC
    std::int64_t imageSize = 0;
    QList<RecoveryRun> runs;
    // The map shown when the edits were made, to be shown again; empty when none was.
    QString mapName;
};

QByteArray sha256Of(const QByteArray& bytes);

// The runs in which image differs from file, the growth past the file's end as one run. Runs
// closer than a few bytes are joined: fewer, longer runs cost less to store than many short ones.
QList<RecoveryRun> differingRuns(const QByteArray& file, const QByteArray& image);

QByteArray encodeRecovery(const RecoveryRecord& record);
// Throws TolvaneError naming path when the contents are not a recovery file this program wrote.
RecoveryRecord decodeRecovery(const QByteArray& contents, const QString& path);

// The one place a recovery file is written: never half-written, the old one kept on failure.
// Throws TolvaneError naming the file and the system's reason.
void writeRecoveryFile(const QString& path, const QByteArray& contents);
// Throws TolvaneError naming the file when it cannot be read or is not a recovery file.
RecoveryRecord readRecoveryFile(const QString& path);

// How a recorded ROM file compares with the file on disk now. AlreadySaved: the file holds the
// recorded edits already (saved with them, and the editor stopped before it removed its recovery
// file).
enum class RecoveryRomState { Unchanged, Changed, Missing, AlreadySaved };
RecoveryRomState romStateOf(const RecoveryRecord& record);

// One recovery file found in a folder: its record, or why it could not be read.
struct RecoveryCandidate {
    QString filePath;
    RecoveryRecord record;
    QString error; // empty when record was read
    RecoveryRomState romState = RecoveryRomState::Missing;
    // Held while the candidate lives, so that no other editor takes the same file meanwhile.
    std::shared_ptr<QLockFile> lock;
};
// Every recovery file in folder, oldest first, but those of editors still running.
QList<RecoveryCandidate> findRecoveryFiles(const QString& folder);
// The suffix of recovery file names.
inline constexpr const char* kRecoverySuffix = ".tolvane-recovery";
// The lock a running editor holds on its recovery file; one whose editor died is taken over.
std::unique_ptr<QLockFile> recoveryLock(const QString& recoveryFile);
