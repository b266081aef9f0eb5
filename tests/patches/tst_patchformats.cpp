// The BPS and IPS writers and readers: every action and record kind, the refusals, and round
// trips of make then apply on the demo ROM and on random edits.
#include "DemoWorld.h"

#include "core/common/TolvaneError.h"
#include "core/patches/BpsPatch.h"
#include "core/patches/Crc32.h"
#include "core/patches/IpsPatch.h"
#include "core/patches/Patches.h"
#include "core/rom/RomImage.h"
#include "support/TestWorld.h"

#include <QRandomGenerator>
#include <QtTest>
#include <optional>

namespace {
// The values are the low two bits of an encoded BPS action, as `action` packs them, so their order
// is part of the format and must not change.
enum Kind : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// Builds a BPS patch action by action, as another patcher would write it.
class BpsBuilder {
public:
    // The sizes are claims: they go into the header as given and are never checked against the
    // bytes later handed to `finish`. The refusal rows rely on that to announce a source or target
    // of the wrong size. `BpsBuilder(8, 4)` writes "BPS1" 88 84 80, the last byte being a metadata
    // length of zero.
    BpsBuilder(std::uint64_t sourceSize, std::uint64_t targetSize, const QByteArray& metadata = {}) {
        m_bytes = "BPS1";
        number(sourceSize);
        number(targetSize);
        number(std::uint64_t(metadata.size()));
        m_bytes += metadata;
    }
    // Writes seven bits at a time, lowest first, and sets the high bit on the last byte. 300 gives
    // 2C with 2 left over, which drops to 1 and ends as 81, so the bytes are 2C 81.
    BpsBuilder& number(std::uint64_t v) {
        for (;;) {
            const char x = char(v & 0x7F);
            v >>= 7;
            if (v == 0) {
                m_bytes.append(char(x | 0x80));
                return *this;
            }
            m_bytes.append(x);
            // Taking one off is what leaves a single form for each value. Without it 128 would
            // come out as 00 81, and 00 80 would be a second way to write 0.
            --v;
        }
    }
    // The length is stored less one, above the two bits of the kind: a `TargetCopy` of 4 is (3 <<
    // 2) | 3 = 15, one byte 8F. The length must be at least 1, since 0 would wrap round to a huge
    // unsigned number.
    BpsBuilder& action(Kind kind, std::uint64_t length) { return number(((length - 1) << 2) | kind); }
    // The sign sits in the lowest bit and the magnitude above it: 4 becomes 8, -6 becomes 13. A
    // copy's distance counts from where the previous copy of the same kind stopped, not from the
    // current output position.
    BpsBuilder& distance(std::int64_t d) {
        return number(d < 0 ? (std::uint64_t(-d) << 1) | 1 : std::uint64_t(d) << 1);
    }
    // Carries the literal bytes that follow a `TargetRead`, and also the malformed numbers of the
    // refusal rows, so nothing is checked here.
    BpsBuilder& raw(const QByteArray& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    // The three CRCs; wrongTarget/wrongPatch spoil one on purpose.
    QByteArray finish(const QByteArray& source, const QByteArray& target, bool wrongPatch = false) const {
        // Works on a copy, as the method is const. The order is fixed by the format: source,
        // target, then the patch's own CRC, which covers all bytes before it, the first two CRCs
        // included. A row that wants a wrong source or target CRC passes other bytes here, such as
        // "ABCDEFGX" for the source.
        QByteArray out = m_bytes;
        appendCrc(out, crc32Of(source));
        appendCrc(out, crc32Of(target));
        // The CRC is computed from `out` before its own four bytes are appended. Flipping its
        // lowest bit spoils this checksum alone, so the rest of the patch stays well formed.
        appendCrc(out, crc32Of(out) ^ (wrongPatch ? 1u : 0u));
        return out;
    }

private:
    // Lowest byte first, unlike the IPS numbers: CBF43926 is written as 26 39 F4 CB.
    static void appendCrc(QByteArray& out, std::uint32_t crc) {
        for (int i = 0; i < 4; ++i)
            out.append(char(crc >> (8 * i)));
    }
    QByteArray m_bytes;
};

// Eight different letters, so each byte of a result shows which source position it was read from.
// The builders in the rows pass 8 as the source size to match.
const QByteArray kSource = "ABCDEFGH";

// Adds the magic but not the closing "EOF". Each row passes that itself, so it can leave it out or
// put bytes after it.
QByteArray ips(std::initializer_list<QByteArray> parts) {
    QByteArray out = "PATCH";
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

// Highest byte first, keeping only the low `bytes` bytes of the value; anything above is dropped
// silently. `be(3, 3)` gives 00 00 03.
QByteArray be(qint64 value, int bytes) {
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The data must have 1 to 65535 bytes. Empty data would write a size of 0, which marks a run
// record instead, and a longer size would lose its high bits in the two-byte field.
QByteArray record(qint64 offset, const QByteArray& data) {
    return be(offset, 3) + be(data.size(), 2) + data;
}

// The zero size tells a reader that a two-byte run length and one byte to repeat follow, so a run
// takes 8 bytes whatever its length. `runRecord(4, 20, '\x11')` is 00 00 04 00 00 00 14 11.
QByteArray runRecord(qint64 offset, qint64 length, char byte) {
    return be(offset, 3) + be(0, 2) + be(length, 2) + QByteArray(1, byte);
}

// Padded on the left to eight digits, because a CRC with leading zeros would otherwise be shorter
// than the text expected in the message.
QString crcHex(std::uint32_t crc) {
    return QString::number(crc, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

// Turns the outcome into text the rows can search. A patch that applies gives "(applied)", which
// holds none of the expected reasons, so the caller's check fails and prints it. Exceptions of
// other types are not caught here.
QString refusal(const QByteArray& patch, const QByteArray& rom) {
    try {
        applyPatch(patch, rom);
    } catch (const TolvaneError& e) {
        return e.text();
    }
    return QStringLiteral("(applied)");
}

// Random edits of the kinds a ROM hacker makes: bytes changed here and there, runs overwritten,
// runs filled with one byte, and the ROM grown or cut.
QByteArray randomEdit(const QByteArray& rom, quint32 seed) {
    // The fixed seed makes the edits repeat from run to run, so a failing row can be run again by
    // its name.
    QRandomGenerator random(seed);
    QByteArray edited = rom;
    const int edits = 1 + random.bounded(40);
    for (int i = 0; i < edits && !edited.isEmpty(); ++i) {
        const int at = random.bounded(int(edited.size()));
        // The length is clipped to what is left after `at`: with 1000 bytes and `at` 990, at most
        // 10 are touched. The edits in the loop therefore never change the size, and resizing is
        // left to the switch after it.
        const int length = std::min(int(edited.size()) - at, 1 + random.bounded(300));
        switch (random.bounded(4)) {
        case 0:
            edited[at] = char(random.bounded(256));
            break;
        case 1:
            for (int k = 0; k < length; ++k)
                edited[at + k] = char(random.bounded(256));
            break;
        case 2:
            // The replacement is as long as what it replaces, so this overwrites in place rather
            // than inserting.
            edited.replace(at, length, QByteArray(length, char(random.bounded(256))));
            break;
        default:
            // A run of a few values, as tables of small numbers look.
            for (int k = 0; k < length; ++k)
                edited[at + k] = char(random.bounded(3));
        }
    }
    switch (random.bounded(3)) {
    case 0:
        edited.append(QByteArray(random.bounded(5000), char(random.bounded(256))));
        break;
    case 1:
        // Cuts off between nothing and half: the bound is exclusive, so the + 1 lets the full half
        // be drawn and keeps the bound above zero for an empty array.
        edited.truncate(edited.size() - random.bounded(int(edited.size()) / 2 + 1));
        break;
    default:
        break;
    }
    return edited;
}
} // namespace

// Most tests come as a pair: Qt Test calls the slot ending in `_data` to fill a table, then runs
// the slot without that ending once for each row. The class has no fields, so rows and tests share
// no state through it and can run alone or in another order.
class TestPatchFormats : public QObject {
    Q_OBJECT
private slots:
    // This is the published check value of CRC-32. It is pinned here because `BpsBuilder` uses the
    // same `crc32Of` as these tests' expectations, so a changed polynomial could otherwise agree
    // with itself and go unnoticed.
    void crcIsTheStandardOne() { QCOMPARE(crc32Of("123456789"), 0xCBF43926u); }

    // Each number has one form: 7 bits a byte, the last marked, one taken off between.
    void bpsNumbers_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("0") << 0 << QByteArray("\x80", 1);
        QTest::newRow("127") << 127 << QByteArray("\xFF", 1);
        QTest::newRow("128") << 128 << QByteArray("\x00\x80", 2);
        // The largest two-byte number: 127 + (127 + 1) * 128 = 16511. The next row is the first to
        // need three bytes.
        QTest::newRow("16511") << 16511 << QByteArray("\x7F\xFF", 2);
        QTest::newRow("16512") << 16512 << QByteArray("\x00\x00\x80", 3);
    }
    void bpsNumbers() {
        QFETCH(int, size);
        QFETCH(QByteArray, encoded);
        // The array's length is the number under test. Using the same bytes as source and target
        // puts that number in the header twice, right after the four bytes of magic.
        const QByteArray bytes(size, 'x');
        const QByteArray patch = makeBpsPatch(bytes, bytes);
        // "BPS1", source size, target size, no metadata.
        QCOMPARE(patch.mid(4, 2 * encoded.size() + 1), encoded + encoded + QByteArray("\x80", 1));
        QCOMPARE(applyBpsPatch(patch, bytes, RomImage::kMaxSize), bytes);
    }

    void bpsActions_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("target");
        const QByteArray s = kSource;
        QTest::newRow("source read") << BpsBuilder(8, 4).action(SourceRead, 4).finish(s, "ABCD")
                                     << QByteArray("ABCD");
        QTest::newRow("target read") << BpsBuilder(8, 3).action(TargetRead, 3).raw("xyz").finish(s, "xyz")
                                     << QByteArray("xyz");
        // `SourceRead` has no position of its own; it reads the source at the current output
        // offset. After "xy" that offset is 2, so the result goes on with "CDE" and not "ABC".
        QTest::newRow("source read follows the output")
            << BpsBuilder(8, 5).action(TargetRead, 2).raw("xy").action(SourceRead, 3).finish(s, "xyCDE")
            << QByteArray("xyCDE");
        // The first copy moves to 4, takes "EF" and leaves the source position at 6. The second
        // goes back 6 to 0 and takes "AB". Counting the distance from the start or from the output
        // position would fail here.
        QTest::newRow("source copy forward and back") << BpsBuilder(8, 4)
                                                             .action(SourceCopy, 2)
                                                             .distance(4)
                                                             .action(SourceCopy, 2)
                                                             .distance(-6)
                                                             .finish(s, "EFAB")
                                                      << QByteArray("EFAB");
        // The copy starts at the first "z" and asks for four bytes when only one exists. It works
        // only if the bytes are copied one at a time, each read seeing what was just written; a
        // block copy would not do.
        QTest::newRow("target copy repeats what it writes") << BpsBuilder(8, 5)
                                                                   .action(TargetRead, 1)
                                                                   .raw("z")
                                                                   .action(TargetCopy, 4)
                                                                   .distance(0)
                                                                   .finish(s, "zzzzz")
                                                            << QByteArray("zzzzz");
        // The target copy position starts at 0, moves to 2 for "yz" and stands at 4 afterwards, so
        // -4 returns it to 0 for "wx". It is kept apart from the end of the output, which is at 6
        // by then.
        QTest::newRow("target copy moves its own position") << BpsBuilder(8, 8)
                                                                   .action(TargetRead, 4)
                                                                   .raw("wxyz")
                                                                   .action(TargetCopy, 2)
                                                                   .distance(2)
                                                                   .action(TargetCopy, 2)
                                                                   .distance(-4)
                                                                   .finish(s, "wxyzyzwx")
                                                            << QByteArray("wxyzyzwx");
        // With a target of no bytes there is no action at all, and the checksums follow the header
        // directly.
        QTest::newRow("empty target") << BpsBuilder(8, 0).finish(s, "") << QByteArray("");
        QTest::newRow("metadata is passed over")
            << BpsBuilder(8, 2, "<notes>by someone</notes>").action(SourceRead, 2).finish(s, "AB")
            << QByteArray("AB");
    }
    void bpsActions() {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, target);
        // Goes through `applyPatch`, so these rows also cover the choice of format from the
        // patch's first bytes.
        QCOMPARE(applyPatch(patch, kSource), target);
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("reason");
        const QByteArray s = kSource;
        QTest::newRow("empty") << QByteArray() << "the file is empty";
        QTest::newRow("neither format") << QByteArray("UPS1abcdefghijklmnop") << "not a BPS or IPS patch";
        QTest::newRow("bps cut") << QByteArray("BPS1\x88\x88") << "cut short";
        // The bytes stand where the first action is expected. Ten groups of seven bits already
        // exceed 64 bits before the closing byte is reached.
        QTest::newRow("bps number over 64 bits")
            << BpsBuilder(8, 1).raw(QByteArray(10, '\x7F')).raw("\x80").finish(s, "A") << "overflows 64 bits";
        // Byte 6 is the metadata length, after four bytes of magic and one byte for each size; C0
        // encodes 64. The swap is made after `finish`, so the patch's own CRC no longer fits, yet
        // the row expects the metadata to be named as the reason.
        QTest::newRow("bps metadata past the end")
            << BpsBuilder(8, 1).raw("").finish(s, "A").replace(6, 1, "\xC0")
            << "metadata of 64 bytes runs past its end";
        QTest::newRow("bps source of another size")
            << BpsBuilder(9, 1).action(SourceRead, 1).finish(s, "A") << "made for another ROM (of 9 bytes";
        // The other source has the same length, so the size check passes and only the CRC can tell
        // the two apart. The message gives the patch's CRC first and the file's second.
        QTest::newRow("bps source of another crc")
            << BpsBuilder(8, 1).action(SourceRead, 1).finish("ABCDEFGX", "A")
            << QStringLiteral("this patch was made for another ROM (CRC-32 %1, this file's is %2)")
                   .arg(crcHex(crc32Of("ABCDEFGX")), crcHex(crc32Of(s)));
        // No action follows, so the refusal has to come from the size in the header, not from
        // reading on.
        QTest::newRow("bps target over 8 MiB")
            << BpsBuilder(8, RomImage::kMaxSize + 1).finish(s, "") << "more than the 8388608 bytes (8 MiB)";
        // The target is declared as 10 bytes so that the action fits it and only the 8-byte source
        // falls short. Here and in the copy rows below, the target CRC is that of no bytes, which
        // is enough because the action is refused before any result is compared.
        QTest::newRow("bps source read past the source")
            << BpsBuilder(8, 10).action(SourceRead, 10).finish(s, "") << "reads past the end of the source";
        QTest::newRow("bps source copy before the start")
            << BpsBuilder(8, 1).action(SourceCopy, 1).distance(-1).finish(s, "")
            << "before the start of the source";
        // Starts inside the source, at 7, but the second byte would be at 8, one past the last.
        QTest::newRow("bps source copy past the end")
            << BpsBuilder(8, 2).action(SourceCopy, 2).distance(7).finish(s, "")
            << "past the end of the source";
        QTest::newRow("bps target copy of nothing written")
            << BpsBuilder(8, 2).action(TargetCopy, 2).distance(0).finish(s, "")
            << "past the end of the output";
        // One byte has been written, so position 1 is the end of the output and holds nothing yet.
        // Distance 0 would be accepted here, as the repeating copy in `bpsActions_data` shows.
        QTest::newRow("bps target copy at the output's end")
            << BpsBuilder(8, 3).action(TargetRead, 1).raw("z").action(TargetCopy, 2).distance(1).finish(s, "")
            << "past the end of the output";
        QTest::newRow("bps target copy before the start") << BpsBuilder(8, 3)
                                                                 .action(TargetRead, 1)
                                                                 .raw("z")
                                                                 .action(TargetCopy, 2)
                                                                 .distance(-1)
                                                                 .finish(s, "")
                                                          << "before the start of the output";
        QTest::newRow("bps action past the target")
            << BpsBuilder(8, 2).action(TargetRead, 3).raw("xyz").finish(s, "xy") << "runs past the 2 bytes";
        // Only "xyz" stands between the action and the 12 bytes of checksums, which must not be
        // taken as data.
        QTest::newRow("bps target read into the checksums")
            << BpsBuilder(8, 20).action(TargetRead, 20).raw("xyz").finish(s, "") << "run into the checksums";
        QTest::newRow("bps ends early")
            << BpsBuilder(8, 4).action(SourceRead, 2).finish(s, "AB") << "ends after 2 of the 4 bytes";
        // The actions are valid and give "AB", but the target CRC is that of "XY": the mismatch
        // shows only once the whole output is built.
        QTest::newRow("bps wrong result") << BpsBuilder(8, 2).action(SourceRead, 2).finish(s, "XY")
                                          << "its result is not what the patch was made";
        QTest::newRow("bps damaged") << BpsBuilder(8, 2).action(SourceRead, 2).finish(s, "AB", true)
                                     << "the patch is damaged";
        QTest::newRow("ips without eof") << ips({record(1, "x")}) << "has no \"EOF\"";
        QTest::newRow("ips cut in a header") << ips({QByteArray("\x00\x00", 2)}) << "has no \"EOF\"";
        // The offset in the message is where the record starts in the patch, right after the five
        // bytes of "PATCH". The ROM offset the record writes to is 1.
        QTest::newRow("ips cut in data")
            << ips({be(1, 3) + be(4, 2) + "xy"}) << "cut short inside the record at offset $000005";
        QTest::newRow("ips cut in a run")
            << ips({be(1, 3) + be(0, 2) + be(4, 2)}) << "cut short inside the record";
        // The offset is the highest that three bytes can hold, so the second data byte would land
        // at 16 MiB exactly.
        QTest::newRow("ips past 16 MiB") << ips({record(0xFFFFFF, "xy"), "EOF"}) << "writes past 16 MiB";
        // The offset fits an IPS record, but one byte written at 8388608 makes the ROM 8388609
        // bytes long, over the ROM limit rather than the format's.
        QTest::newRow("ips past 8 MiB")
            << ips({runRecord(RomImage::kMaxSize, 1, 'x'), "EOF"}) << "grow the ROM to 8388609 bytes";
        // After "EOF" a patch may end or carry a three-byte size to cut to. One, two and four
        // bytes are tried because each is neither, and one byte also checks the singular wording.
        QTest::newRow("ips bytes after eof") << ips({"EOF", "xy"}) << "2 bytes follow its \"EOF\"";
        QTest::newRow("ips one byte after eof")
            << ips({"EOF", "x"}) << "1 byte follows its \"EOF\" at offset $000005";
        QTest::newRow("ips four bytes after eof")
            << ips({"EOF", "wxyz"})
            << "4 bytes follow its \"EOF\" at offset $000005, where only a size of 3 bytes may";
    }
    void refusals() {
        QFETCH(QByteArray, patch);
        QFETCH(QString, reason);
        const QString text = refusal(patch, kSource);
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    void ipsRecords_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("record") << ips({record(2, "xy"), "EOF"}) << QByteArray("ABxyEFGH");
        QTest::newRow("run") << ips({runRecord(1, 3, 'z'), "EOF"}) << QByteArray("AzzzEFGH");
        // Both records write offset 1, and the later one wins: "12" and then "3" leave "13".
        // Applying them in another order would give "12".
        QTest::newRow("records in order")
            << ips({record(0, "12"), record(1, "3"), "EOF"}) << QByteArray("13CDEFGH");
        // Offsets 8 and 9 lie past the source and are written by no record, so they become zeros.
        // The explicit length 11 keeps the literal from ending at the first of them.
        QTest::newRow("grows with zeros") << ips({record(10, "x"), "EOF"}) << QByteArray("ABCDEFGH\0\0x", 11);
        QTest::newRow("cut") << ips({record(0, "x"), "EOF", be(3, 3)}) << QByteArray("xBC");
        // The trailing size can only shorten: 20 is more than the 8 bytes there are, and the
        // result is not padded.
        QTest::newRow("cut past the end cuts nothing") << ips({"EOF", be(20, 3)}) << kSource;
        QTest::newRow("nothing") << ips({"EOF"}) << kSource;
    }
    void ipsRecords() {
        QFETCH(QByteArray, patch);
        QFETCH(QByteArray, target);
        QCOMPARE(applyPatch(patch, kSource), target);
    }

    // Exact bytes: a changed run as a record, a long run of one byte as a run-length record,
    // nearby runs merged, the size to cut to.
    void ipsWriter_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("patch");
        const QByteArray zeros(40, '\0');
        QByteArray oneByte = zeros;
        oneByte[2] = 'x';
        QTest::newRow("one byte") << zeros << oneByte << ips({record(2, "x"), "EOF"});
        QByteArray run = zeros;
        run.replace(4, 20, QByteArray(20, '\x11'));
        // The run takes 8 bytes, against 25 for a record carrying the 20 bytes.
        QTest::newRow("run of one byte") << zeros << run << ips({runRecord(4, 20, '\x11'), "EOF"});
        QByteArray nearby = zeros;
        nearby[0] = 'a';
        nearby[3] = 'b';
        // Carrying the two unchanged zeros gives one record of 9 bytes; two separate records would
        // take 6 each, 12 in all.
        QTest::newRow("nearby runs") << zeros << nearby << ips({record(0, QByteArray("a\0\0b", 4)), "EOF"});
        QByteArray apart = zeros;
        apart[0] = 'a';
        apart[10] = 'b';
        // Here nine unchanged bytes lie between. One merged record would take 16 bytes, so two of
        // 6 are shorter.
        QTest::newRow("runs apart") << zeros << apart << ips({record(0, "a"), record(10, "b"), "EOF"});
        QTest::newRow("shorter") << zeros << zeros.left(30) << ips({"EOF", be(30, 3)});
        // The added bytes go in as an ordinary record at the old end, and no size follows "EOF",
        // which is written only for a shorter target.
        QTest::newRow("longer") << zeros << zeros + "xy" << ips({record(40, "xy"), "EOF"});
        QByteArray middle = zeros;
        middle.replace(1, 30, QByteArray("a") + QByteArray(28, 'r') + "b");
        // Splitting costs 6 + 8 + 6 = 20 bytes, against 35 for one record of all 30 changed bytes.
        QTest::newRow("run inside a changed run")
            << zeros << middle << ips({record(1, "a"), runRecord(2, 28, 'r'), record(30, "b"), "EOF"});
    }
    void ipsWriter() {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, patch);
        // Compares the exact bytes, so a change to how the writer merges or splits runs shows up
        // here even when the patch would still apply.
        QCOMPARE(makeIpsPatch(source, target), patch);
        QCOMPARE(applyIpsPatch(patch, source, RomImage::kMaxSize), target);
    }

    // A record at $454F46 would read as "EOF": it starts one byte earlier.
    void ipsEofOffset_data() {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QByteArray>("records");
        constexpr qint64 kEof = 0x454F46;
        // The extra first byte is the unchanged zero before the change, written again so that the
        // offset becomes 454F45.
        QTest::newRow("record") << QByteArray("xy") << record(kEof - 1, QByteArray("\0xy", 3));
        // A run cannot simply start one byte earlier, because that byte is 0 and not "r". A
        // two-byte record takes the zero and the first "r", and the run covers the other 29 from
        // the next offset.
        QTest::newRow("run") << QByteArray(30, 'r')
                             << record(kEof - 1, QByteArray("\0r", 2)) + runRecord(kEof + 1, 29, 'r');
    }
    void ipsEofOffset() {
        QFETCH(QByteArray, change);
        QFETCH(QByteArray, records);
        const QByteArray source(0x454F46 + 64, '\0');
        QByteArray target = source;
        target.replace(0x454F46, change.size(), change);
        const QByteArray patch = makeIpsPatch(source, target);
        QCOMPARE(patch, ips({records, "EOF"}));
        QCOMPARE(applyPatch(patch, source), target);
    }

    // The largest number there is reads whole; one more overflows.
    void bpsNumberLimits_data() {
        QTest::addColumn<QByteArray>("sourceSize");
        QTest::addColumn<QString>("reason");
        // The bytes add up to (128^9 - 1) + 128^9, and 128^9 is 2^63, so this is 2^64 - 1. It must
        // be read as a valid size and then refused for not matching the ROM.
        QTest::newRow("largest") << QByteArray::fromHex("7f7e7e7e7e7e7e7e7e80")
                                 << "made for another ROM (of 18446744073709551615 bytes";
        QTest::newRow("one more") << QByteArray::fromHex("007f7e7e7e7e7e7e7e80") << "overflows 64 bits";
        QTest::newRow("eleven bytes") << QByteArray::fromHex("0000000000000000000080") << "overflows 64 bits";
    }
    void bpsNumberLimits() {
        QFETCH(QByteArray, sourceSize);
        QFETCH(QString, reason);
        // Put together by hand, since `BpsBuilder` takes its sizes as 64-bit values and could not
        // write a larger one. The two 80 bytes are an empty target and no metadata, and the 12
        // zeros fill the place of the checksums.
        const QByteArray patch = "BPS1" + sourceSize + QByteArray("\x80\x80", 2) + QByteArray(12, '\0');
        const QString text = refusal(patch, kSource);
        QVERIFY2(text.contains(reason), qPrintable(text));
    }

    // Every source and target of up to six bytes of two values: make then apply gives the target.
    void smallRoundTrips() {
        // Grows to 1 + 2 + 4 + ... + 64 = 127 strings, the empty one included. All ordered pairs
        // in both formats make 127 * 127 * 2 = 32258 round trips, among them growing from nothing
        // and cutting to nothing.
        QList<QByteArray> all{QByteArray()};
        for (int length = 1; length <= 6; ++length)
            for (int bits = 0; bits < (1 << length); ++bits) {
                QByteArray bytes;
                // Bit i of the counter picks byte i, so counting up to 2^length gives each string
                // of that length once.
                for (int i = 0; i < length; ++i)
                    bytes.append((bits >> i) & 1 ? 'b' : 'a');
                all.append(bytes);
            }
        for (const QByteArray& source : all)
            for (const QByteArray& target : all)
                for (PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
                    const QByteArray patch = makePatch(format, source, target);
                    QByteArray result;
                    // Caught inside the loops so that the failure names the source and target. An
                    // exception that left the slot would not say which pair caused it.
                    try {
                        result = applyPatch(patch, source);
                    } catch (const TolvaneError& e) {
                        QFAIL(qPrintable(e.text() + " " + source + " -> " + target));
                    }
                    if (result != target) QFAIL(qPrintable("wrong: " + source + " -> " + target));
                }
    }

    // Changes at and around $454F46, of carried bytes and of one repeated byte, short and longer
    // than a record holds (so a record split lands on that offset): no record starts there, and
    // the patch gives the target back.
    void ipsEofNeighbourhood_data() {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("oneByte");
        constexpr qint64 kEof = 0x454F46;
        // A record holds at most 65535 bytes, so a change starting that far before the offset puts
        // the next record exactly on it. Twice that distance does the same for the third record,
        // which the longest length, 131072, reaches.
        for (qint64 at : {kEof - 0xFFFF * 2, kEof - 0xFFFF, kEof - 0xFFFE, kEof - 0x10000, kEof - 9, kEof - 5,
                          kEof - 2, kEof - 1, kEof, kEof + 1})
            for (qint64 length : {1, 2, 3, 9, 10, 0xFFFF, 0x10000, 0x20000})
                for (bool oneByte : {false, true})
                    QTest::addRow("%llx+%llx %d", at, length, int(oneByte)) << at << length << oneByte;
    }
    void ipsEofNeighbourhood() {
        QFETCH(qint64, at);
        QFETCH(qint64, length);
        QFETCH(bool, oneByte);
        // Static, so the array of more than four million bytes is built once and shared by the
        // rows. Its values are 0 to 6, which neither 0x55 nor an inverted byte can equal, so each
        // byte in the range really changes. The 0x30000 bytes past the offset leave room for the
        // longest change at the latest start.
        static const QByteArray source = [] {
            QByteArray s(0x454F46 + 0x30000, '\0');
            for (qsizetype i = 0; i < s.size(); ++i)
                s[i] = char(i * 13 % 7);
            return s;
        }();
        QByteArray target = source;
        for (qint64 i = 0; i < length; ++i)
            target[at + i] = oneByte ? char(0x55) : char(~source[at + i]);
        const QByteArray patch = makeIpsPatch(source, target);
        // Walks the records up to "EOF".
        qsizetype pos = 5;
        while (pos + 3 <= patch.size() && patch.mid(pos, 3) != "EOF") {
            const qint64 offset =
                (qint64(uchar(patch[pos])) << 16) | (uchar(patch[pos + 1]) << 8) | uchar(patch[pos + 2]);
            QVERIFY(offset != 0x454F46);
            const int size = (uchar(patch[pos + 3]) << 8) | uchar(patch[pos + 4]);
            // Steps over the five-byte header and then the data; a size of 0 is a run, with two
            // bytes of length and one of value.
            pos += 5 + (size == 0 ? 3 : size);
        }
        // The target is as long as the source, so no size follows "EOF" and the walk must end
        // three bytes before the end of the patch. A record starting at the special offset would
        // stop the walk early and fail here.
        QCOMPARE(pos + 3, patch.size());
        QCOMPARE(applyPatch(patch, source), target);
    }

    void ipsRefusesSixteenMiB() {
        // Source and target are equal, so there is nothing to write: the refusal must come from
        // the size alone.
        const QByteArray big(kIpsLimit, '\0');
        try {
            makeIpsPatch(big, big);
            QFAIL("an IPS patch of a 16 MiB ROM was made");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("16777216 bytes")), qPrintable(e.text()));
        }
    }

    // A patch holds little more than the bytes that differ.
    void patchSizes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("changedRuns");
        QTest::addColumn<int>("runLength");
        QTest::addColumn<bool>("oneByte");
        QTest::addColumn<int>("most");
        for (const auto& [name, format] :
             {std::pair{"bps", int(PatchFormat::Bps)}, std::pair{"ips", int(PatchFormat::Ips)}}) {
            // 100 runs of 10 changed bytes: 1000 bytes, a few bytes of framing each.
            QTest::newRow(QByteArray(name) + " scattered")
                << format << 100 << 10 << false << 1000 + 100 * 6 + 32;
            // 100 runs of 200 bytes of one value: a few bytes each.
            QTest::newRow(QByteArray(name) + " filled") << format << 100 << 200 << true << 100 * 10 + 32;
        }
    }
    void patchSizes() {
        QFETCH(int, format);
        QFETCH(int, changedRuns);
        QFETCH(int, runLength);
        QFETCH(bool, oneByte);
        QFETCH(int, most);
        QByteArray source(256 * 1024, '\0');
        // 7 and 251 share no factor, so 251 bytes in a row are all different. The source then has
        // no runs of its own that could make a patch smaller.
        for (qsizetype i = 0; i < source.size(); ++i)
            source[i] = char((i * 7 + 3) % 251);
        QByteArray target = source;
        QRandomGenerator random(7);
        for (int r = 0; r < changedRuns; ++r) {
            // The starts are 2500 bytes apart, too far for merging to pay off, and the last run
            // begins at 247500, well inside the 262144 bytes.
            const int at = r * 2500;
            for (int k = 0; k < runLength; ++k)
                target[at + k] = oneByte ? char(0xEE) : char(~source[at + k]);
        }
        const QByteArray patch = makePatch(PatchFormat(format), source, target);
        QVERIFY2(patch.size() <= most, qPrintable(QString::number(patch.size())));
        QCOMPARE(applyPatch(patch, source), target);
    }

    void roundTrips_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 12; ++seed) {
            QTest::addRow("bps %u", seed) << int(PatchFormat::Bps) << seed;
            QTest::addRow("ips %u", seed) << int(PatchFormat::Ips) << seed;
        }
    }
    void roundTrips() {
        QFETCH(int, format);
        QFETCH(quint32, seed);
        // The length changes with the seed and is not a round number: seed 1 gives 16421 bytes.
        QByteArray rom(16 * 1024 + int(seed) * 37, '\0');
        // Seeded differently from `randomEdit`, so that the ROM's contents and the edits do not
        // draw on the same sequence.
        QRandomGenerator random(seed * 1000);
        for (qsizetype i = 0; i < rom.size(); ++i)
            rom[i] = char(i % 3 == 0 ? 0 : random.bounded(256));
        const QByteArray edited = randomEdit(rom, seed);
        QCOMPARE(applyPatch(makePatch(PatchFormat(format), rom, edited), rom), edited);
    }

    // The demo, with a map's blocks repainted, a table's bytes changed and a tileset's blocks filled.
    void demoRoundTrips_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("bps") << int(PatchFormat::Bps);
        QTest::newRow("ips") << int(PatchFormat::Ips);
    }
    void demoRoundTrips() {
        QFETCH(int, format);
        const demo::DemoWorld world = demo::buildDemoWorld();
        QByteArray edited = world.rom;
        const demo::PlacedMap& map = world.maps.front();
        // XOR with a value other than zero changes each byte whatever it held. The 40 bytes are
        // three apart, which leaves two unchanged bytes between neighbours.
        for (int i = 0; i < 40; ++i)
            edited[map.offset + i * 3] = char(edited[map.offset + i * 3] ^ 0x05);
        edited[map.warpOffset] = char(0x42);
        edited.replace(world.blocksetOffsets.front(), 64, QByteArray(64, '\x01'));
        const QByteArray patch = makePatch(PatchFormat(format), world.rom, edited);
        // The bound needs close changes to be merged: as 40 separate IPS records the map's bytes
        // alone would take 240, while one record over their span of 118 takes 123. The 64 filled
        // bytes must likewise go in as a run.
        QVERIFY(patch.size() < 200);
        QCOMPARE(applyPatch(patch, world.rom), edited);
        // Nothing changed: a patch that gives the ROM back.
        QCOMPARE(applyPatch(makePatch(PatchFormat(format), world.rom, world.rom), world.rom), world.rom);
    }

    // The files around the formats: the format by the extension, the name in every refusal,
    // the bounds on what is read.
    void files() {
        TestWorld world;
        const QString original = world.writeRom(QStringLiteral("original.gb"), 4096);
        QByteArray edited = world.readBytes(QStringLiteral("original.gb"));
        edited[100] = 'x';
        // The capital letters check that the extension is matched without regard to case.
        for (const char* name : {"out.bps", "out.IPS"}) {
            const QString out = world.filePath(QLatin1String(name));
            const PatchWritten written = writePatchFile(original, edited, out);
            QCOMPARE(written.format, QByteArray(name).endsWith("IPS") ? PatchFormat::Ips : PatchFormat::Bps);
            QCOMPARE(written.patchBytes, QFileInfo(out).size());
            QCOMPARE(applyPatchFile(out, world.readBytes(QStringLiteral("original.gb"))), edited);
        }
        // The magic alone is enough to be taken for BPS, so the refusal is for a cut patch and not
        // for an unknown format.
        world.writeBytes(QStringLiteral("bad.bps"), "BPS1");
        try {
            applyPatchFile(world.filePath(QStringLiteral("bad.bps")), edited);
            QFAIL("a cut patch was applied");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().startsWith(
                         QStringLiteral("Cannot apply the patch \"bad.bps\": the patch is cut short")),
                     qPrintable(e.text()));
            QVERIFY(e.text().endsWith(QStringLiteral("Nothing was changed.")));
        }
    }

    void readBounds_data() {
        QTest::addColumn<bool>("patchFile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("original over 8 MiB") << false << "big" << qint64(RomImage::kMaxSize + 1)
                                             << "has 8388609 bytes, more than the 8388608 bytes";
        QTest::newRow("patch over 16 MiB") << true << "big" << qint64(kMaxPatchFileSize + 10)
                                           << "has 16777226 bytes, more than the 16777216 bytes";
        // A name that looks like a placeholder of the message stays as it is.
        QTest::newRow("original named like a placeholder")
            << false << "rom %2 %3.gb" << qint64(RomImage::kMaxSize + 1)
            << "has 8388609 bytes, more than the 8388608 bytes";
        // Chained `QString::arg` calls would take the "%2" of an inserted name for the next
        // placeholder and put the size there. The test looks for the whole path in the message, so
        // that mistake would be caught.
        QTest::newRow("patch named like a placeholder")
            << true << "hack%2.bps" << qint64(kMaxPatchFileSize + 10)
            << "has 16777226 bytes, more than the 16777216 bytes";
    }
    void readBounds() {
        QFETCH(bool, patchFile);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, reason);
        TestWorld world;
        const QString path = world.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length without writing the contents. They do not matter, as the size alone has
        // to cause the refusal.
        QVERIFY(file.resize(size));
        file.close();
        try {
            patchFile ? readPatchFile(path) : readOriginalRom(path);
            QFAIL("a file over the bound was read");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(path) && e.text().contains(reason), qPrintable(e.text()));
        }
    }

    void nothingWrittenOnARefusal() {
        TestWorld world;
        const QString original = world.writeRom(QStringLiteral("original.gb"), 1024);
        const QString out = world.filePath(QStringLiteral("out.bps"));
        // An earlier patch is already at the target, so the test can tell whether a failed write
        // touched it. Opening the output before the original has been read would empty it.
        world.writeBytes(QStringLiteral("out.bps"), "old patch");
        // A missing original: the error names it and the old patch stays.
        try {
            writePatchFile(world.filePath(QStringLiteral("missing.gb")), "x", out);
            QFAIL("a patch was made without its original");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("missing.gb")), qPrintable(e.text()));
        }
        QCOMPARE(world.readBytes(QStringLiteral("out.bps")), QByteArray("old patch"));
        (void)original;
    }
};

// Runs on a `QCoreApplication`, so these tests need no display; they work on bytes and files and
// open no window.
QTEST_GUILESS_MAIN(TestPatchFormats)
#include "tst_patchformats.moc"
