// The configuration check on worlds of many maps that share bytes.
#include "core/document/ConfigCheck.h"
#include "support/MapWorld.h"

#include <QtTest>

namespace {
// A place takes width times height bytes from offset on, one byte for each block.
struct MapPlace {
    QString name;
    int offset;
    int width;
    int height;
};
using Places = QList<MapPlace>;

// The maps of tileset 1 over legal block bytes, and nothing else the check could find.
std::unique_ptr<EditorState> worldOf(MapWorld& world, const Places& maps) {
    world.addStandardTileset();
    world.setRomBytes(0x100, filled(0x600, 3));
    // With an empty Main.Ini no area lists a map.
    world.files().writeText(QStringLiteral("Main.Ini"), QString());
    for (const MapPlace& m : maps)
        world.defineMap(m.name, 1, m.offset, m.width, m.height);
    // Opened last, once the ROM bytes and the map definitions are in place.
    return world.openState();
}

// Keeps the order of the findings, so the tests check their order along with their text.
QStringList linesOf(const QList<ConfigFinding>& findings) {
    QStringList lines;
    for (const ConfigFinding& f : findings)
        lines << (f.severity == ConfigFinding::Severity::Problem ? QStringLiteral("problem ")
                                                                 : QStringLiteral("note ")) +
                     f.map + QStringLiteral(": ") + f.text;
    return lines;
}

// The argument others goes right behind the bracket and so brings its own leading space, as in "
// and of 1 other map". All values are filled in by one arg() call, so a percent sign in a map's
// name is not replaced again.
QString partly(const QString& map, const QString& bytes, const QString& other, const QString& otherBytes,
               const QString& others = {}) {
    return QStringLiteral(
               "problem %1: Its bytes %2 partly overlap those of \"%3\" (%4)%5: painting one changes "
               "the other.")
        .arg(map, bytes, other, otherBytes, others);
}
} // namespace

class TestConfigCheck : public QObject {
    Q_OBJECT

private slots:
    // Each map's overlaps with the maps before it are reported once, naming one and counting the rest.
    void overlapsAreReportedOncePerMap_data() {
        // In the expected lists, a map "before" another is one with a lower offset or, at the same
        // offset, a smaller size. The order in which the maps are defined does not decide it.
        QTest::addColumn<Places>("maps");
        QTest::addColumn<QStringList>("findings");
        // A takes $0100 to $010F and B starts at $0110: touching is no overlap.
        QTest::newRow("apart") << Places{{"A", 0x100, 4, 4}, {"B", 0x110, 4, 4}} << QStringList{};
        QTest::newRow("two copies") << Places{{"A", 0x100, 4, 4}, {"B", 0x100, 4, 4}}
                                    << QStringList{
                                           "note B: Shares all its bytes with \"A\" (same offset and size)."};
        // Each copy names the first one and counts those in between, so D names A and counts B and
        // C.
        QTest::newRow("four copies")
            << Places{{"A", 0x100, 4, 4}, {"B", 0x100, 4, 4}, {"C", 0x100, 4, 4}, {"D", 0x100, 4, 4}}
            << QStringList{
                   "note B: Shares all its bytes with \"A\" (same offset and size).",
                   "note C: Shares all its bytes with \"A\" and 1 other map (same offset and size).",
                   "note D: Shares all its bytes with \"A\" and 2 other maps (same offset and size)."};
        // P is defined first but starts later, so it is reported last. It overlaps both A and B,
        // names A and counts B.
        QTest::newRow("two copies and one in part")
            << Places{{"P", 0x108, 4, 4}, {"A", 0x100, 4, 4}, {"B", 0x100, 4, 4}}
            << QStringList{"note B: Shares all its bytes with \"A\" (same offset and size).",
                           partly("P", "$0108 to $0117", "A", "$0100 to $010F", " and of 1 other map")};
        // M2 starts one byte after M0 ends, so it names M1 alone.
        QTest::newRow("a chain") << Places{{"M0", 0x100, 4, 4}, {"M1", 0x108, 4, 4}, {"M2", 0x110, 4, 4}}
                                 << QStringList{partly("M1", "$0108 to $0117", "M0", "$0100 to $010F"),
                                                partly("M2", "$0110 to $011F", "M1", "$0108 to $0117")};
        // Long takes 64 bytes. S3 comes before S2 because it has the same start but is shorter; S2
        // then overlaps Long and S3, hence the 1 other map.
        QTest::newRow("short maps inside a long one")
            << Places{{"Long", 0x100, 16, 4}, {"S1", 0x110, 4, 1}, {"S2", 0x120, 4, 1}, {"S3", 0x120, 2, 1}}
            << QStringList{partly("S1", "$0110 to $0113", "Long", "$0100 to $013F"),
                           partly("S3", "$0120 to $0121", "Long", "$0100 to $013F"),
                           partly("S2", "$0120 to $0123", "Long", "$0100 to $013F", " and of 1 other map")};
        // B covers 8 bytes and A 16, so A comes second and carries the finding.
        QTest::newRow("same start, one shorter")
            << Places{{"A", 0x100, 4, 4}, {"B", 0x100, 4, 2}}
            << QStringList{partly("A", "$0100 to $010F", "B", "$0100 to $0107")};
        // T and U get two findings each, one as a copy and one for lying in Long. The copies are
        // not counted again in the second.
        QTest::newRow("copies of a map inside another")
            << Places{{"Long", 0x100, 16, 4}, {"S", 0x110, 4, 1}, {"T", 0x110, 4, 1}, {"U", 0x110, 4, 1}}
            << QStringList{partly("S", "$0110 to $0113", "Long", "$0100 to $013F"),
                           "note T: Shares all its bytes with \"S\" (same offset and size).",
                           partly("T", "$0110 to $0113", "Long", "$0100 to $013F"),
                           "note U: Shares all its bytes with \"S\" and 1 other map (same offset and size).",
                           partly("U", "$0110 to $0113", "Long", "$0100 to $013F")};
    }
    void overlapsAreReportedOncePerMap() {
        QFETCH(Places, maps);
        QFETCH(QStringList, findings);
        MapWorld world;
        const auto state = worldOf(world, maps);
        QCOMPARE(linesOf(checkConfiguration(*state)), findings);
    }

    // Many copies of one map: one note each, not one for every pair.
    void manyCopiesGiveOneNoteEach() {
        Places maps;
        // Four digits make the order by name the same as the order by number.
        for (int i = 0; i < 300; ++i)
            maps.append({QStringLiteral("Copy %1").arg(i, 4, 10, QLatin1Char('0')), 0x100, 4, 4});
        maps.append({QStringLiteral("Across"), 0x108, 4, 4});
        MapWorld world;
        const auto state = worldOf(world, maps);
        const QStringList lines = linesOf(checkConfiguration(*state));
        // 299 notes, as the first copy has none before it, and one problem for Across.
        QCOMPARE(lines.size(), 300);
        // The last note, at index 298: Copy 0299 has 299 copies before it, one named and 298
        // counted.
        QCOMPARE(lines.at(298),
                 QStringLiteral("note Copy 0299: Shares all its bytes with \"Copy 0000\" and 298 "
                                "other maps (same offset and size)."));
        // Across starts in the middle of all 300 copies; one is named and 299 are counted.
        QCOMPARE(lines.last(),
                 partly("Across", "$0108 to $0117", "Copy 0000", "$0100 to $010F", " and of 299 other maps"));
    }
};

QTEST_GUILESS_MAIN(TestConfigCheck)
#include "tst_configcheck.moc"
