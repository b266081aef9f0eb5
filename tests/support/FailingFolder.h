#pragma once

#include <QString>
#include <QTemporaryDir>

// A folder in which writing fails the way a user's system makes it fail. The test places its old
// files first, then arms the folder, writes, disarms it and checks what is left.
//
// Permission bits do not bind the super-user, and file systems can only be mounted by one, so the
// folder is made in whichever way this process can: a full disk is a small file system of its own
// for the super-user, and for anyone else a file size limit of 0 bytes (writes then fail with
// "File too large"). A kind it cannot make here reports it through skipReason() (the test then
// skips with that message).
class FailingFolder {
public:
    enum class Kind {
        // The folder takes no new file; the files in it may still be written.
        NoNewFile,
        // Nothing in the folder can be written.
        ReadOnly,
        // A small file system with no space left.
        Full,
    };

    explicit FailingFolder(Kind kind);
    ~FailingFolder();
    FailingFolder(const FailingFolder&) = delete;
    FailingFolder& operator=(const FailingFolder&) = delete;

    // Empty when the folder can be made here.
    const QString& skipReason() const { return m_skipReason; }
    QString path() const { return m_root.path() + QStringLiteral("/folder"); }
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }

    // What the system says when a write fails on this full disk: no space left, or the file too
    // large for the size limit.
    QString fullDiskReason() const;

    void arm();
    void disarm();

private:
    Kind m_kind;
    QTemporaryDir m_root;
    bool m_mounted = false;
    bool m_armed = false;
    unsigned long long m_sizeLimit = 0; // the process's file size limit before a full disk was armed
    void (*m_sizeSignal)(int) = nullptr;
    QString m_skipReason;
};

// Sets or clears the immutable attribute of a file or folder (root only); false where it cannot.
bool setImmutable(const QString& path, bool on);
