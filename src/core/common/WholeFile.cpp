#include "core/common/WholeFile.h"

#include "core/common/TolvaneError.h"

#include <QFile>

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

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : m_path(path) {
        const QByteArray native = QFile::encodeName(path);
        // A look first, so that not even the opening of a device or a FIFO is tried.
        struct stat info {};
        if (::stat(native.constData(), &info) != 0) cannot("open", path, reasonOf(errno));
        if (!S_ISREG(info.st_mode)) notAFile(path);
        // Non-blocking: whatever took the file's place meanwhile cannot hang the open.
        m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0) cannot("open", path, reasonOf(errno));
        if (::fstat(m_fd, &info) != 0) cannot("read", path, reasonOf(errno));
        if (!S_ISREG(info.st_mode)) notAFile(path);
        m_size = info.st_size;
    }
    ~ReadOnlyFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    qint64 size() const { return m_size; }

    // Up to maxBytes from the start; reads on past the size seen at the open should the file
    // have grown, within maxBytes.
    QByteArray read(qint64 maxBytes) {
        QByteArray bytes(qsizetype(std::min(m_size, maxBytes)), Qt::Uninitialized);
        qsizetype got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() >= maxBytes) break;
                bytes.resize(qsizetype(std::min<qint64>(maxBytes, bytes.size() + 65536)));
            }
            const ssize_t n = ::read(m_fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) cannot("read", m_path, reasonOf(errno));
            if (n == 0) break;
            got += n;
        }
        bytes.truncate(got);
        return bytes;
    }

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};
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
    return QStringLiteral("%1 %2").arg(QString::number(value, 'g', value < 10 ? 2 : 4), QLatin1String(units[unit]));
}

QByteArray readWholeFile(const QString& path, qint64 maxBytes, const QString& what) {
    ReadOnlyFile file(path);
    const auto tooLarge = [&](qint64 size) {
        cannot("open", path,
               QStringLiteral("It is %1 bytes (%2), more than %3 can have (%4).")
                   .arg(size)
                   .arg(sizeText(size), what, sizeText(maxBytes)));
    };
    if (file.size() > maxBytes) tooLarge(file.size());
    // One byte more than allowed tells a file that grew past the cap while it was read.
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) tooLarge(bytes.size());
    return bytes;
}

QByteArray readFileStart(const QString& path, qint64 maxBytes) {
    ReadOnlyFile file(path);
    return file.read(std::max<qint64>(maxBytes, 0));
}
