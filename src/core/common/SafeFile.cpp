#include "core/common/SafeFile.h"

#include "core/common/TolvaneError.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// --- injected failures ----------------------------------------------------------------------

struct Faults {
    std::mutex mutex;
    std::array<int, 6> seen{};
    std::array<int, 6> failAt{}; // 0: none
    std::array<int, 6> error{};
};

Faults& faults() {
    static Faults instance;
    return instance;
}

// Counts one step; returns the error injected into it, or 0.
int injectedError(SafeFileFaults::Step step) {
    Faults& f = faults();
    const size_t i = size_t(step);
    std::lock_guard lock(f.mutex);
    ++f.seen[i];
    if (f.failAt[i] == 0 || f.seen[i] != f.failAt[i]) return 0;
    f.failAt[i] = 0;
    return f.error[i];
}

// --- messages -------------------------------------------------------------------------------

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void throwCannot(const char* verb, const QString& path, int error) {
    throw FileError(
        QStringLiteral("Cannot %1 file \"%2\". %3").arg(QLatin1String(verb), path, reasonOf(error)), error);
}

[[noreturn]] void throwNotAFile(const QString& path) {
    throw FileError(QStringLiteral("Cannot create file \"%1\". It is not a file.").arg(path), EINVAL);
}

// --- system calls --------------------------------------------------------------------------
// An injected failure takes the place of the call's own result, so that each result is checked
// by the same code a real failure meets.

template <typename Call> auto withFault(SafeFileFaults::Step step, Call call) -> decltype(call()) {
    if (const int error = injectedError(step)) {
        errno = error;
        return -1;
    }
    return call();
}

int openFile(const char* name, int flags, mode_t mode = 0) {
    return withFault(SafeFileFaults::Step::Create, [&] { return ::open(name, flags, mode); });
}

int syncFile(int fd) {
    return withFault(SafeFileFaults::Step::Sync, [&] { return ::fsync(fd); });
}

int closeFile(int fd) {
    if (const int error = injectedError(SafeFileFaults::Step::Close)) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

int renameFile(const char* from, const char* to) {
    return withFault(SafeFileFaults::Step::Rename, [&] { return ::rename(from, to); });
}

// Gives the unnamed file open as fd the name.
int nameFile(int fd, const char* name) {
    return withFault(SafeFileFaults::Step::Rename, [&] {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
        return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
    });
}

int truncateFile(int fd, off_t size) {
    return withFault(SafeFileFaults::Step::Write, [&] { return ::ftruncate(fd, size); });
}

bool writeAll(int fd, const char* data, qint64 size, qint64 offset = -1) {
    while (size > 0) {
        const ssize_t n = withFault(SafeFileFaults::Step::Write, [&] {
            return offset < 0 ? ::write(fd, data, size_t(size)) : ::pwrite(fd, data, size_t(size), offset);
        });
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        if (offset >= 0) offset += n;
    }
    return true;
}

// Whether no one may write the file by its mode. The super-user is let through by the system,
// but a file its owner made read-only is meant to stay as it is.
bool modeForbidsWriting(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

qint64 readAt(int fd, char* data, qint64 size, qint64 offset) {
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, data + got, size_t(size - got), offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

// The file actually written: a symbolic link's target, so that the link stays a link, also when
// the file it names does not exist yet (its folder must).
QByteArray targetOf(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path resolved = fs::absolute(path, ec);
    if (ec) resolved = path;
    // As many links in a row as the system itself follows.
    for (int hops = 0; hops < 40 && fs::is_symlink(resolved, ec); ++hops) {
        const fs::path next = fs::read_symlink(resolved, ec);
        if (ec) break;
        resolved = next.is_absolute() ? next : resolved.parent_path() / next;
    }
    const fs::path folder = fs::weakly_canonical(resolved.parent_path(), ec);
    if (!ec) resolved = folder / resolved.filename();
    return QByteArray::fromStdString(resolved.native());
}

QByteArray targetOf(const QString& path) {
    return targetOf(std::filesystem::path(QFile::encodeName(path).toStdString()));
}

QByteArray folderOf(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : target.left(slash);
}

QByteArray fileNameOf(const QByteArray& target) {
    return target.mid(target.lastIndexOf('/') + 1);
}

// A name beside the target that no other writer uses.
QByteArray temporaryNameFor(const QByteArray& target) {
    static std::atomic<unsigned> counter = 0;
    return folderOf(target) + '/' + '.' + fileNameOf(target) + ".tmp" + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(++counter);
}

// Whether name is one of our temporary files, ".NAME.tmpPID-N", and the writer it names is gone.
bool isStaleTemporary(const QByteArray& name) {
    const qsizetype tmp = name.lastIndexOf(".tmp");
    const qsizetype dash = name.lastIndexOf('-');
    if (!name.startsWith('.') || tmp <= 1 || dash < tmp + 5 || dash + 1 >= name.size()) return false;
    bool pidOk = false, counterOk = false;
    const long pid = name.mid(tmp + 4, dash - tmp - 4).toLong(&pidOk);
    name.mid(dash + 1).toULong(&counterOk);
    if (!pidOk || !counterOk || pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Temporary files left in a folder by writers that were killed in the instant between naming one
// and renaming it: removed at the first write into the folder. Those of live processes stay.
void removeStaleTemporaries(const QByteArray& folderName) {
    static std::mutex mutex;
    static QSet<QByteArray> swept;
    {
        std::lock_guard lock(mutex);
        if (swept.contains(folderName)) return;
        swept.insert(folderName);
    }
    DIR* folder = ::opendir(folderName.constData());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (isStaleTemporary(name)) ::unlinkat(::dirfd(folder), name.constData(), 0);
    }
    ::closedir(folder);
}

// Renames are made one at a time, so that the instant in which a temporary file has a name is
// only ever as long as two system calls.
std::mutex& commitMutex() {
    static std::mutex instance;
    return instance;
}

void syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a folder; the rename is done and stays atomic either way.
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

FileError::FileError(QString text, int systemError)
    : TolvaneError(std::move(text)), m_systemError(systemError) {}

SafeFileWriter::SafeFileWriter(const QString& path, Durability durability)
    : m_path(path), m_target(targetOf(path)), m_durability(durability) {
    open();
}

SafeFileWriter::SafeFileWriter(const std::filesystem::path& path, const QString& shownName,
                               Durability durability)
    : m_path(shownName), m_target(targetOf(path)), m_durability(durability) {
    open();
}

void SafeFileWriter::open() {
    struct stat previous {};
    const bool exists = ::stat(m_target.constData(), &previous) == 0;
    if (exists && S_ISDIR(previous.st_mode)) throwCannot("create", m_path, EISDIR);
    if (exists && !S_ISREG(previous.st_mode)) throwNotAFile(m_path);
    // A file its owner made read-only is not replaced, although its folder would let us.
    if (exists && ::access(m_target.constData(), W_OK) != 0) throwCannot("create", m_path, errno);
    if (exists && modeForbidsWriting(previous)) throwCannot("create", m_path, EACCES);

    // An unnamed file vanishes with its process; a named one is the fallback where the file
    // system has no unnamed files.
    m_fd = openFile(folderOf(m_target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    m_anonymous = m_fd >= 0;
    if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_tempName = temporaryNameFor(m_target);
            m_fd = ::open(m_tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd < 0 && errno != EEXIST) break;
        }
        if (m_fd < 0) m_tempName.clear();
    }
    if (m_fd < 0) throwCannot("create", m_path, errno);
    if (exists) {
        // The new file keeps the permissions and, where allowed, the owner of the one it replaces.
        (void)::fchmod(m_fd, previous.st_mode & 07777);
        if (previous.st_uid != ::geteuid() || previous.st_gid != ::getegid())
            (void)!::fchown(m_fd, previous.st_uid, previous.st_gid);
    }
}

SafeFileWriter::~SafeFileWriter() {
    discard();
}

void SafeFileWriter::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tempName.isEmpty()) ::unlink(m_tempName.constData());
    m_tempName.clear();
}

void SafeFileWriter::fail(int error) {
    discard();
    throwCannot("write", m_path, error);
}

void SafeFileWriter::write(QByteArrayView bytes) {
    if (m_fd < 0) fail(EBADF);
    if (!writeAll(m_fd, bytes.data(), bytes.size())) fail(errno);
}

void SafeFileWriter::commit() {
    if (m_fd < 0) fail(EBADF);
    if (const int error = injectedError(SafeFileFaults::Step::Commit)) fail(error);
    if (m_durability == Durability::Synced && syncFile(m_fd) != 0) fail(errno);
    std::unique_lock lock(commitMutex(), std::defer_lock);
    if (m_anonymous) {
        // Named only now, for the rename; a kill in between leaves this name, nothing else.
        lock.lock();
        const QByteArray name = temporaryNameFor(m_target);
        if (nameFile(m_fd, name.constData()) != 0) fail(errno);
        m_tempName = name;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (closeFile(fd) != 0) fail(errno);
    if (renameFile(m_tempName.constData(), m_target.constData()) != 0) fail(errno);
    m_tempName.clear();
    if (lock.owns_lock()) lock.unlock();
    removeStaleTemporaries(folderOf(m_target));
    if (m_durability == Durability::Synced) syncFolder(folderOf(m_target));
}

void writeFileSafely(const QString& path, QByteArrayView bytes, SafeFileWriter::Durability durability) {
    SafeFileWriter file(path, durability);
    file.write(bytes);
    file.commit();
}

void writeFileSafely(const std::filesystem::path& path, const QString& shownName, QByteArrayView bytes) {
    SafeFileWriter file(path, shownName);
    file.write(bytes);
    file.commit();
}

bool folderRefusesNewFile(int error) {
    return error == EACCES || error == EPERM || error == ENOSPC || error == EDQUOT;
}

namespace {
class InPlaceFile {
public:
    InPlaceFile(const QString& path) : m_path(path) {
        const QByteArray target = targetOf(path);
        m_fd = ::open(target.constData(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0) throwCannot("create", m_path, errno);
        struct stat info {};
        const bool statted = ::fstat(m_fd, &info) == 0;
        const int error = errno;
        if (!statted || !S_ISREG(info.st_mode) || modeForbidsWriting(info)) {
            ::close(m_fd);
            m_fd = -1;
            if (!statted) throwCannot("write", m_path, error);
            if (!S_ISREG(info.st_mode)) throwNotAFile(m_path);
            throwCannot("create", m_path, EACCES);
        }
        m_size = info.st_size;
    }
    ~InPlaceFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    qint64 size() const { return m_size; }

    void write(const char* data, qint64 size, qint64 offset) {
        if (!writeAll(m_fd, data, size, offset)) fail(errno);
    }
    qint64 read(char* data, qint64 size, qint64 offset) {
        const qint64 got = readAt(m_fd, data, size, offset);
        if (got < 0) throwCannot("read", m_path, errno);
        return got;
    }
    void finish(qint64 size) {
        if (const int error = injectedError(SafeFileFaults::Step::Commit)) fail(error);
        if (syncFile(m_fd) != 0) fail(errno);
        // Cut only once every byte is in place, so the file never holds less than it did.
        if (m_size > size && (truncateFile(m_fd, size) != 0 || syncFile(m_fd) != 0)) fail(errno);
        const int fd = m_fd;
        m_fd = -1;
        if (closeFile(fd) != 0) throwCannot("write", m_path, errno);
    }

private:
    [[noreturn]] void fail(int error) { throwCannot("write", m_path, error); }

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};
} // namespace

namespace {
// Calls write(from, to) for each run of bytes in [0, n) where have and want differ; bytes at or
// past have's length got count as differing. Equal stretches are skipped a block at a time.
template <typename Write>
void forEachDifferingRun(const char* have, qint64 got, const char* want, qint64 n, Write write) {
    constexpr qint64 kBlock = 4096;
    auto same = [&](qint64 i) { return i < got && have[i] == want[i]; };
    qint64 runStart = -1;
    for (qint64 block = 0; block < n; block += kBlock) {
        const qint64 end = std::min(n, block + kBlock);
        if (runStart < 0 && end <= got && std::memcmp(have + block, want + block, size_t(end - block)) == 0)
            continue;
        for (qint64 i = block; i < end; ++i) {
            if (same(i)) {
                if (runStart >= 0) write(runStart, i);
                runStart = -1;
            } else if (runStart < 0) {
                runStart = i;
            }
        }
    }
    if (runStart >= 0) write(runStart, n);
}
} // namespace

void rewriteFileInPlace(const QString& path, QByteArrayView bytes) {
    InPlaceFile file(path);
    const qint64 common = std::min<qint64>(file.size(), bytes.size());
    constexpr qint64 kChunk = 1 << 20;
    QByteArray onDisk(qsizetype(std::min(kChunk, std::max<qint64>(common, 1))), Qt::Uninitialized);
    for (qint64 start = 0; start < common; start += kChunk) {
        const qint64 n = std::min(kChunk, common - start);
        // Bytes the file no longer has (it shrank meanwhile) count as differing.
        const qint64 got = file.read(onDisk.data(), n, start);
        const char* wanted = bytes.data() + start;
        forEachDifferingRun(onDisk.constData(), got, wanted, n, [&](qint64 from, qint64 to) {
            file.write(wanted + from, to - from, start + from);
        });
    }
    for (qint64 start = common; start < bytes.size(); start += kChunk)
        file.write(bytes.data() + start, std::min(kChunk, bytes.size() - start), start);
    file.finish(bytes.size());
}

void SafeFileFaults::failAt(Step step, int nth, int error) {
    Faults& f = faults();
    std::lock_guard lock(f.mutex);
    const size_t i = size_t(step);
    f.failAt[i] = nth > 0 ? f.seen[i] + nth : 0;
    f.error[i] = error;
}

void SafeFileFaults::reset() {
    Faults& f = faults();
    std::lock_guard lock(f.mutex);
    f.seen = {};
    f.failAt = {};
    f.error = {};
}

int SafeFileFaults::count(Step step) {
    Faults& f = faults();
    std::lock_guard lock(f.mutex);
    return f.seen[size_t(step)];
}
