// The map session run as a tool would run it: no widget, no window, only the core.
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/StateDrawing.h"
#include "core/events/EventIo.h"
#include "core/map/MapDrawing.h"
#include "support/HeldState.h"
#include "support/MapWorld.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest>

namespace {
// Exercises map loading, editing, saving and ROM switching in EditorDocument against a small world
// of ini files and a ROM built anew for each test. Tests change the document in two ways: map
// bytes go through undoable SetMapByte steps, while events, wild slots and flags are written
// straight into the shared EditorState. They then compare whole ROM images or files with the bytes
// first built plus the expected edits, so a stray write fails as surely as a missing one. Refused
// operations are checked by taking a HeldState before the call and asking for its differences
// afterwards.
constexpr int kTown = 0x400;
// The tables lie 0x10 apart and hold one record each: 5 bytes for the warp, 5 for the signpost and
// 13 for the person, so none runs into the next.
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;
constexpr int kWild = 0x600;

// Gives the colour expected at the top left pixel of block v. Block numbers start at 1 and a block
// takes 16 tile numbers, so block 1 starts at tile 0 and block 7 at tile 96. The alpha bits are
// set because QImage::pixel returns opaque values for an RGB32 image.
QRgb blockColour(int v) {
    return TestWorld::tileColor(16 * (v - 1)) | 0xFF000000u;
}

// The 42 bytes are three groups of seven slots with two bytes each, level first and then species.
// They run from 0x40 to 0x69 without repeating, so a slot read from the wrong place gives a wrong
// value.
QByteArray wildBytes() {
    QByteArray bytes;
    for (int i = 0; i < 42; ++i)
        bytes.append(char(0x40 + i));
    return bytes;
}

// "Town" (4 x 3 of tileset 1) with one warp, one signpost, one person and wild slots; "Cave"
// (2 x 2) with neither; "Hall" of tileset 2 (blocks at 0x900); and maps that are refused, one for
// each reason, some of them of tileset 2 so that their tileset would be built before the refusal.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    // Three blocks of 16 tile numbers, all 0x21, so an image built from this blockset can be told
    // from tileset 1 by a single pixel.
    world.setRomBytes(0x900, filled(16 * 3, 0x21));
    world.defineTileset(2, "$900", "3", "tiles.bmp");
    world.defineTileset(5, "$900", "3", "gone.bmp");
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"), "Town comment");
    world.addMap("Cave", 0x480, 2, 2, filled(4, 2), "Cave comment");
    // Hall shares the four map bytes at 0x480 with Cave, so defining it needs no bytes of its own.
    // What differs is the tileset, and loading it after Town forces a change of block images.
    world.defineMap("Hall", 2, 0x480, 2, 2, "Hall comment");
    // An offset of 0 counts as no map: the load is refused as not found although the section
    // exists.
    world.defineMap("Lost", 1, 0, 2, 2, "Lost comment");
    world.defineMap("Lost hall", 2, 0, 2, 2, "Lost hall comment");
    world.defineMap("Negative", 1, 0x480, -1, 2);
    world.defineMap("No tileset", 9, 0x480, 2, 2);
    world.defineMap("No picture", 5, 0x480, 2, 2, "No picture comment");
    // A 2 x 2 map needs four bytes and only three are left from this offset, so it misses by a
    // single byte. This pins the exact limit of the size check.
    world.defineMap("Big", 1, MapWorld::kRomSize - 3, 2, 2, "Big comment");
    world.defineMap("Big hall", 2, MapWorld::kRomSize - 3, 2, 2, "Big hall comment");
    // The map bytes themselves are readable here. The refusal comes from the wild section added
    // below, so it happens later in the load than the others.
    world.defineMap("Wild past the end", 1, 0x480, 2, 2, "Wild comment");
    world.defineMap("Wild hall past the end", 2, 0x480, 2, 2, "Wild hall comment");
    // Person coordinates (bytes 1 and 2) are held 4 lower than the ROM has them.
    world.addEvents("Town", kWarps, QByteArray::fromHex("0102030405"), kSignposts,
                    QByteArray::fromHex("0203040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    world.addWild("Town", kWild, wildBytes());
    // These tables are readable and filled with 0x09, unlike Town's. If the load put them into the
    // state before the wild step failed, the comparison with the held state would show it.
    world.addEvents("Wild hall past the end", 0x700, QByteArray::fromHex("0909090909"), 0x710,
                    QByteArray::fromHex("0909090909"), 0x720,
                    QByteArray::fromHex("09090909090909090909090909"));
    // Ten bytes remain from this offset, fewer than the 42 of the wild slots, so reading them runs
    // past the end of the ROM.
    for (const char* name : {"Wild past the end", "Wild hall past the end"})
        world.addSection(QStringLiteral("Pokémons.ini"), QLatin1String(name),
                         {{"Start offset", QString::number(MapWorld::kRomSize - 10)}});
}

// The same world's ROM as another release has it: Town's blocks, its blockset's first block, its
// warp and its wild slots differ.
QByteArray secondRom(const QByteArray& first) {
    // Each replacement is as long as the range it replaces. QByteArray::replace would otherwise
    // shift the bytes behind it and move the later tables off their offsets.
    QByteArray rom = first;
    rom.replace(kTown, 12, QByteArray::fromHex("080706050403020108070605"));
    // Only the first 16 bytes of the blockset change, which is block 1. Tests therefore look at
    // BlockImages[0] to learn which ROM the images were built from.
    rom.replace(MapWorld::kBlocksetOffset, 16, filled(16, 0x44));
    rom.replace(kWarps, 5, QByteArray::fromHex("0A0B0C0D0E"));
    rom.replace(kWild, 42, filled(42, 0x17));
    return rom;
}

} // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so edits, saved
// files and added ini sections never carry over from one case to another.
class TestMapSession : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    // Works on files in the folder that world provides, so it must go first. Being declared after
    // world, it is also destroyed before it when the members are torn down in reverse order.
    std::unique_ptr<EditorDocument> doc;

    // Changes made through this reference skip the history: they add no undo step, and undo does
    // not take them back. Tests use it for events, wild slots and flags.
    EditorState& state() { return doc->stateForEdit(); }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        doc->openRom(world->romPath());
    }
    void cleanup() {
        // The document is released while the folder it was opened on still belongs to a living
        // world.
        doc.reset();
        world.reset();
    }

    void loadsDrawsAndSavesWithoutWidgets() {
        // Confirms that only a core application is running. A QGuiApplication here would hide a
        // dependency of the load or the drawing on the GUI.
        QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        QSignalSpy replaced(doc.get(), &EditorDocument::mapReplaced);
        const MapLoadReport report = doc->loadMap("Town");
        QVERIFY(report.ok());
        QCOMPARE(report.tileset.outcome, TilesetReport::Outcome::Built);
        QVERIFY(report.hasEventTables);
        QCOMPARE(report.wild, WildLoad::Loaded);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));

        // Blocks are drawn 64 pixels wide and high, so the 4 x 3 map fills 256 x 192 exactly.
        QImage picture(4 * 64, 3 * 64, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        const DrawReport drawn = DrawMap(painter, picture.rect(), state(), Qt::white);
        painter.end();
        QVERIFY(!drawn.illegalBlockSeen);
        const QByteArray bytes = QByteArray::fromHex("010203040506070801020304");
        // Map bytes run row by row. Index 6 holds block 7 and is looked up at column 2, row 1,
        // which is pixel (128, 64), where the colour of tile 96 is expected.
        for (int i = 0; i < bytes.size(); ++i)
            QCOMPARE(picture.pixel(64 * (i % 4), 64 * (i / 4)), blockColour(bytes[i]));

        // One edit of each kind is made before a single save: a map byte through the history, a
        // warp byte and a wild level directly. saveRom has to gather all three.
        doc->push(new SetMapByte(state(), 5, 7));
        state().events.WarpTable[0].bytes[2] = 0x33;
        state().wild.NightSlots[6].level = 99;
        const QString saved = world->files().filePath("saved.gb");
        doc->saveRom(saved);

        QByteArray expected = world->rom();
        expected[kTown + 5] = 7;
        expected[kWarps + 2] = 0x33;
        // Night is the third group of 14 bytes and slot 6 starts 12 bytes into it. The level is
        // the first byte of the slot, so the edit lands at kWild + 40.
        expected[kWild + 2 * 14 + 2 * 6] = char(99);
        QCOMPARE(world->files().readBytes("saved.gb"), expected);
        QVERIFY(!state().MapChanged);
        QVERIFY(!state().RomChanged);
    }

    // Each row names a map, the outcome as an int and a piece of the message. The text is matched
    // by containment, so a short piece such as the picture's file name is enough.
    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        using O = MapLoadReport::Outcome;
        QTest::newRow("negative size") << "Negative" << int(O::BadNumbers)
                                       << "The \"X size\" or \"Y size\" of \"Negative\" in Maps.ini is "
                                          "negative. Loading will be cancelled.";
        QTest::newRow("tileset") << "No tileset" << int(O::TilesetNotDefined)
                                 << "Tileset 9 was not found in \"Tilesets.ini\". Loading will be cancelled.";
        QTest::newRow("tiles picture") << "No picture" << int(O::Failed) << "gone.bmp";
        QTest::newRow("not found") << "Lost" << int(O::NotFound) << "\"Lost\" was not found in Maps.ini.";
        QTest::newRow("not found, other tileset")
            << "Lost hall" << int(O::NotFound) << "\"Lost hall\" was not found in Maps.ini.";
        // Listed in an area but without a section of its own, as the Ini Editor's Delete leaves it.
        QTest::newRow("no section") << "Deleted" << int(O::NotFound)
                                    << "\"Deleted\" was not found in Maps.ini.";
        QTest::newRow("too big") << "Big" << int(O::TooBig) << "Map is too big to be read from file.";
        QTest::newRow("too big, other tileset")
            << "Big hall" << int(O::TooBig) << "Map is too big to be read from file.";
        // The offset in the message is the start of the wild data, kRomSize - 10. That it reads
        // $0FF6 means the test ROM is 0x1000 bytes long.
        QTest::newRow("wild step") << "Wild past the end" << int(O::Failed)
                                   << "Stream read error: the wild data of \"Wild past the end\" at $0FF6";
        QTest::newRow("wild step, other tileset")
            << "Wild hall past the end" << int(O::Failed) << "Stream read error";
    }
    // A refused load changes nothing: the map, its edits and their history stay, and the steps
    // still undo and save the map they were made on.
    void refusals() {
        QFETCH(QString, name);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 0, 5));
        // This edit leaves no step in the history, so it is lost for good if the refused load
        // touches the event tables. The saved file at the end has to contain it.
        state().events.WarpTable[0].bytes[2] = 0x33;
        const HeldState before = HeldState::of(state());
        QSignalSpy replaced(doc.get(), &EditorDocument::mapReplaced);
        QSignalSpy blocks(doc.get(), &EditorDocument::blocksChanged);

        // The check must give the same outcome as the real load and leave the state alone. It runs
        // first, so a change it made cannot be blamed on loadMap.
        const MapLoadReport checked = doc->checkMapLoad(name);
        QCOMPARE(int(checked.outcome), outcome);
        QCOMPARE(HeldState::of(state()).differences(before), QStringList());

        // No permits dropping the edits, yet they must survive, because the answer may take effect
        // only once the load is sure to go ahead.
        const MapLoadReport report = doc->loadMap(name, AcceptAnswer::No);
        QCOMPARE(int(report.outcome), outcome);
        const QString text = report.error ? report.error->text() : report.message;
        QVERIFY2(text.contains(message), qPrintable(text));
        // Only the Failed outcome carries an error object; the other refusals put their text in
        // message. That is why the line above picks between the two.
        QCOMPARE(report.error.has_value(), outcome == int(MapLoadReport::Outcome::Failed));
        QCOMPARE(HeldState::of(state()).differences(before), QStringList());
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(blocks.count(), 0);
        QVERIFY(state().MapChanged);
        QCOMPARE(doc->mapHistory().count(), 1);

        // Undo returns byte 0 from 5 to 1 and redo sets it again, which shows that the steps still
        // act on Town's data after the refusal.
        doc->undo();
        QCOMPARE(state().map.MapData, QByteArray::fromHex("010203040506070801020304"));
        doc->redo();
        doc->saveRom(world->romPath());
        QByteArray expected = world->rom();
        expected[kTown] = 5;
        expected[kWarps + 2] = 0x33;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }

    void aLoadThatWillGoAheadIsCheckedWithoutChangingAnything() {
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 0, 5));
        const HeldState before = HeldState::of(state());
        const MapLoadReport checked = doc->checkMapLoad("Hall");
        QVERIFY(checked.ok());
        QCOMPARE(HeldState::of(state()).differences(before), QStringList());
        QCOMPARE(doc->mapHistory().count(), 1);
        // Hall uses tileset 2, so a check that had really built its tileset would leave 2 here.
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
    }

    // An event table at an offset far past the end reads as nothing; writing it back would grow
    // the ROM image to gigabytes, so the write is refused and the image keeps its size.
    void savingATableFarPastTheEndIsRefused() {
        // The ROM was already opened in init, so the map reuses the offset and the bytes of Cave,
        // which that ROM holds. The ini sections are added afterwards and are still found by the
        // load.
        world->addMap("Far", 0x480, 2, 2, filled(4, 2));
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Far"),
                          {{"Warps", "1"},
                           {"Singposts", "1"},
                           {"Peoples", "1"},
                           {"Warp Offset", "$7FFFFFF0"},
                           {"Singpost Offset", "$510"},
                           {"People Offset", "$520"}});
        QVERIFY(doc->loadMap("Far").ok());
        // The refusal arrives as a TolvaneError that names the offset. Reaching QFAIL means the
        // write went through.
        try {
            doc->saveMap();
            QFAIL("the write past 8 MiB was not refused");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(QLatin1String("$7FFFFFF0")), qPrintable(e.text()));
        }
        QCOMPARE(state().rom.size(), qint64(MapWorld::kRomSize));
    }

    // A map of another tileset that loads brings its block images and block 1 as the one painted.
    void aLoadOfAnotherTilesetReplacesTheImagesWhole() {
        QVERIFY(doc->loadMap("Town").ok());
        // Block 4 exists in tileset 1 but not in Hall's, which has three blocks. Keeping the old
        // choice would leave the painted block out of range.
        state().paint.CurrentBlock = 4;
        QSignalSpy blocks(doc.get(), &EditorDocument::blocksChanged);
        const MapLoadReport report = doc->loadMap("Hall");
        QVERIFY(report.ok());
        QCOMPARE(report.tileset.outcome, TilesetReport::Outcome::Built);
        QCOMPARE(blocks.count(), 1);
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(2));
        QCOMPARE(state().tileset.BlockCount, 3);
        QCOMPARE(state().tileset.BlocksetOffset, 0x900);
        QCOMPARE(state().paint.CurrentBlock, 1);
        QCOMPARE(state().tileset.BlockImages[0].pixel(1, 1), TestWorld::tileColor(0x21) | 0xFF000000u);
    }

    // Yes writes the held edits into the ROM image in memory, not into the file, so RomChanged is
    // set afterwards. The refused load in between must not have replaced Town's name, offsets or
    // tables, or the edits would be written to the wrong place or not at all.
    void yesAfterARefusedLoadWritesTheMapStillLoaded() {
        QVERIFY(doc->loadMap("Town").ok());
        QCOMPARE(doc->loadMap("Lost").outcome, MapLoadReport::Outcome::NotFound);
        QVERIFY(state().map.isLoaded());
        doc->push(new SetMapByte(state(), 0, 6));
        state().events.WarpTable[0].bytes[2] = 0x44;
        state().events.PeopleTable[0].bytes[1] = 0x09;
        state().wild.MorningSlots[0].species = 0x77;
        QVERIFY(doc->needsAcceptQuestion());

        const MapLoadReport report = doc->loadMap("Cave", AcceptAnswer::Yes);
        QVERIFY(report.ok());
        QVERIFY(report.savedHeldEdits);
        QByteArray expected = world->rom();
        expected[kTown] = 6;
        expected[kWarps + 2] = 0x44;
        // The held coordinate is 4 lower than the stored one, so 0x09 is written as 0x0D. The wild
        // species goes to kWild + 1 because the level comes first in a slot.
        expected[kPeople + 1] = 0x09 + 4;
        expected[kWild + 1] = 0x77;
        QCOMPARE(state().rom.bytes(), expected);
        QVERIFY(state().RomChanged);
    }

    // The counterpart with No: both the direct warp edit and the map step are dropped when Cave
    // loads, and the ROM image stays byte for byte as built.
    void noAfterARefusedLoadWritesNothing() {
        QVERIFY(doc->loadMap("Town").ok());
        QVERIFY(!doc->loadMap("Lost").ok());
        state().events.WarpTable[0].bytes[2] = 0x44;
        doc->push(new SetMapByte(state(), 0, 6));
        QVERIFY(doc->loadMap("Cave", AcceptAnswer::No).ok());
        QCOMPARE(state().rom.bytes(), world->rom());
        QVERIFY(!state().RomChanged);
    }

    // --- Another ROM opened while a map is loaded ---

    void openingAnotherRomReadsTheMapFromIt_data() {
        // The answer travels as an int and is cast back to AcceptAnswer in the test. Both rows
        // expect the same state after the open and differ only in what the first file holds.
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes writes the edit into the ROM open before") << int(AcceptAnswer::Yes);
        QTest::newRow("No drops it") << int(AcceptAnswer::No);
    }
    void openingAnotherRomReadsTheMapFromIt() {
        QFETCH(int, answer);
        const QByteArray second = secondRom(world->rom());
        world->files().writeBytes("second.gb", second);
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 1, 7));
        QVERIFY(doc->needsOpenQuestion());

        // The order inside this call matters: a Yes has to save into the first ROM before the
        // second replaces it, and only then can Town be read again from the new bytes.
        const RomOpenReport report =
            doc->openRom(world->files().filePath("second.gb"), AcceptAnswer(answer), QStringLiteral("Town"));
        QCOMPARE(report.savedBefore, answer == int(AcceptAnswer::Yes));
        QVERIFY(report.reload && report.reload->ok());
        QCOMPARE(state().map.MapData, second.mid(kTown, 12));
        QCOMPARE(state().events.WarpTable[0].bytes[0], std::uint8_t(0x0A));
        QCOMPARE(state().wild.MorningSlots[0].level, std::uint8_t(0x17));
        // The blocks are drawn from the new ROM's blockset.
        QCOMPARE(state().tileset.BlockImages[0].pixel(1, 1), TestWorld::tileColor(0x44) | 0xFF000000u);
        QCOMPARE(doc->mapHistory().count(), 0);
        QVERIFY(!state().MapChanged);
        QVERIFY(!state().RomChanged);
        QCOMPARE(state().RomFileName, world->files().filePath("second.gb"));

        // The first file gets the edit at kTown + 1 only for Yes. Saving the second right after
        // opening must then reproduce it exactly, which shows that nothing held from the first ROM
        // was carried over.
        QByteArray first = world->rom();
        if (answer == int(AcceptAnswer::Yes)) first[kTown + 1] = 7;
        QCOMPARE(world->files().readBytes("rom.gb"), first);
        doc->saveRom(state().RomFileName);
        QCOMPARE(world->files().readBytes("second.gb"), second);
    }

    // The map cannot be read from the new ROM: no map is loaded, and Save writes the new ROM as
    // it is, however large the map shown before was.
    void aMapRefusedByTheNewRomLeavesNoMap() {
        // The ROM is cut to 0x300 bytes and Town starts at 0x400, so the whole map lies past the
        // end and the reload is refused as too big.
        const QByteArray small = world->rom().left(0x300);
        world->files().writeBytes("small.gb", small);
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 1, 7));
        QSignalSpy replaced(doc.get(), &EditorDocument::mapReplaced);

        const RomOpenReport report =
            doc->openRom(world->files().filePath("small.gb"), AcceptAnswer::No, QStringLiteral("Town"));
        QVERIFY(report.reload);
        QCOMPARE(report.reload->outcome, MapLoadReport::Outcome::TooBig);
        // mapReplaced is sent even though no map takes the place of the old one, so that listeners
        // learn that Town is gone.
        QCOMPARE(replaced.count(), 1);
        QVERIFY(!state().map.isLoaded());
        QVERIFY(state().map.MapData.isEmpty());
        QVERIFY(state().map.CurrentMapName.isEmpty());
        // Event tables and the wild offset have to be cleared along with the map. Left in place,
        // the save below could write Town's records past the end of the small ROM.
        QVERIFY(!state().events.hasTables());
        QCOMPARE(state().wild.WildOffset, 0);
        QCOMPARE(doc->mapHistory().count(), 0);

        doc->saveRom(state().RomFileName);
        QCOMPARE(world->files().readBytes("small.gb"), small);
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    // Without a map name there is no reload, and the current tileset goes back to 0 with no
    // blocks. If tileset 1 stayed current, a later load of Town could take its old images for
    // valid ones.
    void openingWithoutANamedMapHoldsNothingOfThePreviousRom() {
        const QByteArray second = secondRom(world->rom());
        world->files().writeBytes("second.gb", second);
        QVERIFY(doc->loadMap("Town").ok());
        const RomOpenReport report = doc->openRom(world->files().filePath("second.gb"));
        QVERIFY(!report.reload);
        QVERIFY(!state().map.isLoaded());
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(0));
        QCOMPARE(state().tileset.BlockCount, 0);
        doc->saveRom(state().RomFileName);
        QCOMPARE(world->files().readBytes("second.gb"), second);

        // The next load of a map of the same tileset builds its images from the new blockset.
        const MapLoadReport loaded = doc->loadMap("Town");
        QCOMPARE(loaded.tileset.outcome, TilesetReport::Outcome::Built);
        QCOMPARE(state().tileset.BlockImages[0].pixel(1, 1), TestWorld::tileColor(0x44) | 0xFF000000u);
    }

    // Either flag alone is enough to ask. RomChanged is reset before the map step so that the last
    // check rests on the map change only.
    void onlyEditsThatWouldBeLostAsk() {
        QVERIFY(!doc->needsOpenQuestion());
        QVERIFY(doc->loadMap("Town").ok());
        QVERIFY(!doc->needsOpenQuestion());
        state().RomChanged = true; // a tweak, a block's tiles
        QVERIFY(doc->needsOpenQuestion());
        state().RomChanged = false;
        doc->push(new SetMapByte(state(), 0, 5));
        QVERIFY(doc->needsOpenQuestion());
    }

    // A ROM that cannot be read opens nothing and changes nothing: Save still writes the ROM
    // that was open, to its own file.
    void aRomThatCannotBeReadChangesNothing() {
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 1, 7));
        const HeldState before = HeldState::of(state());
        const QString missing = world->files().filePath("missing.gb");
        QVERIFY_THROWS_EXCEPTION(TolvaneError,
                                 doc->openRom(missing, AcceptAnswer::No, QStringLiteral("Town")));
        QCOMPARE(HeldState::of(state()).differences(before), QStringList());
        QCOMPARE(doc->mapHistory().count(), 1);
        QVERIFY(state().MapChanged);
        // RomFileName must still name the first ROM. Had the failed open stored the new path, this
        // save would create missing.gb.
        doc->saveRom(state().RomFileName);
        QVERIFY(!QFile::exists(missing));
        QByteArray expected = world->rom();
        expected[kTown + 1] = 7;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }

    // Yes whose save fails stops the open: the map and its edits are still those of the ROM open.
    void aYesWhoseSaveFailsOpensNothing() {
        world->files().writeBytes("second.gb", secondRom(world->rom()));
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 1, 7));
        // The folder does not exist, so writing the file fails. Yes saves to RomFileName, which is
        // why the bad path is placed there and not passed to openRom.
        const QString unwritable = world->files().filePath("no/such/folder/rom.gb");
        state().RomFileName = unwritable;
        QVERIFY_THROWS_EXCEPTION(TolvaneError, doc->openRom(world->files().filePath("second.gb"),
                                                            AcceptAnswer::Yes, QStringLiteral("Town")));
        QCOMPARE(state().RomFileName, unwritable);
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
        QCOMPARE(state().map.MapData.at(1), char(7));
        // The map had already been written into the ROM image when the file write failed. The
        // image therefore holds the 7 and RomChanged stays set, so the edit still counts as
        // unsaved.
        QVERIFY(state().RomChanged);
        QByteArray expected = world->rom();
        expected[kTown + 1] = 7;
        QCOMPARE(state().rom.bytes(), expected);
        QCOMPARE(doc->mapHistory().count(), 1);
    }

    // MapChanged tells whether the history stands at its clean point, not whether steps exist.
    // Undo back to the loaded map clears it and redo sets it again.
    void mapChangedFollowsTheHistory() {
        QVERIFY(doc->loadMap("Town").ok());
        QVERIFY(!state().MapChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        QVERIFY(state().MapChanged);
        doc->undo();
        QVERIFY(!state().MapChanged);
        doc->redo();
        QVERIFY(state().MapChanged);

        doc->saveMap();
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().rom.bytes().at(kTown), char(5));
        // Save keeps the history; stepping back from the written point is a change again.
        QCOMPARE(doc->mapHistory().count(), 1);
        // The save moved the clean point to after the step. Undo now brings back the byte first
        // loaded, but the ROM image already holds 5, so this counts as a change.
        doc->undo();
        QVERIFY(state().MapChanged);
        doc->redo();
        QVERIFY(!state().MapChanged);
    }

    // Old steps refer to positions in the map they were made on. Replaying them on Cave or on a
    // freshly opened ROM would alter unrelated data, so both operations must empty the history.
    void aMapLoadAndARomOpenedStartANewHistory() {
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 0, 5));
        QVERIFY(doc->loadMap("Cave", AcceptAnswer::No).ok());
        QCOMPARE(doc->mapHistory().count(), 0);
        QVERIFY(!state().MapChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        doc->openRom(world->romPath());
        QCOMPARE(doc->mapHistory().count(), 0);
        QVERIFY(!state().MapChanged);
    }

    // The signal follows the change of state, not the number of steps. The first push leaves the
    // clean point and the second adds nothing; of the two undos only the last one returns to it,
    // which makes two signals in all.
    void flagsChangedIsAnnouncedWhenTheHistoryMovesOffTheCleanPoint() {
        QVERIFY(doc->loadMap("Town").ok());
        QSignalSpy flags(doc.get(), &EditorDocument::flagsChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        QCOMPARE(flags.count(), 1);
        doc->push(new SetMapByte(state(), 1, 5));
        QCOMPARE(flags.count(), 1); // still changed: nothing new to show
        doc->undo();
        doc->undo();
        QCOMPARE(flags.count(), 2);
    }
};

// Creates a QCoreApplication instead of a GUI one, which the first check of the drawing test
// relies on. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestMapSession)
#include "tst_mapsession.moc"
