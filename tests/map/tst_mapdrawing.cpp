// Drawing the map and the block palette onto any painter.
#include "core/document/MapLoadSteps.h"
#include "core/document/StateDrawing.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QPainter>
#include <QtTest>

namespace {
// QImage::pixel() gives an RGB32 pixel back with its alpha byte at 0xFF, so the tile's colour gets
// the same byte here; without it no comparison would match.
QRgb tile(int t) {
    return TestWorld::tileColor(t) | 0xFF000000u;
}
// The fill colour handed to DrawMap. The tests expect it inside illegal cells, with black for
// outlines and grid lines.
const QRgb kFace = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kBlack = qRgb(0, 0, 0);
// canvas() fills the image with this before drawing, so a pixel that still has it was not painted.
// It must differ from the colours a test expects to be drawn.
const QRgb kUntouched = qRgb(0x12, 0x34, 0x56);

// Tileset 1 built and the map of the given bytes loaded.
std::unique_ptr<EditorState> loadedMap(MapWorld& world, int width, int height, const QByteArray& bytes) {
    // The tileset and the map go into the world before openState(), and the block images are built
    // before the map is read. Tests that need another order or no tileset do these steps
    // themselves.
    world.addStandardTileset();
    world.addMap("M", 0x400, width, height, bytes, "comment");
    auto state = world.openState();
    // QVERIFY returns without a value, which a function returning a pointer cannot do, so a failed
    // step here ends the program through qFatal.
    if (requestTileset(*state, 1).outcome != TilesetRequest::Outcome::Ready) qFatal("tileset does not load");
    buildBlockImages(*state, 1);
    if (!readMap(*state, "M").ok()) qFatal("map does not load");
    return state;
}

QImage canvas(int width, int height) {
    // The constructor leaves the pixels uninitialised; the fill gives them a known value.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kUntouched);
    return image;
}

// Draws on the copy passed by value and returns it. The painter gets no clip, so the region limits
// the drawing just as far as DrawMap itself respects it, and pixels painted outside it stay
// visible to the tests.
QImage drawMap(EditorState& state, const QRect& region, QImage image) {
    QPainter painter(&image);
    // The window puts the reported warning on the map view's hint.
    noteDrawReport(state.map, DrawMap(painter, region, state, QColor(kFace)));
    return image;
}
} // namespace

// Each test draws into a QImage and compares single pixels. Cells are 64 pixels square and hold 4
// x 4 tiles of 16 pixels, numbered row by row, so a pixel of a cell belongs to tile 4 * (y / 16) +
// x / 16 of its block. Block numbers start at 1, which makes 0 illegal.
class TestMapDrawing : public QObject {
    Q_OBJECT

private slots:
    void legalCellsShowTheirBlocks() {
        MapWorld world;
        auto state = loadedMap(world, 3, 2, QByteArray::fromHex("010203040506"));
        const QImage image = drawMap(*state, QRect(0, 0, 192, 128), canvas(192, 128));
        // The map's bytes run row by row. Block 5 is in column 4 % 3 = 1 and row 4 / 3 = 1, so its
        // square starts at (64, 64) and shows tiles 64 to 79.
        for (int v = 1; v <= 6; ++v) {
            const int x = 64 * ((v - 1) % 3);
            const int y = 64 * ((v - 1) / 3);
            // Block v's top-left tile is 16 * (v - 1), its bottom-right one 16 * (v - 1) + 15.
            QCOMPARE(image.pixel(x, y), tile(16 * (v - 1)));
            QCOMPARE(image.pixel(x + 63, y + 63), tile(16 * (v - 1) + 15));
        }
        // With no illegal block drawn, the hint keeps the comment the map was added with.
        QCOMPARE(state->map.mapHint, QStringLiteral("comment"));
    }

    void illegalCellIsAFilledOutlinedSquare_data() {
        QTest::addColumn<int>("byte");
        // The rows stand on both sides of the legal range 1 to kBlocks. 0xFF is also -1 where char
        // is signed, so it catches a cell value used without conversion to unsigned.
        QTest::newRow("0") << 0;
        QTest::newRow("above BlockCount") << MapWorld::kBlocks + 1;
        QTest::newRow("0xFF") << 0xFF;
    }
    void illegalCellIsAFilledOutlinedSquare() {
        QFETCH(int, byte);
        MapWorld world;
        auto state = loadedMap(world, 2, 1, QByteArray::fromHex("01") + QByteArray(1, char(byte)));
        const QImage image = drawMap(*state, QRect(0, 0, 128, 64), canvas(128, 64));
        // The outline is one pixel wide and lies inside the cell's own square, on columns 64 and
        // 127 and rows 0 and 63.
        for (int i = 0; i < 64; ++i) {
            QCOMPARE(image.pixel(64 + i, 0), kBlack);
            QCOMPARE(image.pixel(64 + i, 63), kBlack);
            QCOMPARE(image.pixel(64, i), kBlack);
            QCOMPARE(image.pixel(127, i), kBlack);
        }
        QCOMPARE(image.pixel(65, 1), kFace);
        QCOMPARE(image.pixel(96, 32), kFace);
        QCOMPARE(image.pixel(126, 62), kFace);
        // The neighbour's last pixel still shows block 1's last tile, so the outline does not
        // spill over the cell's left edge.
        QCOMPARE(image.pixel(63, 63), tile(15));
        // The warning takes the place of the map's comment in mapHint, and the comment is then
        // found in eventHint.
        QCOMPARE(state->map.mapHint, QStringLiteral("Warning: Map engine detected illegal block(s)!"));
        QCOMPARE(state->map.eventHint, QStringLiteral("comment"));
    }

    void drawingReportsIllegalBlocksOnlyInItsRegion_data() {
        QTest::addColumn<QRect>("region");
        QTest::addColumn<bool>("reported");
        QTest::newRow("legal cell only") << QRect(0, 0, 64, 64) << false;
        QTest::newRow("illegal cell") << QRect(64, 0, 64, 64) << true;
        // The region covers columns 63 and 64, so it reaches the illegal cell by a single pixel
        // column. That is enough for a report.
        QTest::newRow("one pixel of it") << QRect(63, 10, 2, 2) << true;
        QTest::newRow("below the map") << QRect(0, 64, 128, 64) << false;
    }
    void drawingReportsIllegalBlocksOnlyInItsRegion() {
        QFETCH(QRect, region);
        QFETCH(bool, reported);
        MapWorld world;
        auto state = loadedMap(world, 2, 1, QByteArray::fromHex("0100"));
        // The const reference makes the compiler check that DrawMap takes the state without
        // changing it; what it saw comes back in the report alone.
        const EditorState& input = *state;
        QImage image = canvas(128, 64);
        QPainter painter(&image);
        const DrawReport report = DrawMap(painter, region, input, QColor(kFace));
        QCOMPARE(report.illegalBlockSeen, reported);
        // Drawing leaves the hint to the window.
        QCOMPARE(state->map.mapHint, QStringLiteral("comment"));
    }

    void noTilesetMakesEveryCellIllegal() {
        MapWorld world;
        // Bytes 1 to 4 would be legal with the standard tileset. No tileset is requested here, so
        // loadedMap() cannot be used.
        world.addMap("M", 0x400, 2, 2, QByteArray::fromHex("01020304"));
        auto state = world.openState();
        QVERIFY(readMap(*state, "M").ok());
        const QImage image = drawMap(*state, QRect(0, 0, 128, 128), canvas(128, 128));
        for (QPoint p : {QPoint(32, 32), QPoint(96, 32), QPoint(32, 96), QPoint(96, 96)})
            QCOMPARE(image.pixel(p), kFace);
        QCOMPARE(state->map.mapHint, QString::fromLatin1(kIllegalBlockHint));
    }

    void drawsOnlyTheCellsMeetingTheRegion_data() {
        QTest::addColumn<QRect>("region");
        QTest::addColumn<QRect>("cells"); // columns x..x+w-1, rows y..y+h-1
        // The expected cells follow from dividing the region's edges by 64 and clipping to the 4 x
        // 3 map. For "across four cells", pixels 60 to 69 straddle 64 and give columns and rows 0
        // and 1. For "past the map", x starts at 250 / 64 = 3, the last column, and y from 0 to 99
        // gives rows 0 and 1.
        QTest::newRow("one cell") << QRect(64, 64, 64, 64) << QRect(1, 1, 1, 1);
        QTest::newRow("one pixel") << QRect(130, 70, 1, 1) << QRect(2, 1, 1, 1);
        QTest::newRow("across four cells") << QRect(60, 60, 10, 10) << QRect(0, 0, 2, 2);
        QTest::newRow("past the map") << QRect(250, 0, 500, 100) << QRect(3, 0, 1, 2);
        QTest::newRow("left of and above") << QRect(-200, -200, 210, 210) << QRect(0, 0, 1, 1);
        QTest::newRow("outside") << QRect(300, 300, 50, 50) << QRect();
    }
    void drawsOnlyTheCellsMeetingTheRegion() {
        QFETCH(QRect, region);
        QFETCH(QRect, cells);
        MapWorld world;
        auto state = loadedMap(world, 4, 3, filled(12, 2));
        const QImage image = drawMap(*state, region, canvas(256, 192));
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 3; ++r) {
                // The empty QRect of the "outside" row contains no cell, so that row expects
                // nothing to be drawn.
                const bool drawn = cells.contains(c, r);
                // Block 2 consists of tiles 16 to 31. Looking near two opposite corners shows that
                // a cell is drawn whole even if the region meets one pixel of it.
                QCOMPARE(image.pixel(64 * c + 1, 64 * r + 1) == tile(16), drawn);
                QCOMPARE(image.pixel(64 * c + 62, 64 * r + 62) == tile(31), drawn);
            }
        }
        const CellRange range = cellsMeeting(region, 4, 3);
        QCOMPARE(range.isEmpty(), cells.isEmpty());
    }

    void gridOutlinesEveryCell() {
        MapWorld world;
        auto state = loadedMap(world, 2, 1, QByteArray::fromHex("0100"));
        state->grid = true;
        const QImage image = drawMap(*state, QRect(0, 0, 128, 64), canvas(128, 64));
        // Grid lines cover the outermost pixels of a block, and the pixels next to them, at (1, 1)
        // and (62, 62), still show its tiles. The illegal cell keeps its fill inside.
        QCOMPARE(image.pixel(0, 0), kBlack);
        QCOMPARE(image.pixel(63, 30), kBlack);
        QCOMPARE(image.pixel(30, 63), kBlack);
        QCOMPARE(image.pixel(62, 62), tile(15));
        QCOMPARE(image.pixel(1, 1), tile(0));
        QCOMPARE(image.pixel(100, 30), kFace);
    }

    void shortMapDataDrawsIllegalCellsAndReadsNothingOutside() {
        MapWorld world;
        auto state = loadedMap(world, 2, 2, QByteArray::fromHex("01020304"));
        // Width and height stay 2 x 2 while the data loses its last byte, so cell (1, 1) has no
        // value to read and is expected to look illegal.
        state->map.MapData.truncate(3);
        const QImage image = drawMap(*state, QRect(0, 0, 128, 128), canvas(128, 128));
        QCOMPARE(image.pixel(96, 96), kFace);
        // This is the middle of cell (0, 1), which holds block 3. Its tiles start at 32, and the
        // pixel lies in tile row 2, column 2: 32 + 4 * 2 + 2 = 42.
        QCOMPARE(image.pixel(32, 96), tile(42));
    }

    void paletteDrawsBlocksInAColumnWithTheGrid() {
        MapWorld world;
        world.addStandardTileset();
        world.defineTileset(3, "$800", "3", "tiles.bmp");
        auto state = world.openState();
        QVERIFY(requestTileset(*state, 3).outcome == TilesetRequest::Outcome::Ready);
        buildBlockImages(*state, 3);
        state->grid = true;
        QImage image = canvas(64, 200);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            DrawBlocks(painter, *state);
        }
        // Block i starts at y = 64 * i. At x = 63 and 30 pixels down, the tile is 4 * 1 + 3 = 7 of
        // the block; at (32, 32) it is 4 * 2 + 2 = 10.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(image.pixel(10, 64 * i), kBlack);                // line above the block
            QCOMPARE(image.pixel(10, 64 * i + 63), kBlack);           // line below it
            QCOMPARE(image.pixel(0, 64 * i + 30), kBlack);            // line at the left
            QCOMPARE(image.pixel(63, 64 * i + 30), tile(16 * i + 7)); // none at the right
            QCOMPARE(image.pixel(32, 64 * i + 32), tile(16 * i + 10));
        }
        // Three blocks end at row 191, so this row must stay as it was.
        QCOMPARE(image.pixel(10, 195), kUntouched);
    }

    void paletteWithoutGridAndRegion() {
        MapWorld world;
        world.addStandardTileset();
        auto state = world.openState();
        QVERIFY(requestTileset(*state, 1).outcome == TilesetRequest::Outcome::Ready);
        buildBlockImages(*state, 1);
        QImage image = canvas(64, 512);
        {
            QPainter painter(&image);
            // Rows 130 to 139 lie within the third block, which covers 128 to 191. It is drawn
            // whole, from its first tile 16 * 2 = 32, and the rows just above and below it stay
            // untouched.
            DrawBlocks(painter, *state, QRect(0, 130, 64, 10));
        }
        QCOMPARE(image.pixel(0, 128), tile(32));
        QCOMPARE(image.pixel(0, 127), kUntouched);
        QCOMPARE(image.pixel(0, 192), kUntouched);
    }
};

// QTEST_MAIN supplies the application object and runs the slots. The moc file has to be included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestMapDrawing)
#include "tst_mapdrawing.moc"
