// A map shown from a typed address, size and tileset, run on the document without any window.
#include "core/document/EditorDocument.h"
#include "core/document/MapTest.h"
#include "core/document/StateDrawing.h"
#include "core/map/MapDrawing.h"
#include "support/MapWorld.h"

#include <QGuiApplication>
#include <QPainter>
#include <QUndoCommand>
#include <QtTest>

namespace {
constexpr int kRomSize = 0x5000;
constexpr int kTown = 0x400;
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;
constexpr int kWild = 0x600;
constexpr int kBlockset5 = 0x900;

using Outcome = MapTestReport::Outcome;

// "Town" (4 x 3 of tileset 1) with one warp, one signpost, one person and wild slots; tileset 5
// is a second blockset of 8 blocks. Tileset 9 is not defined.
void buildWorld(MapWorld& world) {
    // Tileset 1 must exist before "Town" is loaded, since Town is shown with it and the refused
    // tests check that number 1 is still current.
    world.addStandardTileset();
    QByteArray blockset5;
    // 16 bytes for each of 8 blocks give 128 bytes that run from 0x80 to 0xFF, so no value repeats
    // and the last one still fits in a byte.
    for (int i = 0; i < 16 * 8; ++i)
        blockset5.append(char(0x80 + i));
    world.setRomBytes(kBlockset5, blockset5);
    world.defineTileset(5, QString::number(kBlockset5), "8", "tiles.bmp");
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"), "Town comment");
    world.addEvents("Town", kWarps, QByteArray::fromHex("0102030405"), kSignposts,
                    QByteArray::fromHex("0203040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    QByteArray wild;
    // The 42 bytes run from 0x40 to 0x69 without a repeat, so a slot written to the wrong place
    // would show up in the comparison of the saved file.
    for (int i = 0; i < 42; ++i)
        wild.append(char(0x40 + i));
    world.addWild("Town", kWild, wild);
}

// The address stays text here, so a test can hand over input that is no number, such as "$4A10",
// and leave the parsing to the document.
MapTestRequest request(const QString& offset, int width, int height, int tileset) {
    MapTestRequest r;
    r.offsetText = offset;
    r.width = width;
    r.height = height;
    r.tileset = tileset;
    return r;
}

} // namespace

// Each test starts from a fresh world on disk and a document with the ROM open but no map loaded;
// tests that need a map before the typed one call loadTown first. They then run testMap or
// checkMapTest and compare three places: the state in memory, the ROM image held by the document,
// and the ROM file after a save. Keeping these apart matters, because an edit can sit in the state
// without having reached the image, and in the image without having reached the file.
class TestMapTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    // Declared after world so that it is destroyed first: the document works on files in the
    // world's folder.
    std::unique_ptr<EditorDocument> doc;

    // Changes made through this reference skip the undo history, which the test of held events and
    // wild slots uses to plant edits directly.
    EditorState& state() { return doc->stateForEdit(); }
    // Reads the file on disk, so it shows what saveRom wrote; romBytes below reads the image in
    // memory, which can already hold edits that the file lacks.
    QByteArray romFile() { return world->files().readBytes("rom.gb"); }
    QByteArray romBytes(int offset, int n) { return state().rom.bytes().mid(offset, n); }
    // A failing QVERIFY or QCOMPARE returns from this helper alone: the test is marked as failed,
    // but the caller carries on with its next line.
    void loadTown() {
        QVERIFY(doc->loadMap("Town").ok());
        QCOMPARE(state().map.MapData, QByteArray::fromHex("010203040506070801020304"));
    }
    // Draws the whole map as the map view would and paints every cell, then saves: none of it may
    // read past MapData (the sanitizers watch) or write anywhere but the map's own offset.
    void drawPaintAndSave() {
        const MapState& map = state().map;
        // Each cell gets 64 x 64 pixels, so Town needs 256 x 192. The lower bound of 1 keeps the
        // image valid when a side is 0, as a QPainter cannot begin on a null image.
        QImage surface(64 * std::max(1, map.MapWidth), 64 * std::max(1, map.MapHeight), QImage::Format_RGB32);
        QPainter painter(&surface);
        DrawMap(painter, surface.rect(), state(), Qt::white);
        painter.end();
        // The bound is the size of MapData and not width times height, so the painting stays
        // inside the bytes really held even if the two disagree.
        for (int i = 0; i < map.MapData.size(); ++i)
            doc->push(new SetMapByte(state(), i, char(2)));
        doc->saveRom(world->romPath());
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the edits or saved files of the one before.
    void init() {
        world = std::make_unique<MapWorld>(kRomSize);
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        doc->openRom(world->romPath());
    }
    // The document goes before the next init replaces world; otherwise it would outlive the folder
    // it was opened on.
    void cleanup() { doc.reset(); }

    void offsetText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("offset"); // -1: refused
        QTest::newRow("upper") << "4A10" << qint64(0x4A10);
        QTest::newRow("lower") << "4a10" << qint64(0x4A10);
        QTest::newRow("zeros in front") << "000000" << qint64(0);
        // This is 4294967295, which a signed 32-bit integer would hold as -1, the mark for a
        // refused text in this table. The 64-bit column keeps the two apart.
        QTest::newRow("eight digits") << "FFFFFFFF" << qint64(0xFFFFFFFF);
        QTest::newRow("dollar") << "$4A10" << qint64(-1);
        QTest::newRow("0x") << "0x4A10" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("blank") << " " << qint64(-1);
        QTest::newRow("not hex") << "4G10" << qint64(-1);
        QTest::newRow("sign") << "-10" << qint64(-1);
        // One more than FFFFFFFF: nine digits whose value, 4294967296, would become 0 if it were
        // cut to 32 bits.
        QTest::newRow("past 32 bits") << "100000000" << qint64(-1);
    }
    void offsetText() {
        QFETCH(QString, text);
        QFETCH(qint64, offset);
        const std::optional<std::int64_t> parsed = parseTestOffset(text);
        // A refused text has no value to compare, and reading an empty optional is undefined, so
        // the test ends here.
        if (offset < 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(*parsed, offset);
    }

    void beforeAnyMapTheStateGivesTheFieldsTheirMinimum() {
        QCOMPARE(state().map.MapOffset, 0);
        QCOMPARE(state().map.MapWidth, 0);
        QCOMPARE(state().tileset.CurrentTileset, 0);
    }

    void the4A10ExampleReadsNinetyBytesWithTileset5() {
        loadTown();
        // A copy, not a reference: a reference would follow the state through testMap, and the
        // checks at the end would compare the tables with themselves.
        const EventTables events = state().events;
        const MapTestReport report = doc->testMap(request("4A10", 10, 9, 5));
        QVERIFY(report.shown());
        QCOMPARE(report.tileset.outcome, TilesetReport::Outcome::Built);
        const MapState& map = state().map;
        QCOMPARE(map.MapOffset, 0x4A10);
        QCOMPARE(map.MapWidth, 10);
        QCOMPARE(map.MapHeight, 9);
        // 10 x 9 cells of one byte each make 90 bytes, from 0x4A10 up to 0x4A69, well inside the
        // 0x5000 bytes of the ROM.
        QCOMPARE(map.MapData, world->rom().mid(0x4A10, 90));
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(5));
        QCOMPARE(state().tileset.BlocksetOffset, kBlockset5);
        QCOMPARE(map.mapHint, QStringLiteral("This test map was loaded from 4A10"));
        // An offset of 0 here stands for a map without wild slots, and a later save then leaves
        // Town's slots in the ROM as they were.
        QCOMPARE(state().wild.WildOffset, 0);
        // The name, the flag and the event tables of the map shown before stay.
        QCOMPARE(map.CurrentMapName, QStringLiteral("Town"));
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().events.WarpOffset, events.WarpOffset);
        QCOMPARE(state().events.WarpCount, events.WarpCount);
    }

    void theHintKeepsTheAddressAsTyped() {
        QVERIFY(doc->testMap(request("004a10", 1, 1, 1)).shown());
        QCOMPARE(state().map.mapHint, QStringLiteral("This test map was loaded from 004a10"));
        QCOMPARE(state().map.MapOffset, 0x4A10);
    }

    // 256 + 5 is 0x105, whose low byte is 5. Tileset 5 is defined in this world, so the request is
    // shown instead of being refused as an unknown tileset.
    void theTilesetNumberUsesItsLow8Bits() {
        QVERIFY(doc->testMap(request("400", 1, 1, 256 + 5)).shown());
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(5));
    }

    void sizeCheck_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shown");
        // 0x5000 bytes: the last 6 x 4 bytes start at 0x4FE8.
        QTest::newRow("exact fit") << "4FE8" << 6 << 4 << true;
        // The 24 bytes would end at 0x5001, one past the end of the ROM.
        QTest::newRow("one byte too big") << "4FE9" << 6 << 4 << false;
        QTest::newRow("last byte") << "4FFF" << 1 << 1 << true;
        QTest::newRow("at the end") << "5000" << 1 << 1 << false;
        // The end must be computed in more than 32 bits: 0xFFFFFFFF + 1 would wrap to 0 there and
        // seem to fit.
        QTest::newRow("32-bit offset") << "FFFFFFFF" << 1 << 1 << false;
        // The product is 11025000000, beyond 32 bits; wrapped to a signed 32-bit number it would
        // be -1859901888 and slip under an upper bound.
        QTest::newRow("largest sizes") << "0" << 105000 << 105000 << false;
    }
    void sizeCheck() {
        QFETCH(QString, offset);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, shown);
        const MapTestReport report = doc->testMap(request(offset, width, height, 1));
        QCOMPARE(report.shown(), shown);
        if (shown) {
            // Both accepted rows end exactly at 0x5000, so the bytes expected are the last ones of
            // the ROM. A new accepted row must end there too.
            QCOMPARE(state().map.MapData, world->rom().right(state().map.MapData.size()));
            return;
        }
        QCOMPARE(report.outcome, Outcome::TooBig);
        QCOMPARE(report.message, QStringLiteral("Map is too big to be read from file."));
    }

    // A refused test changes nothing of the map shown before: drawing, painting and saving then
    // go by that map's own bytes, size and offset, and nothing is written at the typed address.
    void refusedTestLeavesTheMapShownBefore_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tileset");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("dollar") << "$4A10" << 10 << 9 << 5 << int(Outcome::BadAddress)
                                << "Please enter valid map starting address, in hexadecimal.";
        QTest::newRow("0x") << "0x4A10" << 10 << 9 << 5 << int(Outcome::BadAddress)
                            << "Please enter valid map starting address, in hexadecimal.";
        QTest::newRow("empty") << "" << 10 << 9 << 5 << int(Outcome::BadAddress)
                               << "Please enter valid map starting address, in hexadecimal.";
        QTest::newRow("tileset not defined")
            << "4A10" << 10 << 9 << 9 << int(Outcome::TilesetNotDefined)
            << "Tileset 9 was not found in \"Tilesets.ini\". Loading will be cancelled.";
        QTest::newRow("too big, larger than the map")
            << "4FF0" << 100 << 100 << 1 << int(Outcome::TooBig) << "Map is too big to be read from file.";
        // Tileset 5 is defined but is not the one shown, so this row fails if the tileset is
        // switched before the size has been checked: 0x4FF0 + 90 is 0x504A.
        QTest::newRow("too big, another tileset")
            << "4FF0" << 10 << 9 << 5 << int(Outcome::TooBig) << "Map is too big to be read from file.";
        // -2 x 3 is -6, which would pass a check that looks only at the end of the map, so
        // negative sides have an outcome of their own.
        QTest::newRow("negative size") << "4A10" << -2 << 3 << 1 << int(Outcome::BadSize)
                                       << "The width and the height of a map cannot be negative.";
    }
    void refusedTestLeavesTheMapShownBefore() {
        QFETCH(QString, offset);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, tileset);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        loadTown();
        // An edit is left waiting on purpose, so that the checks below can tell whether the
        // refusal dropped it, wrote it or cleared its history.
        doc->push(new SetMapByte(state(), 0, char(7)));
        // Copied by value after the edit, so the bytes expected later include the 7 in cell 0.
        const MapState before = state().map;
        const int wildOffset = state().wild.WildOffset;

        const MapTestReport report = doc->testMap(request(offset, width, height, tileset));
        QCOMPARE(int(report.outcome), outcome);
        QCOMPARE(report.message, message);
        QCOMPARE(state().map.MapData, before.MapData);
        QCOMPARE(state().map.MapOffset, before.MapOffset);
        QCOMPARE(state().map.MapWidth, before.MapWidth);
        QCOMPARE(state().map.MapHeight, before.MapHeight);
        QCOMPARE(state().map.mapHint, before.mapHint);
        QCOMPARE(state().wild.WildOffset, wildOffset);
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
        // The edit is still held and can still be undone.
        QVERIFY(state().MapChanged);
        QVERIFY(doc->mapHistory().canUndo());

        drawPaintAndSave();
        const QByteArray saved = romFile();
        // The refused address and size must not make the file grow; the checks after this one look
        // at Town's 12 repainted cells and at the addresses typed in the rows.
        QCOMPARE(saved.size(), kRomSize);
        QCOMPARE(saved.mid(kTown, 12), filled(12, 2));
        QCOMPARE(saved.mid(0x4A10, 90), world->rom().mid(0x4A10, 90));
        QCOMPARE(saved.mid(0x4FF0, 16), world->rom().mid(0x4FF0, 16));
    }

    // A map at offset 0 can be shown and edited, and the edit even sets MapChanged, yet saving
    // leaves the file byte for byte as it was. An offset of 0 in the state thus also means that
    // there is no place to write the map to.
    void anOffset0TestIsShownButNotWrittenBySave() {
        QVERIFY(doc->testMap(request("000000", 2, 2, 1)).shown());
        QCOMPARE(state().map.MapData, world->rom().left(4));
        doc->push(new SetMapByte(state(), 0, char(1)));
        QVERIFY(state().MapChanged);
        doc->saveRom(world->romPath());
        QCOMPARE(romFile(), world->rom());
    }

    void aTestMapIsWrittenAtItsOffsetWithTheHeldEventsAndNoWildSlots() {
        loadTown();
        // Edits held in memory for Town's events and wild slots.
        state().events.WarpTable[0].bytes[0] = 0x77;
        state().wild.MorningSlots[0].level = 0x55;
        QVERIFY(doc->testMap(request("4A10", 2, 1, 1)).shown());
        // Cell 1 of the 2 x 1 map belongs to 0x4A11, so the save must keep the byte at 0x4A10 and
        // put 3 after it.
        doc->push(new SetMapByte(state(), 1, char(3)));
        doc->saveRom(world->romPath());
        const QByteArray saved = romFile();
        QCOMPARE(saved.mid(0x4A10, 2), world->rom().mid(0x4A10, 1) + char(3));
        QCOMPARE(saved.mid(kWild, 42), world->rom().mid(kWild, 42));
        QCOMPARE(quint8(saved[kWarps]), quint8(0x77));
        // Town's own bytes stay, because the map offset in the state has moved to 0x4A10 while the
        // event offsets still point at Town's tables.
        QCOMPARE(saved.mid(kTown, 12), world->rom().mid(kTown, 12));
    }

    void aTestStartsANewHistory() {
        loadTown();
        doc->push(new SetMapByte(state(), 0, char(7)));
        QVERIFY(doc->testMap(request("4A10", 2, 2, 1), AcceptAnswer::Yes).shown());
        // Yes wrote Town's edit first.
        QCOMPARE(romBytes(kTown, 1), QByteArray(1, char(7)));
        // A step kept from Town would put Town's byte into the test map when undone, since it
        // addresses a cell by its index.
        QVERIFY(!doc->mapHistory().canUndo());
        QVERIFY(!state().MapChanged);
        doc->push(new SetMapByte(state(), 0, char(2)));
        QVERIFY(state().MapChanged);
        doc->undo();
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().map.MapData, world->rom().mid(0x4A10, 4));
        QVERIFY(!doc->mapHistory().canUndo());
    }

    // Answering No drops the edits, but MapChanged keeps its value: the next load still asks.
    void mapChangedKeepsItsValueAcrossATestAndItsHistory() {
        loadTown();
        doc->push(new SetMapByte(state(), 0, char(7)));
        QVERIFY(doc->testMap(request("4A10", 2, 2, 1), AcceptAnswer::No).shown());
        QVERIFY(state().MapChanged);
        QVERIFY(doc->needsAcceptQuestion());
        QVERIFY(!doc->mapHistory().canUndo());
        doc->push(new SetMapByte(state(), 0, char(2)));
        // Back at the start of the new history the flag still holds, because that start does not
        // count as written after a No. In the test before this one the answer was Yes, and the
        // same undo cleared the flag.
        doc->undo();
        QVERIFY(state().MapChanged);
        doc->redo();
        QVERIFY(state().MapChanged);
        // Written: the flag clears, and undoing past the written point sets it again.
        doc->saveMap();
        QVERIFY(!state().MapChanged);
        QCOMPARE(romBytes(0x4A10, 1), QByteArray(1, char(2)));
        // saveMap marked the history as written after one step, so going back to zero steps leaves
        // the written point and the map counts as changed.
        doc->undo();
        QVERIFY(state().MapChanged);
        // A map load starts a history that is written at its start.
        QVERIFY(doc->loadMap("Town", AcceptAnswer::No).ok());
        QVERIFY(!state().MapChanged);
    }

    void aRefusedTestKeepsTheHistory() {
        loadTown();
        doc->push(new SetMapByte(state(), 0, char(7)));
        QCOMPARE(doc->testMap(request("$10", 2, 2, 1), AcceptAnswer::Yes).outcome, Outcome::BadAddress);
        // Nothing was written: the question belongs to a test that goes ahead.
        QCOMPARE(romBytes(kTown, 1), world->rom().mid(kTown, 1));
        QVERIFY(doc->mapHistory().canUndo());
        // The history still starts at the load of Town, which counts as written, so undoing the
        // one edit clears the flag.
        doc->undo();
        QVERIFY(!state().MapChanged);
    }

    // checkMapTest gives the same kind of report as testMap without applying it: tileset 1 and
    // Town's offset stay current even when the answer is that the map could be shown.
    void checkingChangesNothing() {
        loadTown();
        const MapTestReport check = doc->checkMapTest(request("4A10", 10, 9, 5));
        QVERIFY(check.shown());
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(state().map.MapOffset, kTown);
        QCOMPARE(doc->checkMapTest(request("4A10", 10, 9, 9)).outcome, Outcome::TilesetNotDefined);
        QCOMPARE(state().tileset.BlocksetOffset, MapWorld::kBlocksetOffset);
    }
};

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin while it is
    // constructed; offscreen lets the tests run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestMapTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_maptest.moc"
