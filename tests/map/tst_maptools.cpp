// The map page's tools driven as a user drives them: paint, fill and select, the tool keys, copy
// and paste of block rectangles and the stamp.
#include "core/config/UserSettingsFile.h"
#include "core/map/BlockRectText.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/Hover.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

Q_DECLARE_METATYPE(MapTool)

namespace {
QRgb blockColour(int v) {
    return TestWorld::tileColor(16 * (v - 1)) | 0xFF000000u;
}

// "Town", 6 x 4 at 0x400:      "Dot", 1 x 1 at 0x500: 3      "Plain", 5 x 3 at 0x520: all 4
//   1 1 2 3 3 3                 "Small", 3 x 2 at 0x540:      "Short", 4 x 3 at 0xFFA: only
//   1 2 2 3 1 1                   6 6 6                         2; openShort keeps six bytes of
//   2 1 1 3 1 1                   6 6 6                         its data, as a map whose data
//   3 3 3 3 1 5                                                 ends inside it holds
const QByteArray kTown = QByteArray::fromHex("010102030303"
                                             "010202030101"
                                             "020101030101"
                                             "030303030105");

void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", 0x400, 6, 4, kTown);
    world.addMap("Dot", 0x500, 1, 1, filled(1, 3));
    world.addMap("Plain", 0x520, 5, 3, filled(15, 4));
    world.addMap("Small", 0x540, 3, 2, filled(6, 6));
    world.addMap("Short", 0x560, 4, 3, filled(12, 2));
    world.defineArea("Valley", {"Town", "Dot", "Plain", "Small", "Short"});
}
} // namespace

class TestMapTools : public QObject, private MainWindowTest {
    Q_OBJECT

    PaintSurface* mapBox() { return ui(form).MapBox(); }
    EditorState& state() { return form->document().stateForEdit(); }
    const QUndoStack& history() { return form->document().mapHistory(); }

    void openMap(const QString& name) {
        if (ui(form).MainBox()->currentIndex() < 0)
            ui(form).MainBox()->setCurrentIndex(ui(form).MainBox()->findText("Valley"));
        const int index = ui(form).SubBox()->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        ui(form).SubBox()->setCurrentIndex(index);
        QCOMPARE(state().map.CurrentMapName, name);
    }
    void openShort() {
        openMap("Short");
        state().map.MapData.truncate(6);
        form->document().notifyMapReplaced();
    }
    static QPoint centre(int c, int r) { return QPoint(64 * c + 32, 64 * r + 32); }
    void hover(QPoint pos) { ::hover(mapBox(), pos); }
    void press(int c, int r, Qt::MouseButton button = Qt::LeftButton) {
        hover(centre(c, r));
        QTest::mousePress(mapBox(), button, {}, centre(c, r));
        QTest::mouseRelease(mapBox(), button, {}, centre(c, r));
    }
    // The tool keys reach the map page while it has the focus, as after a click on the map.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form.get(), k, modifiers);
    }
    void focusMap() {
        mapBox()->setFocus(Qt::MouseFocusReason);
        QVERIFY(mapBox()->hasFocus());
    }
    void select(int c0, int r0, int c1, int r1) {
        ui(form).SelectTool1()->trigger();
        hover(centre(c0, r0));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, centre(c0, r0));
        QTest::mouseMove(mapBox(), centre(c1, r1));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, centre(c1, r1));
    }
    QImage shown() {
        QCoreApplication::processEvents();
        return mapBox()->grab().toImage();
    }
    // A cell's top-left tile, away from any frame: 4 pixels in.
    QRgb shownAt(int c, int r) { return shown().pixel(64 * c + 4, 64 * r + 4); }
    // Whether pixels x of rows top to bottom - 1 are all white or black, both many times.
    static bool dashedColumn(const QImage& image, int x, int top, int bottom) {
        int white = 0, black = 0;
        for (int y = top; y < bottom; ++y) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            white += pixel == qRgb(255, 255, 255);
            black += pixel == qRgb(0, 0, 0);
        }
        return white + black == bottom - top && white > 20 && black > 20;
    }

private slots:
    void init() { QVERIFY(startWindow({.build = buildWorld}, {.waitActive = true})); }
    void cleanup() { QVERIFY(finishWindow()); }

    void paintIsTheToolAtStart() {
        QCOMPARE(state().tools.tool, MapTool::Paint);
        QVERIFY(ui(form).PaintTool1()->isChecked());
        QVERIFY(!ui(form).FillTool1()->isChecked() && !ui(form).SelectTool1()->isChecked());
        QVERIFY(ui(form).MapTools1()->isVisibleTo(form.get()));
        QCOMPARE(ui(form).PaintTool1()->shortcut(), QKeySequence(Qt::Key_B));
        QCOMPARE(ui(form).FillTool1()->shortcut(), QKeySequence(Qt::Key_F));
        QCOMPARE(ui(form).SelectTool1()->shortcut(), QKeySequence(Qt::Key_S));
        openMap("Town");
        state().paint.CurrentBlock = 7;
        press(0, 0);
        QByteArray expected = kTown;
        expected[0] = char(7);
        QCOMPARE(state().map.MapData, expected);
    }

    // The fill takes the four-way connected cells of the pressed cell's byte and no others:
    // (1, 2) touches the filled region only at a corner.
    void fillStopsAtOtherBlocks() {
        openMap("Town");
        focusMap();
        key(Qt::Key_F);
        QCOMPARE(state().tools.tool, MapTool::Fill);
        state().paint.CurrentBlock = 5;
        press(1, 0);
        QByteArray expected = kTown;
        expected[0] = expected[1] = expected[6] = char(5);
        QCOMPARE(state().map.MapData, expected);
        QCOMPARE(history().count(), 1);
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo Fill"));
        QVERIFY(state().MapChanged);
        QCOMPARE(shownAt(0, 1), blockColour(5));
        QCOMPARE(shownAt(1, 2), blockColour(1));

        ui(form).Undo1()->trigger();
        QCOMPARE(state().map.MapData, kTown);
        QVERIFY(!state().MapChanged);
        QCOMPARE(shownAt(0, 1), blockColour(1));
        ui(form).Redo1()->trigger();
        QCOMPARE(state().map.MapData, expected);
    }

    void fillCoversWholeMaps_data() {
        QTest::addColumn<QString>("map");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("one cell") << "Dot" << 0 << 0 << filled(1, 3);
        QTest::newRow("every cell one byte") << "Plain" << 3 << 2 << filled(15, 4);
        // Only the cells whose byte the ROM holds take part; the data does not grow.
        QTest::newRow("data ending inside the map") << "Short" << 1 << 1 << filled(6, 2);
    }
    void fillCoversWholeMaps() {
        QFETCH(QString, map);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QByteArray, before);
        if (map == "Short")
            openShort();
        else
            openMap(map);
        QCOMPARE(state().map.MapData, before);
        ui(form).FillTool1()->trigger();
        state().paint.CurrentBlock = 8;
        press(column, row);
        QCOMPARE(state().map.MapData, filled(before.size(), 8));
        QCOMPARE(history().count(), 1);
        ui(form).Undo1()->trigger();
        QCOMPARE(state().map.MapData, before);
        QCOMPARE(history().index(), 0);
        QVERIFY(!state().MapChanged);
    }

    void fillWithTheSameBlockOrOffTheDataChangesNothing() {
        openShort();
        ui(form).FillTool1()->trigger();
        state().paint.CurrentBlock = 2;
        press(0, 0);
        QCOMPARE(history().count(), 0);
        QVERIFY(!state().MapChanged);
        // Row 2 lies past the ROM's end: no byte to fill.
        state().paint.CurrentBlock = 3;
        press(1, 2);
        QCOMPARE(state().map.MapData, filled(6, 2));
        QCOMPARE(history().count(), 0);
        QVERIFY(!state().MapChanged);
    }

    // Right and middle presses pick in every tool; the left press is the tool's.
    void rightPressPicksInEveryTool_data() {
        QTest::addColumn<int>("toolKey");
        QTest::addColumn<MapTool>("tool");
        QTest::addColumn<int>("button");
        QTest::newRow("paint, right") << int(Qt::Key_B) << MapTool::Paint << int(Qt::RightButton);
        QTest::newRow("fill, right") << int(Qt::Key_F) << MapTool::Fill << int(Qt::RightButton);
        QTest::newRow("select, right") << int(Qt::Key_S) << MapTool::Select << int(Qt::RightButton);
        QTest::newRow("fill, middle") << int(Qt::Key_F) << MapTool::Fill << int(Qt::MiddleButton);
        QTest::newRow("select, middle") << int(Qt::Key_S) << MapTool::Select << int(Qt::MiddleButton);
    }
    void rightPressPicksInEveryTool() {
        QFETCH(int, toolKey);
        QFETCH(MapTool, tool);
        QFETCH(int, button);
        openMap("Town");
        focusMap();
        // Another tool first, so the key is seen to switch.
        key(toolKey == Qt::Key_B ? Qt::Key_S : Qt::Key_B);
        key(Qt::Key(toolKey));
        QCOMPARE(state().tools.tool, tool);
        QVERIFY(form->findChild<QAction*>(tool == MapTool::Paint  ? "PaintTool1"
                                          : tool == MapTool::Fill ? "FillTool1"
                                                                  : "SelectTool1")
                    ->isChecked());
        state().paint.CurrentBlock = 1;
        press(5, 3, Qt::MouseButton(button));
        QCOMPARE(state().paint.CurrentBlock, 5);
        QCOMPARE(state().map.MapData, kTown);
        QVERIFY(state().tools.selection.isEmpty());
        QCOMPARE(history().count(), 0);
    }

    // The letters stay the lists' own while they have the focus, and do nothing under the
    // event page.
    void toolKeysOnlyWhileTheMapPageHasTheFocus() {
        openMap("Town");
        ui(form).SubBox()->setFocus();
        key(Qt::Key_F);
        QCOMPARE(state().tools.tool, MapTool::Paint);
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet2());
        ui(form).PageControl1()->setFocus();
        key(Qt::Key_S);
        QCOMPARE(state().tools.tool, MapTool::Paint);
        QVERIFY(!ui(form).CopyBlocks1()->isEnabled());
        QVERIFY(!ui(form).PasteBlocks1()->isEnabled());
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet1());
        QVERIFY(ui(form).PasteBlocks1()->isEnabled());
    }

    // A map chosen in the list hands the keys to the map, so the tool letters choose tools and
    // load no other map; a map chosen with the list's own keys leaves the keys with the list.
    void toolKeysAfterAMapIsChosen_data() {
        QTest::addColumn<bool>("byListKey");
        QTest::newRow("chosen with the mouse") << false;
        QTest::newRow("chosen with the list's keys") << true;
    }
    void toolKeysAfterAMapIsChosen() {
        QFETCH(bool, byListKey);
        openMap("Dot");
        ui(form).SubBox()->setFocus();
        if (byListKey)
            key(Qt::Key_Down);
        else
            ui(form).SubBox()->setCurrentIndex(ui(form).SubBox()->findText("Plain"));
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Plain"));
        QCOMPARE(mapBox()->hasFocus(), !byListKey);
        QCOMPARE(ui(form).SubBox()->hasFocus(), byListKey);
        key(Qt::Key_S);
        QCOMPARE(state().tools.tool, byListKey ? MapTool::Paint : MapTool::Select);
        // In the list, S is its own key: the first map starting with S.
        QCOMPARE(state().map.CurrentMapName, byListKey ? QStringLiteral("Short") : QStringLiteral("Plain"));
    }

    // Esc under the event page leaves the map page's selection and stamp as they are.
    void escUnderTheEventPageKeepsTheMapsSelectionAndStamp() {
        openMap("Town");
        select(1, 0, 2, 1);
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet2());
        ui(form).PageControl1()->setFocus();
        key(Qt::Key_Escape);
        QCOMPARE(state().tools.selection, QRect(1, 0, 2, 2));
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet1());
        prompts->setClipboardText(QStringLiteral("08\n"));
        ui(form).PasteBlocks1()->trigger();
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet2());
        ui(form).PageControl1()->setFocus();
        key(Qt::Key_Escape);
        QVERIFY(state().tools.stamp);
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet1());
        focusMap();
        key(Qt::Key_Escape);
        QVERIFY(!state().tools.stamp);
    }

    void selectionIsFramedOnTheMap() {
        openMap("Plain");
        const QImage before = shown();
        select(3, 2, 1, 1);
        QCOMPARE(state().tools.selection, QRect(1, 1, 3, 2));
        QVERIFY(ui(form).CopyBlocks1()->isEnabled());
        const QImage framed = shown();
        // The frame runs along the inner edges of the selected cells, dashed in white and black.
        for (int x : {64, 65, 254, 255})
            QVERIFY2(dashedColumn(framed, x, 64, 192), qPrintable(QString::number(x)));
        QVERIFY(!dashedColumn(framed, 66, 64, 192));
        QCOMPARE(framed.pixel(2 * 64 + 4, 64 + 4), blockColour(4));
        QCOMPARE(framed.pixel(63, 100), before.pixel(63, 100));
        QCOMPARE(framed.pixel(100, 62), before.pixel(100, 62));
        // Dragging beyond the map keeps the selection inside it.
        select(4, 0, 9, -3);
        QCOMPARE(state().tools.selection, QRect(4, 0, 1, 1));
        // Esc without a stamp clears the selection and its frame.
        focusMap();
        key(Qt::Key_Escape);
        QVERIFY(state().tools.selection.isEmpty());
        QCOMPARE(shown(), before);
    }

    // Copy in one map, paste into a smaller one: the stamp is clipped at the map's edges and
    // placed as one step.
    void copiedBlocksPasteIntoASmallerMapClipped() {
        openMap("Town");
        select(1, 0, 4, 2);
        focusMap();
        key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(prompts->clipboardText(), QStringLiteral("01 02 03 03\n02 02 03 01\n01 01 03 01\n"));
        const QImage picture = prompts->clipboardImage();
        QCOMPARE(picture.size(), QSize(4 * 64, 3 * 64));
        QCOMPARE(picture.pixel(4, 4), blockColour(1));
        QCOMPARE(picture.pixel(3 * 64 + 4, 64 + 4), blockColour(1));
        QCOMPARE(picture.pixel(2 * 64 + 4, 2 * 64 + 4), blockColour(3));

        openMap("Small");
        QVERIFY(state().tools.selection.isEmpty());
        key(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(state().tools.stamp);
        // The pointer holds the 4 x 3 stamp by its cell (2, 1): over cell (1, 1) the stamp's
        // column 0 falls off the map's left edge, its row 2 off the bottom.
        press(1, 1);
        QCOMPARE(state().map.MapData, QByteArray::fromHex("020303"
                                                          "020301"));
        QCOMPARE(history().count(), 1);
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo Paste"));
        QCOMPARE(shownAt(2, 1), blockColour(1));
        ui(form).Undo1()->trigger();
        QCOMPARE(state().map.MapData, filled(6, 6));
        QVERIFY(!state().MapChanged);
        QCOMPARE(history().index(), 0);
        // The stamp stays for further places until Esc.
        QVERIFY(state().tools.stamp);
    }

    void placingWhatTheMapHoldsMakesNoStep() {
        openMap("Plain");
        prompts->setClipboardText(QStringLiteral("04 04\n04 04\n"));
        ui(form).PasteBlocks1()->trigger();
        press(2, 1);
        QCOMPARE(history().count(), 0);
        QVERIFY(!state().MapChanged);
    }

    // A stamp holding blocks past the tileset's count (copied from a map of a larger tileset)
    // is placed only after a question; No places nothing, and the ROM file saved is as before.
    void stampWithBlocksPastTheTilesetAsksFirst_data() {
        QTest::addColumn<bool>("place");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void stampWithBlocksPastTheTilesetAsksFirst() {
        QFETCH(bool, place);
        openMap("Plain");
        prompts->setClipboardText(QStringLiteral("05 0A\n0C 09\n"));
        ui(form).PasteBlocks1()->trigger();
        prompts->answerConfirm(place ? Prompts::Answer::Yes : Prompts::Answer::No);
        press(1, 1);
        QCOMPARE(prompts->texts(Kind::Confirm).size(), 1);
        QCOMPARE(prompts->last(),
                 QStringLiteral(
                     "The stamp holds blocks 09\u20130C, past this tileset's 8 blocks. Place it anyway?"));
        // Asked once for the stamp: a second place goes ahead as the first answer said.
        if (place) press(3, 1);
        QCOMPARE(prompts->shown().size(), 1);
        const QByteArray expected = place ? QByteArray::fromHex("050A050A04"
                                                                "0C090C0904"
                                                                "0404040404")
                                          : filled(15, 4);
        QCOMPARE(state().map.MapData, expected);
        QCOMPARE(history().count(), place ? 2 : 0);
        form->Save1Click();
        QByteArray rom = world->rom();
        rom.replace(0x520, 15, expected);
        QCOMPARE(world->files().readBytes("rom.gb"), rom);
    }

    void stampWithinTheTilesetAsksNothing() {
        openMap("Plain");
        prompts->setClipboardText(QStringLiteral("01 08\n"));
        ui(form).PasteBlocks1()->trigger();
        press(1, 0);
        QCOMPARE(state().map.MapData.left(5), QByteArray::fromHex("0108040404"));
        QVERIFY(prompts->shown().isEmpty());
    }

    void stampFollowsThePointerHalfTransparentAndEscDropsIt() {
        openMap("Plain");
        const QImage before = shown();
        prompts->setClipboardText(QStringLiteral("08\n"));
        ui(form).PasteBlocks1()->trigger();
        hover(centre(2, 1));
        const QRgb mixed = shownAt(2, 1);
        const QRgb under = blockColour(4), stamp = blockColour(8);
        QVERIFY(qAbs(qRed(mixed) - (qRed(under) + qRed(stamp)) / 2) <= 2);
        QVERIFY(qAbs(qGreen(mixed) - (qGreen(under) + qGreen(stamp)) / 2) <= 2);
        QVERIFY(qAbs(qBlue(mixed) - (qBlue(under) + qBlue(stamp)) / 2) <= 2);
        QCOMPARE(shownAt(3, 1), under);
        hover(centre(4, 2));
        QCOMPARE(shownAt(2, 1), under);
        QCOMPARE(shownAt(4, 2), mixed);

        focusMap();
        key(Qt::Key_Escape);
        QVERIFY(!state().tools.stamp);
        QCOMPARE(shown(), before);
        // The left press is the tool's again.
        state().paint.CurrentBlock = 7;
        press(4, 2);
        QCOMPARE(quint8(state().map.MapData.at(14)), quint8(7));
    }

    // What the screen shows of the map view's visible part, as its repaints left it (a grab of
    // the widget would paint it anew and hide any trace).
    QImage onScreen() {
        QCoreApplication::processEvents();
        const QImage window =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QWidget* viewport = ui(form).MapScrollBox()->viewport();
        const QRect visible =
            QRect(mapBox()->mapTo(viewport, QPoint(0, 0)), mapBox()->size()) & viewport->rect();
        return window.copy(visible.translated(viewport->mapTo(form.get(), QPoint(0, 0))));
    }

    void stampAndSelectionLeaveNoTraceAtAnyZoom_data() {
        QTest::addColumn<int>("zoom");
        for (int zoom : {25, 50, 75, 125, 150, 300})
            QTest::addRow("%d%%", zoom) << zoom;
    }
    void stampAndSelectionLeaveNoTraceAtAnyZoom() {
        QFETCH(int, zoom);
        openMap("Town");
        form->setZoom(zoom);
        QCOMPARE(form->zoom(), zoom);
        const QImage before = onScreen();
        const auto at = [zoom](int c, int r) { return QPoint(64 * c + 32, 64 * r + 32) * zoom / 100; };
        prompts->setClipboardText(QStringLiteral("08\n"));
        ui(form).PasteBlocks1()->trigger();
        // Each position painted before the next, as a pointer moved by hand is.
        for (QPoint cell : {QPoint(1, 1), QPoint(2, 1), QPoint(3, 2), QPoint(2, 2), QPoint(4, 1)}) {
            ::hover(mapBox(), at(cell.x(), cell.y()));
            QCoreApplication::processEvents();
        }
        ui(form).DropStamp1()->trigger();
        QVERIFY(!state().tools.stamp);
        QCOMPARE(onScreen(), before);

        ui(form).SelectTool1()->trigger();
        ::hover(mapBox(), at(1, 1));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, at(1, 1));
        QCoreApplication::processEvents();
        for (QPoint cell : {QPoint(3, 2), QPoint(4, 3), QPoint(2, 1)}) {
            QTest::mouseMove(mapBox(), at(cell.x(), cell.y()));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, at(2, 1));
        QCOMPARE(state().tools.selection, QRect(1, 1, 2, 1));
        // The frame the drag's repaints left is the one a whole repaint draws.
        const QImage dragged = onScreen();
        mapBox()->repaint();
        QCOMPARE(dragged, onScreen());
        ui(form).DropStamp1()->trigger();
        QVERIFY(state().tools.selection.isEmpty());
        QCOMPARE(onScreen(), before);
    }

    void choosingAToolDropsTheStamp() {
        openMap("Plain");
        prompts->setClipboardText(QStringLiteral("08\n"));
        ui(form).PasteBlocks1()->trigger();
        focusMap();
        key(Qt::Key_F);
        QVERIFY(!state().tools.stamp);
        state().paint.CurrentBlock = 3;
        press(0, 0);
        QCOMPARE(state().map.MapData, filled(15, 3));
    }

    void stampSurvivesAMapLoad() {
        openMap("Dot");
        prompts->setClipboardText(QStringLiteral("05 06\n"));
        ui(form).PasteBlocks1()->trigger();
        openMap("Plain");
        press(1, 0);
        QCOMPARE(state().map.MapData.left(5), QByteArray::fromHex("0506040404"));
    }

    void pastedTextsThatAreNoRectangleAreRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("ragged") << "01 02\n03\n";
        QTest::newRow("not hexadecimal") << "01 zz\n";
        QTest::newRow("above FF") << "1FF\n";
        QTest::newRow("empty") << "";
    }
    void pastedTextsThatAreNoRectangleAreRefused() {
        QFETCH(QString, text);
        openMap("Plain");
        prompts->setClipboardText(QStringLiteral("07\n"));
        ui(form).PasteBlocks1()->trigger();
        prompts->setClipboardText(text);
        focusMap();
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(prompts->texts(Kind::Warning), QStringList{parseBlockRectText(text).message});
        QVERIFY(prompts->last().startsWith(
            QStringLiteral("The clipboard holds no rectangle of blocks to paste: ")));
        // Nothing changed: the stamp held before is still the one placed.
        QCOMPARE(state().tools.stamp->bytes, QByteArray(1, 7));
        QCOMPARE(history().count(), 0);
        QCOMPARE(state().map.MapData, filled(15, 4));
        QVERIFY(!state().MapChanged);
    }

    void copyRefusesCellsPastTheMapsData() {
        openShort();
        select(0, 0, 2, 2);
        prompts->setClipboardText(QStringLiteral("kept"));
        ui(form).CopyBlocks1()->trigger();
        QCOMPARE(prompts->texts(Kind::Warning).size(), 1);
        QVERIFY2(prompts->last().contains(QStringLiteral("past the end of the map's data")),
                 qPrintable(prompts->last()));
        QCOMPARE(prompts->clipboardText(), QStringLiteral("kept"));
        select(0, 0, 3, 0);
        ui(form).CopyBlocks1()->trigger();
        QCOMPARE(prompts->clipboardText(), QStringLiteral("02 02 02 02\n"));
    }

    void chosenToolIsKeptInTheUsersSettings() {
        QTemporaryDir dir;
        UserSettingsFile settings(dir.filePath("user.ini"));
        form->useSettings(&settings);
        QCOMPARE(state().tools.tool, MapTool::Paint);
        ui(form).FillTool1()->trigger();
        form->close();
        QVERIFY(finishMainWindow(form, *prompts));
        QCOMPARE(QSettings(dir.filePath("user.ini"), QSettings::IniFormat).value("MapTool").toString(),
                 QStringLiteral("fill"));

        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath());
        QVERIFY(form);
        QCOMPARE(state().tools.tool, MapTool::Paint);
        form->useSettings(&settings);
        QCOMPARE(state().tools.tool, MapTool::Fill);
        QVERIFY(ui(form).FillTool1()->isChecked());
        openMap("Plain");
        state().paint.CurrentBlock = 2;
        press(0, 0);
        QCOMPARE(state().map.MapData, filled(15, 2));
    }
};

QTEST_MAIN(TestMapTools)
#include "tst_maptools.moc"
