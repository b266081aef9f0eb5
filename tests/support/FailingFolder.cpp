/*
 * Makes a subfolder of a temporary folder refuse writes, then restores it so that a test can look
 * at what is left. The constructor chooses the means: for the super-user a mounted tmpfs, or the
 * immutable attribute for NoNewFile; for anyone else permission bits or the process's file size
 * limit. arm() and disarm() mirror each other, both branching on the kind and on m_mounted. A skip
 * reason set during construction keeps arm() from doing anything.
 */
#include "support/FailingFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
bool isSuperUser() {
    return ::geteuid() == 0;
}

// Fills the file system with one file until no byte is left.
void fill(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/filler")).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // A full block may no longer fit while a few bytes still do, so single bytes take up the rest.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}

void setFilesWritable(const QString& folder, bool writable) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile::setPermissions(file, writable ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
    }
}
} // namespace

bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // The flags read above are changed in one bit only, so the other attributes of the file
        // survive.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

FailingFolder::FailingFolder(Kind kind) : m_kind(kind) {
    QDir(m_root.path()).mkdir(QStringLiteral("folder"));
    const bool root = isSuperUser();
    if (root && kind != Kind::NoNewFile) {
        // A file system of its own: 16 MiB, read-only or full once armed.
        if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, "size=16m,mode=0755") != 0) {
            m_skipReason = QStringLiteral("cannot mount a small file system here: %1")
                               .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    // Clearing an attribute on the new folder is a trial: it fails here where the attribute is
    // unsupported, since arm() does not check the result.
    if (root && kind == Kind::NoNewFile && !setImmutable(path(), false))
        m_skipReason = QStringLiteral("the super-user ignores permission bits, and this file system has no "
                                      "immutable attribute");
}

FailingFolder::~FailingFolder() {
    disarm();
    // Runs before m_root is destroyed, so the temporary folder is removed with nothing mounted in
    // it. MNT_DETACH lets the unmount succeed even while a file there is still open.
    if (m_mounted) ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

QString FailingFolder::fullDiskReason() const {
    return QString::fromLocal8Bit(std::strerror(m_mounted ? ENOSPC : EFBIG));
}

void FailingFolder::arm() {
    // A second arm() would read the limit of 0 set by the first and save it as the one to restore.
    if (m_armed || !m_skipReason.isEmpty()) return;
    m_armed = true;
    const QByteArray native = QFile::encodeName(path());
    switch (m_kind) {
    case Kind::NoNewFile:
        if (isSuperUser())
            setImmutable(path(), true);
        else
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner);
        break;
    case Kind::ReadOnly:
        if (m_mounted) {
            ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
        } else {
            setFilesWritable(path(), false);
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        break;
    case Kind::Full:
        if (m_mounted) {
            fill(path());
        } else {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            m_sizeLimit = limit.rlim_cur;
            // The signal would end the test; the failed write is what is tested.
            m_sizeSignal = std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit drops; the hard limit stays, so an unprivileged process can
            // raise it again. It holds for every file this process writes, not just those in the
            // folder.
            limit.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        break;
    }
}

void FailingFolder::disarm() {
    if (!m_armed) return;
    m_armed = false;
    const QByteArray native = QFile::encodeName(path());
    switch (m_kind) {
    case Kind::NoNewFile:
        // The attribute goes first, because permissions of an immutable folder cannot be changed.
        if (isSuperUser()) setImmutable(path(), false);
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        break;
    case Kind::ReadOnly:
        if (m_mounted) {
            ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT, nullptr);
        } else {
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            setFilesWritable(path(), true);
        }
        break;
    case Kind::Full:
        if (m_mounted) {
            QFile::remove(path() + QStringLiteral("/filler"));
        } else {
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // The limit is lifted before the signal handler returns, so no write in between can
            // raise a fatal SIGXFSZ.
            limit.rlim_cur = rlim_t(m_sizeLimit);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, m_sizeSignal);
        }
        break;
    }
}
