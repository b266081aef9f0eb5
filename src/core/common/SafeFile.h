#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>

#include "core/common/TolvaneError.h"

// A file that could not be written; carries the system's error number beside the message.
class FileError : public TolvaneError {
public:
    FileError(QString text, int systemError);
    int systemError() const noexcept { return m_systemError; }

private:
    int m_systemError;
};

// The one way the program writes a file. The bytes go to a temporary file beside the target,
// every write and the final flush and close are checked, and the temporary file is renamed over
// the target only when complete: a failure leaves the old file byte for byte, removes the
// temporary file and throws TolvaneError naming the file and the system's reason. Where the
// system allows it the temporary file has no name until the commit, so not even a killed process
// leaves one behind. A symbolic link stays a link: its target is written, made when it does not
// exist yet (its folder must). A read-only file is not replaced, nor one whose mode lets no one
// write it, although the super-user could; what is no regular file is never written.
class SafeFileWriter {
public:
    // Synced: the data reaches the disk before the rename (ROM, configuration and map files);
    // Unsynced: only atomic against failures and kills, for files that can be made again.
    enum class Durability { Synced, Unsynced };

    // Opens the temporary file. Throws "Cannot create file "<path>". <reason>".
    explicit SafeFileWriter(const QString& path, Durability durability = Durability::Synced);
    // For a name that may not decode (a file system of another encoding): messages show shownName.
    SafeFileWriter(const std::filesystem::path& path, const QString& shownName,
                   Durability durability = Durability::Synced);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Throws "Cannot write file "<path>". <reason>"; the writer is then discarded.
    void write(QByteArrayView bytes);
    void write(const char* data, qint64 size) { write(QByteArrayView(data, size)); }
    // Makes the file appear under its name. Throws as write does.
    void commit();

    const QString& path() const { return m_path; }

private:
    void open();
    [[noreturn]] void fail(int error);
    void discard();

    QString m_path;
    QByteArray m_target;   // the file written, links resolved, in the file system's encoding
    QByteArray m_tempName; // the temporary file's name once it has one
    int m_fd = -1;
    bool m_anonymous = false;
    Durability m_durability;
};

// Writes bytes as the file at path, atomically (SafeFileWriter).
void writeFileSafely(const QString& path, QByteArrayView bytes,
                     SafeFileWriter::Durability durability = SafeFileWriter::Durability::Synced);
void writeFileSafely(const std::filesystem::path& path, const QString& shownName, QByteArrayView bytes);

// For a file whose folder takes no new file: rewrites the existing file in place without ever
// truncating it first. Only the byte ranges that differ from the file on disk are written, then
// what bytes adds past its end, then the file is synced (and only then cut, should it be longer
// than bytes). A kill or a failure leaves each byte old or new. Throws as SafeFileWriter.
void rewriteFileInPlace(const QString& path, QByteArrayView bytes);

// Whether a failure to create the temporary file means the folder takes no new file, while
// the file itself may still be written in place.
bool folderRefusesNewFile(int error);

// Injected failures, for tests: every system call that writes a file counts here, and a failure
// injected into one takes the place of that call's result, so a test can make any of them fail
// with the error it chooses, as a full disk or a failing device would, whoever runs it. Counts
// are shared by all threads.
namespace SafeFileFaults {
// Create: opening the new file; Write: each write (and the cut of a file rewritten in place);
// Sync: each sync of the file; Close; Rename: naming the new file and renaming it over the old;
// Commit: once for each file made complete, failing it before its sync, close and rename.
enum class Step { Create, Write, Sync, Close, Rename, Commit };
// Makes the nth step of the kind (from 1, counted from now) fail with the errno error.
void failAt(Step step, int nth, int error);
// No more injected failures; counts start again from 0.
void reset();
// The steps of the kind seen since the last reset.
int count(Step step);
} // namespace SafeFileFaults
