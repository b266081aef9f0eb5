// The undo histories of a ROM session: each map keeps its own steps while the ROM is open, and
// edits of the ROM as a whole stay undoable whichever map is shown, in the order they were made.
#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/document/MapEditing.h"
#include "core/document/commands/EventCommands.h"
#include "core/document/commands/RomWritesCommand.h"
#include "core/document/commands/WildCommands.h"
#include "core/events/EventBuilder.h"
#include "support/HeldState.h"
#include "support/MapWorld.h"

#include <QtTest>

namespace {
constexpr int kTown = 0x400, kCave = 0x480;
constexpr int kWarps = 0x500, kPeople = 0x520;
constexpr int kWild = 0x600;
// A byte no map, event table, slot or block uses.
constexpr int kSpare = 0x7F0;

QByteArray wildBytes() {
    QByteArray bytes;
    for (int i = 0; i < 42; ++i)
        bytes.append(char(0x40 + i));
    return bytes;
}

// "Town" (4 x 3, tileset 1) with events and wild slots, "Cave" (2 x 2, tileset 1), and "Hall"
// of tileset 2, whose blocks lie at 0x900 and whose bytes are Cave's.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.setRomBytes(0x900, filled(16 * 3, 0x21));
    world.defineTileset(2, "$900", "3", "tiles.bmp");
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"));
    world.addMap("Cave", kCave, 2, 2, filled(4, 2));
    world.defineMap("Hall", 2, kCave, 2, 2);
    world.addEvents("Town", kWarps, QByteArray::fromHex("0102030405"), 0x510,
                    QByteArray::fromHex("0203040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    world.addWild("Town", kWild, wildBytes());
}

RomWrites bytesAt(int offset, const QByteArray& bytes) {
    RomWrites writes;
    writes.add(offset, bytes);
    return writes;
}
} // namespace

class TestMapHistories : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<EditorDocument> doc;

    EditorState& state() { return doc->stateForEdit(); }
    char romByte(int offset) { return state().rom.bytes().at(offset); }
    void load(const QString& name, AcceptAnswer answer = AcceptAnswer::Yes) {
        QVERIFY(doc->loadMap(name, answer).ok());
    }
    void tweak(int offset, char value) {
        doc->push(new RomWritesCommand(*doc, QStringLiteral("Apply tweaks"),
                                       bytesAt(offset, QByteArray(1, value))));
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        doc->openRom(world->romPath());
        load("Town");
    }
    void cleanup() {
        doc.reset();
        world.reset();
    }

    // What a map was left with (its blocks, an event, a slot) comes back with it, undoable and
    // redoable, and counts as unchanged until a step moves it off the point written.
    void stepsComeBackWithTheirMap() {
        doc->push(new SetMapByte(state(), 5, 7));
        doc->push(new SetEventBytesCommand(*doc, EventKind::Warp, 0, {{2, 0x33}}));
        doc->push(
            new SetWildSlotCommand(*doc, TimeOfDay::Day, 1, SetWildSlotCommand::Field::Level, {9, 0x49}));
        const HeldState edited = HeldState::of(state());
        load("Cave");
        QVERIFY(!doc->canUndo());
        QCOMPARE(doc->mapHistory().count(), 0);

        const MapLoadReport back = doc->loadMap("Town");
        QVERIFY(back.ok());
        QVERIFY(!back.historyDropped);
        QCOMPARE(doc->mapHistory().count(), 3);
        QVERIFY(doc->canUndo());
        QVERIFY(!state().MapChanged);
        QCOMPARE(HeldState::of(state()).wild, edited.wild);
        QCOMPARE(state().events.WarpTable[0].bytes[2], std::uint8_t(0x33));

        for (int i = 0; i < 3; ++i)
            doc->undo();
        QVERIFY(!doc->canUndo());
        QVERIFY(state().MapChanged);
        QCOMPARE(state().map.MapData.at(5), char(6));
        QCOMPARE(state().events.WarpTable[0].bytes[2], std::uint8_t(3));
        QCOMPARE(state().wild.DaySlots[1].level, std::uint8_t(0x40 + 7 * 2 + 2));
        for (int i = 0; i < 3; ++i)
            doc->redo();
        QVERIFY(!state().MapChanged);
        QCOMPARE(HeldState::of(state()).mapData, edited.mapData);
        QCOMPARE(HeldState::of(state()).events, edited.events);
    }

    // Undone steps come back as steps to redo.
    void redoStepsComeBackToo() {
        doc->push(new SetMapByte(state(), 0, 9));
        doc->push(new SetMapByte(state(), 1, 9));
        doc->undo();
        load("Cave");
        load("Town");
        QCOMPARE(doc->mapHistory().count(), 2);
        QCOMPARE(doc->mapHistory().index(), 1);
        QVERIFY(doc->canRedo());
        doc->redo();
        QCOMPARE(state().map.MapData.left(2), QByteArray::fromHex("0909"));
    }

    // "No" discards the map's edits, and its steps with them.
    void noDropsTheStepsOfTheMapLeft() {
        doc->push(new SetMapByte(state(), 5, 7));
        load("Cave", AcceptAnswer::No);
        const MapLoadReport back = doc->loadMap("Town");
        QVERIFY(back.ok());
        QVERIFY(!back.historyDropped);
        QCOMPARE(doc->mapHistory().count(), 0);
        QVERIFY(!doc->canUndo());
        QCOMPARE(state().map.MapData.at(5), char(6));
    }

    // A refused load leaves the map shown and its steps where they were.
    void aRefusedLoadKeepsTheSteps() {
        world->defineMap("Lost", 1, 0, 2, 2);
        doc->push(new SetMapByte(state(), 5, 7));
        QVERIFY(!doc->loadMap("Lost", AcceptAnswer::No).ok());
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->undo();
        QCOMPARE(state().map.MapData.at(5), char(6));
    }

    void stepsAreDroppedWhenTheirBytesChanged_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("a block of the map") << kTown + 11 << true;
        QTest::newRow("a byte of a warp") << kWarps + 4 << true;
        QTest::newRow("a coordinate of a person") << kPeople + 1 << true;
        QTest::newRow("a wild slot") << kWild + 41 << true;
        QTest::newRow("a byte of no map") << kSpare << false;
    }
    // Checked, not assumed: bytes written while the map was not shown make its steps unsafe.
    void stepsAreDroppedWhenTheirBytesChanged() {
        QFETCH(int, offset);
        QFETCH(bool, dropped);
        doc->push(new SetMapByte(state(), 0, 9));
        load("Cave");
        tweak(offset, char(0x5A));
        const MapLoadReport back = doc->loadMap("Town");
        QVERIFY(back.ok());
        QCOMPARE(back.historyDropped, dropped);
        QCOMPARE(doc->mapHistory().count(), dropped ? 0 : 1);
        // The tweak is still there to undo, whatever became of the map's steps.
        QCOMPARE(doc->romHistory().count(), 1);
        QCOMPARE(doc->undoText(), QStringLiteral("Apply tweaks"));
        doc->undo();
        QCOMPARE(doc->canUndo(), !dropped);
    }

    // Another map over the same bytes changed them: coming back drops the steps, with a note.
    void anOverlappingMapsEditDropsTheSteps() {
        load("Cave");
        doc->push(new SetMapByte(state(), 0, 5));
        load("Hall");
        QCOMPARE(state().map.MapData.at(0), char(5));
        doc->push(new SetMapByte(state(), 0, 6));
        const MapLoadReport back = doc->loadMap("Cave", AcceptAnswer::Yes);
        QVERIFY(back.ok());
        QVERIFY(back.historyDropped);
        QVERIFY(!doc->canUndo());
        QCOMPARE(historyDroppedText("Cave"), QStringLiteral("Undo of Cave dropped: its bytes changed."));
    }

    // Changed sizes or tables in the configuration count as changed bytes.
    void aChangedDefinitionDropsTheSteps() {
        doc->push(new SetMapByte(state(), 0, 9));
        load("Cave");
        state().config.EventsIni.WriteString(QStringLiteral("Town"), QStringLiteral("Warps"),
                                             QStringLiteral("0"));
        QVERIFY(doc->loadMap("Town").historyDropped);
        QCOMPARE(doc->mapHistory().count(), 0);
    }

    // The Events.ini keys of rebuilt tables are written with their own step only, wherever it
    // stands among merged strokes and steps of the ROM, and after the map was left and shown
    // again.
    void theEventsKeysGoWithTheirStep() {
        constexpr int kBlock = TilesetState::kBlockSize;
        const auto stroke = [&](int block, int row) {
            state().paint.CurrentBlock = block;
            QVERIFY(beginPaintStroke(*doc, 1, row * kBlock + 1));
            // Two moves that merge into the press's step.
            QVERIFY(continuePaintStroke(*doc, 2 * kBlock + 1, row * kBlock + 1));
            QVERIFY(continuePaintStroke(*doc, 3 * kBlock + 1, row * kBlock + 1));
            endPaintStroke(*doc);
        };
        const auto ini = [&] { return world->files().readBytes(QStringLiteral("Events.ini")); };
        const QByteArray keysBefore = ini();
        stroke(9, 0);
        tweak(kSpare, 1);
        const EventCounts counts{1, 0, 2};
        rebuildEvents(*doc, QStringLiteral("Town"), buildEventBlock(*eventBlockStart(state().events), counts),
                      counts);
        const QByteArray keysAfter = ini();
        QVERIFY(keysAfter != keysBefore);
        stroke(7, 1);
        QCOMPARE(doc->mapHistory().count(), 3);

        doc->undo(); // the second stroke
        QCOMPARE(ini(), keysAfter);
        QCOMPARE(state().map.MapData.at(4), char(5));
        doc->undo(); // the rebuild
        QCOMPARE(ini(), keysBefore);
        QCOMPARE(state().events.SignpostCount, 1);
        doc->undo(); // the tweak
        doc->undo(); // the first stroke
        QCOMPARE(ini(), keysBefore);
        QVERIFY(!doc->canUndo());
        doc->redo();
        doc->redo();
        QCOMPARE(ini(), keysBefore);
        doc->redo();
        QCOMPARE(ini(), keysAfter);
        QCOMPARE(state().events.SignpostCount, 0);

        load("Cave");
        load("Town");
        QCOMPARE(doc->undoText(), QStringLiteral("Adjust events"));
        doc->undo();
        QCOMPARE(ini(), keysBefore);
        doc->redo();
        QCOMPARE(ini(), keysAfter);

        // A new step in place of the rebuild drops it: undoing and redoing that one writes no key.
        doc->undo();
        stroke(3, 2);
        doc->undo();
        doc->redo();
        QCOMPARE(ini(), keysBefore);
        QCOMPARE(state().map.MapData.at(8), char(3));
        QVERIFY(!doc->canRedo());
    }

    // Tweaks made on one map are undone on another, newest first, between the map's own steps
    // in the order all of them were made; redo goes the other way.
    void romStepsAreUndoneOnEveryMapInTheOrderMade() {
        doc->push(new SetMapByte(state(), 0, 9)); // 1: Town
        tweak(kSpare, 1);                         // 2: the ROM
        load("Cave");
        doc->push(new SetMapByte(state(), 0, 7)); // 3: Cave
        tweak(kSpare + 1, 2);                     // 4: the ROM
        doc->undo();
        QCOMPARE(romByte(kSpare + 1), world->rom().at(kSpare + 1));
        doc->undo();
        QCOMPARE(state().map.MapData.at(0), char(2));
        doc->undo();
        QCOMPARE(romByte(kSpare), world->rom().at(kSpare));
        // Town's own step is not Cave's to undo.
        QVERIFY(!doc->canUndo());
        QCOMPARE(state().map.MapData.at(0), char(2));

        doc->redo();
        QCOMPARE(romByte(kSpare), char(1));
        doc->redo();
        QCOMPARE(state().map.MapData.at(0), char(7));
        doc->undo();
        doc->undo();
        load("Town", AcceptAnswer::No);
        QCOMPARE(doc->mapHistory().count(), 1);
        QCOMPARE(doc->redoText(), QStringLiteral("Apply tweaks"));
        QCOMPARE(doc->undoText(), QString());
        doc->undo();
        QCOMPARE(doc->undoText(), QString());
        doc->redo();
        QCOMPARE(state().map.MapData.at(0), char(9));
        QCOMPARE(romByte(kSpare), world->rom().at(kSpare));
        doc->redo();
        QCOMPARE(romByte(kSpare), char(1));
        doc->redo();
        QCOMPARE(romByte(kSpare + 1), char(2));
        QVERIFY(!doc->canRedo());
    }

    // The redo steps of both histories go as soon as a new step is made in either.
    void aNewStepDropsWhatEitherCouldRedo_data() {
        QTest::addColumn<bool>("romStepUndone");
        QTest::newRow("a tweak undone, then a map edit") << true;
        QTest::newRow("a map edit undone, then a tweak") << false;
    }
    void aNewStepDropsWhatEitherCouldRedo() {
        QFETCH(bool, romStepUndone);
        if (romStepUndone) {
            tweak(kSpare, 1);
            doc->undo();
            doc->push(new SetMapByte(state(), 0, 9));
            QCOMPARE(doc->romHistory().count(), 0);
        } else {
            doc->push(new SetMapByte(state(), 0, 9));
            doc->undo();
            tweak(kSpare, 1);
            QCOMPARE(doc->mapHistory().count(), 0);
            // Back at the point loaded: the map counts as unchanged.
            QVERIFY(!state().MapChanged);
        }
        QVERIFY(!doc->canRedo());
        QVERIFY(doc->canUndo());
    }

    // A block's tiles undone while another tileset is shown leave that tileset's images alone;
    // the first tileset shows the bytes put back when its map comes again.
    void blockTilesUndoneUnderAnotherTileset() {
        const QImage builtBefore = state().tileset.BlockImages[0].copy();
        BlockTiles tiles;
        tiles.fill(0x05);
        doc->push(
            new RomWritesCommand(*doc, QStringLiteral("Block tiles"),
                                 blockTilesWrites(state().rom, blockAddress(state().tileset, 0), tiles)));
        QVERIFY(state().tileset.BlockImages[0] != builtBefore);
        load("Hall");
        const HeldState hall = HeldState::of(state());
        doc->undo();
        QCOMPARE(state().rom.bytes().mid(MapWorld::kBlocksetOffset, 16),
                 world->rom().mid(MapWorld::kBlocksetOffset, 16));
        QCOMPARE(HeldState::of(state()).blockImages, hall.blockImages);
        load("Town");
        QCOMPARE(state().tileset.BlockImages[0], builtBefore);
    }

    // A map shown from a typed address parks the steps of the map before it; its own steps,
    // of bytes no map list names, go when another map is loaded.
    void aMapTestParksTheStepsOfTheMapBefore() {
        doc->push(new SetMapByte(state(), 0, 9));
        MapTestRequest request;
        request.offsetText = QStringLiteral("480");
        request.width = 2;
        request.height = 2;
        QVERIFY(doc->testMap(request, AcceptAnswer::Yes).shown());
        QVERIFY(!doc->canUndo());
        doc->push(new SetMapByte(state(), 1, 5));
        QVERIFY(doc->loadMap("Town", AcceptAnswer::Yes).ok());
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->undo();
        QCOMPARE(state().map.MapData.at(0), char(1));
        QVERIFY(doc->loadMap("Cave", AcceptAnswer::Yes).ok());
        QCOMPARE(state().map.MapData.at(1), char(5));
        QVERIFY(!doc->canUndo());
    }

    // A ROM opened forgets every history.
    void anOpenedRomForgetsEveryHistory() {
        doc->push(new SetMapByte(state(), 0, 9));
        tweak(kSpare, 1);
        load("Cave");
        doc->openRom(world->romPath(), AcceptAnswer::No);
        QVERIFY(!doc->canUndo());
        load("Town");
        QVERIFY(!doc->canUndo());
    }

    // Undo and redo with the map shown and the ROM's steps interleaved announce every move.
    void everyStepIsAnnounced() {
        QSignalSpy history(doc.get(), &EditorDocument::historyChanged);
        doc->push(new SetMapByte(state(), 0, 9));
        tweak(kSpare, 1);
        doc->undo();
        doc->undo();
        QVERIFY(history.count() >= 4);
        const qsizetype before = history.count();
        load("Cave");
        QVERIFY(history.count() > before);
    }
};

QTEST_GUILESS_MAIN(TestMapHistories)
#include "tst_maphistories.moc"
