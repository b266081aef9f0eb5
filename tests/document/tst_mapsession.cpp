// The map session run as a tool would run it: no widget, no window, only the core.
#include "common/TolvaneError.h"
#include "document/EditorDocument.h"
#include "events/EventIo.h"
#include "map/MapDrawing.h"
#include "support/MapWorld.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QUndoCommand>
#include <QtTest>

namespace {
constexpr int kTown = 0x400;
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;
constexpr int kWild = 0x600;

QRgb blockColour(int v) {
    return TestWorld::tileColor(16 * (v - 1)) | 0xFF000000u;
}

QByteArray wildBytes() {
    QByteArray bytes;
    for (int i = 0; i < 42; ++i)
        bytes.append(char(0x40 + i));
    return bytes;
}

// "Town" (4 x 3 of tileset 1) with one warp, one signpost, one person and wild slots; "Cave"
// (2 x 2) with neither; and maps that are refused, one for each reason.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", kTown, 4, 3, QByteArray::fromHex("010203040506070801020304"), "Town comment");
    world.addMap("Cave", 0x480, 2, 2, filled(4, 2), "Cave comment");
    world.defineMap("Lost", 1, 0, 2, 2, "Lost comment");
    world.defineMap("Negative", 1, 0x480, -1, 2);
    world.defineMap("No tileset", 9, 0x480, 2, 2);
    world.defineMap("Big", 1, MapWorld::kRomSize - 3, 2, 2, "Big comment");
    world.defineMap("Wild past the end", 1, 0x480, 2, 2);
    // Person coordinates (bytes 1 and 2) are held 4 lower than the ROM has them.
    world.addEvents("Town", kWarps, QByteArray::fromHex("0102030405"), kSignposts,
                    QByteArray::fromHex("0203040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    world.addWild("Town", kWild, wildBytes());
    world.addSection(QStringLiteral("Pokémons.ini"), QStringLiteral("Wild past the end"),
                     {{"Start offset", QString::number(MapWorld::kRomSize - 10)}});
}

} // namespace

class TestMapSession : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<EditorDocument> doc;

    EditorState& state() { return doc->state(); }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        doc = std::make_unique<EditorDocument>(world->files().folderPath());
        doc->openRom(world->romPath());
    }
    void cleanup() {
        doc.reset();
        world.reset();
    }

    void loadsDrawsAndSavesWithoutWidgets() {
        QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        QSignalSpy replaced(doc.get(), &EditorDocument::mapReplaced);
        const MapLoadReport report = doc->loadMap("Town");
        QVERIFY(report.ok());
        QCOMPARE(report.tileset.outcome, TilesetReport::Outcome::Built);
        QVERIFY(report.hasEventTables);
        QCOMPARE(report.wild, WildLoad::Loaded);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));

        QImage picture(4 * 64, 3 * 64, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        const DrawReport drawn = DrawMap(painter, picture.rect(), state(), Qt::white);
        painter.end();
        QVERIFY(!drawn.illegalBlockSeen);
        const QByteArray bytes = QByteArray::fromHex("010203040506070801020304");
        for (int i = 0; i < bytes.size(); ++i)
            QCOMPARE(picture.pixel(64 * (i % 4), 64 * (i / 4)), blockColour(bytes[i]));

        doc->push(new SetMapByte(state(), 5, 7));
        state().events.WarpTable[0].bytes[2] = 0x33;
        state().wild.NightSlots[6].level = 99;
        const QString saved = world->files().filePath("saved.gb");
        doc->saveRom(saved);

        QByteArray expected = world->rom();
        expected[kTown + 5] = 7;
        expected[kWarps + 2] = 0x33;
        expected[kWild + 2 * 14 + 2 * 6] = char(99);
        QCOMPARE(world->files().readBytes("saved.gb"), expected);
        QVERIFY(!state().MapChanged);
        QVERIFY(!state().RomChanged);
    }

    void refusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hintsSet");
        using O = MapLoadReport::Outcome;
        QTest::newRow("negative size") << "Negative" << int(O::BadNumbers)
                                       << "The \"X size\" or \"Y size\" of \"Negative\" in Maps.ini is "
                                          "negative. Loading will be cancelled."
                                       << false;
        QTest::newRow("tileset") << "No tileset" << int(O::TilesetNotDefined) << QString() << false;
        QTest::newRow("not found") << "Lost" << int(O::NotFound) << "\"Lost\" was not found in Maps.ini."
                                   << true;
        QTest::newRow("too big") << "Big" << int(O::TooBig) << "Map is too big to be read from file." << true;
    }
    void refusals() {
        QFETCH(QString, name);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(bool, hintsSet);
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 0, 5));
        const MapLoadReport report = doc->loadMap(name, AcceptAnswer::No);
        QCOMPARE(int(report.outcome), outcome);
        if (!message.isEmpty()) QCOMPARE(report.message, message);
        QVERIFY(!report.message.isEmpty());
        QCOMPARE(report.hintsSet, hintsSet);
        QVERIFY(!report.mapRead);
        // The previous map's edits are still held and still count as unsaved.
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
        QCOMPARE(state().map.MapData.at(0), char(5));
        QVERIFY(state().MapChanged);
        QCOMPARE(doc->undoStack().count(), 1);
    }

    void streamErrorInTheWildStepEndsTheLoadWithTheError() {
        const MapLoadReport report = doc->loadMap("Wild past the end");
        QCOMPARE(report.outcome, MapLoadReport::Outcome::Failed);
        QVERIFY(report.error);
        QCOMPARE(report.error->text(), QStringLiteral("Stream read error"));
        QVERIFY(report.mapRead && report.eventsRead && report.wildRead);
        QCOMPARE(state().wild.WildOffset, 0);
        QVERIFY(state().map.CurrentMapName.isEmpty());
    }

    // An event table at an offset far past the end reads as nothing; writing it back would grow
    // the ROM image to gigabytes, so the write is refused and the image keeps its size.
    void savingATableFarPastTheEndIsRefused() {
        world->addMap("Far", 0x480, 2, 2, filled(4, 2));
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Far"),
                          {{"Warps", "1"}, {"Singposts", "1"}, {"Peoples", "1"}, {"Warp Offset", "$7FFFFFF0"},
                           {"Singpost Offset", "$510"}, {"People Offset", "$520"}});
        QVERIFY(doc->loadMap("Far").ok());
        try {
            doc->saveMap();
            QFAIL("the write past 8 MiB was not refused");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().contains(QLatin1String("$7FFFFFF0")), qPrintable(e.text()));
        }
        QCOMPARE(state().rom.size(), qint64(MapWorld::kRomSize));
    }

    // After a failed load no map is loaded, but the previous map's tables are still held and
    // editable: Yes writes them (only the map bytes have no place to go).
    void yesAfterAFailedLoadWritesTheHeldEventsAndSlots() {
        QVERIFY(doc->loadMap("Town").ok());
        QCOMPARE(doc->loadMap("Lost").outcome, MapLoadReport::Outcome::NotFound);
        QVERIFY(!state().map.isLoaded());
        doc->push(new SetMapByte(state(), 0, 6));
        state().events.WarpTable[0].bytes[2] = 0x44;
        state().events.PeopleTable[0].bytes[1] = 0x09;
        state().wild.MorningSlots[0].species = 0x77;
        QVERIFY(doc->needsAcceptQuestion());

        const MapLoadReport report = doc->loadMap("Cave", AcceptAnswer::Yes);
        QVERIFY(report.ok());
        QVERIFY(report.savedHeldEdits);
        QByteArray expected = world->rom();
        expected[kWarps + 2] = 0x44;
        expected[kPeople + 1] = 0x09 + 4;
        expected[kWild + 1] = 0x77;
        QCOMPARE(state().rom.bytes(), expected); // the map bytes at 0x400 stay as they were
        QVERIFY(state().RomChanged);
    }

    void noAfterAFailedLoadWritesNothing() {
        QVERIFY(doc->loadMap("Town").ok());
        QVERIFY(!doc->loadMap("Lost").ok());
        state().events.WarpTable[0].bytes[2] = 0x44;
        doc->push(new SetMapByte(state(), 0, 6));
        QVERIFY(doc->loadMap("Cave", AcceptAnswer::No).ok());
        QCOMPARE(state().rom.bytes(), world->rom());
        QVERIFY(!state().RomChanged);
    }

    void mapChangedFollowsTheHistory() {
        QVERIFY(doc->loadMap("Town").ok());
        QVERIFY(!state().MapChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        QVERIFY(state().MapChanged);
        doc->undoStack().undo();
        QVERIFY(!state().MapChanged);
        doc->undoStack().redo();
        QVERIFY(state().MapChanged);

        doc->saveMap();
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().rom.bytes().at(kTown), char(5));
        // Save keeps the history; stepping back from the written point is a change again.
        QCOMPARE(doc->undoStack().count(), 1);
        doc->undoStack().undo();
        QVERIFY(state().MapChanged);
        doc->undoStack().redo();
        QVERIFY(!state().MapChanged);
    }

    void aMapLoadAndARomOpenedStartANewHistory() {
        QVERIFY(doc->loadMap("Town").ok());
        doc->push(new SetMapByte(state(), 0, 5));
        QVERIFY(doc->loadMap("Cave", AcceptAnswer::No).ok());
        QCOMPARE(doc->undoStack().count(), 0);
        QVERIFY(!state().MapChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        doc->openRom(world->romPath());
        QCOMPARE(doc->undoStack().count(), 0);
        QVERIFY(!state().MapChanged);
    }

    void flagsChangedIsAnnouncedWhenTheHistoryMovesOffTheCleanPoint() {
        QVERIFY(doc->loadMap("Town").ok());
        QSignalSpy flags(doc.get(), &EditorDocument::flagsChanged);
        doc->push(new SetMapByte(state(), 0, 5));
        QCOMPARE(flags.count(), 1);
        doc->push(new SetMapByte(state(), 1, 5));
        QCOMPARE(flags.count(), 1); // still changed: nothing new to show
        doc->undoStack().setIndex(0);
        QCOMPARE(flags.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMapSession)
#include "tst_mapsession.moc"
