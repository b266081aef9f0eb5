/*
 * Checks that deflate streams made separately can be joined end to end and read as one, with zlib
 * as the independent judge. Compressor makes the pieces of one stream, of which only the last is
 * told to end it; leftOpen takes a finished stream and changes it so that another can follow.
 * inflated() returns the bytes and also tells whether the stream ended with the last input byte.
 * The tests check both, because the right bytes alone would not reveal data left over after the
 * end.
 */
#include "core/map/DeflatePiece.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <zlib.h>

namespace {
// Inflates a raw deflate stream that must end exactly where the bytes do.
QByteArray inflated(const QByteArray& stream, qsizetype expectedSize, bool* endedAtTheEnd) {
    z_stream z{};
    // Negative window bits select raw deflate, with no zlib header or checksum around the data; 15
    // allows the full 32 KB window.
    inflateInit2(&z, -15);
    // The 64 spare bytes let a stream that yields slightly too much show up as a wrong result
    // instead of stopping at a full buffer.
    QByteArray out(expectedSize + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // Z_STREAM_END alone is not enough: if an earlier piece had ended the stream, the pieces after
    // it would remain in avail_in.
    const int result = inflate(&z, Z_FINISH);
    *endedAtTheEnd = result == Z_STREAM_END && z.avail_in == 0;
    out.resize(qsizetype(z.total_out));
    inflateEnd(&z);
    return out;
}

// Bytes of several kinds, so that the compressor writes stored, fixed and dynamic blocks.
QByteArray content(const QString& kind, qsizetype size) {
    // The fixed seed gives the same bytes on each run. A kind not named below, such as "zeros",
    // keeps the zero fill.
    QRandomGenerator random(7);
    QByteArray bytes(size, '\0');
    if (kind == QLatin1String("random")) {
        for (char& b : bytes)
            b = char(random.bounded(256));
    } else if (kind == QLatin1String("rows")) {
        // Rows of a few colours, every other row repeated, as a map picture's are.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char((i / 7 % 5) * 40 + (i / 900 % 2 ? 0 : i / 1800 % 3));
    } else if (kind == QLatin1String("mixed")) {
        // Runs of 4096 bytes alternate, a repeating pattern of 13 values first and random bytes
        // next, so easy and hard data meet within one piece.
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = char(i / 4096 % 2 ? random.bounded(256) : i % 13);
    }
    return bytes;
}

// zlib's own raw stream of data, ended as a final block.
QByteArray zlibStream(const QByteArray& data, int level, int strategy) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy);
    // deflateBound is asked after deflateInit2 because it depends on the chosen settings. With
    // that much room a single Z_FINISH call completes the stream.
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}
} // namespace

class TestDeflatePiece : public QObject {
    Q_OBJECT

private slots:
    // Pieces compressed alone and joined in order inflate as one stream to the bytes given,
    // ending where the last piece does.
    void piecesJoinIntoOneStream_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("pieceSize");
        QTest::newRow("zeros, one byte a piece") << "zeros" << 8 << 1;
        QTest::newRow("zeros, level 1") << "zeros" << 1 << 70000;
        QTest::newRow("random, stored") << "random" << 0 << 100000;
        QTest::newRow("random, level 8") << "random" << 8 << 300001;
        QTest::newRow("map rows, level 8") << "rows" << 8 << 524288;
        // Level 12 is above zlib's highest, 9, so the compressor must accept a wider range than
        // zlib does.
        QTest::newRow("map rows, level 12") << "rows" << 12 << 200000;
        QTest::newRow("mixed, small pieces") << "mixed" << 6 << 5000;
        QTest::newRow("mixed, level 8") << "mixed" << 8 << 400000;
    }
    void piecesJoinIntoOneStream() {
        QFETCH(QString, kind);
        QFETCH(int, level);
        QFETCH(int, pieceSize);
        // One-byte pieces get only 5 bytes in total. The other rows get 1100000, which pieces of
        // 400000 split into two full ones and a last one of 300000.
        const qsizetype total = pieceSize < 10 ? 5 : 1100000;
        const QByteArray data = content(kind, total);
        QByteArray stream;
        // An Adler-32 checksum starts from 1, not 0. Each piece continues from the previous value,
        // and the result must equal zlib's checksum of the whole data.
        quint32 adler = 1;
        deflatepiece::Compressor compressor(level);
        for (qsizetype from = 0; from < total; from += pieceSize) {
            const qsizetype n = std::min<qsizetype>(pieceSize, total - from);
            const auto* piece = reinterpret_cast<const uchar*>(data.constData()) + from;
            stream += compressor.compress(piece, n, from + n >= total);
            adler = deflatepiece::adler32(adler, piece, n);
        }
        bool ended = false;
        QCOMPARE(inflated(stream, total, &ended), data);
        QVERIFY(ended);
        QCOMPARE(adler,
                 quint32(adler32_z(1, reinterpret_cast<const Bytef*>(data.constData()), size_t(total))));
    }

    // Any complete stream is left open, whatever its blocks: another stream after it inflates
    // as its continuation.
    void streamsOfEveryBlockKindAreLeftOpen_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("strategy");
        QTest::addColumn<QString>("kind");
        // A stored block holds at most 65535 bytes, so the 90000 bytes take several blocks, and
        // leftOpen must get past the earlier ones to the last.
        QTest::newRow("stored") << 0 << int(Z_DEFAULT_STRATEGY) << "rows";
        QTest::newRow("fixed codes") << 6 << int(Z_FIXED) << "rows";
        QTest::newRow("dynamic codes") << 9 << int(Z_DEFAULT_STRATEGY) << "mixed";
        QTest::newRow("literals only") << 6 << int(Z_HUFFMAN_ONLY) << "random";
        QTest::newRow("empty") << 6 << int(Z_DEFAULT_STRATEGY) << "none";
    }
    void streamsOfEveryBlockKindAreLeftOpen() {
        QFETCH(int, level);
        QFETCH(int, strategy);
        QFETCH(QString, kind);
        const QByteArray first = kind == QLatin1String("none") ? QByteArray() : content(kind, 90000);
        const QByteArray second = content(QStringLiteral("rows"), 1000);
        // The second stream is appended at a whole byte, so the first must end on a byte boundary
        // with no block marked final.
        const QByteArray stream = deflatepiece::leftOpen(zlibStream(first, level, strategy)) +
                                  zlibStream(second, 6, Z_DEFAULT_STRATEGY);
        bool ended = false;
        QCOMPARE(inflated(stream, first.size() + second.size(), &ended), first + second);
        QVERIFY(ended);
    }

    // A stream cut short or damaged is refused, not read past its end.
    void brokenStreamsAreRefused_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("damage");
        // A positive cut divides the length, 0 keeps one byte, and -1 leaves the length alone for
        // the row that damages the header instead.
        QTest::newRow("cut in half") << 2 << false;
        QTest::newRow("only the first byte") << 0 << false;
        QTest::newRow("block type 3") << -1 << true;
    }
    void brokenStreamsAreRefused() {
        QFETCH(int, cut);
        QFETCH(bool, damage);
        QByteArray stream = zlibStream(content(QStringLiteral("mixed"), 50000), 9, Z_DEFAULT_STRATEGY);
        if (cut > 0) stream.truncate(stream.size() / cut);
        if (cut == 0) stream.truncate(1);
        // Bit 0 of a block header marks the final block and bits 1 and 2 give its type, so 0x06
        // sets type 3 and leaves the final mark as it was.
        if (damage) stream[0] = char(stream[0] | 0x06); // block type 3 does not exist
        QVERIFY_THROWS_EXCEPTION(deflatepiece::Failed, deflatepiece::leftOpen(stream));
    }
};

QTEST_GUILESS_MAIN(TestDeflatePiece)
#include "tst_deflatepiece.moc"
