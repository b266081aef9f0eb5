#include "core/map/DeflatePiece.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>

namespace deflatepiece {
namespace {

// Reads a deflate stream's bits, least significant first, from a word of up to 63 bits filled a
// few bytes at a time; past the end it reads zeros, and the caller checks the position against
// the size.
class BitReader {
public:
    BitReader(const quint8* data, qsizetype size) : m_data(data), m_size(size) {}

    // At least 56 bits ready.
    void refill() {
        if (m_next + 8 <= m_size) {
            m_bits |= qFromLittleEndian<quint64>(m_data + m_next) << m_count;
            m_next += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        for (; m_count <= 56; m_count += 8, ++m_next)
            m_bits |= quint64(m_next < m_size ? m_data[m_next] : 0) << m_count;
    }
    int ready() const { return m_count; }
    // Of the bits ready.
    quint32 peek(int count) const { return quint32(m_bits & ((quint64(1) << count) - 1)); }
    void drop(int count) {
        m_bits >>= count;
        m_count -= count;
    }
    quint32 take(int count) {
        refill();
        const quint32 v = peek(count);
        drop(count);
        return v;
    }
    void toByte() {
        refill();
        drop(m_count & 7);
    }
    void seek(qint64 pos) {
        m_next = qsizetype(pos >> 3);
        m_bits = 0;
        m_count = 0;
    }
    qint64 pos() const { return qint64(m_next) * 8 - m_count; }
    bool overrun() const { return pos() > qint64(m_size) * 8; }

private:
    const quint8* m_data;
    qsizetype m_size;
    qsizetype m_next = 0; // the next byte to read into the word
    quint64 m_bits = 0;
    int m_count = 0; // bits ready in the word
};

// A canonical Huffman code, decoded through a table over as many bits as its longest code.
class Huffman {
public:
    Huffman(const quint8* lengths, int count) {
        std::array<int, 16> perLength{};
        for (int s = 0; s < count; ++s)
            ++perLength[lengths[s]];
        perLength[0] = 0;
        m_bits = 0;
        for (int l = 15; l > 0 && !m_bits; --l)
            if (perLength[l]) m_bits = l;
        // A code may be empty (a block of literals alone); decoding it fails, as it should.
        std::array<quint32, 16> next{};
        quint32 code = 0;
        for (int l = 1; l <= 15; ++l) {
            code = (code + quint32(perLength[l - 1])) << 1;
            next[l] = code;
        }
        m_table.assign(size_t(1) << m_bits, 0);
        for (int s = 0; s < count; ++s) {
            const int l = lengths[s];
            if (!l) continue;
            const quint32 c = next[l]++;
            if (c >= (1u << l)) throw Failed(); // more codes than the lengths allow
            quint32 reversed = 0;
            for (int i = 0; i < l; ++i)
                reversed |= ((c >> i) & 1u) << (l - 1 - i);
            for (quint32 i = reversed; i < m_table.size(); i += 1u << l)
                m_table[i] = quint16(s << 4 | l);
        }
    }
    // Needs 15 bits ready.
    int decode(BitReader& in) const {
        const quint16 entry = m_table[in.peek(m_bits)];
        if (!entry) throw Failed();
        in.drop(entry & 15);
        return entry >> 4;
    }

private:
    int m_bits;
    std::vector<quint16> m_table;
};

// Reads one compressed block's symbols up to its end: literals a few at a time, a length and its
// distance (48 bits at most) from one filling.
void skipSymbols(BitReader& in, const Huffman& literals, const Huffman& distances) {
    for (;;) {
        in.refill();
        if (in.overrun()) throw Failed();
        int symbol;
        do
            symbol = literals.decode(in);
        while (symbol < 256 && in.ready() >= 15);
        if (symbol < 256) continue;
        if (symbol == 256) return;
        if (symbol > 285) throw Failed();
        in.refill();
        in.drop(symbol < 265 || symbol == 285 ? 0 : (symbol - 261) / 4);
        const int distance = distances.decode(in);
        if (distance > 29) throw Failed();
        in.drop(distance < 4 ? 0 : (distance - 2) / 2);
    }
}

void skipDynamicBlock(BitReader& in) {
    const int literalCount = int(in.take(5)) + 257, distanceCount = int(in.take(5)) + 1;
    const int lengthCodes = int(in.take(4)) + 4;
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    std::array<quint8, 19> codeLengths{};
    for (int i = 0; i < lengthCodes; ++i)
        codeLengths[size_t(kOrder[i])] = quint8(in.take(3));
    const Huffman lengthCode(codeLengths.data(), 19);
    std::array<quint8, 320> lengths{};
    for (int i = 0; i < literalCount + distanceCount;) {
        in.refill();
        const int symbol = lengthCode.decode(in);
        int repeat = 1;
        quint8 value = quint8(symbol);
        if (symbol == 16) {
            if (i == 0) throw Failed();
            value = lengths[size_t(i - 1)];
            repeat = 3 + int(in.take(2));
        } else if (symbol == 17) {
            value = 0;
            repeat = 3 + int(in.take(3));
        } else if (symbol == 18) {
            value = 0;
            repeat = 11 + int(in.take(7));
        }
        if (i + repeat > literalCount + distanceCount || in.overrun()) throw Failed();
        std::fill_n(lengths.begin() + i, repeat, value);
        i += repeat;
    }
    skipSymbols(in, Huffman(lengths.data(), literalCount),
                Huffman(lengths.data() + literalCount, distanceCount));
}

void skipFixedBlock(BitReader& in) {
    static const std::pair<Huffman, Huffman> fixed = [] {
        std::array<quint8, 288> literals{};
        std::fill(literals.begin(), literals.begin() + 144, quint8(8));
        std::fill(literals.begin() + 144, literals.begin() + 256, quint8(9));
        std::fill(literals.begin() + 256, literals.begin() + 280, quint8(7));
        std::fill(literals.begin() + 280, literals.end(), quint8(8));
        std::array<quint8, 32> distances;
        distances.fill(5);
        return std::pair(Huffman(literals.data(), 288), Huffman(distances.data(), 32));
    }();
    skipSymbols(in, fixed.first, fixed.second);
}

} // namespace

QByteArray leftOpen(QByteArray stream) {
    BitReader in(reinterpret_cast<const quint8*>(stream.constData()), stream.size());
    for (;;) {
        const qint64 start = in.pos();
        const bool final = in.take(1);
        switch (in.take(2)) {
        case 0: {
            in.toByte();
            const quint32 length = in.take(16), check = in.take(16);
            if ((length ^ check) != 0xFFFF) throw Failed();
            in.seek(in.pos() + qint64(length) * 8);
            break;
        }
        case 1:
            skipFixedBlock(in);
            break;
        case 2:
            skipDynamicBlock(in);
            break;
        default:
            throw Failed();
        }
        if (in.overrun()) throw Failed();
        if (!final) continue;
        // The block is no longer the last; after its end come an empty stored block's three
        // header bits, all zero, padding to the byte, and its length and the length's complement.
        stream[start >> 3] = char(quint8(stream[start >> 3]) & ~(1u << (start & 7)));
        const qint64 end = in.pos();
        const qsizetype bytes = qsizetype((end + 3 + 7) >> 3);
        stream.resize(bytes);
        if (end & 7) stream[end >> 3] = char(quint8(stream[end >> 3]) & ((1u << (end & 7)) - 1));
        for (qsizetype i = (end + 7) >> 3; i < bytes; ++i)
            stream[i] = '\0';
        stream.append("\x00\x00\xFF\xFF", 4);
        return stream;
    }
}

Compressor::Compressor(int level) : m_compressor(libdeflate_alloc_compressor(std::clamp(level, 0, 12))) {
    if (!m_compressor) throw Failed();
}

Compressor::~Compressor() {
    libdeflate_free_compressor(m_compressor);
}

QByteArray Compressor::compress(const uchar* data, qsizetype size, bool last) {
    // Only the pages written are taken: as many as the piece's deflated size.
    QByteArray out(qsizetype(libdeflate_deflate_compress_bound(m_compressor, size_t(size))),
                   Qt::Uninitialized);
    const size_t written =
        libdeflate_deflate_compress(m_compressor, data, size_t(size), out.data(), size_t(out.size()));
    if (written == 0) throw Failed();
    out.resize(qsizetype(written));
    out.squeeze();
    return last ? out : leftOpen(std::move(out));
}

quint32 adler32(quint32 adler, const uchar* data, qsizetype size) {
    return libdeflate_adler32(adler, data, size_t(size));
}

} // namespace deflatepiece
