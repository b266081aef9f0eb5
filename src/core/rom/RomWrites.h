#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>

class RomImage;

// Runs of bytes written into the image together, with what they replaced, so that undoing puts
// back exactly those bytes (and cuts off what the writes added past the image's old end).
class RomWrites {
public:
    void add(std::int64_t offset, QByteArray bytes);
    bool isEmpty() const { return m_writes.isEmpty(); }
    int count() const { return int(m_writes.size()); }
    // Whether applying the runs now would change a byte of rom (or grow it).
    bool changes(const RomImage& rom) const;
    // Whether a run writes a byte of [offset, offset + length).
    bool touches(std::int64_t offset, std::int64_t length) const;
    // What image holds now where the runs write, and its size (runs may grow it).
    QByteArray bytesAt(const QByteArray& image) const;

    // Writes every run in order, the image growing where a run passes its end (nothing is
    // written at a negative offset); remembers the bytes each run replaces.
    void apply(RomImage& rom);
    // Throws as RomImage::checkWrite when a run would grow the image past its limit; callers
    // check before an undo step is made of the writes.
    void check(const RomImage& rom) const;
    // Restores the replaced bytes in reverse order and the image's size before apply().
    void revert(RomImage& rom) const;

private:
    struct Write {
        std::int64_t offset;
        QByteArray bytes;
        QByteArray replaced;
    };
    QList<Write> m_writes;
    std::int64_t m_sizeBefore = 0;
};
