// The flood fill's region: four-way connected cells of the start cell's byte, within the map's
// size and the data it holds.
#include "core/map/FloodFill.h"
#include "core/map/MapState.h"

#include <QtTest>
#include <algorithm>

class TestFloodFill : public QObject {
    Q_OBJECT

    // rows: one string a row, one character a cell, '+' standing for the byte '#': the cells
    // marked '#' are the region expected, those marked '+' hold its byte but lie apart from it.
    static MapState mapOf(const QStringList& rows) {
        MapState map;
        map.MapWidth = int(rows.first().size());
        map.MapHeight = int(rows.size());
        for (const QString& row : rows)
            map.MapData.append(row.toLatin1());
        return map;
    }

private slots:
    void regionOfTheStartCell_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("dataSize"); // -1: all of the map
        QTest::newRow("one cell") << QStringList{"#"} << 0 << -1;
        QTest::newRow("all one byte") << QStringList{"###", "###"} << 4 << -1;
        QTest::newRow("bounded") << QStringList{"##a", "#aa", "a++"} << 0 << -1;
        // Diagonal neighbours are not connected.
        QTest::newRow("checkerboard") << QStringList{"+a+", "a#a", "+a+"} << 4 << -1;
        QTest::newRow("spiral") << QStringList{"#####", "aaaa#", "###a#", "#aaa#", "#####"} << 12 << -1;
        // A row's end does not join the next row's start.
        QTest::newRow("rows do not wrap") << QStringList{"aa#", "+aa"} << 2 << -1;
        QTest::newRow("data ending inside a row") << QStringList{"###", "###"} << 0 << 4;
    }
    void regionOfTheStartCell() {
        QFETCH(QStringList, rows);
        QFETCH(int, start);
        QFETCH(int, dataSize);
        MapState map = mapOf(rows);
        if (dataSize >= 0) map.MapData.truncate(dataSize);
        std::vector<std::int64_t> expected;
        for (qsizetype i = 0; i < map.MapData.size(); ++i)
            if (map.MapData.at(i) == '#') expected.push_back(i);
        map.MapData.replace('+', '#');
        std::vector<std::int64_t> found = floodFillCells(map, start);
        QCOMPARE(found.front(), std::int64_t(start));
        std::sort(found.begin(), found.end());
        QCOMPARE(found, expected);
    }

    void startOutsideTheDataGivesNothing() {
        MapState map = mapOf({"aa", "aa"});
        map.MapData.truncate(3);
        QVERIFY(floodFillCells(map, 3).empty());
        QVERIFY(floodFillCells(map, -1).empty());
        map.MapWidth = 0;
        QVERIFY(floodFillCells(map, 0).empty());
    }

    void wholeLargeMapWithoutDeepRecursion() {
        MapState map;
        map.MapWidth = map.MapHeight = 1024;
        map.MapData = QByteArray(1024 * 1024, char(7));
        QCOMPARE(floodFillCells(map, 1024 * 512 + 3).size(), std::size_t(1024 * 1024));
    }
};

QTEST_APPLESS_MAIN(TestFloodFill)
#include "tst_floodfill.moc"
