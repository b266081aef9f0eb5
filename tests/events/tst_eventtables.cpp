// Reading the event tables of a map from the ROM image and writing them back.
#include "EventFixture.h"
#include "core/document/MapLoadSteps.h"
#include "core/events/EventIo.h"
#include "core/events/EventLayer.h"

#include <QtTest>
#include <cstring>
#include <type_traits>

namespace {
const QString kMap = QStringLiteral("Town");
const QString kComment = QStringLiteral("A small town");
} // namespace

class TestEventTables : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<EditorState> state;

    // Loads kMap's events from rom as the map load does, after it set the comment hint.
    bool load(const QByteArray& rom, const EventLayout& layout) {
        writeEventsIni(*world, kMap, layout);
        state->rom.setBytes(rom);
        state->map.eventHint = kComment;
        return LoadEvents(*state, kMap);
    }
    QByteArray saved() {
        SaveEvents(state->events, state->rom);
        return state->rom.bytes();
    }
    // A ROM whose person coordinates carry the bias, so a plain load gives no warning.
    static QByteArray townRom() {
        QByteArray rom = patternRom(4096);
        put(rom, 0x100, {2, 1, 0, 7, 12, /**/ 5, 6, 1, 7, 13, /**/ 0, 0, 2, 0, 1});
        put(rom, 0x200, {3, 3, 0, 9, 20, /**/ 4, 8, 7, 10, 21});
        for (int p = 0; p < 4; ++p)
            put(rom, 0x300 + 13 * p, {11 + p, 4 + p, 5 + 2 * p, 1, 2, 3, 4, 5, 6, 7, 8, 12, 6});
        return rom;
    }
    static EventLayout townLayout() { return {3, 0x100, 2, 0x200, 4, 0x300}; }

private slots:
    void init() {
        world = std::make_unique<TestWorld>();
        QVERIFY(world->isValid());
        state = std::make_unique<EditorState>(world->folderPath());
    }

    // A save writes the bias into the ROM bytes only: the tables in memory are never touched,
    // so a write that fails halfway cannot leave the bias doubled for the next save.
    void savingNeverChangesTheTablesInMemory() {
        static_assert(std::is_invocable_v<decltype(&SaveEvents), const EventTables&, RomImage&>);
        QVERIFY(load(townRom(), townLayout()));
        const EventTables before = state->events;
        const QByteArray first = saved();
        QCOMPARE(first.mid(0x300, 52), townRom().mid(0x300, 52));
        QVERIFY(std::memcmp(&before, &state->events, sizeof before) == 0);
        QCOMPARE(saved(), first);
    }

    void readsCountsOffsetsAndRecords() {
        QVERIFY(load(townRom(), townLayout()));
        const EventTables& ev = state->events;
        QCOMPARE(ev.WarpCount, 3);
        QCOMPARE(ev.WarpOffset, 0x100);
        QCOMPARE(ev.SignpostCount, 2);
        QCOMPARE(ev.SignpostOffset, 0x200);
        QCOMPARE(ev.PeopleCount, 4);
        QCOMPARE(ev.PeopleOffset, 0x300);
        QCOMPARE(bytesOf(ev.WarpTable[1].bytes, 5), QByteArray("\x05\x06\x01\x07\x0D", 5));
        QCOMPARE(bytesOf(ev.SignpostTable[1].bytes, 5), QByteArray("\x04\x08\x07\x0A\x15", 5));
        // Person 2: x byte 9 and y byte 6 in the ROM are column 5 and row 2 in memory.
        QCOMPARE(int(ev.PeopleTable[2].bytes[2]), 5);
        QCOMPARE(int(ev.PeopleTable[2].bytes[1]), 2);
        QCOMPARE(int(ev.PeopleTable[2].bytes[0]), 13);
        QCOMPARE(int(ev.PeopleTable[2].bytes[12]), 6);
        QCOMPARE(state->map.eventHint, kComment);
    }

    void loadAndSaveUnchangedWritesSameBytes() {
        const QByteArray rom = townRom();
        load(rom, townLayout());
        QCOMPARE(saved(), rom);
        // The tables in memory are as before the save, so a second save is the same too.
        QCOMPARE(int(state->events.PeopleTable[0].bytes[2]), 1);
        QCOMPARE(saved(), rom);
    }

    void personBelowBias_data() {
        QTest::addColumn<int>("byteIndex");
        QTest::addColumn<int>("otherByte");
        QTest::newRow("x byte 2") << 2 << 1;
        QTest::newRow("y byte 2") << 1 << 2;
    }
    void personBelowBias() {
        QFETCH(int, byteIndex);
        QFETCH(int, otherByte);
        QByteArray rom = townRom();
        rom[0x300 + 13 + byteIndex] = 2;
        load(rom, townLayout());
        QCOMPARE(state->map.eventHint, QString::fromLatin1(kCorruptedPeopleHint));
        QCOMPARE(int(state->events.PeopleTable[1].bytes[byteIndex]), 2);
        // The other coordinate and the other people lose their bias as usual.
        QCOMPARE(int(state->events.PeopleTable[1].bytes[otherByte]),
                 int(quint8(rom[0x300 + 13 + otherByte])) - 4);
        QCOMPARE(int(state->events.PeopleTable[0].bytes[2]), 1);
        // Not edited, the byte goes back as it was read; the rest of the table is unchanged too.
        QCOMPARE(saved(), rom);
        // Moved to another cell, it is written with the bias like any other.
        state->events.PeopleTable[1].bytes[byteIndex] = 3;
        QCOMPARE(int(quint8(saved()[0x300 + 13 + byteIndex])), 7);
    }

    void biasWrapsPast255_data() {
        QTest::addColumn<int>("inMemory");
        QTest::addColumn<int>("inRom");
        QTest::newRow("251 stays below the top") << 251 << 255;
        QTest::newRow("252 becomes 0") << 252 << 0;
        QTest::newRow("255 becomes 3") << 255 << 3;
    }
    void biasWrapsPast255() {
        QFETCH(int, inMemory);
        QFETCH(int, inRom);
        load(townRom(), townLayout());
        state->events.PeopleTable[3].bytes[2] = std::uint8_t(inMemory);
        const QByteArray rom = saved();
        QCOMPARE(int(quint8(rom[0x300 + 3 * 13 + 2])), inRom);
        QCOMPARE(int(state->events.PeopleTable[3].bytes[2]), inMemory);

        // Read back, a wrapped byte is below the bias: kept as it is, with the warning.
        load(rom, townLayout());
        const bool wrapped = inRom < 4;
        QCOMPARE(state->map.eventHint == QString::fromLatin1(kCorruptedPeopleHint), wrapped);
        QCOMPARE(int(state->events.PeopleTable[3].bytes[2]), wrapped ? inRom : inMemory);
    }

    void counts_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("records");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("51") << 51 << 51;
        QTest::newRow("52") << 52 << 52;
        QTest::newRow("255") << 255 << 255;
        QTest::newRow("256 is kept inside the table") << 256 << 255;
        QTest::newRow("1000 is kept inside the table") << 1000 << 255;
        QTest::newRow("negative reads nothing") << -3 << 0;
    }
    void counts() {
        QFETCH(int, count);
        QFETCH(int, records);
        QByteArray rom = patternRom(0x2000 + 13 * 1000 + 16);
        for (int i = 0; i < 1000; ++i)
            put(rom, 0x2000 + 13 * i + 1, {4 + i % 250, 4 + i % 249});
        // Tables far apart, so that any write beyond a table's records would show in the ROM.
        load(rom, {count, 0x100, count, 0x900, count, 0x2000});
        EventTables& ev = state->events;
        QCOMPARE(ev.WarpCount, count);
        QCOMPARE(ev.recordCount(EventKind::Warp), records);
        QCOMPARE(ev.recordCount(EventKind::Person), records);
        if (records > 0) {
            QCOMPARE(bytesOf(ev.WarpTable[size_t(records - 1)].bytes, 5),
                     rom.mid(0x100 + 5 * (records - 1), 5));
            QCOMPARE(bytesOf(ev.SignpostTable[size_t(records - 1)].bytes, 5),
                     rom.mid(0x900 + 5 * (records - 1), 5));
        }
        QVERIFY(!ev.recordBytes(EventKind::Warp, records));
        QVERIFY(!ev.recordBytes(EventKind::Person, -1));

        // Every record is written back where it came from, and not one byte beyond.
        for (int i = 0; i < records; ++i) {
            ev.WarpTable[size_t(i)].bytes[4] ^= 0xFF;
            ev.PeopleTable[size_t(i)].bytes[12] ^= 0xFF;
        }
        QByteArray expected = rom;
        for (int i = 0; i < records; ++i) {
            expected[0x100 + 5 * i + 4] = char(expected[0x100 + 5 * i + 4] ^ 0xFF);
            expected[0x2000 + 13 * i + 12] = char(expected[0x2000 + 13 * i + 12] ^ 0xFF);
        }
        QCOMPARE(saved(), expected);
    }

    void tableRunningPastTheEnd() {
        // Person 0 is whole, person 1 is cut after 7 of its 13 bytes, people 2 and 3 are missing.
        const QByteArray rom = townRom().left(0x300 + 13 + 7);
        EventTables& ev = state->events;
        for (auto& person : ev.PeopleTable)
            std::fill(std::begin(person.bytes), std::end(person.bytes), std::uint8_t(0xEE));
        load(rom, townLayout());
        QCOMPARE(int(ev.PeopleTable[1].bytes[6]), 4);
        // The bytes that were not in the ROM keep what they held.
        QCOMPARE(int(ev.PeopleTable[1].bytes[7]), 0xEE);
        QCOMPARE(int(ev.PeopleTable[2].bytes[0]), 0xEE);
        QCOMPARE(int(ev.PeopleTable[3].bytes[12]), 0xEE);
        // The missing people are biased as any other: 0xEE is held as 0xEA.
        QCOMPARE(int(ev.PeopleTable[2].bytes[2]), 0xEA);

        // Writing them back grows the image to the table's end.
        const QByteArray out = saved();
        QCOMPARE(out.size(), 0x300 + 4 * 13);
        QCOMPARE(out.left(rom.size()), rom);
        QCOMPARE(int(quint8(out[0x300 + 2 * 13 + 2])), 0xEE);
    }

    void offsetsOutsideTheRom_data() {
        QTest::addColumn<int>("offset");
        QTest::newRow("past the end") << 0x10000;
        QTest::newRow("negative") << -40;
    }
    void offsetsOutsideTheRom() {
        QFETCH(int, offset);
        EventTables& ev = state->events;
        ev.WarpTable[0].bytes[0] = 0x77;
        QVERIFY(load(townRom(), {3, offset, 0, 0, 0, 0}));
        QCOMPARE(int(ev.WarpTable[0].bytes[0]), 0x77);
        const QByteArray out = saved();
        if (offset < 0)
            QCOMPARE(out, townRom());
        else
            QCOMPARE(out.size(), offset + 15);
    }

    void mapWithoutTablesWritesNothing() {
        const QByteArray rom = townRom();
        QVERIFY(!load(rom, {3, 0, 2, 0, 4, 0}));
        state->events.WarpTable[0].bytes[0] = 0x55;
        QCOMPARE(saved(), rom);
    }

    void mapWithoutSection() {
        world->writeText(QStringLiteral("Events.ini"),
                         QStringLiteral("[Other]\r\nWarps=3\r\nWarp offset=256\r\n"));
        state->rom.setBytes(townRom());
        QVERIFY(!LoadEvents(*state, kMap));
        QCOMPARE(state->events.WarpCount, 0);
        QCOMPARE(state->events.WarpOffset, 0);
    }

    void tableAtOffsetZeroIsNone_data() {
        QTest::addColumn<int>("kind");
        // Read from address 0, each kind's first record would lie in cell (2, 2).
        QTest::newRow("warps") << int(EventKind::Warp);
        QTest::newRow("signposts") << int(EventKind::Signpost);
        QTest::newRow("people") << int(EventKind::Person);
    }
    void tableAtOffsetZeroIsNone() {
        QFETCH(int, kind);
        // The ROM's first bytes: person coordinates there would be below the bias.
        QByteArray rom = townRom();
        put(rom, 0, {0x02, 0x02, 0x02, 0xC3, 0x50, 0x01, 0x03, 0x02, 0x00, 0x00, 0x01, 0x02, 0x03});
        EventLayout layout = townLayout();
        if (EventKind(kind) == EventKind::Warp) layout.warpOffset = 0;
        if (EventKind(kind) == EventKind::Signpost) layout.signpostOffset = 0;
        if (EventKind(kind) == EventKind::Person) layout.peopleOffset = 0;
        QVERIFY(load(rom, layout));
        EventTables& ev = state->events;
        QCOMPARE(ev.recordCount(EventKind(kind)), 0);
        QVERIFY(!ev.recordBytes(EventKind(kind), 0));
        QCOMPARE(int(GetEventData(ev, 2, 2).kind), int(EventKind::None));
        QCOMPARE(state->map.eventHint, kComment);
        // The tables that do exist are read as usual.
        QCOMPARE(ev.recordCount(EventKind::Person), EventKind(kind) == EventKind::Person ? 0 : 4);
        QCOMPARE(ev.recordCount(EventKind::Warp), EventKind(kind) == EventKind::Warp ? 0 : 3);

        // Whatever the table holds in memory, nothing of it reaches the ROM's first bytes.
        for (auto* record : {ev.WarpTable[0].bytes, ev.SignpostTable[0].bytes, ev.PeopleTable[0].bytes})
            std::fill(record, record + 5, std::uint8_t(0xAA));
        rom.replace(0x100, 5, QByteArray(5, char(0xAA)));
        rom.replace(0x200, 5, QByteArray(5, char(0xAA)));
        put(rom, 0x300, {0xAA, 0xAE, 0xAE, 0xAA, 0xAA});
        if (EventKind(kind) == EventKind::Warp) rom.replace(0x100, 5, townRom().mid(0x100, 5));
        if (EventKind(kind) == EventKind::Signpost) rom.replace(0x200, 5, townRom().mid(0x200, 5));
        if (EventKind(kind) == EventKind::Person) rom.replace(0x300, 5, townRom().mid(0x300, 5));
        // Saved as the ROM is saved with the map loaded, its blocks unchanged.
        giveMap(*state, 4, 3);
        state->map.MapData = rom.mid(state->map.MapOffset, 12);
        const QString path = world->filePath(QStringLiteral("town.gb"));
        SaveRom(*state, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), rom);
    }

    void someOffsetsZero() {
        QByteArray rom = townRom();
        QVERIFY(load(rom, {0, 0, 2, 0x200, 0, 0}));
        state->events.SignpostTable[0].bytes[3] = 0x99;
        rom[0x200 + 3] = char(0x99);
        QCOMPARE(saved(), rom);
    }
};

QTEST_GUILESS_MAIN(TestEventTables)
#include "tst_eventtables.moc"
