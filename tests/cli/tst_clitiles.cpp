// make-tiles, show-tiles and check's tile graphics findings, run as a user runs the tool.
#include "CliRun.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {
using Keys = QList<QPair<QString, QString>>;

// Replaces (or adds) key in keys; an empty value drops it.
Keys withKey(Keys keys, const QString& key, const QString& value) {
    // Old entries go first, whatever their case, so the key cannot end up in the section twice.
    // The new entry lands at the end of the list. withKey(rawKeys(), "Tiles count", "") gives a
    // section without a count.
    keys.removeIf([&](const auto& k) { return k.first.compare(key, Qt::CaseInsensitive) == 0; });
    if (!value.isEmpty()) keys.append({key, value});
    return keys;
}

// Tileset 4: three raw tiles at $200 of colours 1, 2 and 3 everywhere, in four colours of its
// own. Tileset 5: one compressed tile of colour 3 at $300, palette 1 by the palette map at $380,
// whose colour 3 in the palettes at $3C0 is pure red.
Keys rawKeys() {
    return {{"Start offset", "$800"}, {"Blocks", "8"},      {"Tiles", "raw.bmp"},
            {"Tiles offset", "$200"}, {"Tiles count", "3"}, {"Colours", "112233,445566,778899,AABBCC"}};
}
Keys compressedKeys() {
    // There is no "Tiles count" here: the compressed stream itself shows where the data ends. Raw
    // data has no such end, so rawKeys() has to give the number.
    return {{"Start offset", "$800"},   {"Blocks", "8"},           {"Tiles", "packed.bmp"},
            {"Tiles offset", "$300"},   {"Tiles compressed", "1"}, {"Palette map offset", "$380"},
            {"Palettes offset", "$3C0"}};
}

// The defaults are sound sections. A test that wants a fault passes a changed copy of one of them
// and leaves the other alone.
void buildTilesWorld(MapWorld& world, const Keys& raw = rawKeys(),
                     const Keys& compressed = compressedKeys()) {
    // A configuration folder is one with a Main.Ini, though no map is needed here.
    world.defineArea(QStringLiteral("Nowhere"), {});
    world.addStandardTileset();
    // A tile takes 16 bytes, two for each row of eight pixels: first the low bits, then the high
    // bits. So ff00 is a row of colour 1, 00ff of colour 2 and ffff of colour 3. The three tiles
    // fill $200 to $22F.
    world.setRomBytes(0x200, QByteArray::fromHex("ff00ff00ff00ff00ff00ff00ff00ff00"
                                                 "00ff00ff00ff00ff00ff00ff00ff00ff"
                                                 "ffffffffffffffffffffffffffffffff"));
    // fromHex skips the space, so three bytes are written.
    world.setRomBytes(0x300, QByteArray::fromHex("2fff ff"));
    world.setRomBytes(0x380, QByteArray::fromHex("01"));
    // Eight palettes of four colours at two bytes each make 64 bytes. Index 8 + 6 is palette 1,
    // colour 3, and $1F in its low byte sets the five red bits. Everything else stays black, so a
    // wrong palette or colour number gives black instead of red.
    QByteArray palettes(64, '\0');
    palettes[8 + 6] = char(0x1F);
    world.setRomBytes(0x3C0, palettes);
    world.addSection("Tilesets.ini", "4", raw);
    world.addSection("Tilesets.ini", "5", compressed);
}

// The conversion makes pixels comparable with qRgb() whatever format the file was stored in. A
// missing or unreadable file gives a null image and no error of its own, so the size and pixel
// checks are what fail.
QImage picture(MapWorld& world, const QString& name) {
    return QImage(world.files().filePath(name)).convertToFormat(QImage::Format_RGB32);
}

QStringList withWorld(QStringList args, MapWorld& world) {
    // Only an argument that is exactly ROM or DIR is replaced. The tests can thus write a command
    // line as a user would see it and leave the temporary paths to this function.
    for (QString& arg : args) {
        if (arg == QLatin1String("ROM")) arg = world.romPath();
        if (arg == QLatin1String("DIR")) arg = world.files().folder();
    }
    return args;
}
} // namespace

// Each test builds a fresh MapWorld, so pictures written by one run cannot satisfy or block
// another. Tests that run the tool twice on one world do so on purpose, and there the order
// counts.
class TestCliTiles : public QObject {
    Q_OBJECT

private slots:
    void makeTilesWritesEachPicture() {
        MapWorld world;
        buildTilesWorld(world);
        const Result r = runTool(withWorld({"make-tiles", "ROM", "4", "5", "--config", "DIR"}, world));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("Wrote the 3 tiles of tileset 4"));
        QVERIFY(r.out.contains("Wrote the 1 tiles of tileset 5"));
        const QImage raw = picture(world, "raw.bmp");
        // The picture has room for 256 tiles in 16 rows of 16, each tile drawn at twice its size,
        // 16 by 16 pixels.
        QCOMPARE(raw.size(), QSize(256, 256));
        // Tile 0 covers x 0 to 15, so this is its first pixel. Its colour number 1 picks the
        // second entry of "Colours", 445566. The next two checks take the last pixel of tile 1 and
        // the first of tile 2, which catches tiles drawn at the wrong place or size.
        QCOMPARE(raw.pixel(0, 0), qRgb(0x44, 0x55, 0x66));
        QCOMPARE(raw.pixel(31, 15), qRgb(0x77, 0x88, 0x99));
        QCOMPARE(raw.pixel(32, 0), qRgb(0xAA, 0xBB, 0xCC));
        // x = 48 is the first pixel after the three tiles. Unused room is black, not colour 0 of
        // the tileset, which would be 112233.
        QCOMPARE(raw.pixel(48, 0), qRgb(0, 0, 0));
        const QImage packed = picture(world, "packed.bmp");
        // Red here means that the stream was unpacked, the palette map read and palette 1 used.
        QCOMPARE(packed.pixel(15, 15), qRgb(255, 0, 0));
        QCOMPARE(packed.pixel(16, 0), qRgb(0, 0, 0));
        // Only the picture is written: Tilesets.ini stays as it was.
        QVERIFY(!world.files().readBytes("Tilesets.ini").contains("Tiles count=1"));
    }

    void existingPictureIsReplacedOnlyWhenAsked() {
        MapWorld world;
        buildTilesWorld(world);
        // These bytes are not an image. Reading a proper pixel from the file at the end therefore
        // proves that it was replaced.
        world.files().writeBytes("raw.bmp", "the user's own picture");
        const Result kept = runTool(withWorld({"make-tiles", "ROM", "4", "--config", "DIR"}, world));
        QCOMPARE(kept.exitCode, 1);
        QVERIFY2(kept.err.contains("exists already; give --replace"), qPrintable(kept.err));
        QCOMPARE(world.files().readBytes("raw.bmp"), QByteArray("the user's own picture"));
        // The second run differs from the first only in --replace, and it starts from the file
        // that the first run had to leave alone.
        const Result replaced =
            runTool(withWorld({"make-tiles", "ROM", "4", "--replace", "--config", "DIR"}, world));
        QCOMPARE(replaced.exitCode, 0);
        QCOMPARE(picture(world, "raw.bmp").pixel(0, 0), qRgb(0x44, 0x55, 0x66));
    }

    // A "Tiles" naming the ROM is refused with or without --replace; the ROM stays whole.
    void aPictureOverTheRomIsRefused_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("without --replace") << QStringList{};
        QTest::newRow("with --replace") << QStringList{"--replace"};
    }
    void aPictureOverTheRomIsRefused() {
        QFETCH(QStringList, options);
        MapWorld world;
        // rom.gb is the name of the world's own ROM file in the configuration folder, so the
        // picture would land on the file being read.
        buildTilesWorld(world, withKey(rawKeys(), "Tiles", "rom.gb"));
        const QByteArray rom = world.rom();
        const Result r = runTool(withWorld(
            QStringList{"make-tiles", "ROM", "4"} + options + QStringList{"--config", "DIR"}, world));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Tileset 4, key \"Tiles\": \"rom.gb\" is the ROM file itself"),
                 qPrintable(r.err));
        QCOMPARE(world.files().readBytes("rom.gb"), rom);
    }

    // A folder in the picture's place cannot be replaced, by any user: the failure names the
    // file, and the folder and the other tileset's picture stay.
    void aPictureThatCannotBeWrittenIsNamed() {
        MapWorld world;
        buildTilesWorld(world);
        // --replace is given below so that the run gets past the "exists already" refusal and
        // fails at the writing itself.
        QVERIFY(QDir(world.files().folder()).mkdir("raw.bmp"));
        const Result r =
            runTool(withWorld({"make-tiles", "ROM", "4", "5", "--replace", "--config", "DIR"}, world));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("Tileset 4: ") && r.err.contains("raw.bmp"), qPrintable(r.err));
        QVERIFY(QFileInfo(world.files().filePath("raw.bmp")).isDir());
        // A failure on tileset 4 does not stop the run: tileset 5 is still made, while the exit
        // status reports that something went wrong.
        QVERIFY(r.out.contains("Wrote the 1 tiles of tileset 5"));
    }

    void tilesetsWithoutTheKeysAreNamedAndSkipped() {
        MapWorld world;
        buildTilesWorld(world);
        // A tileset asked for by number must be makeable, so the skip goes to the error output and
        // the status is 1. Tileset 4 is made all the same.
        const Result named = runTool(withWorld({"make-tiles", "ROM", "1", "4", "--config", "DIR"}, world));
        QCOMPARE(named.exitCode, 1);
        QVERIFY(named.err.contains("Tileset 1 has no \"Tiles offset\" in Tilesets.ini: skipped."));
        QVERIFY(named.out.contains("tileset 4"));
        // With --all the same skip is ordinary output and the status is 0. --replace is needed
        // because the first run has already written raw.bmp.
        const Result all =
            runTool(withWorld({"make-tiles", "ROM", "--all", "--replace", "--config", "DIR"}, world));
        QCOMPARE(all.exitCode, 0);
        QVERIFY(all.out.contains("Tileset 1 has no \"Tiles offset\" in Tilesets.ini: skipped."));
        QVERIFY(all.out.contains("tileset 4") && all.out.contains("tileset 5"));
        // The picture the map engine reads for tileset 1 was left alone.
        QCOMPARE(picture(world, "tiles.bmp").pixel(16, 0), TestWorld::tileColor(1));
    }

    void refusalsNameTheTilesetAndTheKey_data() {
        QTest::addColumn<int>("tileset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Each row changes one key of one tileset through withKey(), and the message must name
        // that tileset and key. The ROM here is 4096 bytes, $1000, so $2000 is beyond it.
        QTest::newRow("offset outside the ROM")
            << 4 << "Tiles offset"
            << "$2000"
            << "Tileset 4, key \"Tiles offset\": the offset $2000 lies outside the ROM (4096 bytes)";
        // The offset itself lies inside the ROM, but three tiles need 48 bytes and only 8 are left
        // from $FF8.
        QTest::newRow("raw data past the end")
            << 4 << "Tiles offset"
            << "$FF8"
            << "Tileset 4, key \"Tiles offset\": there is no room for the data of 3 tiles at $0FF8";
        QTest::newRow("offset not a number")
            << 4 << "Tiles offset"
            << "two hundred"
            << "Tileset 4, key \"Tiles offset\": \"two hundred\" is not a number";
        // The empty value makes withKey() drop the key.
        QTest::newRow("raw without count")
            << 4 << "Tiles count"
            << ""
            << "Tileset 4, key \"Tiles count\": raw tile data needs the number of tiles";
        QTest::newRow("count 0") << 4 << "Tiles count"
                                 << "0"
                                 << "key \"Tiles count\": 0 tiles: a tileset has 1 to 256";
        QTest::newRow("count 257") << 4 << "Tiles count"
                                   << "257"
                                   << "key \"Tiles count\": 257 tiles";
        QTest::newRow("colour of five digits")
            << 4 << "Colours"
            << "11223,445566,778899,AABBCC"
            << "key \"Colours\": colour 1, \"11223\", is not six hexadecimal digits";
        // rawKeys() has no palette map, so withKey() adds the key. One byte is left at $FFF, too
        // little for three tiles.
        QTest::newRow("palette map past the end")
            << 4 << "Palette map offset"
            << "$FFF"
            << "key \"Palette map offset\": there is no room for the palette map";
        // The palettes take 64 bytes and only 16 are left from $FF0.
        QTest::newRow("palettes past the end")
            << 5 << "Palettes offset"
            << "$FF0"
            << "Tileset 5, key \"Palettes offset\": there is no room for the 8 palettes";
        // The unreadable stream at $240 is put there by the test itself, after the world is built.
        QTest::newRow("broken stream")
            << 5 << "Tiles offset"
            << "$240"
            << "Tileset 5, key \"Tiles offset\": the copy at $0240 reads before the start";
        QTest::newRow("picture outside the folder")
            << 4 << "Tiles"
            << "../raw.bmp"
            << "Tileset 4, key \"Tiles\": \"../raw.bmp\" leads out of the configuration folder";
    }
    void refusalsNameTheTilesetAndTheKey() {
        QFETCH(int, tileset);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        MapWorld world;
        // Only the row's tileset gets the changed key. The other section stays sound, so it cannot
        // be the source of the message.
        const Keys raw = tileset == 4 ? withKey(rawKeys(), key, value) : rawKeys();
        const Keys compressed = tileset == 5 ? withKey(compressedKeys(), key, value) : compressedKeys();
        buildTilesWorld(world, raw, compressed);
        // At $240 a copy from an empty output: a stream that cannot be read.
        world.setRomBytes(0x240, QByteArray::fromHex("8080ff"));
        // Taken after the sections are added and before the tool runs, so the later comparison
        // shows any change the run made.
        const QByteArray ini = world.files().readBytes("Tilesets.ini");
        const Result r =
            runTool(withWorld({"make-tiles", "ROM", QString::number(tileset), "--config", "DIR"}, world));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.err.contains("nothing written"));
        QVERIFY(!QFile::exists(world.files().filePath(tileset == 4 ? "raw.bmp" : "packed.bmp")));
        QCOMPARE(world.files().readBytes("Tilesets.ini"), ini);
        // check names the same fault.
        if (key != QLatin1String("Tiles")) {
            // check need not begin its finding with the same words, so the tileset's name and the
            // text from key " onward are looked for separately. A row whose message already starts
            // with key " is compared whole.
            const Result check = runTool(withWorld({"check", "ROM", "--config", "DIR"}, world));
            QCOMPARE(check.exitCode, 1);
            QVERIFY2(check.out.contains(QStringLiteral("Tileset %1").arg(tileset)) &&
                         check.out.contains(message.mid(message.indexOf("key \""))),
                     qPrintable(check.out));
        }
    }

    void checkIsCleanWithSoundKeys() {
        MapWorld world;
        buildTilesWorld(world);
        // Both sections name a picture, and make-tiles is not run here, so the test supplies the
        // two files itself.
        world.files().writeTiles("raw.bmp");
        world.files().writeTiles("packed.bmp");
        // Sixteen block numbers for a map of 4 by 4, at $100 to $10F, clear of the tile data that
        // starts at $200.
        world.addMap("Town", 0x100, 4, 4, QByteArray::fromHex("01020304050607080102030405060708"));
        world.defineArea("Harbor", {"Town"});
        const Result r = runTool(withWorld({"check", "ROM", "--config", "DIR"}, world));
        // The whole output is compared, so a single extra finding or remark fails the test.
        QCOMPARE(r.out, QString("No problems found.\n"));
        QCOMPARE(r.exitCode, 0);
    }

    void showTilesDrawsWhateverLiesThere_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QRgb>("first");
        // Without --count the tiles run to the end of the ROM: $1000 - $200 is 3584 bytes, or 224
        // tiles of 16 bytes. The first is of colour 1, which is AAAAAA in the greys.
        QTest::newRow("raw in greys, every tile to the end")
            << QStringList{"$200"} << "shown.png" << 224 << qRgb(0xAA, 0xAA, 0xAA);
        // $210 is 16 bytes on from $200, so the first tile shown is the second raw one, of colour
        // 2. The row also covers the 0x form of an offset and a .bmp output.
        QTest::newRow("raw, counted, coloured")
            << QStringList{"0x210", "--count", "2", "--colours", "000000,111111,222222,333333"} << "shown.bmp"
            << 2 << qRgb(0x22, 0x22, 0x22);
        // The same data as tileset 5, but described by options alone. The result must be the same
        // red.
        QTest::newRow("compressed with palettes")
            << QStringList{"$300", "--compressed", "--palette-map", "$380", "--palettes", "$3C0"}
            << "shown.png" << 1 << qRgb(255, 0, 0);
    }
    void showTilesDrawsWhateverLiesThere() {
        QFETCH(QStringList, options);
        QFETCH(QString, out);
        QFETCH(int, tiles);
        QFETCH(QRgb, first);
        MapWorld world;
        buildTilesWorld(world);
        const QString path = world.files().filePath(out);
        // The first option is the offset, which goes before the output path. The remaining ones
        // follow the path.
        const Result r = runTool(withWorld(QStringList{"show-tiles", "ROM", options.first(), path} +
                                               options.mid(1) + QStringList{"--config", "DIR"},
                                           world));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Wrote %1 tiles from $").arg(tiles)));
        const QImage shown = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), QSize(256, 256));
        QCOMPARE(shown.pixel(0, 0), first);
        // Finds the first cell after the last tile, which must be black: 224 tiles give (0, 224)
        // and 2 tiles give (32, 0). A full picture has no such cell, as y would be 256, hence the
        // condition.
        if (tiles < 256) QCOMPARE(shown.pixel(16 * (tiles % 16), 16 * (tiles / 16)), qRgb(0, 0, 0));
    }

    void showTilesRefusals_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Status 2 stands for an argument that is wrong in itself. Status 1 stands for a
        // well-formed one that the ROM's contents cannot satisfy, as in the last two rows.
        QTest::newRow("offset not a number")
            << QStringList{"zz"} << 2 << "OFFSET must be an offset in the ROM";
        QTest::newRow("count 0") << QStringList{"$200", "--count", "0"} << 2
                                 << "--count must be a number of tiles from 1 to 256";
        QTest::newRow("bad colour") << QStringList{"$200", "--colours", "1,2,3,4"} << 2
                                    << "--colours: colour 1, \"1\", is not six hexadecimal digits";
        QTest::newRow("palettes past the end") << QStringList{"$200", "--palettes", "$FFF"} << 1
                                               << "--palettes: there is no room for the 8 palettes at $0FFF";
        QTest::newRow("stream past the end")
            << QStringList{"$FFE", "--compressed"} << 1 << "OFFSET: the stream runs past the end of the ROM";
    }
    void showTilesRefusals() {
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        MapWorld world;
        buildTilesWorld(world);
        // These are the last two bytes of the ROM. The stream that the last row starts at $FFE is
        // not finished when the ROM ends.
        world.setRomBytes(0xFFE, QByteArray::fromHex("0301"));
        const QString path = world.files().filePath("shown.png");
        // The same order of arguments as in showTilesDrawsWhateverLiesThere(), so each row begins
        // with its offset.
        const Result r = runTool(withWorld(QStringList{"show-tiles", "ROM", options.first(), path} +
                                               options.mid(1) + QStringList{"--config", "DIR"},
                                           world));
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(path));
    }

    void makeTilesNeedsTilesetsOrAll_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Tilesets and --all exclude each other, yet one of them is required, so both none and
        // both together are wrong command lines.
        QTest::newRow("neither") << QStringList{} << "name the tilesets to make";
        QTest::newRow("both") << QStringList{"4", "--all"} << "name tilesets or give --all, not both";
        QTest::newRow("not a number")
            << QStringList{"four"} << "TILESET must be a number from 0 to 255, not \"four\"";
        // 256 is the first number above the range, so this row pins the upper limit.
        QTest::newRow("too large") << QStringList{"256"} << "TILESET must be a number from 0 to 255";
    }
    void makeTilesNeedsTilesetsOrAll() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        MapWorld world;
        buildTilesWorld(world);
        // The row's words stand where the tileset numbers belong, right after the ROM. The
        // configuration is sound, so the status 2 can only come from them.
        const Result r = runTool(
            withWorld(QStringList{"make-tiles", "ROM"} + args + QStringList{"--config", "DIR"}, world));
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

// QImage reads and converts pictures without a GUI application, so the plain QCoreApplication set
// up here is enough.
QTEST_GUILESS_MAIN(TestCliTiles)
#include "tst_clitiles.moc"
