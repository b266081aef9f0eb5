/*
 * Applies a set of byte runs to a ROM image and can take them back. apply stores the bytes each
 * run covers and the old image size, and revert relies on both, so it belongs after apply on the
 * same image. The other queries only compare or copy bytes.
 */
#include "core/rom/RomWrites.h"

#include "core/rom/RomImage.h"

void RomWrites::add(std::int64_t offset, QByteArray bytes) {
    m_writes.append(Write{offset, std::move(bytes), {}});
}

bool RomWrites::changes(const RomImage& rom) const {
    for (const Write& w : m_writes) {
        if (w.offset < 0 || w.bytes.isEmpty()) continue;
        if (w.offset + w.bytes.size() > rom.size()) return true;
        if (QByteArrayView(rom.bytes()).sliced(w.offset, w.bytes.size()) != QByteArrayView(w.bytes))
            return true;
    }
    return false;
}

bool RomWrites::touches(std::int64_t offset, std::int64_t length) const {
    // Half-open ranges overlap when each starts before the other ends: a run of 4 bytes at 10
    // touches offset 13 but not 14.
    for (const Write& w : m_writes)
        if (w.offset < offset + length && offset < w.offset + w.bytes.size()) return true;
    return false;
}

QByteArray RomWrites::bytesAt(const QByteArray& image) const {
    QByteArray bytes;
    for (const Write& w : m_writes)
        if (w.offset >= 0) bytes.append(image.mid(w.offset, w.bytes.size()));
    const qint64 size = image.size();
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    return bytes;
}

void RomWrites::apply(RomImage& rom) {
    // A run that would grow the image past its limit refuses the whole set before any is written.
    check(rom);
    m_sizeBefore = rom.size();
    for (Write& w : m_writes) {
        if (w.offset < 0) continue;
        // Taken just before this run's own write, so where runs overlap it holds what the earlier
        // one wrote; that is why revert must go backwards. At size 100, a run of 4 bytes at 98
        // saves only 2.
        w.replaced = w.offset < rom.size() ? rom.bytes().mid(w.offset, w.bytes.size()) : QByteArray();
        rom.setCursor(w.offset);
        rom.write(w.bytes.constData(), w.bytes.size());
    }
}

void RomWrites::check(const RomImage& rom) const {
    for (const Write& w : m_writes)
        rom.checkWrite(w.offset, w.bytes.size(), QStringLiteral("the change"));
}

void RomWrites::revert(RomImage& rom) const {
    for (auto it = m_writes.crbegin(); it != m_writes.crend(); ++it) {
        if (it->offset < 0 || it->replaced.isEmpty()) continue;
        rom.setCursor(it->offset);
        rom.write(it->replaced.constData(), it->replaced.size());
    }
    // RomImage::write never shrinks the image, so the added tail is cut from a copy that then
    // replaces the contents.
    if (rom.size() > m_sizeBefore) {
        QByteArray bytes = rom.bytes();
        bytes.truncate(m_sizeBefore);
        rom.setBytes(std::move(bytes));
    }
}
