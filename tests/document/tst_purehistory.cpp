// Undo and redo of every kind of step change memory only: with the configuration files out of
// reach (none can be read or written, whoever runs the test), each step undoes and redoes to
// exactly the bytes it was made between, and nothing throws.
#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/document/RomPatching.h"
#include "core/document/commands/ApplyPatchCommand.h"
#include "core/document/commands/EventCommands.h"
#include "core/document/commands/LoadMapFileCommand.h"
#include "core/document/commands/PaintCommand.h"
#include "core/document/commands/PlaceBlocksCommand.h"
#include "core/document/commands/RomWritesCommand.h"
#include "core/document/commands/WildCommands.h"
#include "core/events/EventBuilder.h"
#include "support/HeldState.h"
#include "support/MapWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

namespace {
constexpr int kTown = 0x400;
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;

// A value takes part in the test through its branch in make and its row in
// undoAndRedoTouchNoFile_data; a new kind of step needs both.
enum class Step {
    Paint,
    PlaceBlocks,
    MoveEvent,
    EventBytes,
    WildSlot,
    Randomize,
    MapFile,
    AdjustEvents,
    RomWrites,
    BlockTiles,
    RecoveredEdits,
    ApplyPatch
};

void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"));
    world.addEvents("Town", kWarps, QByteArray::fromHex("0102030405"), kSignposts,
                    QByteArray::fromHex("0203040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    world.addWild("Town", 0x600, filled(42, 0x21));
}

// Puts every file of the folder out of reach: each moves into a subfolder, and a folder of the
// same name stands where it was, so that reading or writing it fails for every user, the
// super-user too.
class FilesOutOfReach {
public:
    explicit FilesOutOfReach(const QString& folder) : m_folder(folder) {
        m_ok = m_folder.mkdir(QStringLiteral("away"));
        // The list is taken once, before the first move, so the folders created in the loop are
        // not visited.
        for (const QString& name : m_folder.entryList(QDir::Files)) {
            // After the first failure the chain stops short and further files stay where they are;
            // ok then reports false and the test does not go on.
            m_ok = m_ok && m_folder.rename(name, QStringLiteral("away/") + name) && m_folder.mkdir(name);
            // Recorded even when a move failed, so that a file which was moved but got no folder
            // in its place is still brought back by the destructor.
            m_moved << name;
        }
    }
    ~FilesOutOfReach() {
        for (const QString& name : m_moved) {
            m_folder.rmdir(name);
            m_folder.rename(QStringLiteral("away/") + name, name);
        }
        m_folder.rmdir(QStringLiteral("away"));
    }
    // A folder without files would satisfy the moves trivially and prove nothing, so at least one
    // file must have been handled.
    bool ok() const { return m_ok && !m_moved.isEmpty(); }

private:
    QDir m_folder;
    QStringList m_moved;
    bool m_ok = false;
};

// What a step changes: the bytes of the map, its events and slots, the ROM image and the blocks'
// images (the flags follow the history, which a command called directly does not move).
QStringList bytesDiffering(const HeldState& a, const HeldState& b) {
    QStringList found;
    if (a.mapData != b.mapData) found << "map bytes";
    if (a.mapTexts != b.mapTexts) found << "map name or hints";
    if (a.events != b.events) found << "events";
    if (a.wild != b.wild) found << "wild slots";
    if (a.rom != b.rom) found << "ROM image";
    if (a.blockImages != b.blockImages) found << "block images";
    return found;
}
} // namespace

// Lets Step be used as a data column and fetched again by QFETCH. The macro has to stand outside
// the namespace.
Q_DECLARE_METATYPE(Step)

class TestPureHistory : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    // Declared after world, so it is destroyed before the folder it works on.
    std::unique_ptr<EditorDocument> doc;

    EditorState& state() { return doc->stateForEdit(); }

    // Makes one step of the given kind on the loaded Town. Each branch has to leave exactly one
    // command on one of the two histories and change some bytes, as the test checks both before it
    // undoes anything.
    void make(Step step) {
        EditorDocument& d = *doc;
        switch (step) {
        case Step::Paint:
            d.push(new PaintCommand(d, d.startEditRun(), {MapCell{1, 0, 1}}, 7));
            break;
        case Step::PlaceBlocks:
            // Cells 0 and 4 are column 0 of the first two rows of the 4-wide Town, which matches
            // the 1 x 2 rectangle. Town holds 1 and 5 there, so the first cell changes to 5 and
            // the second keeps its value.
            d.push(
                new PlaceBlocksCommand(d, QStringLiteral("Fill"), {{0, 1, 5}, {4, 5, 5}}, QRect(0, 0, 1, 2)));
            break;
        case Step::MoveEvent:
            d.push(new MoveEventCommand(d, d.startEditRun(), EventHit{EventKind::Warp, 0}, 3, 2));
            break;
        case Step::EventBytes:
            d.push(new SetEventBytesCommand(d, EventKind::Person, 0, {{3, 0x44}}));
            break;
        case Step::WildSlot:
            d.push(
                new SetWildSlotCommand(d, TimeOfDay::Night, 2, SetWildSlotCommand::Field::Level, {50, 0x21}));
            break;
        case Step::Randomize: {
            // A copy, so that the command gets the slots from before and after as separate values.
            WildSlots after = state().wild;
            after.MorningSlots[0].species = 0x99;
            d.push(new RandomizeCommand(d, state().wild, after));
            break;
        }
        case Step::MapFile:
            // 12 bytes, because Town has 4 x 3 cells.
            d.push(new LoadMapFileCommand(d, filled(12, 3)));
            break;
        case Step::AdjustEvents: {
            const EventCounts counts{1, 0, 2};
            // No push here: rebuildEvents puts its own command on the history. The block start is
            // dereferenced without a check, which relies on init having loaded Town with its
            // events.
            rebuildEvents(d, QStringLiteral("Town"),
                          buildEventBlock(*eventBlockStart(state().events), counts), counts);
            break;
        }
        case Step::RomWrites: {
            RomWrites writes;
            writes.add(0x7F0, QByteArray::fromHex("AABB"));
            d.push(new RomWritesCommand(d, QStringLiteral("Apply tweaks"), std::move(writes)));
            break;
        }
        case Step::BlockTiles: {
            BlockTiles tiles;
            tiles.fill(0x06);
            // The writes are worked out against the current ROM image and the address of block 1
            // in the current tileset, so Town's tileset must be loaded.
            RomWrites writes = blockTilesWrites(state().rom, blockAddress(state().tileset, 1), tiles);
            d.push(new RomWritesCommand(d, QStringLiteral("Block tiles"), std::move(writes)));
            break;
        }
        case Step::RecoveredEdits: {
            RomWrites writes;
            // These two bytes are cells 1 and 2 of the map on show. A ROM write alone would leave
            // the old values in the map's bytes, hence the reread asked for below.
            writes.add(kTown + 1, QByteArray::fromHex("0909"));
            d.push(new RomWritesCommand(d, QStringLiteral("Recovered edits"), std::move(writes),
                                        RomWritesCommand::ShownMap::Reread));
            break;
        }
        case Step::ApplyPatch: {
            const QByteArray source = imageAsSaved(state());
            // The patched copy differs in three ways: a map byte goes from 1 to 4, the person's
            // second byte from 0x06 to 0x30, and two bytes are added at the end. Undo therefore
            // has to shrink the image as well as restore bytes.
            QByteArray patched = source;
            patched[kTown] = char(0x04);
            patched[kPeople + 1] = char(0x30);
            patched.append(QByteArray::fromHex("EEEE"));
            d.push(new ApplyPatchCommand(d, QStringLiteral("fix.ips"), source, patched));
            break;
        }
        }
    }

    // The step made last, as the stack holds it: called directly, not through the document,
    // as nothing but the command itself may run then.
    QUndoCommand* lastStep() {
        const QUndoStack& map = doc->mapHistory();
        const QUndoStack& rom = doc->romHistory();
        // The test has made sure that the two stacks hold one step in total, so if the map history
        // is empty the step is in the ROM history.
        const QUndoStack& stack = map.count() > 0 ? map : rom;
        // QUndoStack hands out its commands as const. Undo and redo called on the command do not
        // move the stack's index, so they must come as a pair to leave stack and state in
        // agreement.
        return const_cast<QUndoCommand*>(stack.command(stack.count() - 1));
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        doc->openRom(world->romPath());
        QVERIFY(doc->loadMap("Town").ok());
    }
    // The document is closed before its world goes, as its files live in the world's folder.
    void cleanup() {
        doc.reset();
        world.reset();
    }

    void undoAndRedoTouchNoFile_data() {
        QTest::addColumn<Step>("step");
        QTest::newRow("paint") << Step::Paint;
        QTest::newRow("fill") << Step::PlaceBlocks;
        QTest::newRow("event drag") << Step::MoveEvent;
        QTest::newRow("event field") << Step::EventBytes;
        QTest::newRow("wild slot") << Step::WildSlot;
        QTest::newRow("randomize") << Step::Randomize;
        QTest::newRow("map file") << Step::MapFile;
        QTest::newRow("adjust events") << Step::AdjustEvents;
        QTest::newRow("tweaks") << Step::RomWrites;
        QTest::newRow("block tiles") << Step::BlockTiles;
        QTest::newRow("recovered edits") << Step::RecoveredEdits;
        QTest::newRow("apply patch") << Step::ApplyPatch;
    }
    void undoAndRedoTouchNoFile() {
        QFETCH(Step, step);
        const HeldState before = HeldState::of(state());
        make(step);
        QCOMPARE(doc->mapHistory().count() + doc->romHistory().count(), 1);
        const HeldState after = HeldState::of(state());
        // A step that changed nothing would pass the comparisons below without testing anything.
        QVERIFY(!bytesDiffering(after, before).isEmpty());
        QUndoCommand* command = lastStep();

        // Placed after make, so the step itself may still use the files; from here to the end of
        // the function the files are out of reach.
        const FilesOutOfReach gone(world->files().folder());
        QVERIFY(gone.ok());
        QVERIFY(QFileInfo(world->files().filePath(QStringLiteral("Events.ini"))).isDir());
        // An exception that came from an unreachable file is turned into an ordinary failure with
        // its message, and the files are put back on the way out.
        try {
            command->undo();
            QCOMPARE(bytesDiffering(HeldState::of(state()), before), QStringList());
            command->redo();
            QCOMPARE(bytesDiffering(HeldState::of(state()), after), QStringList());
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }
};

// Creates a QCoreApplication instead of a GUI application, so this test needs no platform plugin
// and no display.
QTEST_GUILESS_MAIN(TestPureHistory)
#include "tst_purehistory.moc"
