/*
 * Writes and applies BPS patches: a magic, three numbers (source, target and metadata size),
 * actions that build the target from left to right, then three CRCs. BpsWriter walks the target
 * once, splitting it into runs equal to the source and changed stretches, in which repeated bytes
 * may become copies. BpsReader checks the header and the source, allocates the target, runs the
 * actions and then verifies the CRCs; failures leave as exceptions. A target copy stores only its
 * distance from where the last one ended, so writer and reader must move that position alike.
 */
#include "core/patches/BpsPatch.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/patches/Crc32.h"
#include "core/patches/FirstDifference.h"

#include <algorithm>
#include <cstring>

namespace {
// The values are stored in the low two bits of an action's number, so they belong to the patch
// format and cannot be renumbered.
enum Action : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

constexpr qsizetype kMagicSize = 4;
// Three CRCs of four bytes each: the source's starts 12 bytes before the end, the target's 8 and
// the patch's own 4.
constexpr qsizetype kFooterSize = 12;
// An unchanged run shorter than this costs more as an action of its own than as carried bytes.
constexpr qsizetype kMinSourceRun = 3;

QString offsetText(std::int64_t offset) {
    return QStringLiteral("offset $%1").arg(hexText(offset, 6));
}

QString crcText(std::uint32_t crc) {
    return hexText(crc, 8);
}

// --- Writing ---

int numberSize(std::uint64_t value) {
    // Must count exactly the bytes appendNumber() writes, as copyCost() relies on it: one up to
    // 127, two from 128 to 16511, three from 16512.
    int n = 1;
    while (value >= 0x80) {
        value = (value >> 7) - 1;
        ++n;
    }
    return n;
}

// Seven bits a byte, lowest first, with the top bit set on the last byte only. One is taken off
// after each shift because a further byte already implies at least one: 128 is written 00 80,
// where the 0 in the second byte stands for 1.
void appendNumber(QByteArray& out, std::uint64_t value) {
    for (;;) {
        const char low = char(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.append(char(low | 0x80));
            return;
        }
        out.append(low);
        --value;
    }
}

// Lowest byte first, as crcAt() reads it: 0x12345678 is written 78 56 34 12.
void appendCrc(QByteArray& out, std::uint32_t crc) {
    for (int i = 0; i < 4; ++i)
        out.append(char((crc >> (8 * i)) & 0xFF));
}

class BpsWriter {
public:
    BpsWriter(QByteArrayView source, QByteArrayView target) : m_source(source), m_target(target) {}

    QByteArray write() {
        m_out.reserve(64 + changedEstimate());
        m_out.append(kBpsMagic, kMagicSize);
        appendNumber(m_out, std::uint64_t(m_source.size()));
        appendNumber(m_out, std::uint64_t(m_target.size()));
        appendNumber(m_out, 0); // no metadata
        qsizetype pos = 0;
        while (pos < m_target.size()) {
            const qsizetype same = sameRun(pos);
            if (same >= kMinSourceRun) {
                appendAction(SourceRead, same);
                pos += same;
                continue;
            }
            // Here same is 0, 1 or 2, too short for a SourceRead, so those bytes join the changed
            // ones. Stepping over at least one byte keeps the loop moving.
            const qsizetype end = changedEnd(pos + std::max<qsizetype>(same, 1));
            writeChanged(pos, end);
            pos = end;
        }
        appendCrc(m_out, crc32Of(m_source));
        appendCrc(m_out, crc32Of(m_target));
        // Computed after the other two CRCs are appended because it covers them too; checkResult()
        // takes it over all but the last four bytes.
        appendCrc(m_out, crc32Of(m_out));
        return m_out;
    }

private:
    // Only a first guess for reserve(), capped at 1 MiB; the output can still grow beyond it.
    qsizetype changedEstimate() const { return std::min<qsizetype>(m_target.size(), 1 << 20); }

    // The bytes from pos on that equal the source's at the same place.
    qsizetype sameRun(qsizetype pos) const {
        const qsizetype limit = std::min(m_source.size(), m_target.size());
        // Target bytes past the source's end have no counterpart, so they count as changed.
        if (pos >= limit) return 0;
        return firstDifference(m_target.data() + pos, m_source.data() + pos, limit - pos);
    }

    // Where the changed bytes from pos end: at the next unchanged run long enough to read.
    qsizetype changedEnd(qsizetype pos) const {
        // Keeps pos + 2 inside both views. With fewer than three common bytes the limit is zero or
        // less, the loop does not run and the rest of the target counts as changed.
        const qsizetype limit = std::min(m_source.size(), m_target.size()) - (kMinSourceRun - 1);
        const char* s = m_source.data();
        const char* t = m_target.data();
        for (; pos < limit; ++pos)
            if (t[pos] == s[pos] && t[pos + 1] == s[pos + 1] && t[pos + 2] == s[pos + 2]) return pos;
        return m_target.size();
    }

    // The bytes of [pos, end) that repeat the byte before them, from pos on.
    qsizetype repeatRun(qsizetype pos, qsizetype end) const {
        const char* t = m_target.data();
        // The very first byte has none before it to copy from.
        if (pos == 0 || t[pos] != t[pos - 1]) return 0;
        const char byte = t[pos - 1];
        qsizetype n = pos;
        while (n < end && t[n] == byte)
            ++n;
        return n - pos;
    }

    void writeChanged(qsizetype pos, qsizetype end) {
        qsizetype carried = pos; // start of the bytes not yet written out
        while (pos < end) {
            const qsizetype repeat = repeatRun(pos, end);
            // For example, four repeats at position 10 with no earlier copy cost one byte for the
            // action, one for the distance and one for the action of the bytes that follow: 3
            // against 4, so they are copied. Three repeats there would be carried.
            if (repeat > 0 && copyCost(pos, repeat, pos + repeat < end) < repeat) {
                flushCarried(carried, pos);
                appendTargetCopy(pos, repeat);
                pos += repeat;
                carried = pos;
            } else {
                // A repeat not worth a copy is passed over whole and stays among the carried
                // bytes.
                pos += std::max<qsizetype>(repeat, 1);
            }
        }
        flushCarried(carried, end);
    }

    // The copy starts at the byte before pos. The sign goes into the lowest bit and the size above
    // it: 9 forward is 18, 9 back would be 19.
    std::uint64_t copyDistance(qsizetype pos) const {
        const std::int64_t distance = std::int64_t(pos - 1) - m_targetCopyOffset;
        return distance < 0 ? (std::uint64_t(-distance) << 1) | 1 : std::uint64_t(distance) << 1;
    }

    // The patch bytes a TargetCopy of the run costs, with the action the carried bytes after it
    // then need, against the run's own bytes carried.
    qsizetype copyCost(qsizetype pos, qsizetype length, bool moreAfter) const {
        return numberSize((std::uint64_t(length - 1) << 2) | TargetCopy) + numberSize(copyDistance(pos)) +
               (moreAfter ? 1 : 0);
    }

    void appendTargetCopy(qsizetype pos, qsizetype length) {
        appendAction(TargetCopy, length);
        appendNumber(m_out, copyDistance(pos));
        // This is where the reader's m_targetOffset stands after the same copy; the next distance
        // counts from here.
        m_targetCopyOffset = pos - 1 + length;
    }

    void flushCarried(qsizetype from, qsizetype to) {
        // Two copies in a row leave nothing to carry, and an empty action cannot be expressed.
        if (to <= from) return;
        appendAction(TargetRead, to - from);
        m_out.append(m_target.data() + from, to - from);
    }

    // The length is stored less one, so it must be at least 1. A TargetRead of 5 bytes becomes (4
    // << 2) | 1 = 17.
    void appendAction(Action action, qsizetype length) {
        appendNumber(m_out, (std::uint64_t(length - 1) << 2) | action);
    }

    QByteArrayView m_source;
    QByteArrayView m_target;
    QByteArray m_out;
    std::int64_t m_targetCopyOffset = 0;
};

// --- Reading ---

std::uint32_t crcAt(QByteArrayView bytes, qsizetype at) {
    // Each byte goes through uint8_t first, or one of 0x80 and above could be sign-extended into
    // the higher bits.
    std::uint32_t crc = 0;
    for (int i = 0; i < 4; ++i)
        crc |= std::uint32_t(std::uint8_t(bytes[at + i])) << (8 * i);
    return crc;
}

// One reader serves one apply(): the count of written bytes and both copy positions start at zero
// and are not reset.
class BpsReader {
public:
    BpsReader(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize)
        : m_patch(patch), m_source(source), m_maxTargetSize(maxTargetSize),
          m_actionsEnd(patch.size() - kFooterSize) {}

    QByteArray apply() {
        // At least 19 bytes: the magic, three numbers of one byte or more and the footer. This
        // comes first because m_actionsEnd is negative for a patch shorter than the footer, and
        // crcAt() does not check its range.
        if (m_patch.size() < kMagicSize + 3 + kFooterSize)
            fail(QStringLiteral("the patch is cut short: it has only %1 bytes").arg(m_patch.size()));
        if (!m_patch.startsWith(QByteArrayView(kBpsMagic, kMagicSize)))
            fail(QStringLiteral("it does not start with \"BPS1\""));
        m_pos = kMagicSize;
        const std::uint64_t sourceSize = readNumber();
        const std::uint64_t targetSize = readNumber();
        checkSource(sourceSize, targetSize);
        const std::uint64_t metadata = readNumber();
        // readNumber() never leaves m_pos beyond m_actionsEnd, so the difference is not negative
        // and the cast keeps its value. The metadata itself is skipped unread.
        if (metadata > std::uint64_t(m_actionsEnd - m_pos))
            fail(QStringLiteral("the patch is cut short: its metadata of %1 bytes runs past its end")
                     .arg(metadata));
        m_pos += qsizetype(metadata);
        while (m_pos < m_actionsEnd)
            runAction();
        // The target was allocated uninitialised, so too few actions would leave bytes without a
        // defined value.
        if (m_written != m_target.size())
            fail(QStringLiteral("the patch ends after %1 of the %2 bytes of its result")
                     .arg(m_written)
                     .arg(m_target.size()));
        checkResult();
        return m_target;
    }

private:
    [[noreturn]] void fail(const QString& reason) const { throw TolvaneError(reason); }
    [[noreturn]] void failAt(qsizetype at, const QString& reason) const {
        fail(QStringLiteral("%1 of the patch: %2").arg(offsetText(at), reason));
    }

    // Undoes appendNumber(): after each byte without the top bit the place value grows 128-fold
    // and is added once, which restores the one taken off in writing. For 00 80 that is 0, then +
    // 128, then 0 * 128, so 128.
    std::uint64_t readNumber() {
        const qsizetype start = m_pos;
        std::uint64_t value = 0;
        std::uint64_t shift = 1;
        for (;;) {
            if (m_pos >= m_actionsEnd)
                failAt(start, QStringLiteral("a number runs into the checksums at the end"));
            const std::uint8_t byte = std::uint8_t(m_patch[m_pos++]);
            std::uint64_t part = 0;
            if (__builtin_mul_overflow(std::uint64_t(byte & 0x7F), shift, &part) ||
                __builtin_add_overflow(value, part, &value))
                failAt(start, QStringLiteral("a number overflows 64 bits"));
            if (byte & 0x80) return value;
            if (__builtin_mul_overflow(shift, std::uint64_t(128), &shift) ||
                __builtin_add_overflow(value, shift, &value))
                failAt(start, QStringLiteral("a number overflows 64 bits"));
        }
    }

    // The target is allocated last, once its size is known to be within the limit, so a huge size
    // in the header is refused before any memory is asked for.
    void checkSource(std::uint64_t sourceSize, std::uint64_t targetSize) {
        const std::uint32_t wanted = crcAt(m_patch, m_patch.size() - kFooterSize);
        if (sourceSize != std::uint64_t(m_source.size()))
            fail(QStringLiteral(
                     "this patch was made for another ROM (of %1 bytes, CRC-32 %2; this file has %3 bytes)")
                     .arg(sourceSize)
                     .arg(crcText(wanted))
                     .arg(m_source.size()));
        const std::uint32_t crc = crc32Of(m_source);
        if (crc != wanted)
            fail(QStringLiteral("this patch was made for another ROM (CRC-32 %1, this file's is %2)")
                     .arg(crcText(wanted), crcText(crc)));
        if (targetSize > std::uint64_t(m_maxTargetSize))
            fail(QStringLiteral(
                     "its result would have %1 bytes, more than the %2 bytes (8 MiB) a ROM can hold")
                     .arg(targetSize)
                     .arg(m_maxTargetSize));
        m_target = QByteArray(qsizetype(targetSize), Qt::Uninitialized);
    }

    void runAction() {
        const qsizetype at = m_pos;
        const std::uint64_t word = readNumber();
        const std::uint64_t length = (word >> 2) + 1;
        // Compared with the room left, so nothing is added to a length not yet checked. Once this
        // holds, n fits qsizetype and each case below may write n bytes at out.
        if (length > std::uint64_t(m_target.size() - m_written))
            failAt(at, QStringLiteral("an action of %1 bytes runs past the %2 bytes of the result")
                           .arg(length)
                           .arg(m_target.size()));
        const qsizetype n = qsizetype(length);
        char* out = m_target.data() + m_written;
        switch (Action(word & 3)) {
        // Reads at the output's own position, so the action needs no offset and leaves
        // m_sourceOffset alone.
        case SourceRead:
            if (m_written + n > m_source.size())
                failAt(at, QStringLiteral("it reads past the end of the source"));
            std::memcpy(out, m_source.data() + m_written, size_t(n));
            break;
        case TargetRead:
            if (n > m_actionsEnd - m_pos)
                failAt(at, QStringLiteral("its %1 bytes run into the checksums at the end").arg(n));
            std::memcpy(out, m_patch.data() + m_pos, size_t(n));
            m_pos += n;
            break;
        case SourceCopy: {
            const std::int64_t from = movedOffset(m_sourceOffset, at);
            // Subtracting n avoids a sum with an unchecked end. If n exceeds the source, the right
            // side is negative and any from that is not negative fails.
            if (from < 0 || from > m_source.size() - n)
                failAt(at, QStringLiteral("a copy reads %1 of the source, which has %2 bytes")
                               .arg(from < 0 ? QStringLiteral("before the start")
                                             : QStringLiteral("past the end"))
                               .arg(m_source.size()));
            std::memcpy(out, m_source.data() + from, size_t(n));
            m_sourceOffset = from + n;
            break;
        }
        case TargetCopy: {
            const std::int64_t from = movedOffset(m_targetOffset, at);
            // Only the first byte read must already be written: byte i lies at from + i, which the
            // loop has filled by the time it gets there. With from = m_written - 1 and n = 4 the
            // last byte is repeated four times.
            if (from < 0 || from >= m_written)
                failAt(at, QStringLiteral("a copy reads %1 of the output written so far")
                               .arg(from < 0 ? QStringLiteral("before the start")
                                             : QStringLiteral("past the end")));
            // Byte by byte: a copy may read what it has just written, which repeats it.
            const char* in = m_target.constData() + from;
            for (qsizetype i = 0; i < n; ++i)
                out[i] = in[i];
            m_targetOffset = from + n;
            break;
        }
        }
        m_written += n;
    }

    // The read position moved by the signed distance that follows, without overflowing.
    std::int64_t movedOffset(std::int64_t offset, qsizetype at) {
        const std::uint64_t word = readNumber();
        const std::uint64_t distance = word >> 1;
        // Both positions stay between zero and the size of the source or the result, so a longer
        // move could not land on a readable byte.
        if (distance > std::uint64_t(m_maxTargetSize) + std::uint64_t(m_source.size()))
            failAt(at, QStringLiteral("a copy moves %1 bytes, far outside source and result").arg(distance));
        // An odd number moves back: 5 is two bytes back, 4 is two forward. The result may be
        // negative, which the caller has to check.
        return (word & 1) ? offset - std::int64_t(distance) : offset + std::int64_t(distance);
    }

    void checkResult() const {
        const std::uint32_t patchCrc = crc32Of(m_patch.first(m_patch.size() - 4));
        const std::uint32_t wantedPatch = crcAt(m_patch, m_patch.size() - 4);
        // The patch's own CRC is tested before the result's, so a damaged patch is reported as
        // damaged and not as giving a wrong result.
        if (patchCrc != wantedPatch)
            fail(QStringLiteral("the patch is damaged (its CRC-32 is %1, it should be %2)")
                     .arg(crcText(patchCrc), crcText(wantedPatch)));
        const std::uint32_t targetCrc = crc32Of(m_target);
        const std::uint32_t wantedTarget = crcAt(m_patch, m_patch.size() - 8);
        if (targetCrc != wantedTarget)
            fail(QStringLiteral(
                     "its result is not what the patch was made to give (CRC-32 %1, it should be %2)")
                     .arg(crcText(targetCrc), crcText(wantedTarget)));
    }

    QByteArrayView m_patch;
    QByteArrayView m_source;
    std::int64_t m_maxTargetSize;
    qsizetype m_actionsEnd;
    qsizetype m_pos = 0;
    QByteArray m_target;
    qsizetype m_written = 0;
    std::int64_t m_sourceOffset = 0;
    std::int64_t m_targetOffset = 0;
};
} // namespace

QByteArray makeBpsPatch(QByteArrayView source, QByteArrayView target) {
    return BpsWriter(source, target).write();
}

QByteArray applyBpsPatch(QByteArrayView patch, QByteArrayView source, std::int64_t maxTargetSize) {
    return BpsReader(patch, source, maxTargetSize).apply();
}
