/*
 * Writes and applies IPS patches, lists of records that each overwrite bytes at an absolute
 * offset. IpsWriter looks for changed runs in the target, joins those close together and splits
 * each into carried bytes and run-length records. IpsReader starts from a copy of the source, lets
 * the records overwrite it in order, growing it where needed, and cuts it at the end if a size
 * follows "EOF". The reader looks for "EOF" before each record, so both record-writing methods
 * must avoid the one offset whose bytes spell it.
 */
#include "core/patches/IpsPatch.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/patches/FirstDifference.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype kMagicSize = 5;
// A record starting here would read as "EOF".
constexpr qsizetype kEofOffset = 0x454F46;
// The size field has two bytes; longer stretches are split over several records.
constexpr qsizetype kMaxRecordSize = 0xFFFF;
// Two changed runs closer than this go in one record: the bytes between cost less than a header.
constexpr qsizetype kMergeGap = 5;
// Three bytes of offset and two of size.
constexpr qsizetype kRecordHeader = 5;
// Offset (3), a size of zero (2), the run's length (2) and the byte to repeat (1).
constexpr qsizetype kRunRecordSize = 8;

QString offsetText(std::int64_t offset) {
    return QStringLiteral("offset $%1").arg(hexText(offset, 6));
}

QString sizeText(qsizetype size) {
    return size == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(size);
}

// Highest byte first, the order take() reads: 0x012345 is written 01 23 45.
void append24(QByteArray& out, qsizetype value) {
    out.append(char((value >> 16) & 0xFF));
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

void append16(QByteArray& out, qsizetype value) {
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

class IpsWriter {
public:
    IpsWriter(QByteArrayView source, QByteArrayView target) : m_source(source), m_target(target) {}

    QByteArray write() {
        m_out.append(kIpsMagic, kMagicSize);
        qsizetype pos = 0;
        while ((pos = nextChange(pos)) < m_target.size()) {
            const qsizetype end = changeEnd(pos);
            writeRun(pos, end);
            pos = end;
        }
        m_out.append("EOF", 3);
        if (m_target.size() < m_source.size()) append24(m_out, m_target.size());
        return m_out;
    }

private:
    bool differs(qsizetype i) const {
        // The size test comes first: past the source's end there is nothing to compare, and each
        // target byte there is new.
        return i >= m_source.size() || m_source.data()[i] != m_target.data()[i];
    }

    // Past the end of the shorter view pos comes back as it is. If the target is longer, that byte
    // counts as changed; if not, pos is the target's size, which ends the loop in write().
    qsizetype nextChange(qsizetype pos) const {
        const qsizetype limit = std::min(m_source.size(), m_target.size());
        if (pos < limit) pos += firstDifference(m_target.data() + pos, m_source.data() + pos, limit - pos);
        return pos;
    }

    // The end of the changed run from pos, taking in unchanged gaps shorter than a record header.
    qsizetype changeEnd(qsizetype pos) const {
        const qsizetype n = m_target.size();
        qsizetype end = pos;
        while (end < n) {
            while (end < n && differs(end))
                ++end;
            const qsizetype next = nextChange(end);
            // With changes at 10 and 15 the gap is 4 bytes and both go in one record; with changes
            // at 10 and 16 it is 5 and a new record starts. Unchanged bytes up to the target's end
            // are left out.
            if (next >= n || next - end >= kMergeGap) break;
            end = next;
        }
        return end;
    }

    qsizetype sameByteRun(qsizetype pos, qsizetype end) const {
        qsizetype n = pos + 1;
        while (n < end && m_target[n] == m_target[pos])
            ++n;
        return n - pos;
    }

    // Carried bytes and run-length records for [pos, end), whichever is smaller for each part.
    void writeRun(qsizetype pos, qsizetype end) {
        qsizetype carried = pos;
        qsizetype at = pos;
        while (at < end) {
            const qsizetype run = at + 1 < end && m_target[at + 1] == m_target[at] ? sameByteRun(at, end) : 1;
            // Against carrying the run: a run-length record, the header of the record that then
            // carries the bytes after it, less the header it spares when nothing is carried yet.
            const qsizetype worth =
                kRunRecordSize + (at + run < end ? kRecordHeader : 0) - (at == carried ? kRecordHeader : 0);
            // A run that fills the whole stretch pays from 4 bytes on (8 bytes against 5 + 4).
            // With carried bytes before it and more after it, it must be at least 14 long, as it
            // then splits one record into three.
            if (run > worth) {
                writeCarried(carried, at);
                writeRunLength(at, run);
                carried = at + run;
            }
            at += run;
        }
        writeCarried(carried, end);
    }

    void writeCarried(qsizetype from, qsizetype to) {
        while (from < to) {
            // Repeating that byte does no harm, since its value also comes from the target. The
            // test is inside the loop because a split at kMaxRecordSize can land on this offset
            // too.
            if (from == kEofOffset) --from; // the byte before goes with it instead
            const qsizetype n = std::min(to - from, kMaxRecordSize);
            append24(m_out, from);
            append16(m_out, n);
            m_out.append(m_target.data() + from, n);
            from += n;
        }
    }

    void writeRunLength(qsizetype from, qsizetype length) {
        while (length > 0) {
            // A run of 100 starting here becomes a carried record of two bytes from the offset
            // before, then a run of 99 from the offset after.
            if (from == kEofOffset) {
                // Carried with the byte before it instead.
                writeCarried(from - 1, from + 1);
                ++from;
                --length;
                continue;
            }
            const qsizetype n = std::min(length, kMaxRecordSize);
            append24(m_out, from);
            // The zero size is what tells runRecord() that a run length and a single byte follow.
            append16(m_out, 0);
            append16(m_out, n);
            m_out.append(m_target[from]);
            from += n;
            length -= n;
        }
    }

    QByteArrayView m_source;
    QByteArrayView m_target;
    QByteArray m_out;
};

// Works on its own copy of the source, so a patch refused halfway leaves the caller's bytes as
// they were.
class IpsReader {
public:
    IpsReader(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize)
        : m_patch(patch), m_result(source.toByteArray()), m_maxTargetSize(maxTargetSize) {}

    QByteArray apply() {
        if (!m_patch.startsWith(QByteArrayView(kIpsMagic, kMagicSize)))
            fail(QStringLiteral("it does not start with \"PATCH\""));
        m_pos = kMagicSize;
        for (;;) {
            const qsizetype at = m_pos;
            if (m_patch.size() - m_pos < 3)
                fail(QStringLiteral("the patch is cut short at %1: it has no \"EOF\"")
                         .arg(offsetText(m_patch.size())));
            if (m_patch.sliced(m_pos, 3) == QByteArrayView("EOF", 3)) {
                m_pos += 3;
                break;
            }
            runRecord(at);
        }
        cutToSize();
        return m_result;
    }

private:
    [[noreturn]] void fail(const QString& reason) const { throw TolvaneError(reason); }

    // Reads an n-byte number, highest byte first, and moves past it. recordAt serves only the
    // error message.
    qsizetype take(qsizetype n, qsizetype recordAt) {
        if (m_patch.size() - m_pos < n)
            fail(QStringLiteral("the patch is cut short inside the record at %1").arg(offsetText(recordAt)));
        qsizetype value = 0;
        for (qsizetype i = 0; i < n; ++i)
            value = (value << 8) | std::uint8_t(m_patch[m_pos + i]);
        m_pos += n;
        return value;
    }

    void runRecord(qsizetype at) {
        const qsizetype offset = take(3, at);
        qsizetype size = take(2, at);
        const bool runLength = size == 0;
        if (runLength) size = take(2, at);
        if (offset + size > kIpsLimit)
            fail(QStringLiteral("the record at %1 of the patch writes past 16 MiB, which IPS cannot address")
                     .arg(offsetText(at)));
        // Must precede the memset and memcpy below, which write at offset without a check of their
        // own.
        grow(offset + size, at);
        if (runLength) {
            const char byte = char(take(1, at));
            std::memset(m_result.data() + offset, byte, size_t(size));
            return;
        }
        if (m_patch.size() - m_pos < size)
            fail(QStringLiteral("the patch is cut short inside the record at %1").arg(offsetText(at)));
        std::memcpy(m_result.data() + offset, m_patch.data() + m_pos, size_t(size));
        m_pos += size;
    }

    void grow(qsizetype size, qsizetype at) {
        // A record inside the current size needs no room; shrinking is left to cutToSize().
        if (size <= m_result.size()) return;
        if (size > m_maxTargetSize)
            fail(QStringLiteral(
                     "the record at %1 of the patch would grow the ROM to %2 bytes, more than the %3 "
                     "bytes (8 MiB) a ROM can hold")
                     .arg(offsetText(at))
                     .arg(size)
                     .arg(m_maxTargetSize));
        // A record may start beyond the old end; bytes in between that no record writes stay zero.
        m_result.resize(size, '\0');
    }

    void cutToSize() {
        const qsizetype rest = m_patch.size() - m_pos;
        if (rest == 0) return;
        if (rest != 3)
            fail(
                QStringLiteral("%1 follow%2 its \"EOF\" at %3, where only a size of 3 bytes may")
                    .arg(sizeText(rest), rest == 1 ? QStringLiteral("s") : QString(), offsetText(m_pos - 3)));
        // The three bytes are known to be there, so this take() cannot fail.
        const qsizetype size = take(3, m_pos);
        // A size past the end cuts nothing.
        if (size < m_result.size()) m_result.truncate(size);
    }

    QByteArrayView m_patch;
    QByteArray m_result;
    std::int64_t m_maxTargetSize;
    qsizetype m_pos = 0;
};

} // namespace

QByteArray makeIpsPatch(QByteArrayView source, QByteArrayView target) {
    // Exactly 16 MiB is refused too: that size is 0x1000000, one more than the three-byte size
    // after "EOF" can hold.
    for (const QByteArrayView bytes : {source, target})
        if (bytes.size() >= kIpsLimit)
            throw TolvaneError(
                QStringLiteral("IPS cannot address a ROM of 16 MiB or more, and this one has %1; "
                               "make a BPS patch instead")
                    .arg(sizeText(bytes.size())));
    return IpsWriter(source, target).write();
}

QByteArray applyIpsPatch(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize) {
    return IpsReader(patch, source, maxTargetSize).apply();
}
