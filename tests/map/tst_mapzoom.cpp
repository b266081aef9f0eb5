// The zoom of the map view and the palette's columns, driven on the real main window.
#include "core/config/UserSettingsFile.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapPainting.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/Hover.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace {
QRgb tile(int t) {
    return TestWorld::tileColor(t) | 0xFF000000u;
}
// What block v shows at its pixel (x, y): its tiles are 16 x 16 squares of one colour each.
QRgb blockPixel(int v, int x, int y) {
    return tile(16 * (v - 1) + (y / 16) * 4 + x / 16);
}

constexpr int kPaletteWidth = 81;

QByteArray cycled(int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(1 + i % MapWorld::kBlocks));
    return bytes;
}

// "Town" (10 x 4, every cell block 1 but block 5 at (3, 1)), "Wide" (20 x 12, blocks 1 to 8 in
// turn), both of tileset 1 (8 blocks); "Many" (4 x 2) of tileset 3, 64 blocks, block 40 at (1, 0).
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    QByteArray town(40, char(1));
    town[13] = char(5);
    world.addMap("Town", 0x400, 10, 4, town);
    world.addMap("Wide", 0x1000, 20, 12, cycled(240));
    QByteArray blockset;
    for (int i = 0; i < 16 * 64; ++i)
        blockset.append(char(i % 256));
    world.setRomBytes(0x2000, blockset);
    world.defineTileset(3, "$2000", "64", "tiles.bmp");
    QByteArray many(8, char(2));
    many[1] = char(40);
    world.setRomBytes(0x1400, many);
    world.defineMap("Many", 3, 0x1400, 4, 2);
    world.defineArea("Valley", {"Town", "Wide", "Many"});
}
} // namespace

class TestMapZoom : public QObject, private MainWindowTest {
    Q_OBJECT

    PaintSurface* mapBox() { return ui(form).MapBox(); }
    PaintSurface* palette() { return ui(form).BlockPalette(); }
    QScrollArea* mapArea() { return ui(form).MapScrollBox(); }
    EditorState& state() { return form->document().stateForEdit(); }

    void openMap(const QString& name) {
        QComboBox* main = ui(form).MainBox();
        main->setCurrentIndex(main->findText("Valley"));
        QComboBox* sub = ui(form).SubBox();
        sub->setCurrentIndex(sub->findText(name));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - ") + name);
        QCoreApplication::processEvents();
    }
    // A wheel turn of steps notches at pos of widget, with the given keys held; whether the
    // widget took it.
    static bool wheel(QWidget* widget, QPointF pos, int steps, Qt::KeyboardModifiers keys) {
        QWheelEvent turn(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, keys,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &turn);
        return turn.isAccepted();
    }
    // The screen pixel of the map view showing map pixel (x, y).
    QPoint onScreen(int x, int y) { return QPoint(x * form->zoom() / 100, y * form->zoom() / 100); }
    // The map pixel shown at a point of the map area's viewport.
    QPointF mapPointAt(QPointF inViewport) {
        const QPointF inView = mapBox()->mapFrom(mapArea()->viewport(), inViewport);
        return inView * 100.0 / form->zoom();
    }
    // The map as it is drawn at 100 %, without any view.
    QImage designedPicture() {
        QImage picture(mapBox()->contentSize(), QImage::Format_RGB32);
        QPainter painter(&picture);
        DrawMap(painter, picture.rect(), state().map, state().tileset, state().grid,
                mapBox()->palette().color(QPalette::Button));
        return picture;
    }
    void zoomTo(int percent) {
        form->setZoom(percent);
        QCOMPARE(form->zoom(), percent);
    }
    int tools() const { return ui(form).MapTools1()->width(); }
    // The designed window's width, as wide as its status bar's warnings need.
    int startWidth = 0;
    // What the screen shows of a widget now, repaints done.
    QImage shown(QWidget* widget) {
        QCoreApplication::processEvents();
        const QImage window =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return window.copy(QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size()));
    }

    // A window wide enough for three columns beside a map mapWidth pixels wide: the map area
    // keeps what the map needs, and never less than in the designed window.
    void widenForThreeColumns(int mapWidth = 640) {
        // Frames and the map tools' bar left of the map area.
        const int frames = form->width() - ui(form).TabSheet1()->width() + tools();
        const int mapArea = std::max(mapWidth, startWidth - frames - kPaletteWidth);
        form->resize(frames + mapArea + 17 + 3 * 64 + 20, form->height());
        QCoreApplication::processEvents();
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(),
                 ui(form).TabSheet1()->width() - tools() - mapArea);
        QCOMPARE(form->paletteColumns(), 3);
    }

private slots:
    void init() {
        QVERIFY(startWindow({.build = buildWorld}));
        startWidth = form->width();
    }
    void cleanup() { QVERIFY(finishWindow()); }

    void startsAtOneHundredPercent() {
        QCOMPARE(form->zoom(), 100);
        QCOMPARE(ui(form).StatusPanel3()->text(), QStringLiteral("100%"));
        QCOMPARE(form->statusText(1), QStringLiteral("Open a Yellow ROM.                            "));
        QCOMPARE(ui(form).ZoomIn1()->shortcuts(),
                 QList<QKeySequence>(
                     {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
        QCOMPARE(ui(form).ZoomOut1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(ui(form).ZoomReset1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    }

    void cellTextsAreTheSameAtEveryZoom_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("mapPoint");
        QTest::addColumn<QString>("text");
        const struct {
            QPoint point;
            const char* text;
        } points[] = {
            {{0, 0}, "X: 0 Y: 0 Block: 01 Offset: 400"},
            {{3 * 64 + 10, 64 + 50}, "X: 3 Y: 1 Block: 05 Offset: 40D"},
            {{3 * 64 + 63, 64 + 63}, "X: 3 Y: 1 Block: 05 Offset: 40D"},
            {{4 * 64, 64}, "X: 4 Y: 1 Block: 01 Offset: 40E"},
            {{9 * 64 + 63, 3 * 64 + 63}, "X: 9 Y: 3 Block: 01 Offset: 427"},
        };
        for (int zoom : {50, 100, 200})
            for (const auto& p : points)
                QTest::addRow("%d%% at %d,%d", zoom, p.point.x(), p.point.y()) << zoom << p.point << p.text;
    }
    void cellTextsAreTheSameAtEveryZoom() {
        QFETCH(int, zoom);
        QFETCH(QPoint, mapPoint);
        QFETCH(QString, text);
        openMap("Town");
        zoomTo(zoom);
        QCOMPARE(mapBox()->size(), QSize(640 * zoom / 100, 256 * zoom / 100));
        // Every screen pixel that shows the map pixel names its cell.
        const QPoint first = onScreen(mapPoint.x(), mapPoint.y());
        const int square = std::max(1, zoom / 100);
        for (QPoint at : {first, first + QPoint(square - 1, square - 1)}) {
            form->setStatusText(QString());
            hover(mapBox(), at);
            QCOMPARE(form->statusText(0), text);
        }
    }

    void paintingAtTwoHundredPercentPaintsTheCellUnderThePointer() {
        openMap("Town");
        zoomTo(200);
        state().paint.CurrentBlock = 7;
        // Cell (3, 1) covers screen pixels 384 to 511 across and 128 to 255 down at 200 %.
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, QPoint(3 * 128 + 127, 128 + 1));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, QPoint(3 * 128 + 127, 128 + 1));
        QCOMPARE(int(state().map.MapData[13]), 7);
        for (int i : {12, 14, 3, 23})
            QCOMPARE(int(state().map.MapData[i]), 1);
        // The cell is shown painted, each map pixel as a square of two by two screen pixels.
        mapArea()->ensureVisible(3 * 128, 128, 0, 0);
        const QImage view = mapBox()->grab().toImage();
        QCOMPARE(view.pixel(3 * 128 + 2 * 20, 128 + 2 * 40), blockPixel(7, 20, 40));
        QCOMPARE(view.pixel(3 * 128 + 2 * 20 + 1, 128 + 2 * 40 + 1), blockPixel(7, 20, 40));
    }

    void enlargedViewShowsEachPixelAsASquare_data() {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("grid");
        for (int zoom : {200, 300, 400})
            for (bool grid : {false, true})
                QTest::addRow("%d%%%s", zoom, grid ? " grid" : "") << zoom << grid;
    }
    void enlargedViewShowsEachPixelAsASquare() {
        QFETCH(int, zoom);
        QFETCH(bool, grid);
        openMap("Town");
        if (grid != state().grid) ui(form).Grid1()->trigger();
        const QImage designed = designedPicture();
        zoomTo(zoom);
        const QImage view = mapBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int factor = zoom / 100;
        for (int y = 0; y < view.height(); y += 7) {
            for (int x = 0; x < view.width(); x += 5) {
                const int mapX = x / factor;
                const int mapY = y / factor;
                const bool edge = mapX % 64 == 0 || mapX % 64 == 63 || mapY % 64 == 0 || mapY % 64 == 63;
                // The grid is one screen pixel wide at every zoom, on the cell's outer pixels.
                if (grid && edge) continue;
                QCOMPARE(view.pixel(x, y), designed.pixel(mapX, mapY));
            }
        }
        if (grid) {
            QCOMPARE(view.pixel(factor * 64, 5), qRgb(0, 0, 0));
            QCOMPARE(view.pixel(factor * 64 + 1, 5), designed.pixel(65, 2));
            QCOMPARE(view.pixel(factor * 64 - 1, 5), qRgb(0, 0, 0));
        }
    }

    void ctrlZeroGivesBackTheDesignedPicture() {
        openMap("Town");
        ui(form).Grid1()->trigger();
        const QImage before = mapBox()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(before, designedPicture());
        QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(form->zoom(), 150);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(form->zoom(), 75);
        QCOMPARE(ui(form).StatusPanel3()->text(), QStringLiteral("75%"));
        QTest::keyClick(form.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(form->zoom(), 100);
        QCOMPARE(ui(form).StatusPanel3()->text(), QStringLiteral("100%"));
        QCOMPARE(mapBox()->size(), QSize(640, 256));
        QCOMPARE(mapBox()->grab().toImage().convertToFormat(QImage::Format_RGB32), before);
    }

    void zoomStopsAtItsBounds() {
        openMap("Town");
        for (int i = 0; i < 12; ++i)
            ui(form).ZoomIn1()->trigger();
        QCOMPARE(form->zoom(), 400);
        QCOMPARE(ui(form).StatusPanel3()->text(), QStringLiteral("400%"));
        QVERIFY(!ui(form).ZoomIn1()->isEnabled());
        wheel(mapBox(), QPointF(10, 10), 3, Qt::ControlModifier);
        QCOMPARE(form->zoom(), 400);
        QCOMPARE(mapBox()->size(), QSize(4 * 640, 4 * 256));
        for (int i = 0; i < 12; ++i)
            ui(form).ZoomOut1()->trigger();
        QCOMPARE(form->zoom(), 25);
        QVERIFY(!ui(form).ZoomOut1()->isEnabled());
        QVERIFY(ui(form).ZoomIn1()->isEnabled());
        wheel(mapBox(), QPointF(10, 10), -2, Qt::ControlModifier);
        QCOMPARE(form->zoom(), 25);
        QCOMPARE(mapBox()->size(), QSize(160, 64));
        // A zoom that is not a step is refused.
        form->setZoom(33);
        QCOMPARE(form->zoom(), 25);
    }

    void ctrlWheelKeepsThePointUnderThePointer_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QPoint>("pointer");
        QTest::newRow("100 to 150") << 100 << 2 << QPoint(300, 200);
        QTest::newRow("100 to 400") << 100 << 5 << QPoint(123, 77);
        QTest::newRow("200 to 75") << 200 << -3 << QPoint(250, 180);
        QTest::newRow("75 to 125") << 75 << 2 << QPoint(400, 100);
    }
    void ctrlWheelKeepsThePointUnderThePointer() {
        QFETCH(int, start);
        QFETCH(int, steps);
        QFETCH(QPoint, pointer);
        openMap("Wide");
        zoomTo(start);
        mapArea()->horizontalScrollBar()->setValue(mapArea()->horizontalScrollBar()->maximum() / 3);
        mapArea()->verticalScrollBar()->setValue(mapArea()->verticalScrollBar()->maximum() / 3);
        const QPointF before = mapPointAt(pointer);
        wheel(mapBox(), mapBox()->mapFrom(mapArea()->viewport(), QPointF(pointer)), steps,
              Qt::ControlModifier);
        QVERIFY(form->zoom() != start);
        const QPointF after = mapPointAt(pointer);
        // Within a screen pixel, as scroll positions are whole pixels.
        QVERIFY2(std::abs(after.x() - before.x()) <= 100.0 / form->zoom() &&
                     std::abs(after.y() - before.y()) <= 100.0 / form->zoom(),
                 qPrintable(QStringLiteral("(%1, %2) moved to (%3, %4)")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    }

    void plainWheelScrolls() {
        openMap("Wide");
        QScrollBar* bar = mapArea()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        // Left to the scroll area, which the desktop hands it to next.
        QVERIFY(!wheel(mapBox(), QPointF(50, 50), -1, Qt::NoModifier));
        QCOMPARE(form->zoom(), 100);
        QVERIFY(wheel(mapArea()->viewport(), QPointF(50, 50), -1, Qt::NoModifier));
        QCOMPARE(form->zoom(), 100);
        QVERIFY(bar->value() > 0);
        QVERIFY(wheel(mapBox(), QPointF(50, 50), -1, Qt::ControlModifier));
        QCOMPARE(form->zoom(), 75);
    }

    // The palette is not zoomed: a Ctrl+wheel over it is its scroll area's, as it was before
    // the views had a zoom.
    void ctrlWheelOverThePaletteIsLeftToItsScrollArea() {
        openMap("Wide");
        QScrollArea* area = ui(form).BlockPaletteScrollBox();
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        // Left to the scroll area, which the desktop hands it to next, and which scrolls on it.
        QVERIFY(!wheel(palette(), QPointF(20, 20), -1, Qt::ControlModifier));
        QCOMPARE(form->zoom(), 100);
        QVERIFY(wheel(area->viewport(), QPointF(20, 20), -1, Qt::ControlModifier));
        QVERIFY(area->verticalScrollBar()->value() > 0);
        QCOMPARE(form->zoom(), 100);
    }

    void ctrlWheelBesideASmallMapZooms() {
        openMap("Town");
        zoomTo(25);
        const QPoint beside(mapBox()->width() + 40, mapBox()->height() + 20);
        QVERIFY(mapArea()->viewport()->rect().contains(beside));
        QVERIFY(wheel(mapArea()->viewport(), QPointF(beside), 1, Qt::ControlModifier));
        QCOMPARE(form->zoom(), 50);
    }

    void zoomIsKeptInTheUserSettings() {
        QTemporaryDir folder;
        const QString file = folder.filePath("user.ini");
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue("View/Zoom", 200);
        }
        UserSettingsFile settings(file);
        form->useSettings(&settings);
        QCOMPARE(form->zoom(), 200);
        openMap("Town");
        QCOMPARE(mapBox()->size(), QSize(1280, 512));
        ui(form).ZoomOut1()->trigger();
        QVERIFY(form->close());
        QVERIFY(finishMainWindow(form, *prompts));
        QCOMPARE(QSettings(file, QSettings::IniFormat).value("View/Zoom").toInt(), 150);
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath());
        QVERIFY(form);
    }

    void aKeptZoomThatIsNoStepGivesOneHundredPercent() {
        QTemporaryDir folder;
        UserSettingsFile settings(folder.filePath("user.ini"));
        settings.settings().setValue("View/Zoom", 33);
        form->useSettings(&settings);
        QCOMPARE(form->zoom(), 100);
        settings.settings().setValue("View/Zoom", "large");
        form->useSettings(&settings);
        QCOMPARE(form->zoom(), 100);
    }

    void paletteAtTheStartSizeIsOneColumn_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("wider than the window") << "Wide";
        QTest::newRow("as wide as the window") << "Town";
        QTest::newRow("narrower than the window") << "Many";
    }
    void paletteAtTheStartSizeIsOneColumn() {
        QFETCH(QString, map);
        openMap(map);
        // The designed 639 pixels, widened only as far as the views' warnings need: less than
        // another column of blocks.
        QVERIFY(form->width() >= 639 && form->width() < 639 + 64);
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(), kPaletteWidth);
        QCOMPARE(form->paletteColumns(), 1);
        QCOMPARE(palette()->size(), QSize(64, 64 * state().tileset.BlockCount));
        // Zoomed out, the map leaves room, yet the designed window keeps its palette.
        zoomTo(25);
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(), kPaletteWidth);
    }

    void chosenBlockIsFramed() {
        openMap("Town");
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(10, 2 * 64 + 10));
        QCOMPARE(state().paint.CurrentBlock, 3);
        const QImage shownPalette = shown(palette());
        const QRgb black = qRgb(0, 0, 0);
        const QRgb yellow = qRgb(255, 220, 0);
        // Black, two pixels of yellow, black, on every side of block 3.
        for (int d : {0, 63})
            QCOMPARE(shownPalette.pixel(d, 2 * 64 + 30), black);
        for (int d : {1, 2, 61, 62}) {
            QCOMPARE(shownPalette.pixel(d, 2 * 64 + 30), yellow);
            QCOMPARE(shownPalette.pixel(30, 2 * 64 + d), yellow);
        }
        for (int d : {3, 60})
            QCOMPARE(shownPalette.pixel(30, 2 * 64 + d), black);
        QCOMPARE(shownPalette.pixel(4, 2 * 64 + 4), blockPixel(3, 4, 4));
        // The other blocks are shown as they are.
        QCOMPARE(shownPalette.pixel(1, 64 + 1), blockPixel(2, 1, 1));
        QCOMPARE(shownPalette.pixel(1, 3 * 64 + 1), blockPixel(4, 1, 1));

        // A block picked from the map moves the frame at once.
        QTest::mousePress(mapBox(), Qt::RightButton, {}, QPoint(3 * 64 + 5, 64 + 5));
        QCOMPARE(state().paint.CurrentBlock, 5);
        const QImage afterPick = shown(palette());
        QCOMPARE(afterPick.pixel(1, 2 * 64 + 30), blockPixel(3, 1, 30));
        QVERIFY(ui(form).BlockPaletteScrollBox()->verticalScrollBar()->value() > 0);
        QCOMPARE(afterPick.pixel(1, 4 * 64 + 30), yellow);
    }

    void wideWindowsPaletteHasColumns() {
        openMap("Town");
        widenForThreeColumns();
        QCOMPARE(palette()->size(), QSize(3 * 64, 3 * 64));
        // The map keeps what it needs, beside the palette.
        QCOMPARE(ui(form).BlockPaletteScrollBox()->x(), tools() + mapArea()->width());
        const QImage picture = shown(palette());
        QCOMPARE(picture.pixel(64 + 30, 30), blockPixel(2, 30, 30));
        QCOMPARE(picture.pixel(30, 64 + 30), blockPixel(4, 30, 30));
        QCOMPARE(picture.pixel(64 + 30, 2 * 64 + 30), blockPixel(8, 30, 30));
        // The last row's empty square shows the window's background.
        QCOMPARE(picture.pixel(2 * 64 + 30, 2 * 64 + 30), palette()->palette().color(QPalette::Window).rgb());
        // A maximized window's palette takes what the map leaves.
        form->resize(form->width() + 330, form->height());
        QCoreApplication::processEvents();
        QCOMPARE(form->paletteColumns(), MapWorld::kBlocks);
        QCOMPARE(palette()->size(), QSize(MapWorld::kBlocks * 64, 64));
        // Enlarging the map takes the room back.
        zoomTo(150);
        QCoreApplication::processEvents();
        QVERIFY(form->paletteColumns() < MapWorld::kBlocks);
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(),
                 std::max(kPaletteWidth, ui(form).TabSheet1()->width() - tools() - mapBox()->width() -
                                             (mapBox()->height() > ui(form).TabSheet1()->height()
                                                  ? mapArea()->verticalScrollBar()->sizeHint().width()
                                                  : 0)));
    }

    void aWindowMadeNarrowAgainGetsTheDesignedPalette() {
        openMap("Town");
        const int designed = form->width();
        form->resize(designed + 500, form->height());
        QCoreApplication::processEvents();
        QVERIFY(form->paletteColumns() > 1);
        // The wide palette does not hold the window wide (a desktop's window manager would keep
        // the window at least as wide as the palette's least width).
        QCOMPARE(ui(form).BlockPaletteScrollBox()->minimumWidth(), kPaletteWidth);
        form->resize(designed, form->height());
        QCoreApplication::processEvents();
        QCOMPARE(form->width(), designed);
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(), kPaletteWidth);
        QCOMPARE(form->paletteColumns(), 1);
        QCOMPARE(palette()->size(), QSize(64, 64 * MapWorld::kBlocks));
    }

    void pickAndTextsFollowTheColumns_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("block");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << QPoint(5, 5) << 1 << "Block: 01 Offset: 800";
        QTest::newRow("third of the first row") << QPoint(2 * 64 + 63, 63) << 3 << "Block: 03 Offset: 820";
        QTest::newRow("first of the second row") << QPoint(0, 64) << 4 << "Block: 04 Offset: 830";
        QTest::newRow("middle") << QPoint(64 + 40, 64 + 10) << 5 << "Block: 05 Offset: 840";
        QTest::newRow("last") << QPoint(64 + 1, 2 * 64 + 1) << 8 << "Block: 08 Offset: 870";
        QTest::newRow("past the last") << QPoint(2 * 64 + 5, 2 * 64 + 5) << 0 << "";
    }
    void pickAndTextsFollowTheColumns() {
        QFETCH(QPoint, point);
        QFETCH(int, block);
        QFETCH(QString, text);
        openMap("Town");
        widenForThreeColumns();
        state().paint.CurrentBlock = 6;
        form->setStatusText("before");
        hover(palette(), point);
        QCOMPARE(form->statusText(0), text.isEmpty() ? QStringLiteral("before") : text);
        QTest::mousePress(palette(), Qt::LeftButton, {}, point);
        QCOMPARE(state().paint.CurrentBlock, block ? block : 6);
    }

    void pickOnTheMapScrollsToTheBlocksRow() {
        openMap("Many");
        widenForThreeColumns(256);
        QCOMPARE(state().tileset.BlockCount, 64);
        QCOMPARE(palette()->size(), QSize(3 * 64, 22 * 64));
        QTest::mousePress(mapBox(), Qt::RightButton, {}, QPoint(64 + 5, 5));
        QCOMPARE(state().paint.CurrentBlock, 40);
        // Block 40 is the first of row 13.
        QCOMPARE(ui(form).BlockPaletteScrollBox()->verticalScrollBar()->value(), 13 * 64);
    }
};

QTEST_MAIN(TestMapZoom)
#include "tst_mapzoom.moc"
