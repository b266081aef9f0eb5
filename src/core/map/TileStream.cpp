/*
 * Expands a compressed byte stream in a ROM image into tile data. The decoder runs one command
 * after another, each appending literal bytes, a repeated pattern, zeros or a copy of earlier
 * output, until the end byte or an error. Reads go through next and growth is checked by room, so
 * a bad stream ends with an error text instead of an access out of bounds. The result carries the
 * bytes made so far and the position where reading stopped, on failure too.
 */
#include "core/map/TileStream.h"

#include "core/common/HexText.h"

namespace {
constexpr quint8 kEnd = 0xFF;
constexpr int kLongForm = 7;

QString at(std::int64_t offset) {
    return QLatin1Char('$') + hexText(offset, 4);
}

// Swaps nibbles, then bit pairs, then single bits: 01 becomes 10, 40 and finally 80.
quint8 reversedBits(quint8 b) {
    b = quint8((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = quint8((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return quint8((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

class Decoder {
public:
    // Keeps a pointer into rom, so the array must outlive the decoder and stay unchanged.
    Decoder(const QByteArray& rom, std::int64_t offset)
        : m_data(reinterpret_cast<const quint8*>(rom.constData())), m_size(rom.size()), m_pos(offset) {
        m_result.bytes.reserve(kTileStreamLimit);
    }

    TileStreamResult run() {
        if (m_pos < 0 || m_pos >= m_size) {
            m_result.error =
                QStringLiteral("the offset %1 lies outside the ROM (%2 bytes)").arg(at(m_pos)).arg(m_size);
            return finish();
        }
        while (step()) {
        }
        return finish();
    }

private:
    TileStreamResult finish() {
        m_result.end = m_pos;
        // Moves the result out, so a decoder serves for one run.
        return std::move(m_result);
    }

    // Returns false so that callers can pass the failure straight up; step's false then ends the
    // loop in run.
    bool fail(const QString& text) {
        m_result.error = text;
        return false;
    }

    bool next(quint8& b) {
        if (m_pos >= m_size)
            return fail(QStringLiteral("the stream runs past the end of the ROM (%1 bytes) at %2")
                            .arg(m_size)
                            .arg(at(m_pos)));
        b = m_data[m_pos++];
        return true;
    }

    // Refuses n more bytes of output before any of them is made.
    bool room(int n) {
        if (m_result.bytes.size() + n <= kTileStreamLimit) return true;
        return fail(QStringLiteral("the command at %1 makes the data grow past 256 tiles (%2 bytes)")
                        .arg(at(m_command))
                        .arg(kTileStreamLimit));
    }

    // A first byte with the high bit set counts back from the end of the output: 80 is the last
    // byte made, FF the 128th from the end. Otherwise two bytes, high one first, give an offset
    // from the start: 01 20 is 288. The result can be negative or too large, which copy checks.
    bool position(qsizetype& p) {
        quint8 b = 0;
        if (!next(b)) return false;
        if (b & 0x80) {
            p = m_result.bytes.size() - (b & 0x7F) - 1;
            return true;
        }
        quint8 low = 0;
        if (!next(low)) return false;
        p = qsizetype(b) << 8 | low;
        return true;
    }

    bool copy(int command, int n) {
        qsizetype p = 0;
        if (!position(p)) return false;
        QByteArray& out = m_result.bytes;
        // Command 6 reads downwards from p, so its lowest byte is p - (n - 1): p = 5 with n = 8
        // gives -2 and is refused.
        const qsizetype first = command == 6 ? p - (n - 1) : p;
        if (p < 0 || first < 0)
            return fail(
                QStringLiteral("the copy at %1 reads before the start of the data").arg(at(m_command)));
        // A forward copy may overlap what it writes; it must start among the bytes made.
        if (p >= out.size())
            return fail(QStringLiteral("the copy at %1 reads past the end of the data (%2 bytes so far)")
                            .arg(at(m_command))
                            .arg(out.size()));
        if (!room(n)) return false;
        for (int i = 0; i < n; ++i) {
            // Reading one byte per append lets a forward copy reach bytes it has just made:
            // starting at the last byte with n = 4 repeats that byte four times.
            const quint8 b = quint8(out.at(command == 6 ? p - i : p + i));
            out.append(char(command == 5 ? reversedBits(b) : b));
        }
        return true;
    }

    bool step() {
        m_command = m_pos;
        quint8 b = 0;
        if (!next(b)) return false;
        // Must come before the long form test, as FF has the same top three bits; it stops the
        // loop with no error set.
        if (b == kEnd) return false;
        int command = b >> 5;
        // Lengths are stored less one, so the short form covers 1 to 32 bytes.
        int n = (b & 0x1F) + 1;
        if (command == kLongForm) {
            command = (b >> 2) & 7;
            quint8 low = 0;
            if (!next(low)) return false;
            // The long form has a ten-bit length, up to 1024: E5 2B is command 1 with n = (1 << 8
            // | 2B) + 1 = 300.
            n = ((b & 3) << 8 | low) + 1;
            if (command == kLongForm)
                return fail(
                    QStringLiteral("the byte %1 at %2 is no command").arg(hexText(b, 2), at(m_command)));
        }
        QByteArray& out = m_result.bytes;
        switch (command) {
        case 0:
            if (!room(n)) return false;
            for (int i = 0; i < n; ++i) {
                quint8 v = 0;
                if (!next(v)) return false;
                out.append(char(v));
            }
            return true;
        case 1: {
            quint8 v = 0;
            if (!next(v) || !room(n)) return false;
            out.append(n, char(v));
            return true;
        }
        case 2: {
            quint8 v[2] = {};
            if (!next(v[0]) || !next(v[1]) || !room(n)) return false;
            // n counts bytes, not pairs, so an odd n ends on the first value.
            for (int i = 0; i < n; ++i)
                out.append(char(v[i % 2]));
            return true;
        }
        case 3:
            if (!room(n)) return false;
            out.append(n, '\0');
            return true;
        // Only 4, 5 and 6 get here, since 7 was refused above.
        default:
            return copy(command, n);
        }
    }

    const quint8* m_data;
    std::int64_t m_size;
    std::int64_t m_pos;
    // Where the current command began, for error texts, since m_pos has already moved past it.
    std::int64_t m_command = 0;
    TileStreamResult m_result;
};
} // namespace

TileStreamResult decompressTileStream(const QByteArray& rom, std::int64_t offset) {
    return Decoder(rom, offset).run();
}
