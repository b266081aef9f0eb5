// The pieces under the zoom and the palette's columns: the drawing surface's unscaled positions,
// the zoom's block images, the zoomed map picture, blocks in columns and finding a block in them.
#include "core/map/MapDrawing.h"
#include "core/map/MapPainting.h"
#include "core/map/MapState.h"
#include "core/map/MapZoom.h"
#include "core/map/TilesetState.h"
#include "core/map/ZoomedBlocks.h"
#include "gui/widgets/PaintSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Gives every block its own colour, apart from the black, white, grey and magenta used in the
// checks. Block 2 is (40, 215, 14). Numbers up to 12 keep each part within 0 to 255.
QRgb colourOf(int blockNumber) {
    return qRgb(20 * blockNumber, 255 - 20 * blockNumber, 7 * blockNumber);
}

// count blocks, block v one colour with a white pixel at (5, 9).
TilesetState tilesetOf(int count) {
    // Block numbers start at 1 and BlockImages at 0, so block v lies at index v - 1. The white
    // pixel breaks the plain colour, so that scaling can be followed to the exact pixel.
    TilesetState tileset;
    tileset.BlockCount = count;
    tileset.BlocksetOffset = 0x800;
    for (int i = 0; i < count; ++i) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colourOf(i + 1));
        image.setPixel(5, 9, qRgb(255, 255, 255));
        tileset.BlockImages[size_t(i)] = image;
    }
    return tileset;
}
} // namespace

// These tests call the drawing and palette functions directly and check single pixels, without a
// main window or files. Pictures are filled with magenta first where a place left undrawn has to
// show.
class TestZoomDrawing : public QObject {
    Q_OBJECT

private slots:
    // Stepping stops at the ends, 25 and 400. A zoom that is not one of the steps becomes 100, not
    // the nearest step: 33 does not go to 25.
    void zoomSteps() {
        QCOMPARE(zoomedIn(100), 125);
        QCOMPARE(zoomedIn(400), 400);
        QCOMPARE(zoomedOut(100), 75);
        QCOMPARE(zoomedOut(25), 25);
        QCOMPARE(validZoom(33), 100);
        QCOMPARE(validZoom(300), 300);
        // Every step makes a cell a whole number of screen pixels.
        for (int step : kZoomSteps)
            QCOMPARE(zoomedCellSize(step) * 100, 64 * step);
    }

    // Positions are divided by the zoom and rounded down, not towards zero. At 200%, -0.5 becomes
    // -0.25 and then -1; cut towards zero it would be 0 and count as inside the first cell. At
    // 75%, 47.99 gives 63.98 and so 63, while 48 gives 64.
    void surfaceHandsUnscaledPositions_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("screen");
        QTest::addColumn<QPoint>("content");
        QTest::newRow("200% inside") << 200 << QPointF(129.5, 3) << QPoint(64, 1);
        QTest::newRow("200% left of it") << 200 << QPointF(-0.5, -1) << QPoint(-1, -1);
        QTest::newRow("200% further left") << 200 << QPointF(-3, -4) << QPoint(-2, -2);
        QTest::newRow("50% inside") << 50 << QPointF(31.9, 32) << QPoint(63, 64);
        QTest::newRow("50% left of it") << 50 << QPointF(-0.25, -1) << QPoint(-1, -2);
        QTest::newRow("75%") << 75 << QPointF(47.99, 48) << QPoint(63, 64);
        QTest::newRow("100%") << 100 << QPointF(-0.5, 63.9) << QPoint(-1, 63);
    }
    void surfaceHandsUnscaledPositions() {
        QFETCH(int, zoom);
        QFETCH(QPointF, screen);
        QFETCH(QPoint, content);
        PaintSurface surface;
        surface.setContentSize(QSize(640, 320));
        surface.setZoom(zoom);
        // The widget itself takes the scaled size, at 75% 480 by 240, while its content size stays
        // 640 by 320.
        QCOMPARE(surface.size(), QSize(640 * zoom / 100, 320 * zoom / 100));
        QSignalSpy pressed(&surface, &PaintSurface::mousePressed);
        QMouseEvent press(QEvent::MouseButtonPress, screen, surface.mapToGlobal(screen), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the widget, so positions outside it arrive too, as they do when a drag
        // leaves the surface.
        QApplication::sendEvent(&surface, &press);
        QCOMPARE(pressed.count(), 1);
        // Arguments 1 and 2 of the signal are x and y.
        QCOMPARE(QPoint(pressed[0][1].toInt(), pressed[0][2].toInt()), content);
    }

    // The region is widened to whole content pixels. At 200%, screen x 3 to 13 is 1.5 to 6.5,
    // which becomes 1 to 7, a width of 6; y 4 to 14 is exactly 2 to 7, a height of 5. Rounding
    // inwards would leave half-covered pixels at the edges unpainted.
    void surfacePaintsTheUnscaledRegion_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("content");
        QTest::newRow("200%") << 200 << QRect(3, 4, 10, 10) << QRect(1, 2, 6, 5);
        QTest::newRow("50%") << 50 << QRect(3, 4, 10, 10) << QRect(6, 8, 20, 20);
        QTest::newRow("75%") << 75 << QRect(0, 0, 48, 48) << QRect(0, 0, 64, 64);
    }
    void surfacePaintsTheUnscaledRegion() {
        QFETCH(int, zoom);
        QFETCH(QRect, screen);
        QFETCH(QRect, content);
        PaintSurface surface;
        surface.setContentSize(QSize(640, 320));
        surface.setZoom(zoom);
        QRect asked;
        qreal scale = 0;
        // The handler gets a painter already scaled, so it can draw in content units; m11 is the
        // horizontal scale.
        connect(&surface, &PaintSurface::painting, this, [&](QPainter& painter, const QRect& region) {
            asked = region;
            scale = painter.worldTransform().m11();
        });
        QImage target(surface.size(), QImage::Format_RGB32);
        // Rendering only this part stands for a partial repaint, and the signal comes during the
        // call.
        surface.render(&target, screen.topLeft(), QRegion(screen));
        QCOMPARE(asked, content);
        QCOMPARE(scale, zoom / 100.0);
    }

    void zoomedBlocksFollowTheirSource() {
        TilesetState tileset = tilesetOf(3);
        ZoomedBlocks zoomed;
        zoomed.setCellSize(16);
        // The block number and the source image are handed in together, number 2 with index 1.
        const QImage* small = zoomed.image(2, tileset.BlockImages[1]);
        QVERIFY(small);
        QCOMPARE(small->size(), QSize(16, 16));
        // The white pixel (5, 9) shrinks to about (1, 2) at a quarter of the size, so (10, 10)
        // shows the plain colour.
        QCOMPARE(small->pixel(10, 10), colourOf(2));
        // Redrawn block: its reduced image is made anew on the next look.
        tileset.BlockImages[1].fill(colourOf(3));
        QCOMPARE(zoomed.image(2, tileset.BlockImages[1])->pixel(10, 10), colourOf(3));
        // Enlarged pixel by pixel; with the grid its outline is in the image.
        zoomed.setCellSize(128, true);
        // At twice the size, pixel (5, 9) covers x 10 to 11 and y 18 to 19. Its neighbour at x =
        // 12 has the block's pure colour, which smoothing would have mixed with white.
        const QImage* large = zoomed.image(1, tileset.BlockImages[0]);
        QCOMPARE(large->size(), QSize(128, 128));
        QCOMPARE(large->pixel(10, 18), qRgb(255, 255, 255));
        QCOMPARE(large->pixel(11, 19), qRgb(255, 255, 255));
        QCOMPARE(large->pixel(12, 18), colourOf(1));
        QCOMPARE(large->pixel(0, 50), qRgb(0, 0, 0));
        QCOMPARE(large->pixel(127, 50), qRgb(0, 0, 0));
        // The outline is one pixel wide, however large the cell.
        QCOMPARE(large->pixel(1, 50), colourOf(1));
        // A null source gives a null pointer, so callers have to test the result before drawing.
        QVERIFY(!zoomed.image(1, QImage()));
    }

    // A zoomed picture drawn with or without the zoom's images is the same, illegal cells too.
    void zoomedMapIsTheSameFromTheZoomsImages_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("grid");
        // Covers reduced and enlarged cells, each with and without the grid, as the two are drawn
        // differently.
        for (int zoom : {25, 50, 150, 200, 400})
            for (bool grid : {false, true})
                QTest::addRow("%d%%%s", zoom, grid ? " grid" : "") << zoom << grid;
    }
    void zoomedMapIsTheSameFromTheZoomsImages() {
        QFETCH(int, zoom);
        QFETCH(bool, grid);
        const TilesetState tileset = tilesetOf(3);
        MapState map;
        map.MapWidth = 4;
        map.MapHeight = 3;
        // Three rows of four cells. The tileset has blocks 1 to 3, so the 0 that ends the first
        // row and the 9 that ends the second are illegal; the last cell is a legal block 1.
        map.MapData = QByteArray::fromHex("010203000102030901020301");
        const QSize size(4 * zoomedCellSize(zoom), 3 * zoomedCellSize(zoom));
        QImage withImages(size, QImage::Format_RGB32);
        QImage without(size, QImage::Format_RGB32);
        ZoomedBlocks zoomed;
        zoomed.setCellSize(zoomedCellSize(zoom), grid);
        DrawReport reports[2];
        int i = 0;
        // The first pass draws from the prepared images, the second gets a null pointer and scales
        // the blocks itself. The painter ends with each pass, before the pixels are read.
        for (QImage* picture : {&withImages, &without}) {
            picture->fill(Qt::magenta);
            QPainter painter(picture);
            painter.scale(zoom / 100.0, zoom / 100.0);
            // The rectangle is in unscaled units, 4 * 64 by 3 * 64; the painter's scale brings it
            // to the picture's size.
            reports[i] = DrawMap(painter, QRect(0, 0, 256, 192), map, tileset, grid, Qt::gray,
                                 i == 0 ? &zoomed : nullptr);
            ++i;
        }
        QVERIFY(reports[0].illegalBlockSeen);
        QVERIFY(reports[1].illegalBlockSeen);
        const int cell = zoomedCellSize(zoom);
        // Smooth reduction and sampling differ inside blocks; the blocks' colours, the illegal
        // cell and the grid lines are what must agree.
        for (const QPoint p :
             {QPoint(cell / 2, cell / 2), QPoint(3 * cell + 2, cell / 2), QPoint(cell + 1, cell + 1),
              QPoint(cell - 1, 2 * cell + 3), QPoint(3 * cell + cell / 2, cell + cell / 2)})
            QCOMPARE(withImages.pixel(p), without.pixel(p));
        QCOMPARE(withImages.pixel(3 * cell + cell / 2, cell / 2), QColor(Qt::gray).rgb());
        // An illegal cell has a black left edge even without the grid, which is why no condition
        // stands here.
        QCOMPARE(withImages.pixel(3 * cell, 5), qRgb(0, 0, 0));
        QCOMPARE(withImages.pixel(cell + 1, 0), grid ? qRgb(0, 0, 0) : colourOf(2));
        QCOMPARE(withImages.pixel(cell, 5), grid ? qRgb(0, 0, 0) : colourOf(2));
        // Two pixels in, the block's colour is back at every zoom. A grid line scaled along with
        // the map would be four pixels wide at 400% and fail here.
        QCOMPARE(withImages.pixel(cell + 2, 5), colourOf(2));
        // With the grid the last cell is closed at its lower right corner, where no further cell
        // would draw the line.
        QCOMPARE(withImages.pixel(size.width() - 1, size.height() - 1), grid ? qRgb(0, 0, 0) : colourOf(1));
    }

    void blocksInColumns() {
        const TilesetState tileset = tilesetOf(7);
        QImage picture(3 * 64, 3 * 64, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        // The empty rectangle sets no limit: all seven blocks are drawn.
        DrawBlocks(painter, tileset, true, QRect(), 3);
        painter.end();
        for (int v = 1; v <= 7; ++v) {
            const QRect square = paletteBlockRect(v, 3);
            // Blocks fill the rows from left to right. Block 5 has v - 1 = 4, so column 4 % 3 = 1
            // and row 4 / 3 = 1, at (64, 64).
            QCOMPARE(square, QRect(64 * ((v - 1) % 3), 64 * ((v - 1) / 3), 64, 64));
            QCOMPARE(picture.pixel(square.topLeft() + QPoint(30, 30)), colourOf(v));
            // The one column's grid lines: left, top and bottom of each block.
            QCOMPARE(picture.pixel(square.topLeft() + QPoint(0, 30)), qRgb(0, 0, 0));
            QCOMPARE(picture.pixel(square.topLeft() + QPoint(30, 0)), qRgb(0, 0, 0));
            QCOMPARE(picture.pixel(square.topLeft() + QPoint(30, 63)), qRgb(0, 0, 0));
            // The right edge has no line of its own; the next block's left line divides the two.
            QCOMPARE(picture.pixel(square.topLeft() + QPoint(63, 30)), colourOf(v));
        }
        // Nothing drawn where the last row has no block.
        QCOMPARE(picture.pixel(64 + 30, 2 * 64 + 30), qRgb(255, 0, 255));
    }

    // Block 0 stands for none. With one column x is ignored: y = 130 lies in row 2, block 3. With
    // three, (70, 150) is column 1 of row 2, which would be block 8 of 7. The points at -1 matter
    // because -1 / 64 is 0 in C++ and would pass for the first column or row.
    void blockUnderAPointInColumns_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("block");
        QTest::newRow("one column, by y alone") << QPoint(500, 130) << 1 << 3;
        QTest::newRow("first") << QPoint(0, 0) << 3 << 1;
        QTest::newRow("third") << QPoint(191, 63) << 3 << 3;
        QTest::newRow("fourth") << QPoint(0, 64) << 3 << 4;
        QTest::newRow("seventh") << QPoint(10, 150) << 3 << 7;
        QTest::newRow("past the last block") << QPoint(70, 150) << 3 << 0;
        QTest::newRow("right of the columns") << QPoint(192, 5) << 3 << 0;
        QTest::newRow("left of them") << QPoint(-1, 5) << 3 << 0;
        QTest::newRow("above them") << QPoint(5, -1) << 3 << 0;
        QTest::newRow("five columns") << QPoint(4 * 64 + 1, 1) << 5 << 5;
    }
    void blockUnderAPointInColumns() {
        QFETCH(QPoint, point);
        QFETCH(int, columns);
        QFETCH(int, block);
        const TilesetState tileset = tilesetOf(7);
        const std::optional<int> found = paletteBlockAt(tileset, point.x(), point.y(), columns);
        QCOMPARE(found.value_or(0), block);
        PaintState paint;
        // No row expects block 2, so a successful pick always changes it and a miss must leave it
        // alone.
        paint.CurrentBlock = 2;
        QCOMPARE(pickFromPalette(paint, tileset, point.x(), point.y(), columns), block != 0);
        QCOMPARE(paint.CurrentBlock, block ? block : 2);
        const QString text = paletteStatusText(tileset, point.x(), point.y(), columns);
        // The text may not depend on the layout: it equals that of the same block in a single
        // column, where block v starts at y = 64 * (v - 1).
        if (block)
            QCOMPARE(text, paletteStatusText(tileset, 64 * (block - 1)));
        else
            QVERIFY(text.isNull());
    }

    // The scroll position is the top of the block's row, (block - 1) / columns * 64. Block 5 is in
    // row 4 of one column, 256, but in row 1 of three, 64; block 40 in three columns gives 39 / 3
    // = 13 rows.
    void scrollToTheBlocksRow() {
        QCOMPARE(paletteScrollFor(5), 256);
        QCOMPARE(paletteScrollFor(5, 1), 256);
        QCOMPARE(paletteScrollFor(5, 3), 64);
        QCOMPARE(paletteScrollFor(3, 3), 0);
        QCOMPARE(paletteScrollFor(40, 3), 13 * 64);
    }

    // With three blocks, 0 and 4 lie just outside the range 1 to 3, and neither may leave a mark
    // on the picture.
    void chosenBlockFrameOnlyOnABlock() {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        DrawChosenBlockFrame(painter, 0, 3, 1);
        DrawChosenBlockFrame(painter, 4, 3, 1);
        painter.end();
        // Compares the whole picture with a fresh magenta one, built in place by a lambda that is
        // called at once.
        QCOMPARE(picture, [] {
            QImage untouched(64, 64, QImage::Format_RGB32);
            untouched.fill(Qt::magenta);
            return untouched;
        }());
    }
};

// PaintSurface is a widget and needs the QApplication made here.
QTEST_MAIN(TestZoomDrawing)
#include "tst_zoomdrawing.moc"
