// The clipboard text of a block rectangle: what Copy writes and what Paste accepts or refuses.
#include "core/map/BlockRectText.h"

#include <QtTest>

// Checks the conversion between a BlockRect and its clipboard text in both directions, and the
// sentence that names blocks past a tileset's count. Parsing returns a BlockRectParse: on success
// its rect is set and its message is empty, on refusal rect is unset and message gives the reason.
// The tables of accepted texts vary line ends, blanks and digits around the same few rectangles,
// while the refusals compare whole messages, line numbers included. The last two tests probe the
// two size limits, one on the number of blocks and one on the length of the text.
Q_DECLARE_METATYPE(BlockRect)

namespace {
BlockRect rectOf(int width, int height, const QByteArray& bytes) {
    return BlockRect{width, height, bytes};
}
} // namespace

class TestBlockRectText : public QObject {
    Q_OBJECT

private slots:
    // Which of a rectangle's blocks lie past a tileset's count, in the words the stamp's
    // question uses; none past, no words.
    void blocksPastTheTileset_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("a range") << QByteArray::fromHex("0167403F") << 63
                                 << "The stamp holds blocks 40\u201367, past this tileset's 63 blocks.";
        QTest::newRow("one block") << QByteArray::fromHex("0109") << 8
                                   << "The stamp holds block 09, past this tileset's 8 blocks.";
        // Blocks count from 1, so with 8 blocks the number 08 is the last valid one and 09 the
        // first past the end.
        QTest::newRow("the last block is inside") << QByteArray::fromHex("0108") << 8 << QString();
        QTest::newRow("an illegal 00 is not past") << QByteArray::fromHex("0001") << 8 << QString();
    }
    void blocksPastTheTileset() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(QString, text);
        const BlockRect rect{int(bytes.size()), 1, bytes};
        // No value from the function is read as an empty text, which is what the rows without a
        // warning expect.
        QCOMPARE(blocksPastTilesetText(rect, count).value_or(QString()), text);
    }

    void writesTwoUpperCaseDigitsSpaceSeparatedOneLineARow() {
        // Bytes run row by row: the first three are the upper row and the next three the lower
        // one.
        const BlockRect rect = rectOf(3, 2,
                                      QByteArray::fromHex("01ff0a"
                                                          "000bc0"));
        QCOMPARE(blockRectText(rect), QStringLiteral("01 FF 0A\n00 0B C0\n"));
        QCOMPARE(blockRectText(rectOf(1, 1, QByteArray(1, '\x7f'))), QStringLiteral("7F\n"));
    }

    void readsWhatItWrites() {
        QByteArray bytes;
        // The 16 x 16 rectangle holds every byte value once, so 00 and the values above 7F,
        // negative where char is signed, must survive the round trip too.
        for (int i = 0; i < 256; ++i)
            bytes.append(char(i));
        const BlockRect rect = rectOf(16, 16, bytes);
        const BlockRectParse back = parseBlockRectText(blockRectText(rect));
        QVERIFY2(back.rect, qPrintable(back.message));
        QCOMPARE(back.rect->width, 16);
        QCOMPARE(back.rect->height, 16);
        QCOMPARE(back.rect->bytes, bytes);
    }

    void acceptsRectangles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray two = QByteArray::fromHex("0102"
                                                   "0a0b");
        QTest::newRow("as written") << "01 02\n0A 0B\n" << 2 << 2 << two;
        QTest::newRow("no final line end") << "01 02\n0A 0B" << 2 << 2 << two;
        QTest::newRow("CR LF") << "01 02\r\n0A 0B\r\n" << 2 << 2 << two;
        QTest::newRow("CR alone") << "01 02\r0A 0B\r" << 2 << 2 << two;
        QTest::newRow("lower case") << "01 02\n0a 0b\n" << 2 << 2 << two;
        QTest::newRow("one digit") << "1 2\nA B\n" << 2 << 2 << two;
        // A number may have more than two digits as long as its value fits a byte: 001 is 01 and
        // 00B is 0B.
        QTest::newRow("leading zeros") << "001 02\n0A 00B\n" << 2 << 2 << two;
        QTest::newRow("tabs and runs of blanks") << "\t01    02  \n  0A\t\t0B\t\n" << 2 << 2 << two;
        // Lines holding only blanks are skipped before the first row and after the last one, so
        // they add nothing to the height.
        QTest::newRow("blank lines around") << "\n  \r\n01 02\n0A 0B\n\n\t\n" << 2 << 2 << two;
        QTest::newRow("one block") << "FF" << 1 << 1 << QByteArray(1, '\xff');
        QTest::newRow("one column") << "05\n06\n07\n" << 1 << 3 << QByteArray::fromHex("050607");
        QTest::newRow("one row") << "00 10 20 30" << 4 << 1 << QByteArray::fromHex("00102030");
    }
    void acceptsRectangles() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, bytes);
        const BlockRectParse parsed = parseBlockRectText(text);
        QVERIFY2(parsed.rect, qPrintable(parsed.message));
        QVERIFY(parsed.message.isEmpty());
        QCOMPARE(parsed.rect->width, width);
        QCOMPARE(parsed.rect->height, height);
        QCOMPARE(parsed.rect->bytes, bytes);
    }

    void refusesWhatIsNoRectangle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << ""
                               << "it holds no block numbers.";
        QTest::newRow("blanks only") << " \n\t\r\n"
                                     << "it holds no block numbers.";
        QTest::newRow("short second row")
            << "01 02 03\n04 05\n"
            << "line 2 holds 2 blocks where line 1 holds 3; every row must be as long as the first.";
        QTest::newRow("long last row")
            << "\n01\n02\n03 04"
            << "line 4 holds 2 blocks where line 2 holds 1; every row must be as long as the first.";
        // Between two rows a blank line is not skipped: it counts as a row of 0 blocks and breaks
        // the rectangle.
        QTest::newRow("blank line between rows")
            << "01 02\n\n03 04\n"
            << "line 2 holds 0 blocks where line 1 holds 2; every row must be as long as the first.";
        QTest::newRow("not hexadecimal") << "01 02\n03 G4\n"
                                         << "\"G4\" on line 2 is not a hexadecimal block number.";
        QTest::newRow("prefixed") << "0x01"
                                  << "\"0x01\" on line 1 is not a hexadecimal block number.";
        QTest::newRow("comma separated") << "01,02"
                                         << "\"01,02\" on line 1 is not a hexadecimal block number.";
        QTest::newRow("negative") << "-1"
                                  << "\"-1\" on line 1 is not a hexadecimal block number.";
        QTest::newRow("above FF") << "01 100\n"
                                  << "\"100\" on line 1 is not a block number from 00 to FF.";
        // The token has more digits than a 64-bit number can hold, yet it must be reported as too
        // large, not as bad hexadecimal. The message quotes only the beginning of it.
        QTest::newRow("far above FF")
            << "FFFFFFFFFFFFFFFFFFFFFFFF"
            << "\"FFFFFFFFFFFFFFFF\" on line 1 is not a block number from 00 to FF.";
    }
    void refusesWhatIsNoRectangle() {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        const BlockRectParse parsed = parseBlockRectText(text);
        QVERIFY(!parsed.rect);
        QCOMPARE(parsed.message,
                 QStringLiteral("The clipboard holds no rectangle of blocks to paste: ") + reason);
    }

    void refusesMoreBlocksThanAMapCanUse() {
        // 1024 rows of 1024 blocks are exactly 1048576 and pass; one more row does not. A row
        // takes 3072 characters, so 1025 rows make 3148800, far below the limit on length, and the
        // refusal can only come from the number of blocks.
        const QString row = QStringLiteral("01 ").repeated(1024).trimmed() + QLatin1Char('\n');
        QVERIFY(parseBlockRectText(row.repeated(1024)).rect);
        const BlockRectParse tooMany = parseBlockRectText(row.repeated(1025));
        QVERIFY(!tooMany.rect);
        QVERIFY2(tooMany.message.contains(QStringLiteral("more than 1048576 blocks")),
                 qPrintable(tooMany.message));
    }

    // A clipboard far larger than any rectangle is refused before it is copied and split, even
    // when all of it is blanks around one block.
    void refusesATextLongerThanAnyRectangleNeeds() {
        // Two digits and kMaxBlockRectText - 2 blanks reach the limit exactly, which is still
        // accepted. The single blank added below goes past it although the rectangle would be the
        // same.
        const QString padded = QStringLiteral("01") + QString(kMaxBlockRectText - 2, QLatin1Char(' '));
        QVERIFY(parseBlockRectText(padded).rect);
        const BlockRectParse tooLong = parseBlockRectText(padded + QLatin1Char(' '));
        QVERIFY(!tooLong.rect);
        QCOMPARE(tooLong.message, QStringLiteral("The clipboard holds no rectangle of blocks to paste: it "
                                                 "is longer than 16777216 characters."));
    }
};

QTEST_APPLESS_MAIN(TestBlockRectText)
#include "tst_blockrecttext.moc"
