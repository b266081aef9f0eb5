// The event page: set up by the map load, the status texts under the pointer, picking up and
// dragging events, and opening their windows.
#include "EventFixture.h"
#include "core/events/EventIo.h"
#include "core/map/MapDrawing.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TSingpostForm.h"
#include "gui/events/TWarpForm.h"
#include "support/MainFormControls.h"

#include <QAction>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollArea>
#include <QtTest>

namespace {
// Checks the event page of a main window by loading a hand-built map and ROM, sending it pointer
// input, and reading back the status text, the event tables, the drawn pixels and the property
// windows. Each test gets its own EventMainWindow in w, and loadMap() must come first because it
// fills the tables that the pointer code searches. Tests that use the pointer then call
// showEventPage(). Coordinates come in three forms: cells of 32 x 32 pixels, pixels in the view,
// and bytes in the ROM, where a person's row and column are stored 4 higher than in memory.
const QString kTown = QStringLiteral("Town");

// Collects the rectangles the event view repaints.
class PaintRecorder : public QObject {
public:
    // The view only refers to the filter and does not own it. A recorder on the stack is therefore
    // enough: QObject's destructor takes it off the view when the test ends.
    explicit PaintRecorder(QWidget* view) { view->installEventFilter(this); }
    QList<QRect> rects;

protected:
    // Returning false lets the view go on to handle the paint itself, so recording does not alter
    // what is drawn. The cast is valid because the event type is checked first.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};
} // namespace

class TestEventPage : public QObject {
    Q_OBJECT

    std::unique_ptr<EventMainWindow> w;

    // Looks a window up by its object name among all descendants of the main form. A name that
    // does not exist gives a null pointer, which the callers use unchecked.
    QWidget* window(const char* name) { return w->form->findChild<QWidget*>(QLatin1String(name)); }
    QString status() { return w->form->statusText(0); }

private slots:
    void init() {
        w = std::make_unique<EventMainWindow>();
        QVERIFY(w->world.isValid());
    }
    void cleanup() {
        // No test here may cause a prompt, so a warning or question that appears during any of
        // them fails it at this point, even if its own checks passed.
        QVERIFY(w->prompts.shown().isEmpty());
        w.reset();
    }

    void mapWithTablesShowsTheView() {
        w->loadMap(kTown, townLayout(), townRom(), 5, 3);
        QVERIFY(!w->page().EventScrollBox->isHidden());
        QVERIFY(w->page().NoEventsLabel->isHidden());
        QVERIFY(ui(w->form).ReBuildEvents1()->isEnabled());
        // A map block is 64 x 64 pixels, or 2 x 2 event cells, so 5 x 3 blocks give 320 x 192
        // pixels.
        QCOMPARE(w->view()->size(), QSize(320, 192));
        QCOMPARE(w->view()->statusTip(), QStringLiteral("Quiet town"));
        for (const char* name : {"WarpImage", "SignpostImage", "PeopleImage"}) {
            auto* picture = w->form->findChild<QLabel*>(QLatin1String(name));
            // The hidden labels serve only as holders of the event pictures, each the size of one
            // cell. The null check comes first so that a missing label fails by name instead of
            // crashing.
            QVERIFY2(picture && picture->isHidden(), name);
            QCOMPARE(picture->pixmap().size(), QSize(32, 32));
        }
    }

    void mapWithoutTablesShowsTheLabel() {
        w->loadMap(kTown, townLayout(), townRom());
        // The layout lists count and offset in pairs for warps, signposts and people. Here the
        // counts are 2, 1 and 3 but all offsets are 0, so the label has to appear because of the
        // offsets, not the counts.
        w->loadMap(QStringLiteral("Cave"), {2, 0, 1, 0, 3, 0}, townRom());
        QVERIFY(w->page().EventScrollBox->isHidden());
        QVERIFY(!w->page().NoEventsLabel->isHidden());
        const QString note = w->page().NoEventsLabel->text();
        for (const char* words : {"Events.ini", "\"Warp offset\"", "\"Singpost offset\"", "\"People offset\"",
                                  "Ini Editor", "Utils menu"})
            QVERIFY2(note.contains(QLatin1String(words)), words);
        QVERIFY(!note.contains("src/"));
        QVERIFY(!note.contains("source"));
        QVERIFY(!ui(w->form).ReBuildEvents1()->isEnabled());
        // And back: the next map with tables shows the view again.
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(!w->page().EventScrollBox->isHidden());
        QVERIFY(w->page().NoEventsLabel->isHidden());
        QVERIFY(ui(w->form).ReBuildEvents1()->isEnabled());
    }

    void tableAtOffsetZeroShowsNothing() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        // Opens the window of person 1 while the table still exists, so that the end of the test
        // can check what the second load does to a window that is already open.
        w->click(cellCentre(0, 5));
        auto* people = window("PeopleForm");
        QVERIFY(people->isVisible());
        QVERIFY(people->findChild<QWidget*>(QStringLiteral("PictureSpin"))->isEnabled());

        // The same people counted, but at offset 0: the map has no person table.
        EventLayout layout = townLayout();
        layout.peopleOffset = 0;
        QByteArray rom = townRom();
        // A person read from address 0 would sit at (2, 5), its x byte below the bias.
        put(rom, 0, {0, 9, 2});
        w->loadMap(kTown, layout, rom);
        // The click on person 1 has set the flag. It is cleared so that the later click on (2, 5)
        // can be shown to leave it alone.
        w->state().MapChanged = false;
        QCOMPARE(w->view()->statusTip(), QStringLiteral("Quiet town"));
        // The expected picture is drawn with the people count at 0, then the loaded tables are put
        // back. The view must match it although the real count is still in place, so drawing has
        // to respect the zero offset as well.
        EventTables noPeople = w->events();
        noPeople.PeopleCount = 0;
        const EventTables loaded = w->events();
        w->events() = noPeople;
        const QImage expected = w->expectedView();
        w->events() = loaded;
        QCOMPARE(w->shownView(), expected);
        w->move(cellCentre(2, 5));
        QCOMPARE(status(), QStringLiteral("Y: 5 X: 2 No event"));
        w->click(cellCentre(2, 5));
        QVERIFY(!w->state().MapChanged);
        // The window still open edits nothing now.
        QVERIFY(!people->findChild<QWidget*>(QStringLiteral("PictureSpin"))->isEnabled());
    }

    void corruptedPersonReplacesTheHint() {
        QByteArray rom = townRom();
        // Byte 2 of person 1 is its x. The value 2 is less than the bias of 4, so it cannot be a
        // stored column, and the load puts the warning where the map comment would be.
        rom[0x300 + 2] = 2;
        w->loadMap(kTown, townLayout(), rom);
        QCOMPARE(w->view()->statusTip(), QString::fromLatin1(kCorruptedPeopleHint));
    }

    // Offsets are shown in hex and belong to the record, not the table: warp 2 is 0x124B0 + 5 =
    // 124B5, and person 3 is 0x2A000 + 2 * 13 = 2A01A. The point (64, 96) is the exact top left
    // pixel of cell (2, 3), which covers the cell border.
    void pointerTexts_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("text");
        QTest::newRow("first warp") << QPoint(40, 70) << "Y: 2 X: 1 Warp1 Offset: 124B0";
        QTest::newRow("second warp") << QPoint(100, 70) << "Y: 2 X: 3 Warp2 Offset: 124B5";
        QTest::newRow("second signpost") << QPoint(200, 130) << "Y: 4 X: 6 Singpost 2 Offset: 205";
        QTest::newRow("third person") << QPoint(64, 96) << "Y: 3 X: 2 People 3 Offset: 2A01A";
        QTest::newRow("empty cell") << QPoint(250, 180) << "Y: 5 X: 7 No event";
    }
    void pointerTexts() {
        QFETCH(QPoint, at);
        QFETCH(QString, text);
        EventLayout layout = townLayout();
        layout.warpOffset = 74928;
        layout.peopleOffset = 0x2A000;
        // The image must reach past 0x2A000 to hold the people. Warps take 2 * 5 = 10 bytes and
        // people 3 * 13 = 39, and each is replaced by the same number of bytes so that nothing
        // behind it shifts.
        QByteArray rom = patternRom(0x2A000 + 64);
        rom.replace(0, 4096, townRom());
        rom.replace(74928, 10, townRom().mid(0x100, 10));
        rom.replace(0x2A000, 39, townRom().mid(0x300, 39));
        w->loadMap(kTown, layout, rom);
        QVERIFY(w->showEventPage());
        w->move(at);
        QCOMPARE(status(), text);
    }

    void pointerLeftOfOrAboveTheViewIsIgnored() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        w->move(cellCentre(1, 2));
        const QString before = status();
        // The handler is called directly with the negative coordinates. Integer division truncates
        // toward zero, so -1 / 32 is 0 and a plain division would take these points for cells in
        // column or row 0.
        w->page().EventBoxMouseMove(-1, 40);
        w->page().EventBoxMouseMove(40, -1);
        QCOMPARE(status(), before);
        // A drag pauses there: the event stays where it was.
        w->press(cellCentre(1, 2));
        w->page().EventBoxMouseMove(-20, 70);
        // Column 0 here would mean that -20 had been divided like a normal position. The warp must
        // stay in column 1.
        QCOMPARE(int(w->events().WarpTable[0].bytes[1]), 1);
        w->release(cellCentre(1, 2));
    }

    void clickOpensTheWindowOfTheKind_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("formName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("warp 2") << QPoint(3, 2) << "WarpForm"
                                << "Warp 2";
        QTest::newRow("signpost 2") << QPoint(6, 4) << "SingpostForm"
                                    << "Signpost 2";
        QTest::newRow("person 1") << QPoint(0, 5) << "PeopleForm"
                                  << "People 1";
    }
    void clickOpensTheWindowOfTheKind() {
        QFETCH(QPoint, cell);
        QFETCH(QString, formName);
        QFETCH(QString, caption);
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        // A copy taken before the click. Opening a window fills its fields from the record, and
        // comparing the raw tables afterwards shows that this filling did not write anything back.
        const EventTables before = w->events();
        w->click(cellCentre(cell.x(), cell.y()));
        // A click marks the map as changed even though no event moved.
        QVERIFY(w->state().MapChanged);
        QVERIFY(!w->page().drag().DraggingEvent);
        for (const char* name : {"WarpForm", "SingpostForm", "PeopleForm"})
            QCOMPARE(window(name)->isVisible(), formName == QLatin1String(name));
        QCOMPARE(window(formName.toLatin1().constData())->windowTitle(), caption);
        // Nothing moved, nothing was stored by the filling.
        QVERIFY(memcmp(&before.WarpTable, &w->events().WarpTable, sizeof before.WarpTable) == 0);
        QVERIFY(memcmp(&before.SignpostTable, &w->events().SignpostTable, sizeof before.SignpostTable) == 0);
        QVERIFY(memcmp(&before.PeopleTable, &w->events().PeopleTable, sizeof before.PeopleTable) == 0);
    }

    void otherButtonsDoNothing_data() {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void otherButtonsDoNothing() {
        QFETCH(int, button);
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        // Selects a person beforehand, while the press lands on a warp. If another button selected
        // anything, the kind would change, which an empty selection would not show as clearly for
        // a press that only clears it.
        w->state().SelectedEvent = {EventKind::Person, 2};
        w->press(cellCentre(1, 2), Qt::MouseButton(button));
        w->move(cellCentre(2, 2));
        w->release(cellCentre(2, 2), Qt::MouseButton(button));
        QVERIFY(!w->state().MapChanged);
        QCOMPARE(int(w->state().SelectedEvent.kind), int(EventKind::Person));
        QCOMPARE(int(w->events().WarpTable[0].bytes[1]), 1);
        QVERIFY(!window("WarpForm")->isVisible());
    }

    void anyButtonsReleaseEndsTheDrag() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        w->page().EventBoxMouseDown(Qt::LeftButton, 40, 70);
        // The drag began with the left button, but the release of a different one still ends it
        // and opens the window. The handlers are called directly to get this mix of buttons.
        w->page().EventBoxMouseUp(Qt::RightButton, 40, 70);
        QVERIFY(!w->page().drag().DraggingEvent);
        QVERIFY(window("WarpForm")->isVisible());
        // A second release, with no drag, opens nothing more.
        window("WarpForm")->hide();
        w->page().EventBoxMouseUp(Qt::LeftButton, 40, 70);
        QVERIFY(!window("WarpForm")->isVisible());
    }

    void dragAcrossCellsLeavesNoTrace() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        QCOMPARE(w->shownView(), w->expectedView());
        // Installed after the first full comparison, so the list holds only paints that come after
        // it.
        PaintRecorder paints(w->view());

        w->press(cellCentre(1, 2));
        const QPoint path[] = {{2, 2}, {3, 2}, {4, 2}, {4, 1}, {5, 1}, {5, 2}};
        for (QPoint cell : path) {
            w->move(cellCentre(cell.x(), cell.y()));
            // Qt merges pending updates into one paint event. Without delivering them at each
            // step, several cells of the path could be joined into one large rectangle and the
            // size check below would fail.
            QCoreApplication::processEvents();
        }
        w->release(cellCentre(5, 2));
        QCOMPARE(int(w->events().WarpTable[0].bytes[1]), 5);
        QCOMPARE(int(w->events().WarpTable[0].bytes[0]), 2);
        // The second warp, crossed on the way, is still drawn in its cell.
        QCOMPARE(w->shownView(), w->expectedView());
        QVERIFY(!paints.rects.isEmpty());
        // The limit of 64 x 64 leaves room for the old and the new cell of a step, while a repaint
        // of the whole 256 x 192 view would exceed it.
        for (const QRect& r : paints.rects)
            QVERIFY2(r.width() * r.height() <= 64 * 64,
                     qPrintable(QStringLiteral("repainted %1 x %2").arg(r.width()).arg(r.height())));
        // Qt clips painting to the visible part of a widget, so the rectangle sizes say something
        // only when the whole view fits in the viewport.
        QVERIFY(
            w->page().EventScrollBox->viewport()->rect().contains(QRect(QPoint(0, 0), w->view()->size())));
    }

    // A move writes the status text from the tables as they are, and only then moves the dragged
    // event. The text is therefore one move behind: on entering (3, 2) it names warp 2, and a
    // further move inside that cell finds both warps there and names the first.
    void statusTextDuringADragDescribesTheCellBeforeTheEventArrives() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        w->press(cellCentre(1, 2));
        w->move(cellCentre(2, 2));
        QCOMPARE(status(), QStringLiteral("Y: 2 X: 2 No event"));
        // Arriving on the second warp's cell names the second warp, not the one being dragged.
        w->move(cellCentre(3, 2));
        QCOMPARE(status(), QStringLiteral("Y: 2 X: 3 Warp2 Offset: 105"));
        w->move(cellCentre(3, 2) + QPoint(3, 3));
        QCOMPARE(status(), QStringLiteral("Y: 2 X: 3 Warp1 Offset: 100"));
        w->release(cellCentre(3, 2));
    }

    // Warps are found before people when both lie in one cell. The status text and the drag must
    // agree on this, so the warp goes to row 3 while person 2 stays in row 2.
    void sharedCellPicksTheWarp() {
        QByteArray rom = townRom();
        // Person 2 moves onto the first warp's cell (1, 2): ROM bytes 5 and 6 carry the bias.
        put(rom, 0x300 + 13 + 1, {6, 5});
        w->loadMap(kTown, townLayout(), rom);
        QVERIFY(w->showEventPage());
        w->move(cellCentre(1, 2));
        QCOMPARE(status(), QStringLiteral("Y: 2 X: 1 Warp1 Offset: 100"));
        w->press(cellCentre(1, 2));
        w->move(cellCentre(1, 3));
        w->release(cellCentre(1, 3));
        QCOMPARE(int(w->events().WarpTable[0].bytes[0]), 3);
        QCOMPARE(int(w->events().PeopleTable[1].bytes[1]), 2);
        QVERIFY(window("WarpForm")->isVisible());
        QVERIFY(!window("PeopleForm")->isVisible());
        QCOMPARE(w->shownView(), w->expectedView());
    }

    void dragPastTheRightAndBottomEdges() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        // Cell (7, 1) holds person 2, whose record starts at 0x300 + 13.
        w->press(cellCentre(7, 1));
        // Out to the right: the event lands in column 10, which the 8 columns do not show.
        w->page().EventBoxMouseMove(32 * 10 + 4, 40);
        QCOMPARE(int(w->events().PeopleTable[1].bytes[2]), 10);
        // Far below: the person stops at row 251, the last its byte holds with the bias.
        w->page().EventBoxMouseMove(32 * 10 + 4, 32 * 300 + 1);
        QCOMPARE(int(w->events().PeopleTable[1].bytes[1]), 251);
        w->page().EventBoxMouseUp(Qt::LeftButton, 32 * 10 + 4, 32 * 300 + 1);
        QCOMPARE(w->shownView(), w->expectedView());
        // The cell the person left must be empty for the lookup too, not just in the drawing.
        QCOMPARE(w->page().GetEventData(7, 1).kind, EventKind::None);

        // It stays in its table and is saved like any other, with the bias.
        SaveEvents(w->events(), w->state().rom);
        // Column 10 is stored as 10 + 4 = 14, and row 251 as 251 + 4 = 255, the highest value a
        // byte can hold.
        QCOMPARE(int(quint8(w->state().rom.bytes()[0x300 + 13 + 2])), 14);
        QCOMPARE(int(quint8(w->state().rom.bytes()[0x300 + 13 + 1])), 255);
    }

    // A drag never wraps a coordinate round to the first cells: it stops at the largest cell the
    // record's byte can hold, and the ROM file saved holds exactly that.
    void dragStopsAtTheLargestStorableCell_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<int>("recordOffset");
        QTest::addColumn<int>("xAt");
        QTest::addColumn<int>("yAt");
        QTest::addColumn<int>("largestByte");
        // The row names give the first column that no longer fits. A person's 252 + 4 = 256 would
        // wrap to 0, so it stops at 251; a warp has no bias and stops at 255. Both end as 255 on
        // disk. The addition binds tighter than <<, so 0x300 + 13 is passed as one offset.
        QTest::newRow("person, column 252") << QPoint(7, 1) << 0x300 + 13 << 2 << 1 << 255;
        QTest::newRow("warp, column 256") << QPoint(1, 2) << 0x100 << 1 << 0 << 255;
    }
    void dragStopsAtTheLargestStorableCell() {
        QFETCH(QPoint, from);
        QFETCH(int, recordOffset);
        QFETCH(int, xAt);
        QFETCH(int, yAt);
        QFETCH(int, largestByte);
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        w->press(cellCentre(from.x(), from.y()));
        // The columns run across both limits, 251 for a person and 255 for a warp, and then far
        // beyond. Row 257 is too large for either kind from the first move on, so both coordinates
        // are tested at once.
        for (const int column : {250, 251, 252, 253, 256, 300})
            w->page().EventBoxMouseMove(32 * column + 4, 32 * 257 + 4);
        w->page().EventBoxMouseUp(Qt::LeftButton, 32 * 300 + 4, 32 * 257 + 4);
        const QString path = w->world.filePath(QStringLiteral("saved.gb"));
        w->form->document().saveRom(path);
        // The file is read back instead of the tables, so the check covers the clamped cell and
        // the bias added on saving together.
        const QByteArray disk = w->world.readBytes(QStringLiteral("saved.gb"));
        QCOMPARE(int(quint8(disk[recordOffset + xAt])), largestByte);
        QCOMPARE(int(quint8(disk[recordOffset + yAt])), largestByte);
    }

    void pressOnEmptyCellKeepsAWindowOpen() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        w->click(cellCentre(0, 5));
        QVERIFY(window("PeopleForm")->isVisible());
        w->click(cellCentre(7, 5));
        // Pressing an empty cell clears the selection but does not close a window. Only
        // hidePropertyWindows(), further down, takes them away.
        QCOMPARE(int(w->state().SelectedEvent.kind), int(EventKind::None));
        QVERIFY(window("PeopleForm")->isVisible());
        // An event of another kind opens its window beside it.
        w->click(cellCentre(1, 2));
        QVERIFY(window("PeopleForm")->isVisible());
        QVERIFY(window("WarpForm")->isVisible());
        w->page().hidePropertyWindows();
        QVERIFY(!window("PeopleForm")->isVisible());
        QVERIFY(!window("WarpForm")->isVisible());
    }

    void illegalBlockUnderTheEventsWarnsOnTheMapView() {
        w->loadMap(kTown, townLayout(), townRom());
        // Changed after the load and before the page is shown, so the drawing for the event page
        // is what meets the illegal block.
        w->state().map.MapData[0] = 0;
        QVERIFY(w->showEventPage());
        QCOMPARE(ui(w->form).MapBox()->statusTip(), QString::fromLatin1(kIllegalBlockHint));
        // Pixel (10, 10) lies in the first block, which shows the button colour of the palette in
        // place of tile graphics.
        QCOMPARE(w->shownView().pixel(10, 10), w->view()->palette().color(QPalette::Button).rgb());
        QCOMPARE(w->shownView(), w->expectedView());
    }

    void gridToggleRedrawsTheView() {
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
        ui(w->form).Grid1()->trigger();
        QVERIFY(w->state().grid);
        QCOMPARE(w->shownView(), w->expectedView());
        // x = 64 is the left edge of the second block, where the grid line runs.
        QCOMPARE(w->shownView().pixel(64, 10), qRgb(0, 0, 0));
    }
};

// These tests create widgets and pixmaps, so they need the full application object that this macro
// sets up, not the guiless variant.
QTEST_MAIN(TestEventPage)
#include "tst_eventpage.moc"
