#include "core/common/WholeFile.h"

#include "core/common/TolvaneError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannot(const char* verb, const QString& path, const QString& reason) {
    throw TolvaneError(QStringLiteral("Cannot %1 file \"%2\". %3").arg(QLatin1String(verb), path, reason));
}

[[noreturn]] void notAFile(const QString& path) {
    cannot("open", path, QStringLiteral("It is not a file."));
}

// A regular file opened for reading: looked at first, so that not even the opening of a device
// or a FIFO is tried, then opened without blocking, so that whatever took the file's place
// meanwhile cannot hang the open either.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const char* path) {
        if (::stat(path, &m_info) != 0) {
            m_error = errno;
            return;
        }
        if (!S_ISREG(m_info.st_mode)) return;
        m_fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        if (::fstat(m_fd, &m_info) != 0) m_error = errno;
    }
    ~ReadOnlyFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // 0 when open; else the system's error, or 0 with isFile() false.
    int error() const { return m_error; }
    bool isFile() const { return S_ISREG(m_info.st_mode); }
    const struct stat& info() const { return m_info; }

    // Up to maxBytes from the start; reads on past the size seen at the open should the file
    // have grown, within maxBytes. False with errno on a failed read.
    bool read(qint64 maxBytes, QByteArray& bytes) {
        bytes = QByteArray(qsizetype(std::min<qint64>(m_info.st_size, maxBytes)), Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() >= maxBytes) break;
                bytes.resize(qsizetype(std::min<qint64>(maxBytes, bytes.size() + 65536)));
            }
            const ssize_t n = ::read(m_fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            got += n;
        }
        bytes.truncate(got);
        return true;
    }

private:
    struct stat m_info {};
    int m_fd = -1;
    int m_error = 0;
};

FileRead readUpTo(const char* path, qint64 maxBytes, bool refuseLarger) {
    FileRead result;
    ReadOnlyFile file(path);
    result.info = file.info();
    if (file.error() != 0) {
        result.error = file.error();
        result.status = result.error == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
        return result;
    }
    if (!file.isFile()) {
        result.status = FileRead::Status::NotAFile;
        return result;
    }
    if (refuseLarger && file.info().st_size > maxBytes) {
        result.status = FileRead::Status::TooLarge;
        return result;
    }
    // One byte more than allowed tells a file that grew past the cap while it was read.
    result.opened = true;
    if (!file.read(refuseLarger ? maxBytes + 1 : maxBytes, result.bytes)) {
        result.error = errno;
        result.bytes.clear();
        return result;
    }
    if (refuseLarger && result.bytes.size() > maxBytes) {
        result.info.st_size = result.bytes.size();
        result.bytes.clear();
        result.status = FileRead::Status::TooLarge;
        return result;
    }
    result.status = FileRead::Status::Ok;
    return result;
}

// The bytes of an Ok read; throws naming the file and the reason otherwise.
QByteArray bytesOf(FileRead read, const QString& path, qint64 maxBytes, const QString& what) {
    switch (read.status) {
    case FileRead::Status::Ok:
        return std::move(read.bytes);
    case FileRead::Status::NotAFile:
        notAFile(path);
    case FileRead::Status::TooLarge:
        cannot("open", path,
               QStringLiteral("It is %1 bytes (%2), more than %3 can have (%4).")
                   .arg(qint64(read.info.st_size))
                   .arg(sizeText(read.info.st_size), what, sizeText(maxBytes)));
    case FileRead::Status::Missing:
        cannot("open", path, reasonOf(read.error));
    case FileRead::Status::Failed:
        break;
    }
    cannot(read.opened ? "read" : "open", path, reasonOf(read.error));
}
} // namespace

QString sizeText(qint64 bytes) {
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    double value = double(bytes);
    int unit = -1;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(QString::number(value, 'g', value < 10 ? 2 : 4),
                                       QLatin1String(units[unit]));
}

FileRead readRegularFile(const std::filesystem::path& path, qint64 maxBytes) {
    return readUpTo(path.c_str(), maxBytes, true);
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes, const QString& what) {
    return bytesOf(readUpTo(QFile::encodeName(path).constData(), maxBytes, true), path, maxBytes, what);
}

QByteArray readFileStart(const QString& path, qint64 maxBytes) {
    return bytesOf(readUpTo(QFile::encodeName(path).constData(), std::max<qint64>(maxBytes, 0), false), path,
                   maxBytes, QString());
}
