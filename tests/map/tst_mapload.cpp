// Reading a map's definition and bytes, and writing them back.
#include "core/document/MapLoadSteps.h"
#include "core/map/MapLoader.h"
#include "support/MapWorld.h"

#include <QtTest>

using Outcome = MapReadResult::Outcome;

namespace {
// A ROM of 0x1000 bytes with map "Old" (4 x 2 at 0x400) already read.
struct Loaded {
    // Declared before state so that it is built first and destroyed last. The constructor opens
    // state from it, and tests go on adding definitions to it afterwards.
    MapWorld world;
    std::unique_ptr<EditorState> state;

    Loaded() {
        world.addStandardTileset();
        world.addMap("Old", 0x400, 4, 2, QByteArray::fromHex("0102030405060708"), "old comment");
        state = world.openState();
        // QVERIFY would return from the constructor alone and let the test run on with a
        // half-built fixture, so a failed load ends the process instead.
        if (!readMap(*state, "Old").ok()) qFatal("fixture map does not load");
    }
};
} // namespace

class TestMapLoad : public QObject {
    Q_OBJECT

private slots:
    void readsDefinitionAndBytes() {
        MapWorld world;
        world.addMap("Town", 0x300, 3, 2, QByteArray::fromHex("0a0b0c0d0e0f"), "A small town");
        auto state = world.openState();
        // The tileset number is read from the definition by itself, before readMap has filled
        // state->map.
        QCOMPARE(mapTileset(*state, "Town"), std::uint8_t(1));
        const MapReadResult result = readMap(*state, "Town");
        QVERIFY(result.ok());
        QCOMPARE(state->map.MapOffset, 0x300);
        QCOMPARE(state->map.MapWidth, 3);
        QCOMPARE(state->map.MapHeight, 2);
        QCOMPARE(state->map.MapData, QByteArray::fromHex("0a0b0c0d0e0f"));
        QCOMPARE(state->map.mapHint, QStringLiteral("A small town"));
        QCOMPARE(state->map.eventHint, QStringLiteral("A small town"));
        // readMap fills in the numbers, the bytes and both hints. The map's name is checked after
        // this second step, which takes the name as its own argument.
        commitMapLoad(*state, "Town");
        QCOMPARE(state->map.CurrentMapName, QStringLiteral("Town"));
        QCOMPARE(windowCaptionFor("Town"), QStringLiteral("Tolvane - Town"));
    }

    void tilesetUsesLow8Bits() {
        MapWorld world;
        // 0x102 does not fit in the std::uint8_t that mapTileset returns. The high byte is
        // dropped, 0x102 & 0xFF = 2, and the number is neither clamped nor refused.
        world.defineMap("Wide", 0x102, 0x400, 1, 1);
        auto state = world.openState();
        QCOMPARE(mapTileset(*state, "Wide"), std::uint8_t(2));
    }

    void mapThatFitsOrNot_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fits");
        // A map fits when offset + width * height is at most 0x1000. Here 0xFF4 + 4 * 3 = 0x1000
        // is just accepted; the next row starts one byte later and ends at 0x1001.
        QTest::newRow("ends at the last byte") << 0x1000 - 12 << 4 << 3 << true;
        QTest::newRow("one byte too big") << 0x1000 - 11 << 4 << 3 << false;
        // The offset is 1 and not 0, because a map at offset 0 counts as not found.
        QTest::newRow("whole ROM") << 1 << 0xFFF << 1 << true;
        QTest::newRow("empty map at the end") << 0x1000 << 5 << 0 << true;
        // No byte would be read, yet the offset itself must not lie past the end. The row above
        // shows that 0x1000 with size 0 is still accepted.
        QTest::newRow("offset past the end, size 0") << 0x1001 << 0 << 0 << false;
        QTest::newRow("offset far past the end") << 0x7FFFFFFF << 1 << 1 << false;
        // The product overflows an int but fits in 64 bits, so the size must be worked out in 64
        // bits before it is compared. The row above does the same to the sum: 0x7FFFFFFF + 1 is
        // past the int range.
        QTest::newRow("huge size") << 0x10 << 0x7FFFFFFF << 0x7FFFFFFF << false;
        QTest::newRow("huge width, no rows") << 0x10 << 0x7FFFFFFF << 0 << true;
    }
    void mapThatFitsOrNot() {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fits);
        Loaded loaded;
        // Defined after the ROM was opened and the old map read, so readMap has to find a section
        // that was added later.
        loaded.world.defineMap("New", 1, offset, width, height, "new comment");
        EditorState& state = *loaded.state;
        const MapReadResult result = readMap(state, "New");
        // Checked before the branch: the hint changes even when the map is refused as too big,
        // while offset, sizes and bytes then stay.
        QCOMPARE(state.map.mapHint, QStringLiteral("new comment"));
        if (fits) {
            QVERIFY(result.ok());
            QCOMPARE(state.map.MapData.size(), qsizetype(qint64(width) * height));
            QCOMPARE(state.map.MapData, loaded.world.rom().mid(offset, state.map.MapData.size()));
            return;
        }
        QCOMPARE(result.outcome, Outcome::TooBig);
        QCOMPARE(result.warning, QStringLiteral("Map is too big to be read from file."));
        // The previous map stays whole: its bytes with its own offset and size.
        QCOMPARE(state.map.MapOffset, 0x400);
        QCOMPARE(state.map.MapWidth, 4);
        QCOMPARE(state.map.MapHeight, 2);
        QCOMPARE(state.map.MapData, QByteArray::fromHex("0102030405060708"));
    }

    void saveAfterTooBigWritesOnlyThePreviousMapAtItsPlace() {
        Loaded loaded;
        EditorState& state = *loaded.state;
        state.map.MapData[0] = char(0x55);
        // 0x200 + 100 * 100 is far past 0x1000. Had the refused read replaced MapOffset, SaveMap
        // would write the old map's bytes at 0x200, over other data in the ROM.
        loaded.world.defineMap("Big", 1, 0x200, 100, 100);
        QCOMPARE(readMap(state, "Big").outcome, Outcome::TooBig);
        QVERIFY(state.map.isLoaded());
        SaveMap(state);
        QByteArray expected = loaded.world.rom();
        expected[0x400] = char(0x55);
        QCOMPARE(state.rom.bytes(), expected);
    }

    void notFound_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("defined");
        QTest::newRow("no section") << "Nowhere" << false;
        QTest::newRow("empty name") << "" << false;
        QTest::newRow("offset 0") << "Zero" << true;
    }
    void notFound() {
        QFETCH(QString, name);
        QFETCH(bool, defined);
        Loaded loaded;
        if (defined) loaded.world.defineMap(name, 1, 0, 3, 3, "zero comment");
        EditorState& state = *loaded.state;
        const MapReadResult result = readMap(state, name);
        QCOMPARE(result.outcome, Outcome::NotFound);
        QCOMPARE(result.warning, QLatin1Char('"') + name + QStringLiteral("\" was not found in Maps.ini."));
        QCOMPARE(state.map.MapOffset, 0);
        // The offset is reset, but the eight bytes of the old map remain in MapData. Ask
        // isLoaded() and do not judge by whether there are bytes.
        QVERIFY(!state.map.isLoaded());
        QCOMPARE(state.map.mapHint, defined ? QStringLiteral("zero comment") : QString());
        QCOMPARE(state.map.MapData, QByteArray::fromHex("0102030405060708"));
    }

    void negativeNumbersChangeNothing_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("key");
        QTest::newRow("negative offset") << -16 << 2 << 2 << "\"Start offset\"";
        QTest::newRow("negative width") << 0x10 << -2 << 2 << "\"X size\"";
        QTest::newRow("negative height") << 0x10 << 2 << -1 << "\"Y size\"";
        // -2 * -3 = 6 bytes at 0x10 would fit, so the signs must be checked before the sizes are
        // multiplied. The warning names the width's key although the height is negative too.
        QTest::newRow("both negative, positive product") << 0x10 << -2 << -3 << "\"X size\"";
    }
    void negativeNumbersChangeNothing() {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, key);
        Loaded loaded;
        loaded.world.defineMap("Bad", 1, offset, width, height, "bad comment");
        EditorState& state = *loaded.state;
        QCOMPARE(checkMapNumbers(state, "Bad").outcome, Outcome::BadNumbers);
        const MapReadResult result = readMap(state, "Bad");
        QCOMPARE(result.outcome, Outcome::BadNumbers);
        QVERIFY2(result.warning.contains(key) && result.warning.contains("\"Bad\"") &&
                     result.warning.contains("negative"),
                 qPrintable(result.warning));
        QCOMPARE(state.map.MapOffset, 0x400);
        QCOMPARE(state.map.MapWidth, 4);
        QCOMPARE(state.map.MapHeight, 2);
        // Unlike a map that is too big, one with negative numbers is turned down before the hint
        // is replaced.
        QCOMPARE(state.map.mapHint, QStringLiteral("old comment"));
    }

    void missingSizesGiveAnEmptyMap() {
        Loaded loaded;
        // Without "X size" and "Y size" both count as 0, which gives an empty map and no error.
        // The offset is not 0, so the map still counts as found.
        loaded.world.addSection("Maps.Ini", "Empty", {{"Tileset", "1"}, {"Start offset", "$500"}});
        EditorState& state = *loaded.state;
        QVERIFY(readMap(state, "Empty").ok());
        QCOMPARE(state.map.MapWidth, 0);
        QCOMPARE(state.map.MapHeight, 0);
        QVERIFY(state.map.MapData.isEmpty());
    }

    void saveRightAfterLoadWritesTheSameBytes() {
        Loaded loaded;
        EditorState& state = *loaded.state;
        SaveMap(state);
        QCOMPARE(state.rom.bytes(), loaded.world.rom());
        // A save marks the ROM as changed even when the bytes written equal those already there.
        QVERIFY(state.RomChanged);
        QVERIFY(!state.MapChanged);
    }

    void illegalBytesAreSavedBackUnchanged() {
        MapWorld world;
        world.addStandardTileset();
        world.addMap("Odd", 0x400, 3, 1, QByteArray::fromHex("00ff09"));
        auto state = world.openState();
        QVERIFY(readMap(*state, "Odd").ok());
        SaveMap(*state);
        QCOMPARE(state->rom.bytes().mid(0x400, 3), QByteArray::fromHex("00ff09"));
    }
};

// This macro creates a QCoreApplication, so the tests here must get by without widgets.
QTEST_GUILESS_MAIN(TestMapLoad)
#include "tst_mapload.moc"
