/*
 * Checks the way from bytes in a ROM to a tileset's picture file: decompressing the tile stream,
 * turning colour words into RGB, drawing tiles, reading and writing the ini keys that describe the
 * source, and choosing where the picture goes. Tests build small ROMs in memory with known bytes
 * at known offsets, then compare bytes, pixels or messages. Most error messages are compared word
 * for word, so rewording one means changing the row that expects it. No state is shared between
 * tests: those that need files make their own temporary folder, so they can run singly or in
 * another order.
 */
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/map/TileColours.h"
#include "core/map/TileStream.h"
#include "core/map/TilesFromRom.h"

#include <QTemporaryDir>
#include <QtTest>

// Lets a whole TilesSource be a column of test data, which pictureRefusals_data and its QFETCH
// rely on. It has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TilesSource)

namespace {
// Blanks in the text are skipped by fromHex, so the rows below can space a stream into its
// commands.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// A ROM of filler bytes with the given bytes at offset.
QByteArray romWith(qsizetype size, qsizetype offset, const QByteArray& bytes) {
    // As a stream command the filler EE is neither the end mark nor a literal: it would write
    // hundreds of zeros. A decoder that reads on past its stream therefore gives wrong output
    // instead of stopping by luck. The given bytes must fit between offset and size, or the
    // replacement would make the ROM longer.
    QByteArray rom(size, char(0xEE));
    rom.replace(offset, bytes.size(), bytes);
    return rom;
}

// The colour index of pixel (x, y) of tile t as drawn: each pixel 2 x 2.
QRgb pixelOf(const QImage& picture, int t, int x, int y) {
    // Samples the top left corner of the pixel's square. Tiles stand 16 to a row and take 16
    // picture pixels each way: tile 17, pixel (3, 1) is read at x = 16 + 6 = 22, y = 16 + 2 = 18.
    return picture.pixel(16 * (t % 16) + 2 * x, 16 * (t / 16) + 2 * y);
}
} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data runs before its
// namesake and fills a table, and the namesake is then called once for each row, fetching the
// columns by name; a column name and its QFETCH variable must match.
class TestTilesFromRom : public QObject {
    Q_OBJECT

private slots:
    // The top three bits of a command byte choose the command, the low five hold the length less
    // 1: 23 is 001 00011, command 1 for 4 bytes. Copies (4 to 6) then take a position. A first
    // byte with bit 7 clear begins a two-byte index into the output, high byte first; with bit 7
    // set, its low seven bits count back from the last byte written. With 4 bytes out, position 81
    // is index 3 - 1 = 2, so 81 81 copies 03 04.
    void streamCommands_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("end at once") << hex("ff") << QByteArray();
        QTest::newRow("0 copies literally") << hex("02 0a0b0c ff") << hex("0a0b0c");
        QTest::newRow("1 repeats a byte") << hex("23 7e ff") << hex("7e7e7e7e");
        QTest::newRow("2 alternates two bytes") << hex("44 1234 ff") << hex("1234123412");
        QTest::newRow("3 writes zeros") << hex("01 aabb 62 ff") << hex("aabb000000");
        QTest::newRow("4 copy from the start") << hex("03 01020304 82 0001 ff") << hex("01020304 020304");
        QTest::newRow("4 copy back from the end") << hex("03 01020304 81 81 ff") << hex("01020304 0304");
        // Five bytes are copied from index 0 when only two exist, so the copy must go byte by byte
        // and read what it has just written. Copying a block at once would not find the last
        // three.
        QTest::newRow("4 copy overlapping its output") << hex("01 0102 84 0000 ff") << hex("0102 0102010201");
        // The bits within each byte are turned round, not the order of the bytes: 01 becomes 80
        // and 80 becomes 01.
        QTest::newRow("5 bit-reversed copy") << hex("01 0180 a1 0000 ff") << hex("0180 8001");
        QTest::newRow("5 bit-reversed, relative") << hex("00 c3 a0 80 ff") << hex("c3 c3");
        // Here the order of the bytes is reversed: reading starts at the position, index 2, and
        // goes down to index 0, each byte unchanged.
        QTest::newRow("6 backward copy") << hex("02 0a0b0c c2 0002 ff") << hex("0a0b0c 0c0b0a");
        QTest::newRow("6 backward copy, relative") << hex("02 0a0b0c c1 80 ff") << hex("0a0b0c 0c0b");
        // Command 7 is the long form: the next three bits hold the real command and the last two
        // are the high bits of a ten-bit length less 1. E5 2B is 111 001 01 and 2B: command 1,
        // 0x12B = 299, so 300 bytes. The largest length is 0x3FF + 1 = 1024.
        QTest::newRow("long form repeats 300 bytes") << hex("e5 2b 55 ff") << QByteArray(300, char(0x55));
        QTest::newRow("long form zeros, 1024 at most") << hex("ef ff ff") << QByteArray(1024, '\0');
        QTest::newRow("long form copy") << hex("01 abcd f0 03 0000 ff") << hex("abcd abcdabcd");
        // FF ends the stream only where a command would begin.
        QTest::newRow("FF as literal data") << hex("01 ffff ff") << hex("ffff");
        // EC 7E writes 0x7E + 1 = 127 zeros after the AA, so the last byte is at index 127.
        // Position FF counts back 0x7F = 127 from there, to index 0, and fetches the AA again.
        // Only the second FF ends the stream.
        QTest::newRow("FF as a position: 127 back")
            << hex("00 aa ec 7e 80 ff ff") << hex("aa") + QByteArray(127, '\0') + hex("aa");
        // Four long forms of 1024 bytes reach the limit of 256 tiles at 16 bytes each. Reaching it
        // is allowed; one byte more is refused, as a row of streamRefusals_data shows.
        QTest::newRow("4096 bytes exactly") << hex("ef ff ef ff ef ff ef ff ff") << QByteArray(4096, '\0');
    }
    void streamCommands() {
        QFETCH(QByteArray, stream);
        QFETCH(QByteArray, output);
        const QByteArray rom = romWith(0x200, 0x100, stream);
        const TileStreamResult result = decompressTileStream(rom, 0x100);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.bytes.toHex(' '), output.toHex(' '));
        // The end lies just past the closing FF, so it also proves that each command consumed the
        // right number of bytes.
        QCOMPARE(result.end, 0x100 + stream.size());
    }

    void streamRefusals_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("error");
        QTest::newRow("offset past the ROM")
            << QByteArray() << qint64(0x1000) << "the offset $1000 lies outside the ROM (4096 bytes)";
        // A negative offset is shown by its low 32 bits, hence eight F digits for -1.
        QTest::newRow("negative offset")
            << QByteArray() << qint64(-1) << "the offset $FFFFFFFF lies outside the ROM (4096 bytes)";
        // A literal command for 4 bytes stands at 0xFFD with only two data bytes before the end.
        // The address in the message is the first one outside the ROM, not that of the command.
        QTest::newRow("no end before the ROM's end")
            << hex("03 0102") << qint64(0xFFD)
            << "the stream runs past the end of the ROM (4096 bytes) at $1000";
        QTest::newRow("long form cut at the end")
            << hex("e0") << qint64(0xFFF) << "the stream runs past the end of the ROM (4096 bytes) at $1000";
        QTest::newRow("position cut at the end")
            << hex("00 01 80") << qint64(0xFFD)
            << "the stream runs past the end of the ROM (4096 bytes) at $1000";
        // One byte is out, at index 0, and position 81 goes back one from it, to index -1. Copy
        // errors name the address of the command byte, here 0x102.
        QTest::newRow("relative copy before the start")
            << hex("00 01 81 81 ff") << qint64(0x100)
            << "the copy at $0102 reads before the start of the data";
        QTest::newRow("copy of an empty output")
            << hex("80 80 ff") << qint64(0x100) << "the copy at $0100 reads before the start of the data";
        // The start, index 1, is valid, but three bytes downwards would need indices 1, 0 and -1.
        // Checking the start alone would not be enough for command 6.
        QTest::newRow("backward copy before the start")
            << hex("01 0102 c2 0001 ff") << qint64(0x100)
            << "the copy at $0103 reads before the start of the data";
        // Index 2 is the first one not yet written when two bytes are out. An overlapping copy may
        // run into its own output, but it must start on an existing byte.
        QTest::newRow("copy past the end")
            << hex("01 0102 80 0002 ff") << qint64(0x100)
            << "the copy at $0103 reads past the end of the data (2 bytes so far)";
        // The four long forms fill 0x100 to 0x107 and write 4096 bytes; the command at 0x108 asks
        // for just one more.
        QTest::newRow("growing past 256 tiles")
            << hex("ef ff ef ff ef ff ef ff 20 00 ff") << qint64(0x100)
            << "the command at $0108 makes the data grow past 256 tiles (4096 bytes)";
        // FC is 111 111 00, a long form whose inner command is again 7. FF has the same upper six
        // bits but is the end mark, so the two must be told apart.
        QTest::newRow("long form of the long form")
            << hex("fc 00 ff") << qint64(0x100) << "the byte FC at $0100 is no command";
    }
    void streamRefusals() {
        QFETCH(QByteArray, stream);
        QFETCH(qint64, offset);
        QFETCH(QString, error);
        // Clamping gives the stream a valid place even when the offset under test is outside the
        // ROM, and left() cuts it so that the ROM stays 0x1000 bytes long. The decoder still gets
        // the unclamped offset.
        const QByteArray rom = romWith(0x1000, std::clamp<qint64>(offset, 0, 0xFFF),
                                       stream.left(0x1000 - std::clamp<qint64>(offset, 0, 0xFFF)));
        const TileStreamResult result = decompressTileStream(rom, offset);
        QCOMPARE(result.error, error);
    }

    void streamStopsAtTheLimitWithoutReadingOn() {
        // 4096 zeros, then a literal command whose bytes would run past the ROM: the refusal is
        // the limit, found before the literal bytes are read.
        const QByteArray rom = romWith(0x10A, 0x100, hex("ef ff ef ff ef ff ef ff 1f"));
        const TileStreamResult result = decompressTileStream(rom, 0x100);
        QVERIFY(result.error.contains("grow past 256 tiles"));
        // A refused stream still reports what was decoded up to then, and its end stands just
        // after the command byte that was refused.
        QCOMPARE(result.bytes.size(), 4096);
        QCOMPARE(result.end, 0x109);
    }

    void gbcColours_data() {
        QTest::addColumn<int>("word");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("black") << 0x0000 << qRgb(0, 0, 0);
        QTest::newRow("white") << 0x7FFF << qRgb(255, 255, 255);
        QTest::newRow("red") << 0x001F << qRgb(255, 0, 0);
        QTest::newRow("green") << 0x03E0 << qRgb(0, 255, 0);
        QTest::newRow("blue") << 0x7C00 << qRgb(0, 0, 255);
        // Red is in the low five bits, then green, then blue, and each is scaled by 255 / 31 and
        // cut: 30 * 255 / 31 = 246.77 gives 246. Rounding to nearest or widening by shifts (30 <<
        // 3 | 30 >> 2) would give 247, so this row fixes the formula.
        QTest::newRow("rounded down") << (1 | 2 << 5 | 30 << 10) << qRgb(8, 16, 246);
        QTest::newRow("bit 15 ignored") << 0x8000 << qRgb(0, 0, 0);
    }
    void gbcColours() {
        QFETCH(int, word);
        QFETCH(QRgb, colour);
        QCOMPARE(gbcColour(quint16(word)), colour);
    }

    void colourLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        // Blanks around an item are accepted. Messages count the colours from 1.
        QTest::newRow("four") << "FFFFFF, aaaaaa ,555555,000000" << 4 << "";
        QTest::newRow("thirty-two") << QStringList(32, "123456").join(',') << 32 << "";
        QTest::newRow("five digits") << "FFFFF,AAAAAA,555555,000000" << 0
                                     << "colour 1, \"FFFFF\", is not six hexadecimal digits RRGGBB";
        QTest::newRow("not hexadecimal") << "FFFFFF,AAAAAA,55555G,000000" << 0
                                         << "colour 3, \"55555G\", is not six hexadecimal digits RRGGBB";
        // Six characters long, yet refused because the $ is not a hexadecimal digit: checking the
        // length alone would let it through.
        QTest::newRow("with a prefix") << "$FFFFF,AAAAAA,555555,000000" << 0
                                       << "colour 1, \"$FFFFF\", is not six hexadecimal digits RRGGBB";
        QTest::newRow("empty item") << "FFFFFF,,555555,000000" << 0
                                    << "colour 2, \"\", is not six hexadecimal digits RRGGBB";
        QTest::newRow("five colours")
            << "111111,222222,333333,444444,555555" << 0
            << "5 colours are given; it takes 4 (one palette) or 32 (eight palettes)";
    }
    void colourLists() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, error);
        QString why;
        const auto colours = parseColourList(text, &why);
        QCOMPARE(why, error);
        // A count of 0 in the table stands for a refused list, where no value is returned; the
        // message must stay empty when the list is accepted.
        QCOMPARE(colours ? int(colours->size()) : 0, count);
        // Writing an accepted list as text and parsing it again must give the same colours. This
        // call also relies on the parser taking a null pointer for the message.
        if (colours) QCOMPARE(parseColourList(colourListText(*colours), nullptr), colours);
    }

    void twoBitsAPixel() {
        // Row 0: low byte 0x80 | 0x01, high byte 0x40 | 0x01: pixel 0 is 1, pixel 1 is 2,
        // pixel 7 is 3, the rest 0. Leftmost pixel is bit 7.
        QByteArray tile(16, '\0');
        tile[0] = char(0x81);
        tile[1] = char(0x41);
        const QImage picture = drawTilesPicture(tile, 1, {}, greyPalettes());
        QCOMPARE(pixelOf(picture, 0, 0, 0), qRgb(0xAA, 0xAA, 0xAA));
        QCOMPARE(pixelOf(picture, 0, 1, 0), qRgb(0x55, 0x55, 0x55));
        QCOMPARE(pixelOf(picture, 0, 2, 0), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(pixelOf(picture, 0, 7, 0), qRgb(0, 0, 0));
        // Row 1 comes from bytes 2 and 3, which are zero, so row 0 must not leak into it.
        QCOMPARE(pixelOf(picture, 0, 0, 1), qRgb(0xFF, 0xFF, 0xFF));
        // Each pixel is a 2 x 2 square.
        QCOMPARE(picture.pixel(1, 1), qRgb(0xAA, 0xAA, 0xAA));
        QCOMPARE(picture.pixel(2, 0), qRgb(0x55, 0x55, 0x55));
    }

    void pictureLayout_data() {
        QTest::addColumn<int>("tile");
        QTest::newRow("first") << 0;
        QTest::newRow("end of the first row") << 15;
        QTest::newRow("second row") << 16;
        QTest::newRow("0x11") << 0x11;
        QTest::newRow("last") << 255;
    }
    void pictureLayout() {
        QFETCH(int, tile);
        // Every tile is colour 1 but the chosen one: colour 3 except its top left pixel, 0.
        QByteArray data;
        // 256 tiles of 8 rows, two bytes a row. Low byte FF with high byte 00 makes every pixel
        // colour 1, which is AA grey.
        for (int i = 0; i < 256 * 8; ++i)
            data.append(char(0xFF)).append('\0');
        data.replace(16 * tile, 16, QByteArray(16, char(0xFF)));
        // Clearing bit 7 in both bytes of row 0 turns only the leftmost pixel into colour 0,
        // white. That marks the tile's corner, so a shifted or mirrored tile is noticed.
        data[16 * tile] = char(0x7F);
        data[16 * tile + 1] = char(0x7F);
        const QImage picture = drawTilesPicture(data, 256, {}, greyPalettes());
        QCOMPARE(picture.size(), QSize(256, 256));
        const int x = 16 * (tile % 16), y = 16 * (tile / 16);
        QCOMPARE(picture.pixel(x, y), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(picture.pixel(x + 1, y + 1), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(picture.pixel(x + 2, y), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(x + 15, y + 15), qRgb(0, 0, 0));
        // The tiles before, after, above and below must keep colour 1 at their top left and bottom
        // right corners, so the chosen tile has not spilled over. Numbers outside 0 to 255 have no
        // place in the picture: tile 0 is checked against 1 and 16 only.
        for (const int other : {tile - 1, tile + 1, tile - 16, tile + 16}) {
            if (other < 0 || other > 255) continue;
            QCOMPARE(picture.pixel(16 * (other % 16), 16 * (other / 16)), qRgb(0xAA, 0xAA, 0xAA));
            QCOMPARE(picture.pixel(16 * (other % 16) + 15, 16 * (other / 16) + 15), qRgb(0xAA, 0xAA, 0xAA));
        }
    }

    void tilesPastTheDataAreBlack() {
        // Colour 0 is white in the grey palettes, so black cannot come from decoding missing data
        // as zeros: tiles beyond the count are left undrawn. The picture keeps its full 256 x 256
        // size even for one tile.
        const QImage picture = drawTilesPicture(QByteArray(16, '\0'), 1, {}, greyPalettes());
        QCOMPARE(picture.pixel(0, 0), qRgb(0xFF, 0xFF, 0xFF));
        QCOMPARE(picture.pixel(16, 0), qRgb(0, 0, 0));
        QCOMPARE(picture.pixel(255, 255), qRgb(0, 0, 0));
    }

    void paletteMapAndPalettes() {
        // Three tiles of colour 1 everywhere; palette map 0x21, 0x0B: tile 0 palette 1, tile 1
        // palette 2, tile 2 palette 0xB & 7 = 3. Palette k's colour 1 is the word 0x0001 * (k + 1).
        QByteArray rom(0x400, '\0');
        for (int t = 0; t < 3; ++t)
            for (int y = 0; y < 8; ++y)
                rom[0x100 + 16 * t + 2 * y] = char(0xFF);
        // Two tiles share a map byte, the even one in the low half: 21 gives tile 0 palette 1 and
        // tile 1 palette 2. In 0B bit 3 is set and must be masked off.
        rom[0x200] = char(0x21);
        rom[0x201] = char(0x0B);
        // A palette takes 8 bytes, four words with the low byte first, so colour 1 is at offset 2.
        // Palette 1 holds the word 2 there, which is what tile 0 must show.
        for (int k = 0; k < 8; ++k)
            rom[0x300 + 8 * k + 2] = char(k + 1);
        TilesSource source;
        source.tilesOffset = 0x100;
        source.count = 3;
        source.paletteMapOffset = 0x200;
        source.palettesOffset = 0x300;
        const TilesPictureResult result = makeTilesPicture(rom, source);
        QVERIFY2(result.ok(), qPrintable(result.error()));
        QCOMPARE(result.tiles, 3);
        QCOMPARE(pixelOf(result.picture, 0, 3, 3), gbcColour(2));
        QCOMPARE(pixelOf(result.picture, 1, 3, 3), gbcColour(3));
        QCOMPARE(pixelOf(result.picture, 2, 3, 3), gbcColour(4));

        // Colours win over the palettes in the ROM: 32 give palette k = colours 4k to 4k + 3.
        QList<QRgb> colours;
        for (int i = 0; i < 32; ++i)
            colours.append(qRgb(i, 0, 0));
        source.colours = colours;
        const QImage coloured = makeTilesPicture(rom, source).picture;
        // Tile 0 uses palette 1, so its colour 1 is list entry 4 * 1 + 1 = 5; tile 2 uses palette
        // 3 and gets entry 13. The palette map still applies when colours are given.
        QCOMPARE(pixelOf(coloured, 0, 0, 0), qRgb(5, 0, 0));
        QCOMPARE(pixelOf(coloured, 2, 0, 0), qRgb(13, 0, 0));
        // Four colours serve every palette.
        source.colours = colours.mid(0, 4);
        QCOMPARE(pixelOf(makeTilesPicture(rom, source).picture, 2, 0, 0), qRgb(1, 0, 0));
    }

    void compressedCountBoundsTheTiles() {
        // Two tiles' worth of 0xFF, then half a tile of zeros: 3 tiles, the last one padded.
        const QByteArray rom = romWith(0x200, 0x10, hex("3f ff 67 ff"));
        TilesSource source;
        source.tilesOffset = 0x10;
        source.compressed = true;
        const TilesPictureResult all = makeTilesPicture(rom, source);
        QVERIFY2(all.ok(), qPrintable(all.error()));
        QCOMPARE(all.tiles, 3);
        QCOMPARE(pixelOf(all.picture, 1, 0, 0), qRgb(0, 0, 0));
        // Row 7 of the last tile lies past the decoded 40 bytes. White shows that it was padded
        // with zeros, colour 0, and not left black like a tile beyond the count.
        QCOMPARE(pixelOf(all.picture, 2, 0, 7), qRgb(0xFF, 0xFF, 0xFF));
        source.count = 1;
        // For a stream the count is an upper bound: the data would give 3 tiles, but only 1 is
        // drawn.
        QCOMPARE(makeTilesPicture(rom, source).tiles, 1);
    }

    void pictureRefusals_data() {
        QTest::addColumn<TilesSource>("source");
        QTest::addColumn<QString>("error");
        TilesSource raw;
        raw.tilesOffset = 0x100;
        raw.count = 16;
        // Each row stores a copy of s as it is at that moment, so s can be changed for the next
        // one. Changes carry over until s = raw resets them: both stream count rows depend on
        // compressed staying true.
        TilesSource s = raw;
        s.count = 0;
        QTest::newRow("raw without count")
            << s << "key \"Tiles count\": raw tile data needs the number of tiles";
        s.count = 257;
        QTest::newRow("count over 256") << s << "key \"Tiles count\": 257 tiles: a tileset has 1 to 256";
        s.count = -1;
        QTest::newRow("raw count below 0") << s << "key \"Tiles count\": -1 tiles: a tileset has 1 to 256";
        s.compressed = true;
        QTest::newRow("stream count below 0") << s << "key \"Tiles count\": -1 tiles: a tileset has 1 to 256";
        s.count = 257;
        QTest::newRow("stream count over 256")
            << s << "key \"Tiles count\": 257 tiles: a tileset has 1 to 256";
        s = raw;
        s.tilesOffset = 0x400;
        QTest::newRow("offset outside")
            << s << "key \"Tiles offset\": the offset $0400 lies outside the ROM (1024 bytes)";
        // 16 tiles need 256 bytes and only 16 are left. The offset itself is inside the ROM, so
        // this is a different refusal from the one above.
        s.tilesOffset = 0x3F0;
        QTest::newRow("raw data past the end") << s
                                               << "key \"Tiles offset\": there is no room for the data of 16 "
                                                  "tiles at $03F0 before the end of the ROM (1024 bytes)";
        s = raw;
        // 16 tiles at half a byte each need 8 bytes of map, and only 4 remain from 0x3FC.
        s.paletteMapOffset = 0x3FC;
        QTest::newRow("palette map past the end")
            << s
            << "key \"Palette map offset\": there is no room for the palette map of 16 tiles at $03FC before "
               "the end of the ROM (1024 bytes)";
        s = raw;
        // Eight palettes take 64 bytes, and 0x3C1 + 64 = 0x401 is one too many; 0x3C0 would be the
        // last offset that fits.
        s.palettesOffset = 0x3C1;
        QTest::newRow("palettes past the end") << s
                                               << "key \"Palettes offset\": there is no room for the 8 "
                                                  "palettes at $03C1 before the end of the ROM (1024 bytes)";
        s = raw;
        s.compressed = true;
        s.tilesOffset = 0x3FF;
        QTest::newRow("stream past the end")
            << s << "key \"Tiles offset\": the stream runs past the end of the ROM (1024 bytes) at $0400";
    }
    void pictureRefusals() {
        QFETCH(TilesSource, source);
        QFETCH(QString, error);
        // The filler matters to the last row: 10 is a literal command for 17 bytes, so a stream
        // beginning on the ROM's last byte runs out at 0x400.
        QByteArray rom(0x400, char(0x10));
        const TilesPictureResult result = makeTilesPicture(rom, source);
        QCOMPARE(result.error(), error);
        QVERIFY(result.picture.isNull());
    }

    void keysRead_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("defined");
        QTest::addColumn<QString>("error");
        // A section without the offset of the tiles counts as not defined, which is no error. Once
        // that key is present the section is defined even if a value is bad, so the rows below
        // expect both true and a message.
        QTest::newRow("none") << "Start offset=$4000" << false << "";
        QTest::newRow("raw") << "Tiles offset=$8000\nTiles count=96" << true << "";
        // Numbers may be written with 0x, with $ or in plain decimal; the 8000h spelling in the
        // next row is refused.
        QTest::newRow("all")
            << "Tiles offset=0x8000\nTiles compressed=1\nTiles count=$20\nPalette map offset=100\n"
               "Palettes offset=$200\nColours=FFFFFF,AAAAAA,555555,000000"
            << true << "";
        QTest::newRow("offset not a number")
            << "Tiles offset=8000h" << true << "key \"Tiles offset\": \"8000h\" is not a number";
        QTest::newRow("count 0") << "Tiles offset=1\nTiles count=0" << true
                                 << "key \"Tiles count\": 0 tiles: a tileset has 1 to 256";
        QTest::newRow("compressed not a number") << "Tiles offset=1\nTiles compressed=yes" << true
                                                 << "key \"Tiles compressed\": \"yes\" is not a number";
        QTest::newRow("palette map not a number") << "Tiles offset=1\nPalette map offset=$$10" << true
                                                  << "key \"Palette map offset\": \"$$10\" is not a number";
        QTest::newRow("bad colour")
            << "Tiles offset=1\nColours=FFFFFF,AAAAAA,555555,00000" << true
            << "key \"Colours\": colour 4, \"00000\", is not six hexadecimal digits RRGGBB";
    }
    void keysRead() {
        QFETCH(QString, keys);
        QFETCH(bool, defined);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QFile file(dir.filePath("Tilesets.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[7]\n" + keys + "\nTiles=t7.bmp\n").toLatin1());
        // Closed first so that the text is on disk before IniFile opens it.
        file.close();
        const IniFile ini(std::filesystem::path(file.fileName().toStdString()));
        const TilesKeys read = readTilesKeys(ini, 7);
        QCOMPARE(read.defined, defined);
        QCOMPARE(read.error(), error);
        // The picture's name must be read in all rows, also when the section is not defined or
        // another key is bad.
        QCOMPARE(read.tiles, QString("t7.bmp"));
    }

    // Only sections spelled as a tileset's number count, each once, in order.
    void tilesetNumbersOfSections_data() {
        QTest::addColumn<QString>("sections");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("none") << "" << QList<int>{};
        QTest::newRow("sorted") << "12,3,0,255" << QList<int>{0, 3, 12, 255};
        QTest::newRow("not numbers") << "Main,7,x1" << QList<int>{7};
        QTest::newRow("out of range") << "256,-1,9" << QList<int>{9};
        // 07, +4 and $10 could be read as numbers, but only the plain decimal spelling counts, so
        // a test for "converts to a number" would accept too much.
        QTest::newRow("other spellings") << "07,+4,$10,5" << QList<int>{5};
    }
    void tilesetNumbersOfSections() {
        QFETCH(QString, sections);
        QFETCH(QList<int>, numbers);
        QTemporaryDir dir;
        QFile file(dir.filePath("Tilesets.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Skipping empty parts makes the row without sections write an empty file instead of a
        // section with an empty name.
        for (const QString& section : sections.split(',', Qt::SkipEmptyParts))
            file.write(("[" + section + "]\nTiles=t.bmp\n").toLatin1());
        file.close();
        const IniFile ini(std::filesystem::path(file.fileName().toStdString()));
        QCOMPARE(tilesetNumbers(ini), numbers);
    }

    void keysWrittenReadBack() {
        QTemporaryDir dir;
        IniFile ini(std::filesystem::path(dir.filePath("Tilesets.ini").toStdString()));
        ini.WriteString("2", "Start offset", "$4100");
        // Set beforehand and left unset in the source below, so writing must clear the old value.
        // Start offset belongs to the same section but not to the source, and must survive
        // unchanged.
        ini.WriteString("2", "Palette map offset", "$9000");
        TilesSource source;
        source.tilesOffset = 0x8123;
        source.compressed = true;
        source.count = 40;
        source.palettesOffset = 0x9100;
        writeTilesKeys(ini, 2, source, "indoor.bmp");
        const TilesKeys read = readTilesKeys(ini, 2);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read.source.tilesOffset, 0x8123);
        QVERIFY(read.source.compressed);
        QCOMPARE(read.source.count, 40);
        // A key the window cleared reads as missing; one never there stays out of the file.
        QVERIFY(!read.source.paletteMapOffset);
        QCOMPARE(read.source.palettesOffset, std::optional<std::int64_t>(0x9100));
        QCOMPARE(read.tiles, QString("indoor.bmp"));
        QVERIFY(!ini.ReadSection("2").contains("Colours", Qt::CaseInsensitive));
        QCOMPARE(ini.ReadString("2", "Start offset", ""), QString("$4100"));
    }

    void pictureTargets_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "tiles1.bmp" << true;
        QTest::newRow("in a subfolder") << "pics/tiles1.bmp" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absolute") << "/tmp/tiles1.bmp" << false;
        QTest::newRow("climbing out") << "../tiles1.bmp" << false;
        // The name begins inside the folder, but the two steps up lead out of it, so looking only
        // at the start of the name would miss it.
        QTest::newRow("climbing out inside") << "pics/../../tiles1.bmp" << false;
        QTest::newRow("a folder") << "pics/" << false;
    }
    void pictureTargets() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        TilesKeyProblem problem;
        const auto target = tilesPictureTarget("/config", name, &problem);
        QCOMPARE(target.has_value(), accepted);
        // A target and a problem exclude each other: an accepted name leaves the problem empty, a
        // refused one names the key "Tiles".
        QCOMPARE(problem.isEmpty(), accepted);
        if (target)
            QCOMPARE(QString::fromStdString(target->string()), "/config/" + name);
        else
            QCOMPARE(problem.key, QString("Tiles"));
    }

    // Make writes where "Tiles" says: never over the ROM, by its own name or a link to it.
    void pictureOverTheRomIsRefused_data() {
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the ROM's name") << "rom.gb" << true;
        QTest::newRow("the ROM by another spelling") << "./rom.gb" << true;
        QTest::newRow("a link to the ROM") << "link.bmp" << true;
        QTest::newRow("another file") << "tiles.bmp" << false;
        QTest::newRow("a new file") << "new.bmp" << false;
    }
    void pictureOverTheRomIsRefused() {
        QFETCH(QString, tiles);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QByteArray rom = romWith(0x400, 0x200, QByteArray(16, char(0x5A)));
        QFile romFile(dir.filePath("rom.gb"));
        QVERIFY(romFile.open(QIODevice::WriteOnly) && romFile.write(rom) == rom.size());
        romFile.close();
        // The link has another name and another ending than the ROM, so comparing paths as text
        // would not find that both are one file.
        QVERIFY(QFile::link(dir.filePath("rom.gb"), dir.filePath("link.bmp")));
        // This file exists but is not the ROM: replacing an older picture must remain possible.
        // new.bmp is never created, so the check must also cope with a target that does not exist
        // yet.
        QFile other(dir.filePath("tiles.bmp"));
        QVERIFY(other.open(QIODevice::WriteOnly) && other.write("BM") == 2);
        other.close();
        TilesSource source;
        // Offset and count are valid for this ROM, which leaves the target name as the only thing
        // that can be refused.
        source.tilesOffset = 0x200;
        source.count = 1;
        const TilesetPicture prepared =
            prepareTilesetPicture(rom, dir.path().toStdString(), 7, source, tiles, dir.filePath("rom.gb"));
        if (refused)
            QCOMPARE(prepared.error,
                     QStringLiteral("Tileset 7, key \"Tiles\": \"%1\" is the ROM file itself; a "
                                    "picture written there would destroy it")
                         .arg(tiles));
        else
            QVERIFY2(prepared.ok(), qPrintable(prepared.error));
    }

    void pictureWrittenAsBmp() {
        QTemporaryDir dir;
        QByteArray data(16 * 5, char(0x5A));
        const QImage picture = drawTilesPicture(data, 5, {}, greyPalettes());
        const std::filesystem::path path = dir.filePath("t.bmp").toStdString();
        writeTilesPicture(path, picture);
        QFile file(dir.filePath("t.bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("BM"));
        // Byte 28 of a BMP is the low byte of its bits per pixel: 14 bytes of file header, then 14
        // into the info header.
        QCOMPARE(int(quint8(bytes.at(28))), 24);
        // QImage's comparison also takes the pixel format into account, so the loaded 24-bit
        // picture is converted before it is compared with the drawn one.
        QCOMPARE(QImage(dir.filePath("t.bmp")).convertToFormat(QImage::Format_RGB32), picture);
    }
};

// Runs the tests without a GUI application, which QImage does not need, so no display is required.
// As the class with Q_OBJECT is defined in a .cpp file, its moc output has to be included after
// it.
QTEST_GUILESS_MAIN(TestTilesFromRom)
#include "tst_tilesfromrom.moc"
