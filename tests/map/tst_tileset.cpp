// Building a tileset's block images from its tiles picture and the blockset in the ROM.
#include "core/common/TolvaneError.h"
#include "core/document/MapLoadSteps.h"
#include "core/map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

using Outcome = TilesetRequest::Outcome;

namespace {
// The opaque alpha is set because QImage::pixel gives 0xFF alpha for an RGB32 image; an expected
// colour without it would match no pixel read back.
QRgb tile(int t) {
    return TestWorld::tileColor(t) | 0xFF000000u;
}

// The colour at the middle of the tile square (column, row) of a block image.
QRgb tileAt(const QImage& block, int column, int row) {
    // Reads a single pixel, so it tells tiles apart only where the square has one colour
    // throughout: (3, 3) reads pixel (56, 56) of the 64 x 64 block. Use squareIs where the edges
    // of the square matter.
    return block.pixel(16 * column + 8, 16 * row + 8);
}

// Every pixel of the 16 x 16 square at (x, y) has the colour.
bool squareIs(const QImage& image, int x, int y, QRgb colour) {
    // x and y are pixels, not tile columns and rows, and the whole square must lie inside the
    // image, as there is no bounds check here.
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx)
            if (image.pixel(x + dx, y + dy) != colour) return false;
    return true;
}

// 256 x 256 pixels of the test tiles, in the given format.
QImage tilesImage(QImage::Format format) {
    // Painted as RGB32 first, since setPixel takes a colour there but a palette index in an
    // indexed image. Tile t goes to column t % 16 and row t / 16, so tile 0x21 starts at (16, 32).
    QImage image(256, 256, QImage::Format_RGB32);
    for (int t = 0; t < 256; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(16 * (t % 16) + x, 16 * (t / 16) + y, TestWorld::tileColor(t));
    // Threshold dithering maps each pixel on its own instead of spreading the error to its
    // neighbours. An indexed result may still shift colours, so compare sizes, not exact tile
    // colours, after such a conversion.
    return format == QImage::Format_RGB32 ? image : image.convertToFormat(format, Qt::ThresholdDither);
}

// Encodes in memory, so that a test can cut the bytes or patch header fields before they are
// written to a file.
QByteArray bmpOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A 16 x 16 run-length picture of two colours whose header gives dataSize bytes of data, of
// which the file holds only the first `held`.
QByteArray rle8Picture(quint32 dataSize, int held) {
    // 62 bytes are the 14 of the file header, the 40 of the info header and two palette entries of
    // 4 bytes. The pixel data therefore starts at byte 62, the value stored at offset 10. Fields
    // not set below stay zero, among them the first palette entry, which is black.
    QByteArray b(62, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(62 + dataSize, b.data() + 2);
    qToLittleEndian<quint32>(62, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(16, b.data() + 18);
    qToLittleEndian<qint32>(16, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(8, b.data() + 28);
    qToLittleEndian<quint32>(1, b.data() + 30); // RLE8
    // The header states dataSize whatever is appended below: with dataSize 64 and held 10 it
    // promises data up to byte 126, while the file ends after 72.
    qToLittleEndian<quint32>(dataSize, b.data() + 34);
    qToLittleEndian<quint32>(2, b.data() + 46); // two palette entries
    qToLittleEndian<quint32>(0xFFFFFF, b.data() + 58);
    for (int i = 0; i < held; ++i)
        b.append(i % 2 ? char(1) : char(16)); // runs of 16 pixels of colour 1
    return b;
}

// Runs the two load steps in their order: the request checks the definition and reads the picture,
// then the block images are made from what it left in the state. False means that the request was
// not Ready and no image was touched; a picture that cannot be read leaves as a TolvaneError from
// the request.
bool build(EditorState& state, std::uint8_t n) {
    const TilesetRequest request = requestTileset(state, n);
    if (request.outcome != Outcome::Ready) return false;
    buildBlockImages(state, n);
    return true;
}
} // namespace

// Each test sets up its own MapWorld, with tilesets, ROM bytes and picture files, and then opens a
// state from it, so no state passes between tests. Blocks are numbered from 1 but image slots from
// 0: BlockImages[0] is block 1. Expected colours come from tile(), which gives the colour the test
// pictures are painted with.
class TestTileset : public QObject {
    Q_OBJECT

private slots:
    // The 16 bytes of a block fill its 4 x 4 squares row by row: byte k lands at column k % 4, row
    // k / 4, so byte 6 is the square at (32, 16).
    void blockOfBytes0To15ShowsFirstTileRow() {
        MapWorld world;
        world.addStandardTileset();
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        const QImage& block = state->tileset.BlockImages[0];
        QCOMPARE(block.size(), QSize(64, 64));
        QCOMPARE(block.format(), QImage::Format_RGB32);
        for (int k = 0; k < 16; ++k)
            QVERIFY2(squareIs(block, 16 * (k % 4), 16 * (k / 4), tile(k)), qPrintable(QString::number(k)));
        // Block 2 is made of the 16 bytes at BlocksetOffset + 16.
        QCOMPARE(tileAt(state->tileset.BlockImages[1], 0, 0), tile(16));
        // The last square of block 2 is byte 16 + 15 = 31 of the blockset, which shows that blocks
        // follow each other without a gap.
        QCOMPARE(tileAt(state->tileset.BlockImages[1], 3, 3), tile(31));
    }

    // The low four bits of a tile byte choose the column in the picture and the high four the row:
    // 0x20 is column 0, row 2, so (0, 32).
    void tileByteTakesItsSquare_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("0x11 at (16,16)") << 0x11 << 16 << 16;
        QTest::newRow("0x0F at (240,0)") << 0x0F << 240 << 0;
        QTest::newRow("0xFF at (240,240)") << 0xFF << 240 << 240;
        QTest::newRow("0x20 at (0,32)") << 0x20 << 0 << 32;
    }
    void tileByteTakesItsSquare() {
        QFETCH(int, byte);
        QFETCH(int, x);
        QFETCH(int, y);
        MapWorld world;
        world.addStandardTileset();
        world.setRomBytes(MapWorld::kBlocksetOffset + 5, QByteArray(1, char(byte)));
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        // Byte 5 of block 1 is row 1, column 1 of the block.
        QImage picture(world.files().filePath("tiles.bmp"));
        // Compared with the picture file itself at the x and y of the data row, so the position is
        // checked apart from the tile colours; the next line then checks the whole square.
        QCOMPARE(tileAt(state->tileset.BlockImages[0], 1, 1), picture.pixel(x + 8, y + 8));
        QVERIFY(squareIs(state->tileset.BlockImages[0], 16, 16, tile(byte)));
    }

    void buildSetsStateAndStatusTexts() {
        MapWorld world;
        world.addStandardTileset();
        auto state = world.openState();
        // Any value other than 1 will do: the build must put the selection back to block 1, and a
        // state left alone would still hold 7.
        state->paint.CurrentBlock = 7;
        QVERIFY(build(*state, 1));
        QCOMPARE(state->tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(state->tileset.BlockCount, MapWorld::kBlocks);
        QCOMPARE(state->tileset.BlocksetOffset, MapWorld::kBlocksetOffset);
        QCOMPARE(state->paint.CurrentBlock, 1);
        QCOMPARE(loadingTilesetText(1), QStringLiteral("Loading Tileset 1 please wait..."));
        QCOMPARE(tilesetLoadedText(12), QStringLiteral("Tileset 12 loaded."));
    }

    // On a fresh state a request for tileset 0 is answered as already built, although the tileset
    // is defined and its picture exists. Offset and count stay 0 and the slot stays null, so
    // callers can't take AlreadyBuilt as proof that there are images.
    void tileset0FirstBuildsNothing() {
        MapWorld world;
        world.defineTileset(0, "$800", "8", "tiles.bmp");
        world.files().writeTiles("tiles.bmp");
        auto state = world.openState();
        const TilesetRequest request = requestTileset(*state, 0);
        QCOMPARE(request.outcome, Outcome::AlreadyBuilt);
        QCOMPARE(state->tileset.BlockCount, 0);
        QCOMPARE(state->tileset.BlocksetOffset, 0);
        QVERIFY(state->tileset.BlockImages[0].isNull());
    }

    void sameTilesetAgainBuildsNothing() {
        MapWorld world;
        world.addStandardTileset();
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        state->paint.CurrentBlock = 5;
        // A QImage's cache key changes when its pixels are modified, so an equal key afterwards
        // shows that the slot was not redrawn, even with the same colours.
        const qint64 key = state->tileset.BlockImages[0].cacheKey();
        // Even a changed blockset is not read again: the images are the ones built last.
        state->rom.setCursor(MapWorld::kBlocksetOffset);
        // Changes the first tile byte of block 1 from 0 to 0x40. A rebuild would show tile 0x40 in
        // the top left square, where the last check expects tile 0.
        state->rom.write("\x40", 1);
        QCOMPARE(requestTileset(*state, 1).outcome, Outcome::AlreadyBuilt);
        QCOMPARE(state->paint.CurrentBlock, 5);
        QCOMPARE(state->tileset.BlockImages[0].cacheKey(), key);
        QCOMPARE(tileAt(state->tileset.BlockImages[0], 0, 0), tile(0));
    }

    void slotsAreReusedByLaterBuilds() {
        MapWorld world;
        world.addStandardTileset();
        world.defineTileset(2, "$800", "2", "tiles.bmp");
        // All 16 bytes are the same, so the last square at (48, 48) is enough to tell the new
        // block 1 from the old one, which has tile 15 there.
        world.setRomBytes(0x900, filled(16, 0x33));
        world.defineTileset(3, "$900", "1", "tiles.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        // constBits does not detach the image, unlike bits, so taking the address does not itself
        // move the pixels. The same address after the second build means that the slot's memory
        // was drawn over, not replaced.
        const uchar* firstSlot = state->tileset.BlockImages[0].constBits();
        QVERIFY(build(*state, 3));
        QCOMPARE(state->tileset.BlockImages[0].constBits(), firstSlot);
        QVERIFY(squareIs(state->tileset.BlockImages[0], 48, 48, tile(0x33)));
        // A smaller tileset leaves the higher slots holding older images, unused.
        QCOMPARE(state->tileset.BlockCount, 1);
        QCOMPARE(tileAt(state->tileset.BlockImages[1], 0, 0), tile(16));
    }

    // A start offset of zero counts as no definition, just like a missing one, so a blockset can't
    // start at the first byte of the ROM.
    void notDefinedTileset_data() {
        QTest::addColumn<QString>("startOffset");
        QTest::newRow("missing") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
    }
    void notDefinedTileset() {
        QFETCH(QString, startOffset);
        MapWorld world;
        world.addStandardTileset();
        world.defineTileset(7, startOffset, "4", "tiles.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        const TilesetRequest request = requestTileset(*state, 7);
        QCOMPARE(request.outcome, Outcome::NotDefined);
        QCOMPARE(request.message,
                 QStringLiteral("Tileset 7 was not found in \"Tilesets.ini\". Loading will be cancelled."));
        // The refused request has already changed the offset to 0, while the count and the current
        // tileset still describe tileset 1. After NotDefined these fields no longer belong
        // together.
        QCOMPARE(state->tileset.BlocksetOffset, 0);
        QCOMPARE(state->tileset.BlockCount, MapWorld::kBlocks);
        QCOMPARE(state->tileset.CurrentTileset, std::uint8_t(1));
    }

    // The count is held between 0 and the 256 image slots: 300 becomes 256 and -5 becomes 0. A
    // count of 0 is no error; the request is still Ready and the build makes no images.
    void blocksValue_data() {
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<int>("count");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("missing") << QString() << 0;
        QTest::newRow("255") << "255" << 255;
        QTest::newRow("256") << "256" << 256;
        QTest::newRow("300 bounded to the slots") << "300" << 256;
        QTest::newRow("negative reads as none") << "-5" << 0;
    }
    void blocksValue() {
        QFETCH(QString, blocks);
        QFETCH(int, count);
        MapWorld world;
        world.files().writeTiles("tiles.bmp");
        world.defineTileset(4, "$100", blocks, "tiles.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 4));
        QCOMPARE(state->tileset.BlockCount, count);
        // This holds because the state is fresh: slots from count on were never filled. After a
        // larger tileset they would keep its images instead of being null.
        for (int i = 0; i < 256; ++i)
            QCOMPARE(state->tileset.BlockImages[i].isNull(), i >= count);
        // Block 256 starts at 0x100 + 255 * 16 = 0x10F0.
        if (count == 256) {
            // Block 256 lies past the end of the ROM: it repeats the ROM's last byte.
            QCOMPARE(tileAt(state->tileset.BlockImages[255], 0, 0), tile(quint8(world.rom().back())));
        }
    }

    void blocksetPastTheEndRepeatsTheLastByte() {
        MapWorld world(0x100);
        world.files().writeTiles("tiles.bmp");
        // These eight bytes fill the ROM from 0xF8 to its last byte, 0xFF. Block 1 takes them as
        // its bytes 0 to 7, so the 9 is at column 3, row 1; its bytes 8 to 15 and all of block 2,
        // which starts at 0x108, repeat that 9.
        world.setRomBytes(0xF8, QByteArray::fromHex("0102030405060709"));
        world.defineTileset(2, "$F8", "2", "tiles.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 2));
        const QImage& b1 = state->tileset.BlockImages[0];
        QCOMPARE(tileAt(b1, 0, 0), tile(1));
        QCOMPARE(tileAt(b1, 3, 1), tile(9));
        QCOMPARE(tileAt(b1, 0, 2), tile(9));
        QCOMPARE(tileAt(state->tileset.BlockImages[1], 3, 3), tile(9));
    }

    // Here the blockset's own start lies past the end of the ROM, and the expected tile is 0.
    // Repeating the last byte applies to a blockset that starts inside the ROM, even for its later
    // blocks that lie wholly outside.
    void blocksetWhollyPastTheEndUsesTile0() {
        MapWorld world(0x100);
        world.files().writeTiles("tiles.bmp");
        world.defineTileset(2, "$5000", "1", "tiles.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 2));
        QVERIFY(squareIs(state->tileset.BlockImages[0], 48, 48, tile(0)));
    }

    void tilesOutsideThePictureAreBlack() {
        MapWorld world;
        world.files().writeTiles("small.bmp", 40, 16); // tiles 0 and 1 whole, tile 2 in part
        // The first five bytes are the ones tested: 0, 1, 2 and 0x10 make the top row of the
        // block, and 0xFF starts the second row at (0, 16).
        world.setRomBytes(0x100, QByteArray::fromHex("00010210FF000000000000000000000000"));
        world.defineTileset(2, "$100", "1", "small.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 2));
        const QImage& block = state->tileset.BlockImages[0];
        const QRgb black = kMissingTileColor;
        QVERIFY(squareIs(block, 0, 0, tile(0)));
        QVERIFY(squareIs(block, 16, 0, tile(1)));
        // Tile 2: its left 8 columns lie in the picture, its right 8 do not.
        QCOMPARE(block.pixel(32, 0), tile(2));
        // Tile 2 covers x 32 to 47 in the picture, which is 40 wide, and also lands at x 32 in the
        // block. The edge between 39 and 40 is therefore the same in both.
        QCOMPARE(block.pixel(39, 15), tile(2));
        QCOMPARE(block.pixel(40, 0), black);
        QCOMPARE(block.pixel(47, 15), black);
        QVERIFY(squareIs(block, 48, 0, black)); // tile 0x10: below the picture
        QVERIFY(squareIs(block, 0, 16, black)); // tile 0xFF
    }

    void tilesPicture_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("loads");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("no file name") << "empty" << false;
        QTest::newRow("not a BMP") << "text" << false;
        // The content counts, not the file name: a valid PNG under a .bmp name is refused.
        QTest::newRow("a PNG named .bmp") << "png" << false;
        QTest::newRow("1 x 1") << "1x1" << true;
        QTest::newRow("4096 x 4096") << "4096" << true;
    }
    void tilesPicture() {
        QFETCH(QString, kind);
        QFETCH(bool, loads);
        MapWorld world;
        world.addStandardTileset();
        QString file = QStringLiteral("t.bmp");
        if (kind == "text") world.files().writeText(file, "this is no picture");
        if (kind == "png") {
            QImage image(32, 32, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(world.files().filePath(file), "PNG"));
        }
        if (kind == "1x1") world.files().writeTiles(file, 1, 1);
        if (kind == "4096") world.files().writeTiles(file, 4096, 4096);
        if (kind == "empty") file = QString("");
        world.defineTileset(2, "$800", "3", file);
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        // Kept to show that a failed request leaves the picture of tileset 1 in place.
        const QSize oldPicture = state->tileset.TilesBitmap.size();
        try {
            const TilesetRequest request = requestTileset(*state, 2);
            QVERIFY2(loads, "a picture that cannot be read was accepted");
            QCOMPARE(request.outcome, Outcome::Ready);
            buildBlockImages(*state, 2);
            QCOMPARE(state->tileset.CurrentTileset, std::uint8_t(2));
            const QImage& block = state->tileset.BlockImages[0];
            if (kind == "1x1") {
                // The single pixel of the picture is the top left one of tile 0. The next pixel of
                // the same tile and the whole of tile 1, from x 16 on, take the missing colour.
                QCOMPARE(block.pixel(0, 0), tile(0));
                QCOMPARE(block.pixel(1, 0), QRgb(kMissingTileColor));
                QCOMPARE(block.pixel(16, 0), QRgb(kMissingTileColor));
            } else {
                QVERIFY(squareIs(block, 48, 48, tile(15)));
            }
        } catch (const TolvaneError& e) {
            QVERIFY2(!loads, qPrintable(e.text()));
            QVERIFY(e.text().contains(world.files().filePath(file)) || file.isEmpty());
            // The failed build keeps the old images and tileset; offset and count are the new ones.
            QCOMPARE(state->tileset.CurrentTileset, std::uint8_t(1));
            // Offset and count are replaced before the picture is read, so after the throw they
            // describe tileset 2 while the images are still those of tileset 1. Code that catches
            // the error must not pair this count with these images.
            QCOMPARE(state->tileset.BlocksetOffset, 0x800);
            QCOMPARE(state->tileset.BlockCount, 3);
            QCOMPARE(state->tileset.TilesBitmap.size(), oldPicture);
            QCOMPARE(tileAt(state->tileset.BlockImages[0], 0, 0), tile(0));
            // Asking again retries the whole build.
            world.files().writeTiles(file.isEmpty() ? QStringLiteral("x.bmp") : file);
            // CurrentTileset is still 1, so the second request is not taken for already built and
            // reads the file again, now a good picture. With an empty name the definition still
            // points to no file, so nothing is asked.
            if (!file.isEmpty()) QCOMPARE(requestTileset(*state, 2).outcome, Outcome::Ready);
        }
    }

    // A picture cut short decodes with its missing rows black; it is refused instead, and the
    // state keeps the tileset built before.
    void picturesShorterThanTheirHeaderAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the picture loads
        // 54 header bytes and 256 rows of 256 * 3 = 768 bytes give 196662 bytes in all. The cases
        // below cut this file or change its header.
        const QByteArray full = bmpOf(tilesImage(QImage::Format_RGB32));
        QTest::newRow("the first 1000 bytes")
            << full.left(1000)
            << "256 rows of 768 bytes of pixels from byte 54 on, but the file ends after 1000 bytes";
        QTest::newRow("one byte short")
            << full.chopped(1)
            << QStringLiteral("256 rows of 768 bytes of pixels from byte 54 on, but the "
                              "file ends after %1 bytes")
                   .arg(full.size() - 1);
        QTest::newRow("whole") << full << "";
        // More bytes than the header asks for are accepted; what counts is that the pixels fit.
        QTest::newRow("whole, with bytes after") << full + QByteArray(100, 'x') << "";
        QByteArray topDown = full;
        // A negative height in a BMP header means that rows are stored from the top. The check
        // must use its size without the sign: 256 rows, as the expected message says.
        qToLittleEndian<qint32>(-256, topDown.data() + 22);
        QTest::newRow("rows from the top, cut")
            << topDown.left(20000)
            << "256 rows of 768 bytes of pixels from byte 54 on, but the file ends after 20000 bytes";
        QTest::newRow("rows from the top, whole") << topDown << "";
        const QByteArray indexed = bmpOf(tilesImage(QImage::Format_Indexed8));
        // Taken from the header, since the palette before the pixels moves their start past byte
        // 54. The last 256 bytes cut off below are one whole row.
        const qsizetype start = qFromLittleEndian<quint32>(indexed.constData() + 10);
        QTest::newRow("8 bits a pixel, cut")
            << indexed.chopped(256)
            << QStringLiteral(
                   "256 rows of 256 bytes of pixels from byte %1 on, but the file ends after %2 bytes")
                   .arg(start)
                   .arg(indexed.size() - 256);
        QTest::newRow("8 bits a pixel, whole") << indexed << "";
        // Run-length rows have no fixed length, so the message gives the data size from the
        // header, 64 bytes, instead of rows. The file ends after 62 + 10 = 72 bytes.
        QTest::newRow("run-length data, cut")
            << rle8Picture(64, 10) << "64 bytes of pixels from byte 62 on, but the file ends after 72 bytes";
        // 60 bytes keep the 54 header bytes whole, so the header can still be read and the refusal
        // comes from the start offset, 5000, lying past the end.
        QTest::newRow("pixels start past the end") << [&] {
            QByteArray b = full.left(60);
            qToLittleEndian<quint32>(5000, b.data() + 10);
            return b;
        }() << "256 rows of 768 bytes of pixels from byte 5000 on, but the file ends after 60 bytes";
    }
    void picturesShorterThanTheirHeaderAreRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        MapWorld world;
        world.addStandardTileset();
        world.files().writeBytes("cut.bmp", bytes);
        world.defineTileset(2, "$800", "3", "cut.bmp");
        auto state = world.openState();
        QVERIFY(build(*state, 1));
        // Stays empty when nothing is thrown, so a cut picture that is accepted fails at the
        // comparison with the expected message.
        QString error;
        try {
            requestTileset(*state, 2);
        } catch (const TolvaneError& e) {
            error = e.text();
        }
        if (reason.isEmpty()) {
            QCOMPARE(error, QString());
            // The request alone replaces the picture; no block images need to be built for this
            // check.
            QCOMPARE(state->tileset.TilesBitmap.size(), QSize(256, 256));
            return;
        }
        QCOMPARE(error, QStringLiteral("The tiles picture \"%1\" is cut short: its header gives %2")
                            .arg(world.files().filePath("cut.bmp"), reason));
        QCOMPARE(state->tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(tileAt(state->tileset.BlockImages[0], 0, 0), tile(0));
    }
};

// Runs without a GUI application, which QImage does not need. A test that used QPixmap or widgets
// here would need QTEST_MAIN.
QTEST_GUILESS_MAIN(TestTileset)
#include "tst_tileset.moc"
