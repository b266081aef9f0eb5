// Map files: the headerless dump of the loaded map, its events and its wild slots.
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/MapFileParts.h"
#include "core/document/commands/LoadMapFileCommand.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A document with a W x H map whose cell i holds i + 1, the given event counts with recognisable
// records, and wild slots.
std::unique_ptr<EditorDocument> documentWith(const QTemporaryDir& dir, int width, int height, int warps,
                                             int signposts, int people) {
    auto doc = std::make_unique<EditorDocument>(dir.path().toStdString());
    EditorState& s = doc->stateForEdit();
    s.map.MapOffset = 0x400;
    s.map.MapWidth = width;
    s.map.MapHeight = height;
    s.map.MapData.resize(width * height);
    // The values run from 1 to 200 and then start over, so no cell is 0; in a map of 360 cells,
    // cell 200 holds 1 again.
    for (int i = 0; i < s.map.MapData.size(); ++i)
        s.map.MapData[i] = char(1 + i % 200);
    s.events.WarpCount = warps;
    s.events.SignpostCount = signposts;
    s.events.PeopleCount = people;
    // A table without records gets offset 0, the others fixed offsets with room between them: two
    // warps of 5 bytes at 0x900 end before 0x90A, short of 0x920.
    s.events.WarpOffset = warps ? 0x900 : 0;
    s.events.SignpostOffset = signposts ? 0x920 : 0;
    s.events.PeopleOffset = people ? 0x940 : 0;
    // Records are filled up to the table's capacity, not just to the counts set above, so that a
    // test can tell whether a read touched those past the count.
    for (int i = 0; i < EventTables::kCapacity; ++i) {
        for (int b = 0; b < 5; ++b) {
            s.events.WarpTable[size_t(i)].bytes[b] = std::uint8_t(0x10 + i + b);
            s.events.SignpostTable[size_t(i)].bytes[b] = std::uint8_t(0x40 + i + b);
        }
        for (int b = 0; b < 13; ++b)
            s.events.PeopleTable[size_t(i)].bytes[b] = std::uint8_t(0x70 + i + b);
    }
    s.wild.WildOffset = 0xA00;
    // The three tables start from different values (2, 12 and 22, and 0x20, 0x30 and 0x50), so
    // slots that land in the wrong table do not compare equal.
    for (int i = 0; i < kSlotsPerTable; ++i) {
        s.wild.MorningSlots[size_t(i)] = {std::uint8_t(2 + i), std::uint8_t(0x20 + i)};
        s.wild.DaySlots[size_t(i)] = {std::uint8_t(12 + i), std::uint8_t(0x30 + i)};
        s.wild.NightSlots[size_t(i)] = {std::uint8_t(22 + i), std::uint8_t(0x50 + i)};
    }
    return doc;
}

// Joins the slot tables in the order of kTimesOfDay, 14 raw bytes of each and 42 in all, to give
// the tests a form they can compare with the end of a map file.
QByteArray slotBytes(const WildSlots& wild) {
    QByteArray b;
    for (TimeOfDay t : kTimesOfDay)
        b.append(reinterpret_cast<const char*>(wild.table(t).data()), 14);
    return b;
}

// Overwrites the contents through the edit state, without a command, so nothing here can be
// undone. Sizes, counts and offsets stay as they were: the document still takes a file of the same
// layout, and whatever a read leaves alone shows up as 0x33, 0xEE or 9.
void scramble(EditorState& s) {
    s.map.MapData.fill(char(0x33));
    for (auto& r : s.events.WarpTable)
        std::fill(std::begin(r.bytes), std::end(r.bytes), 0xEE);
    for (auto& r : s.events.SignpostTable)
        std::fill(std::begin(r.bytes), std::end(r.bytes), 0xEE);
    for (auto& r : s.events.PeopleTable)
        std::fill(std::begin(r.bytes), std::end(r.bytes), 0xEE);
    s.wild.MorningSlots.fill({9, 9});
    s.wild.DaySlots.fill({9, 9});
    s.wild.NightSlots.fill({9, 9});
}

// Compares what a map file would hold, and the cells and slots once more directly, so that
// equality does not rest on mapFileBytes alone. Event records past the counts, offsets and
// MapChanged are left out; tests that care about them check them separately.
bool sameState(const EditorState& a, const EditorState& b) {
    return mapFileBytes(mapFileParts(a)) == mapFileBytes(mapFileParts(b)) && a.map.MapData == b.map.MapData &&
           slotBytes(a.wild) == slotBytes(b.wild);
}
} // namespace

// Tests the map file functions and LoadMapFileCommand on documents built in memory, with no
// window. The temporary folder is shared by all the tests, so each uses file names of its own; a
// new test should do the same.
class TestMapFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void fileOfTwentyByEighteenHoldsEveryPieceInOrder() {
        auto doc = documentWith(dir, 20, 18, 2, 1, 3);
        writeMapFile(mapFileParts(doc->state()), path("a.map"));
        QFile file(path("a.map"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 360 cells, 2 warps of 5 bytes, 1 signpost of 5, 3 people of 13 and 42 bytes of slots:
        // 360 + 10 + 5 + 39 + 42 = 456. The pieces therefore start at 0, 360, 370, 375 and 414,
        // the positions used below.
        QCOMPARE(bytes.size(), 456);
        const EditorState& s = doc->state();
        QCOMPARE(bytes.left(360), s.map.MapData);
        QCOMPARE(bytes.mid(360, 10),
                 QByteArray(reinterpret_cast<const char*>(s.events.WarpTable.data()), 10));
        QCOMPARE(bytes.mid(370, 5),
                 QByteArray(reinterpret_cast<const char*>(s.events.SignpostTable.data()), 5));
        QCOMPARE(bytes.mid(375, 39),
                 QByteArray(reinterpret_cast<const char*>(s.events.PeopleTable.data()), 39));
        QCOMPARE(bytes.mid(414), slotBytes(s.wild));
    }

    void readingBackRestoresEverythingAndUndoRestoresTheEdits() {
        auto doc = documentWith(dir, 20, 18, 2, 1, 3);
        auto original = documentWith(dir, 20, 18, 2, 1, 3);
        writeMapFile(mapFileParts(doc->state()), path("b.map"));
        scramble(doc->stateForEdit());
        // A second scrambled document keeps the state that undo has to bring back, since the first
        // one changes with the load.
        auto scrambled = documentWith(dir, 20, 18, 2, 1, 3);
        scramble(scrambled->stateForEdit());

        // The spies are set up after the scrambling, so they count just the signals of the load.
        QSignalSpy cells(doc.get(), &EditorDocument::cellsChanged);
        QSignalSpy events(doc.get(), &EditorDocument::eventsChanged);
        QSignalSpy wild(doc.get(), &EditorDocument::wildChanged);
        doc->push(new LoadMapFileCommand(*doc, readMapFileBytes(mapFileParts(doc->state()), path("b.map"))));
        QVERIFY(sameState(doc->state(), original->state()));
        // Records past the counts are not in the file and keep what they held.
        QCOMPARE(doc->state().events.WarpTable[2].bytes[0], std::uint8_t(0xEE));
        // Three people are counted, so index 3 is the first record the file does not reach.
        QCOMPARE(doc->state().events.PeopleTable[3].bytes[0], std::uint8_t(0xEE));
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells[0][0].toRect(), QRect(0, 0, 20, 18));
        QCOMPARE(events.size(), 1);
        QCOMPARE(wild.size(), 1);
        QCOMPARE(doc->mapHistory().count(), 1);

        // Undo leads back to the scrambled contents, the state just before the load, and not to
        // those the file was written from.
        doc->undo();
        QVERIFY(sameState(doc->state(), scrambled->state()));
        doc->redo();
        QVERIFY(sameState(doc->state(), original->state()));
    }

    // A file of what the map holds already, whole or a start of it, changes nothing: no step.
    void aFileOfTheBytesHeldMakesNoStep_data() {
        QTest::addColumn<int>("size");
        // -1 stands for the whole file, whose length is known once the test has built its
        // document.
        QTest::newRow("whole") << -1;
        QTest::newRow("the blocks only") << 20 * 18;
        QTest::newRow("empty") << 0;
    }
    void aFileOfTheBytesHeldMakesNoStep() {
        QFETCH(int, size);
        auto doc = documentWith(dir, 20, 18, 2, 1, 3);
        const QByteArray held = mapFileBytes(mapFileParts(doc->state()));
        QSignalSpy cells(doc.get(), &EditorDocument::cellsChanged);
        // A shorter file is a start of the held bytes, so what it covers is equal and what it does
        // not cover stays. The command is pushed like any other; the checks below require that it
        // leaves no trace in the history, the changed flag or the signals.
        doc->push(new LoadMapFileCommand(*doc, size < 0 ? held : held.left(size)));
        QCOMPARE(doc->mapHistory().count(), 0);
        QVERIFY(!doc->state().MapChanged);
        QCOMPARE(mapFileBytes(mapFileParts(doc->state())), held);
        QCOMPARE(cells.size(), 0);
    }

    void mapWithoutEventsWritesBlocksThenSlots() {
        auto doc = documentWith(dir, 3, 2, 0, 0, 0);
        const QByteArray bytes = mapFileBytes(mapFileParts(doc->state()));
        // With all counts 0 the slots follow the 6 cells directly: 6 + 42 = 48 bytes, with no
        // filler for the empty tables.
        QCOMPARE(bytes, doc->state().map.MapData + slotBytes(doc->state().wild));
    }

    // A file of another size fills the pieces in order and leaves the rest as it was.
    void shortAndLongFiles_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("7 bytes: part of the first two rows") << 7;
        QTest::newRow("blocks and half a warp") << 20 + 2;
        // 65 bytes: the blocks, the events, the morning slots and 3 bytes of the day slots, so the
        // read ends after the first byte of a two-byte slot.
        QTest::newRow("up to the middle of the day slots") << 20 + 10 + 5 + 13 + 14 + 3;
        QTest::newRow("exact") << 20 + 10 + 5 + 13 + 42;
        QTest::newRow("longer than everything") << 20 + 10 + 5 + 13 + 42 + 100;
    }
    void shortAndLongFiles() {
        QFETCH(int, size);
        auto doc = documentWith(dir, 5, 4, 2, 1, 1);
        const QByteArray before = mapFileBytes(mapFileParts(doc->state()));
        QByteArray file(size, '\0');
        // For the 90 bytes this map can take, the pattern stays at 0x80 or above (0xC0 at 0, 0x80
        // at 64), while the bytes held are below 0x80. Each byte read is therefore a visible
        // change.
        for (int i = 0; i < size; ++i)
            file[i] = char(0xC0 ^ i);
        QSignalSpy cells(doc.get(), &EditorDocument::cellsChanged);
        QSignalSpy events(doc.get(), &EditorDocument::eventsChanged);
        QSignalSpy wild(doc.get(), &EditorDocument::wildChanged);
        doc->push(new LoadMapFileCommand(*doc, file));

        // The expected result is the file's bytes as far as the map can take them, then the old
        // ones: 22 bytes replace the blocks and 2 bytes of the first warp, and 190 bytes count as
        // 90.
        const int used = std::min<int>(size, before.size());
        const QByteArray expected = file.left(used) + before.mid(used);
        QCOMPARE(mapFileBytes(mapFileParts(doc->state())), expected);
        QCOMPARE(doc->state().map.MapData, expected.left(20));
        QCOMPARE(cells.size(), size > 0 ? 1 : 0);
        // The changed area is given in whole rows, rounded up and capped at the map's height: 7
        // bytes give (7 + 4) / 5 = 2 rows, and 22 bytes give 5, cut to 4.
        if (size > 0) QCOMPARE(cells[0][0].toRect(), QRect(0, 0, 5, std::min(4, (size + 4) / 5)));
        // Events start at byte 20 and slots at 20 + 10 + 5 + 13 = 48, so a signal is due once the
        // file goes past that position: 22 bytes announce events but not slots.
        QCOMPARE(events.size(), size > 20 ? 1 : 0);
        QCOMPARE(wild.size(), size > 48 ? 1 : 0);
        // The map's size, counts and offsets are the map's own, whatever the file.
        QCOMPARE(doc->state().map.MapWidth, 5);
        QCOMPARE(doc->state().events.WarpCount, 2);
        QCOMPARE(doc->state().wild.WildOffset, 0xA00);

        doc->undo();
        QCOMPARE(mapFileBytes(mapFileParts(doc->state())), before);
    }

    void unreadableFileIsAnErrorAndChangesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.map";
        QTest::newRow("a folder") << "folder";
    }
    void unreadableFileIsAnErrorAndChangesNothing() {
        QFETCH(QString, name);
        // This runs for both rows; on the second the folder is already there and the result of
        // mkdir is not looked at.
        QDir(dir.path()).mkdir("folder");
        auto doc = documentWith(dir, 3, 2, 0, 0, 1);
        QVERIFY_THROWS_EXCEPTION(TolvaneError, readMapFileBytes(mapFileParts(doc->state()), path(name)));
        // The macro above checks the exception's type but does not hand it over, so the read is
        // repeated to get at its text.
        try {
            readMapFileBytes(mapFileParts(doc->state()), path(name));
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path(name))),
                     qPrintable(e.text()));
        }
    }

    void failedWriteLeavesTheOldFileWhole_data() {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("folder is a file") << false;
    }
    void failedWriteLeavesTheOldFileWhole() {
        QFETCH(bool, readOnlyFolder);
        auto doc = documentWith(dir, 20, 18, 2, 1, 3);
        // A regular file stands where the path needs a folder, so out.map cannot be created below
        // it. The blocker must still be empty afterwards.
        if (!readOnlyFolder) {
            QFile blocker(path("blocker"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            QVERIFY_THROWS_EXCEPTION(TolvaneError,
                                     writeMapFile(mapFileParts(doc->state()), path("blocker/out.map")));
            QCOMPARE(QFileInfo(path("blocker")).size(), 0);
            return;
        }
        QDir(dir.path()).mkdir("locked");
        const QString target = path("locked/old.map");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // The folder can be listed and entered but takes no new entries. The file old.map itself
        // keeps its write permission, so the failure expected below comes from the folder and not
        // from the file.
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
        // Some users, such as root, may write in spite of the permissions. If the first check says
        // no, creating a probe file settles it.
        const bool mayWriteAnyway =
            QFileInfo(path("locked")).isWritable() || QFile(path("locked/probe")).open(QIODevice::WriteOnly);
        if (!mayWriteAnyway) {
            try {
                writeMapFile(mapFileParts(doc->state()), target);
                QFAIL("the write should have failed");
            } catch (const TolvaneError& e) {
                QVERIFY2(e.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target)),
                         qPrintable(e.text()));
            }
        }
        // Write permission returns before the skip and the checks, both of which can leave the
        // function; without it the temporary folder could not remove its contents.
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (mayWriteAnyway) QSKIP("this user may write into read-only folders");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old contents"));
        // The old file must be the sole entry: a failed write may not leave a partial or temporary
        // file beside it.
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files), QStringList{"old.map"});
    }

    // A table without records takes no bytes; the pieces after it are still read in their place.
    void emptyTableDoesNotEndTheRead_data() {
        QTest::addColumn<int>("warps");
        QTest::addColumn<int>("signposts");
        QTest::addColumn<int>("people");
        QTest::newRow("no warps") << 0 << 1 << 2;
        QTest::newRow("no signposts") << 2 << 0 << 1;
        QTest::newRow("no people") << 1 << 2 << 0;
        QTest::newRow("no events") << 0 << 0 << 0;
    }
    void emptyTableDoesNotEndTheRead() {
        QFETCH(int, warps);
        QFETCH(int, signposts);
        QFETCH(int, people);
        auto doc = documentWith(dir, 3, 2, warps, signposts, people);
        const auto written = documentWith(dir, 3, 2, warps, signposts, people);
        // With 2 warps, no signposts and 1 person the pieces start at 0, 6, 16 and 29: the person
        // follows the warps directly, and the file ends at 71 bytes.
        const QByteArray file = mapFileBytes(mapFileParts(written->state()));
        scramble(doc->stateForEdit());
        doc->push(new LoadMapFileCommand(*doc, file));
        QVERIFY(sameState(doc->state(), written->state()));
        doc->undo();
        auto scrambled = documentWith(dir, 3, 2, warps, signposts, people);
        scramble(scrambled->stateForEdit());
        QVERIFY(sameState(doc->state(), scrambled->state()));
    }

    // Only the bytes the map can take are read, however large the file.
    void readStopsAtWhatTheMapCanTake() {
        auto doc = documentWith(dir, 3, 2, 0, 1, 2);
        QCOMPARE(mapFileCapacity(mapFileParts(doc->state())), 6 + 5 + 26 + 42);
        QFile big(path("big.map"));
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write(mapFileBytes(mapFileParts(doc->state())));
        // The file grows to 64 MiB while its start stays the bytes just written, so the read must
        // return those 79 bytes and nothing of the rest.
        QVERIFY(big.resize(qint64(64) << 20));
        big.close();
        QCOMPARE(readMapFileBytes(mapFileParts(doc->state()), path("big.map")),
                 mapFileBytes(mapFileParts(doc->state())));
    }

    void writingReplacesAnExistingFile() {
        QFile old(path("r.map"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'x'));
        old.close();
        auto doc = documentWith(dir, 3, 2, 0, 0, 1);
        writeMapFile(mapFileParts(doc->state()), path("r.map"));
        QCOMPARE(readMapFileBytes(mapFileParts(doc->state()), path("r.map")),
                 mapFileBytes(mapFileParts(doc->state())));
        // The size is checked on disk because reading stops at the map's 61 bytes and would not
        // show a remainder of the old 1000.
        QCOMPARE(QFileInfo(path("r.map")).size(), 6 + 13 + 42);
    }
};

QTEST_GUILESS_MAIN(TestMapFile)
#include "tst_mapfile.moc"
