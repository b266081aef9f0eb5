// The undo histories of a ROM session: each map keeps its own steps while the ROM is open, and
// edits of the ROM as a whole stay undoable whichever map is shown, in the order they were made.
#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/document/MapEditing.h"
#include "core/document/RomPatching.h"
#include "core/document/commands/ApplyPatchCommand.h"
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

    void anUndonePatchKeepsTheEditsItWasAppliedOver_data() {
        QTest::addColumn<bool>("viaAnotherMap");
        QTest::newRow("saved, then undone") << false;
        QTest::newRow("another map shown, back, then undone") << true;
    }
    // The patch was applied over an edit not yet written: undoing it, after its result was
    // written, shows that edit again, so it still counts as one the image does not hold.
    void anUndonePatchKeepsTheEditsItWasAppliedOver() {
        QFETCH(bool, viaAnotherMap);
        doc->push(new SetMapByte(state(), 5, 7));
        const QByteArray source = imageAsSaved(state());
        QByteArray patched = source;
        patched[kSpare] = char(0x11);
        doc->push(new ApplyPatchCommand(*doc, QStringLiteral("fix.ips"), source, patched));
        QCOMPARE(romByte(kTown + 5), char(7));
        if (viaAnotherMap) {
            load("Cave");
            QVERIFY(!doc->loadMap("Town").historyDropped);
        } else {
            doc->saveMap();
        }
        QVERIFY(!state().MapChanged);

        doc->undo();
        QCOMPARE(state().map.MapData.at(5), char(7));
        QCOMPARE(romByte(kTown + 5), world->rom().at(kTown + 5));
        QCOMPARE(romByte(kSpare), world->rom().at(kSpare));
        QVERIFY(state().MapChanged);
        QVERIFY(doc->needsAcceptQuestion());
        load("Cave");
        QCOMPARE(romByte(kTown + 5), char(7));

        // Without an edit held, the patch's undo puts back an image and a map that agree.
        load("Town");
        doc->undo();
        QVERIFY(!doc->canUndo());
        doc->saveMap();
        const QByteArray clean = imageAsSaved(state());
        patched = clean;
        patched[kSpare] = char(0x12);
        doc->push(new ApplyPatchCommand(*doc, QStringLiteral("fix.ips"), clean, patched));
        doc->saveMap();
        doc->undo();
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().rom.bytes(), clean);
    }

    void recoveredEditsUndoneKeepTheUndoOfTheMapShown_data() {
        QTest::addColumn<QString>("edited");
        QTest::newRow("the map they were recovered on") << QStringLiteral("Town");
        QTest::newRow("another map") << QStringLiteral("Cave");
    }
    // Recovered edits are read into the map shown each way, but only where they write: an
    // edit undone after it was written stays undone, and Save writes what the user kept.
    void recoveredEditsUndoneKeepTheUndoOfTheMapShown() {
        QFETCH(QString, edited);
        const int offset = edited == QLatin1String("Town") ? kTown : kCave;
        doc->push(new RomWritesCommand(*doc, QStringLiteral("Recovered edits"),
                                       bytesAt(kTown, QByteArray(1, char(0x0E))),
                                       RomWritesCommand::ShownMap::Reread));
        QCOMPARE(state().map.MapData.at(0), char(0x0E));
        load(edited);
        doc->push(new SetMapByte(state(), 3, 9));
        doc->saveMap();
        doc->undo();
        QVERIFY(state().MapChanged);
        const QByteArray undone = state().map.MapData;
        QCOMPARE(undone.at(3), world->rom().at(offset + 3));

        QCOMPARE(doc->undoText(), QStringLiteral("Recovered edits"));
        doc->undo();
        QCOMPARE(romByte(kTown), world->rom().at(kTown));
        QCOMPARE(state().map.MapData.mid(1), undone.mid(1));
        QCOMPARE(state().map.MapData.at(0), world->rom().at(offset));
        QVERIFY(state().MapChanged);
        doc->saveMap();
        QCOMPARE(state().rom.bytes(), world->rom());
    }

    // Blocks shown by a patch's undo and redo are drawn with the tiles picture of now, which
    // may have been made anew since the patch was applied.
    void aPatchSteppedAfterANewTilesPictureDrawsWithIt() {
        const QByteArray source = imageAsSaved(state());
        QByteArray patched = source;
        patched[kSpare] = char(0x11);
        patched[MapWorld::kBlocksetOffset + 16] = char(0x07);
        doc->push(new ApplyPatchCommand(*doc, QStringLiteral("fix.ips"), source, patched));
        const QImage patchedBlock = state().tileset.BlockImages[1].copy();
        QImage picture(256, 256, QImage::Format_RGB32);
        picture.fill(QColor(0x20, 0xC0, 0x60));
        QVERIFY(picture.save(world->files().filePath(QStringLiteral("tiles.bmp")), "BMP"));
        QCOMPARE(doc->rebuildTileset(1).outcome, TilesetReport::Outcome::Built);
        const QImage rebuilt = state().tileset.BlockImages[0].copy();
        QVERIFY(rebuilt != patchedBlock);

        doc->undo();
        QCOMPARE(romByte(MapWorld::kBlocksetOffset + 16), world->rom().at(MapWorld::kBlocksetOffset + 16));
        QCOMPARE(state().tileset.BlockImages[0], rebuilt);
        QCOMPARE(state().tileset.BlockImages[1], rebuilt);
        doc->redo();
        QCOMPARE(state().tileset.BlockImages[1], rebuilt);
    }

    void aPatchsStepGoesWhenBytesItWritesChangeElsewhere_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("dropped");
        QTest::newRow("another map's edit of a patched byte") << QStringLiteral("patched cell") << true;
        QTest::newRow("a tweak under the patch undone") << QStringLiteral("tweak undone") << true;
        QTest::newRow("another map's edit of other bytes") << QStringLiteral("other cell") << false;
    }
    // A patch writes bytes of other maps and of the ROM's own steps: parked with its map, its
    // undo would put back bytes others changed since, so the map's steps go.
    void aPatchsStepGoesWhenBytesItWritesChangeElsewhere() {
        QFETCH(QString, meanwhile);
        QFETCH(bool, dropped);
        tweak(kSpare, char(0x22));
        const QByteArray source = imageAsSaved(state());
        QByteArray patched = source;
        patched[kCave] = char(0x06);
        patched[kSpare] = char(0x11);
        doc->push(new ApplyPatchCommand(*doc, QStringLiteral("fix.ips"), source, patched));
        load("Cave");
        QCOMPARE(state().map.MapData.at(0), char(0x06));
        if (meanwhile == QLatin1String("tweak undone")) {
            QCOMPARE(doc->undoText(), QStringLiteral("Apply tweaks"));
            doc->undo();
        } else {
            doc->push(new SetMapByte(state(), meanwhile == QLatin1String("patched cell") ? 0 : 3, 9));
        }
        const QByteArray left = imageAsSaved(state());

        const MapLoadReport back = doc->loadMap("Town", AcceptAnswer::Yes);
        QVERIFY(back.ok());
        QCOMPARE(back.historyDropped, dropped);
        QCOMPARE(state().rom.bytes(), left);
        if (dropped) {
            QVERIFY(doc->undoText() != QStringLiteral("Apply patch fix.ips"));
            return;
        }
        QCOMPARE(doc->undoText(), QStringLiteral("Apply patch fix.ips"));
        doc->undo();
        QCOMPARE(romByte(kCave), world->rom().at(kCave));
        QCOMPARE(romByte(kCave + 3), char(9));
        QCOMPARE(romByte(kSpare), char(0x22));
    }

    // A patch applied before any map is shown belongs to no map: it stays undoable on each,
    // and the map shown follows the bytes it writes.
    void aPatchAppliedWithNoMapShownStaysUndoable() {
        doc->openRom(world->romPath(), AcceptAnswer::No);
        QVERIFY(!state().map.isLoaded());
        const QByteArray source = imageAsSaved(state());
        QByteArray patched = source;
        patched[kTown + 2] = char(0x08);
        patched[kSpare] = char(0x11);
        doc->push(new ApplyPatchCommand(*doc, QStringLiteral("fix.ips"), source, patched));
        load("Town");
        QCOMPARE(state().map.MapData.at(2), char(0x08));
        QCOMPARE(doc->undoText(), QStringLiteral("Apply patch fix.ips"));
        doc->push(new SetMapByte(state(), 5, 9));
        doc->undo();
        doc->undo();
        QCOMPARE(state().rom.bytes(), world->rom());
        QCOMPARE(state().map.MapData, world->rom().mid(kTown, 12));
        QVERIFY(!state().MapChanged);
        doc->redo();
        QCOMPARE(state().map.MapData.at(2), char(0x08));
        QCOMPARE(state().map.MapData.at(5), world->rom().at(kTown + 5));

        load("Cave");
        doc->undo();
        QCOMPARE(state().rom.bytes(), world->rom());
        load("Town");
        QCOMPARE(state().map.MapData.at(2), world->rom().at(kTown + 2));
    }

    // Recovered edits of Cave's bytes, then an edit of Cave written over them: undoing the
    // recovery on Town would put back the file's bytes over Cave's edit, which Cave's history
    // could then no longer undo. It is refused with a note, and the ROM's steps go.
    void undoingRecoveredEditsSparesAnotherMapsLaterEdit() {
        doc->push(new RomWritesCommand(*doc, QStringLiteral("Recovered edits"),
                                       bytesAt(kCave + 3, QByteArray(1, char(0x0E))),
                                       RomWritesCommand::ShownMap::Reread));
        load("Cave");
        doc->push(new SetMapByte(state(), 3, 9));
        load("Town");
        QCOMPARE(doc->undoText(), QStringLiteral("Recovered edits"));
        QCOMPARE(doc->undo(), romStepDroppedText(QStringLiteral("Recovered edits")));
        QCOMPARE(romByte(kCave + 3), char(9));
        QVERIFY(!doc->canUndo());
        QCOMPARE(romStepDroppedText(QStringLiteral("Recovered edits")),
                 QStringLiteral("Undo of Recovered edits dropped: a map changed its bytes."));
        load("Cave");
        QCOMPARE(state().map.MapData.at(3), char(9));
        // Cave's own edit is still Cave's to undo.
        QVERIFY(doc->canUndo());
        doc->undo();
        QCOMPARE(state().map.MapData.at(3), char(0x0E));
    }

    void anUndoneEditOutlivesRomSteps_data() {
        QTest::addColumn<bool>("recovered");
        QTest::newRow("a tweak drops the written edit's redo") << false;
        QTest::newRow("recovered edits under it undone and redone") << true;
    }
    // An edit undone after it was written stays an unwritten change of the map, whatever a
    // step of the ROM does to the history or to the bytes under the point written.
    void anUndoneEditOutlivesRomSteps() {
        QFETCH(bool, recovered);
        if (recovered)
            doc->push(new RomWritesCommand(*doc, QStringLiteral("Recovered edits"),
                                           bytesAt(kTown + 1, QByteArray(1, char(0x0E))),
                                           RomWritesCommand::ShownMap::Reread));
        doc->push(new SetMapByte(state(), 1, 9));
        doc->saveMap();
        if (recovered) {
            doc->undo();
            doc->undo();
            doc->redo();
            doc->redo();
            QCOMPARE(state().map.MapData.at(1), char(9));
            QCOMPARE(romByte(kTown + 1), char(0x0E));
        } else {
            doc->undo();
            tweak(kSpare, 1);
            QCOMPARE(state().map.MapData.at(1), world->rom().at(kTown + 1));
            QCOMPARE(romByte(kTown + 1), char(9));
        }
        QVERIFY(state().MapChanged);
        QVERIFY(doc->needsAcceptQuestion());
        const char shown = state().map.MapData.at(1);
        load("Cave");
        QCOMPARE(romByte(kTown + 1), shown);
    }

    void mixedSequencesNeverHideAnEdit_data() {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 400; ++seed)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    // Map edits, tweaks, patches, recovered edits, undo, redo, writes and loads in any order:
    // whenever the map shown counts as unchanged, the image holds it as shown, so leaving it
    // without a question loses nothing.
    void mixedSequencesNeverHideAnEdit() {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QStringList maps{QStringLiteral("Town"), QStringLiteral("Cave"), QStringLiteral("Hall")};
        const QList<int> places{kTown + 1, kTown + 5, kCave, kCave + 3, kWarps + 2, kWild + 1, kSpare};
        QStringList done;
        for (int step = 0; step < 30; ++step) {
            const int op = random.bounded(9);
            const int place = places[random.bounded(places.size())];
            const char value = char(0x30 + random.bounded(8));
            switch (op) {
            case 0:
                doc->push(new SetMapByte(state(), random.bounded(int(state().map.MapData.size())), value));
                done << "edit";
                break;
            case 1:
                // A tweak leaves the map shown as it is: it writes no map's bytes.
                tweak(kSpare + random.bounded(2), value);
                done << "tweak";
                break;
            case 2: {
                const QByteArray source = imageAsSaved(state());
                QByteArray patched = source;
                patched[place] = value;
                doc->push(new ApplyPatchCommand(*doc, QStringLiteral("p"), source, patched));
                done << QStringLiteral("patch %1").arg(place, 0, 16);
                break;
            }
            case 3:
                doc->push(new RomWritesCommand(*doc, QStringLiteral("Recovered edits"),
                                               bytesAt(place, QByteArray(1, value)),
                                               RomWritesCommand::ShownMap::Reread));
                done << QStringLiteral("recovered %1").arg(place, 0, 16);
                break;
            case 4:
            case 5:
                doc->undo();
                done << "undo";
                break;
            case 6:
                doc->redo();
                done << "redo";
                break;
            case 7: {
                const QString name = maps[random.bounded(maps.size())];
                load(name, random.bounded(4) == 0 ? AcceptAnswer::No : AcceptAnswer::Yes);
                done << "load " + name;
                break;
            }
            case 8:
                doc->saveMap();
                done << "save";
                break;
            }
            if (!state().MapChanged && state().map.isLoaded())
                QVERIFY2(imageAsSaved(state()) == state().rom.bytes(), qPrintable(done.join(", ")));
        }
        // Nor does undoing all that can be undone here, and redoing it.
        int undone = 0;
        for (; doc->canUndo(); ++undone) {
            done << "undo " + doc->undoText();
            doc->undo();
            if (!state().MapChanged)
                QVERIFY2(imageAsSaved(state()) == state().rom.bytes(), qPrintable(done.join(", ")));
        }
        for (int i = 0; i < undone; ++i) {
            done << "redo " + doc->redoText();
            doc->redo();
            if (!state().MapChanged)
                QVERIFY2(imageAsSaved(state()) == state().rom.bytes(), qPrintable(done.join(", ")));
        }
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

    void aListenerMayAskWhileAStepIsPushed_data() {
        QTest::addColumn<bool>("romStepFirst");
        QTest::newRow("a map edit after a tweak") << true;
        QTest::newRow("a tweak after a map edit") << false;
    }
    // Undo's menu item asks for the step to undo as soon as a history announces a change, also
    // in the middle of a push, before the new step has its place in the order.
    void aListenerMayAskWhileAStepIsPushed() {
        QFETCH(bool, romStepFirst);
        QStringList asked;
        connect(doc.get(), &EditorDocument::historyChanged, this, [&] { asked << doc->undoText(); });
        if (romStepFirst) {
            tweak(kSpare, 1);
            doc->push(new SetMapByte(state(), 0, 9));
        } else {
            doc->push(new SetMapByte(state(), 0, 9));
            tweak(kSpare, 1);
        }
        QVERIFY(!asked.isEmpty());
        // The step made last is undone first.
        doc->undo();
        QCOMPARE(state().map.MapData.at(0), romStepFirst ? char(1) : char(9));
        QCOMPARE(romByte(kSpare), romStepFirst ? char(1) : world->rom().at(kSpare));
        doc->undo();
        QVERIFY(!doc->canUndo());
        QCOMPARE(state().rom.bytes(), world->rom());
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
