// The file names of the pictures the batch export writes: safe inside the folder, each map once,
// collisions numbered.
#include "core/document/MapBatch.h"
#include "support/MapWorld.h"

#include <QtTest>

class TestMapBatch : public QObject {
    Q_OBJECT

private slots:
    void fileNames_data() {
        QTest::addColumn<QStringList>("maps");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("kept as they are")
            << QStringList{"Town", "Route-1_b.2"} << QStringList{"Town.png", "Route-1_b.2.png"};
        // A blank, a slash and a backslash each become one underscore, while dots stay: "..\x"
        // gives ".._x".
        QTest::newRow("blanks and slashes")
            << QStringList{"Old Town", "a/b", "..\\x"} << QStringList{"Old_Town.png", "a_b.png", ".._x.png"};
        // The extension turns ".." into the plain file name "...png", which no longer means the
        // parent folder.
        QTest::newRow("dots cannot climb out")
            << QStringList{"..", "/", "."} << QStringList{"...png", "_.png", "..png"};
        // The accented letter and the blank are replaced one by one, hence two underscores in a
        // row.
        QTest::newRow("letters outside ASCII")
            << QStringList{"Pok\u00e9 Center"} << QStringList{"Pok__Center.png"};
        QTest::newRow("collisions numbered")
            << QStringList{"A B", "A/B", "A_B"} << QStringList{"A_B.png", "A_B_2.png", "A_B_3.png"};
        // On a file system that ignores case, Cave.png and CAVE.png would be one file. The second
        // map keeps its own spelling and takes the number 2.
        QTest::newRow("collisions without regard to case")
            << QStringList{"Cave", "CAVE"} << QStringList{"Cave.png", "CAVE_2.png"};
        // The map really named "x_2" keeps its name; the collision takes the next number.
        QTest::newRow("a name like a numbered one")
            << QStringList{"x y", "x/y", "x_y_2"} << QStringList{"x_y.png", "x_y_3.png", "x_y_2.png"};
    }
    void fileNames() {
        QFETCH(QStringList, maps);
        QFETCH(QStringList, files);
        const QList<BatchItem> plan = batchPlan(maps);
        QCOMPARE(plan.size(), maps.size());
        // The plan runs parallel to the input: entry i belongs to map i, even where a number was
        // added.
        for (qsizetype i = 0; i < plan.size(); ++i) {
            QCOMPARE(plan[i].map, maps[i]);
            QCOMPARE(plan[i].fileName, files[i]);
        }
    }

    void mapsOfAllAreasEachOnceInListOrder() {
        MapWorld world;
        world.defineArea(QStringLiteral("sea"), {QStringLiteral("Pier"), QStringLiteral("beach")});
        world.defineArea(QStringLiteral("Harbor"), {QStringLiteral("Town"), QStringLiteral("Pier"),
                                                    QStringLiteral("Town"), QStringLiteral("TOWN")});
        // Key "1" missing: an empty entry, which names no map.
        world.addSection(QStringLiteral("Main.Ini"), QStringLiteral("Attic"), {{"2", "Loft"}});
        const auto state = world.openState();
        // The result follows neither the order of areas nor that within an area: capitals come
        // before small letters. TOWN counts as a repeat of Town, and Loft under key 2 is left out.
        QCOMPARE(mapsNamedInAreas(state->config.MainIni), (QStringList{"Pier", "Town", "beach"}));
    }
};

QTEST_GUILESS_MAIN(TestMapBatch)
#include "tst_mapbatch.moc"
