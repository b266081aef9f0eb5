/*
 * Keeps a ROM as one byte array and moves it between disk and memory. Reads and writes start at
 * the shared cursor and move it on, so consecutive calls walk through the image. checkWrite
 * applies the size limit, both for write and for callers that test several runs before writing the
 * first.
 */
#include "core/rom/RomImage.h"

#include "core/common/HexText.h"
#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <unistd.h>

void RomImage::loadFromFile(const QString& path) {
    m_bytes = readWholeFile(path, kMaxSize, QStringLiteral("a Game Boy ROM"));
}

void RomImage::saveToFile(const QString& path) const {
    // Declared outside the try so that only a failure to open the writer can lead to the in-place
    // rewrite; an error from write or commit goes straight to the caller.
    std::optional<SafeFileWriter> file;
    try {
        file.emplace(path);
    } catch (const FileError& e) {
        // A folder that takes no new file (a shared folder, no inode left): an existing, writable
        // ROM is rewritten in place, never cut, which a kill leaves with each byte old or new.
        const QFileInfo info(path);
        if (!folderRefusesNewFile(e.systemError()) || !info.isFile() ||
            ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) != 0)
            throw;
        rewriteFileInPlace(path, m_bytes);
        return;
    }
    file->write(m_bytes);
    file->commit();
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

void RomImage::checkWrite(std::int64_t offset, std::int64_t n, const QString& what) const {
    // An image already past 8 MiB, which setBytes does not prevent, can still be overwritten up to
    // its own size. Otherwise 2 bytes at $7FFFFE end at exactly 8388608 and pass, while 3 are
    // refused.
    if (n <= 0 || offset < 0 || offset + n <= std::max<std::int64_t>(size(), kMaxSize)) return;
    throw TolvaneError(
        QStringLiteral("Cannot write %1 (%2 bytes) at $%3: the ROM would grow to %4 bytes, past "
                       "8 MiB, the largest Game Boy ROM. Nothing was changed.")
            .arg(what)
            .arg(n)
            .arg(hexText(offset, 6))
            .arg(offset + n));
}

void RomImage::write(const void* buffer, std::int64_t n) {
    if (n <= 0) return;
    checkWrite(m_cursor, n, QStringLiteral("data"));
    if (m_cursor >= 0) {
        const std::int64_t end = m_cursor + n;
        // With 10 bytes held and the cursor at 12, writing 3 grows the image to 15 and leaves
        // bytes 10 and 11 zero.
        if (end > size()) m_bytes.resize(end, '\0');
        std::memcpy(m_bytes.data() + m_cursor, buffer, static_cast<size_t>(n));
    }
    m_cursor += n;
}
