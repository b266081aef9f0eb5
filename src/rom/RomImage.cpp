#include "rom/RomImage.h"

#include "common/TolvaneError.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

void RomImage::loadFromFile(const QString& path) {
    m_bytes = readWholeFile(path);
}

void RomImage::saveToFile(const QString& path) const {
    const QFileInfo info(path);
    // The atomic save needs a new file beside the ROM. In a folder that allows none (a shared
    // folder) an existing, writable ROM is written in place instead, which is all that can be done
    // there; everywhere else a failed save leaves the old file whole.
    if (info.isFile() && info.isWritable() && !QFileInfo(info.absolutePath()).isWritable()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw TolvaneError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
        if (file.write(m_bytes) != m_bytes.size() || !file.flush())
            throw TolvaneError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TolvaneError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(m_bytes) != m_bytes.size() || !file.commit())
        throw TolvaneError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}

std::int64_t RomImage::read(void* buffer, std::int64_t n) {
    if (n <= 0 || m_cursor < 0 || m_cursor >= size()) return 0;
    const std::int64_t count = std::min(n, size() - m_cursor);
    std::memcpy(buffer, m_bytes.constData() + m_cursor, static_cast<size_t>(count));
    m_cursor += count;
    return count;
}

void RomImage::readExactly(void* buffer, std::int64_t n) {
    if (read(buffer, n) < n) throw TolvaneError(QStringLiteral("Stream read error"));
}

void RomImage::write(const void* buffer, std::int64_t n) {
    if (n <= 0) return;
    if (m_cursor >= 0) {
        const std::int64_t end = m_cursor + n;
        // An offset far past the end would otherwise take gigabytes of memory for one write.
        if (end > size() && end > kMaxSize)
            throw TolvaneError(QStringLiteral("Cannot write %1 bytes at offset $%2: the ROM image would grow "
                                              "past 8 MiB, the largest Game Boy ROM")
                                   .arg(n)
                                   .arg(QString::number(m_cursor, 16).toUpper()));
        if (end > size()) m_bytes.resize(end, '\0');
        std::memcpy(m_bytes.data() + m_cursor, buffer, static_cast<size_t>(n));
    }
    m_cursor += n;
}
