// The event layer's core: which event a cell holds, the status texts, the icons, the drawing
// of the events over the map and the drag step.
#include "EventFixture.h"
#include "core/document/EditorDocument.h"
#include "core/document/EventEditing.h"
#include "core/document/StateDrawing.h"
#include "core/events/EventDrawing.h"
#include "core/events/EventIcons.h"
#include "core/events/EventLayer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Warps and signposts keep the row in byte 0 and the column in byte 1. The count is not touched,
// so a record can also be placed beyond it.
void placeWarp(EventTables& ev, int i, int column, int row) {
    ev.WarpTable[size_t(i)].bytes[1] = std::uint8_t(column);
    ev.WarpTable[size_t(i)].bytes[0] = std::uint8_t(row);
}
void placeSignpost(EventTables& ev, int i, int column, int row) {
    ev.SignpostTable[size_t(i)].bytes[1] = std::uint8_t(column);
    ev.SignpostTable[size_t(i)].bytes[0] = std::uint8_t(row);
}
// People have one more byte in front, so the row is in byte 1 and the column in byte 2. These are
// cells as held in memory, without the bias of the ROM.
void placePerson(EventTables& ev, int i, int column, int row) {
    ev.PeopleTable[size_t(i)].bytes[2] = std::uint8_t(column);
    ev.PeopleTable[size_t(i)].bytes[1] = std::uint8_t(row);
}

// Warps at (1, 2) and (3, 2), one signpost at (5, 5), people 1-3 at (6, 0), (6, 1), (7, 1).
EventTables exampleTables() {
    // The three offsets differ so that a status text shows which table its address came from.
    // Tests that need another layout change this one in place.
    EventTables ev;
    ev.WarpCount = 2;
    ev.WarpOffset = 74928;
    placeWarp(ev, 0, 1, 2);
    placeWarp(ev, 1, 3, 2);
    ev.SignpostCount = 1;
    ev.SignpostOffset = 0x3000;
    placeSignpost(ev, 0, 5, 5);
    ev.PeopleCount = 3;
    ev.PeopleOffset = 0x2A000;
    placePerson(ev, 0, 6, 0);
    placePerson(ev, 1, 6, 1);
    placePerson(ev, 2, 7, 1);
    // Records beyond the counts are never looked at.
    placeWarp(ev, 2, 0, 0);
    placePerson(ev, 3, 0, 0);
    return ev;
}

// Works on its own copy of the image, so one background can serve several expectations. Nested
// calls stack icons, with the outermost one on top.
QImage blend(QImage under, const QImage& icon, QPoint at) {
    QPainter p(&under);
    p.drawImage(at, icon);
    return under;
}
} // namespace

// Before each test init() builds a new world and document and fills the document's state with the
// example tables. The drawing tests paint that state into an image and compare single cells with
// the bare map blended with the icon. The drag tests go through the document instead and watch the
// signal that names the cells to repaint.
class TestEventLayer : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<EditorDocument> doc;
    // Points into the document and is set anew by init(). It must not be used once that document
    // has been replaced.
    EditorState* state = nullptr;
    EventIcons icons;
    const QColor fill = QColor(212, 208, 200);

    QImage draw(const QRect& clip, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        // Whatever is not painted stays magenta, so the clip test can recognise pixels outside the
        // clip as untouched.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.setClipRect(clip);
        DrawEvents(painter, clip, *state, icons, fill);
        return image;
    }
    // The map alone, as DrawMap draws it under the icons.
    QImage mapOnly(QSize size) {
        // The same drawing with empty tables gives the background for the comparisons. The real
        // tables are put back before returning, because tests go on using the state afterwards.
        EventTables saved = state->events;
        state->events = EventTables();
        QImage image = draw(QRect(QPoint(0, 0), size), size);
        state->events = saved;
        return image;
    }
    // The view square of the cells an emission of eventCellsChanged names.
    static QRect repaintedSquare(const QSignalSpy& spy, int i) {
        // The signal carries a rectangle in cells, not pixels. Only its top-left cell is turned
        // into a view square, so cell (1, 2) gives the pixels from (32, 64), 32 wide and high.
        const QRect cells = spy.at(i).at(0).toRect();
        return eventCellRect(cells.x(), cells.y());
    }
    static QImage cell(const QImage& image, int column, int row) {
        return image.copy(eventCellRect(column, row));
    }

private slots:
    void init() {
        world = std::make_unique<TestWorld>();
        doc = std::make_unique<EditorDocument>(world->folderPath());
        state = &doc->stateForEdit();
        giveMap(*state, 4, 3);
        state->events = exampleTables();
    }

    // The arguments are pixels and a cell is 32 of them wide, so (40, 70) lies in column 1, row 2.
    // The address is the table's offset plus the record's position, in hexadecimal: 74928 is
    // 124B0, the second warp lies 5 bytes on at 124B5, and the third person is at 2A000 + 2*13 =
    // 2A01A.
    void statusTexts_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("first warp") << 40 << 70 << "Y: 2 X: 1 Warp1 Offset: 124B0";
        QTest::newRow("second warp") << 127 << 95 << "Y: 2 X: 3 Warp2 Offset: 124B5";
        QTest::newRow("signpost") << 160 << 160 << "Y: 5 X: 5 Singpost 1 Offset: 3000";
        QTest::newRow("third person") << 224 << 32 << "Y: 1 X: 7 People 3 Offset: 2A01A";
        QTest::newRow("empty cell") << 0 << 0 << "Y: 0 X: 0 No event";
        // A point outside the view still gets its cell by division, 100000 / 32 = 3125 and 9000 /
        // 32 = 281, and simply finds no event there.
        QTest::newRow("far beyond the view") << 100000 << 9000 << "Y: 281 X: 3125 No event";
    }
    void statusTexts() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, text);
        QCOMPARE(eventStatusText(state->events, x, y), text);
    }

    void addressHasAtLeastTwoDigits() {
        state->events.SignpostOffset = 5;
        QCOMPARE(eventStatusText(state->events, 160, 160), QStringLiteral("Y: 5 X: 5 Singpost 1 Offset: 05"));
    }

    // Warps come before signposts and signposts before people, whatever their index. Within one
    // kind the lowest index wins: people 1 and 2 share the cell, and index 1 is returned.
    void sharedCellPicksByKindThenIndex_data() {
        QTest::addColumn<bool>("warp");
        QTest::addColumn<bool>("signpost");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::newRow("warp and person: the warp") << true << false << int(EventKind::Warp) << 1;
        QTest::newRow("signpost and person: the signpost") << false << true << int(EventKind::Signpost) << 0;
        QTest::newRow("all three: the warp") << true << true << int(EventKind::Warp) << 1;
        QTest::newRow("person alone") << false << false << int(EventKind::Person) << 1;
    }
    void sharedCellPicksByKindThenIndex() {
        QFETCH(bool, warp);
        QFETCH(bool, signpost);
        QFETCH(int, kind);
        QFETCH(int, index);
        EventTables& ev = state->events;
        // Person 2 and person 3 share (6, 1) with whatever the row adds.
        placePerson(ev, 2, 6, 1);
        if (warp) placeWarp(ev, 1, 6, 1);
        if (signpost) placeSignpost(ev, 0, 6, 1);
        const EventHit hit = GetEventData(ev, 6, 1);
        QCOMPARE(int(hit.kind), kind);
        QCOMPARE(int(hit.index), index);
    }

    void recordsBeyondTheCountAndColumnsAbove255NeverMatch() {
        // Warp 2 and person 3 both lie at (0, 0), but the counts of 2 and 3 end just before them.
        QCOMPARE(GetEventData(state->events, 0, 0).kind, EventKind::None);
        // Now a counted warp really lies at (0, 0). If the lookup cut its arguments down to a
        // byte, 256 would become 0 and find it.
        placeWarp(state->events, 0, 0, 0);
        QCOMPARE(GetEventData(state->events, 256, 0).kind, EventKind::None);
        QCOMPARE(GetEventData(state->events, 0, 256).kind, EventKind::None);
    }

    void iconsAreHalfTransparentEverywhere_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("warp") << int(EventKind::Warp);
        QTest::newRow("signpost") << int(EventKind::Signpost);
        QTest::newRow("person") << int(EventKind::Person);
    }
    void iconsAreHalfTransparentEverywhere() {
        QFETCH(int, kind);
        const QImage icon = makeEventIcon(EventKind(kind));
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.format(), QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(qAlpha(icon.pixel(x, y)), 128);
        // The window icons are a separate picture, 16 pixels square and fully opaque.
        const QImage small = makeWindowIcon(EventKind(kind));
        QCOMPARE(small.size(), QSize(16, 16));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(qAlpha(small.pixel(x, y)), 255);
    }

    void iconsLookAsDescribed() {
        // Colours are tested by range and not by exact value, so shading may vary a little. The
        // alpha is not looked at here.
        auto isYellow = [](QRgb c) { return qRed(c) > 200 && qGreen(c) > 180 && qBlue(c) < 80; };
        const QImage warp = makeEventIcon(EventKind::Warp);
        const QImage sign = makeEventIcon(EventKind::Signpost);
        const QImage person = makeEventIcon(EventKind::Person);
        // The letter's left stroke: all three letters begin with one in their second row.
        for (const QImage* icon : {&warp, &sign, &person})
            QVERIFY(isYellow(icon->pixel(9, 9)));
        // The squares: violet, orange, green at the top shading to cyan at the bottom.
        const QRgb violet = warp.pixel(4, 4);
        QVERIFY(qRed(violet) > qGreen(violet) && qBlue(violet) > qGreen(violet));
        const QRgb orange = sign.pixel(4, 4);
        QVERIFY(qRed(orange) > 200 && qGreen(orange) > 80 && qGreen(orange) < 180 && qBlue(orange) < 80);
        const QRgb top = person.pixel(4, 2);
        const QRgb bottom = person.pixel(4, 29);
        QVERIFY(qGreen(top) > qRed(top) && qGreen(top) > qBlue(top));
        QVERIFY(qBlue(bottom) > 180 && qGreen(bottom) > 180 && qRed(bottom) < 80);
        // Bevelled: lighter at the top-left edge, darker at the bottom-right edge.
        const QRgb middle = warp.pixel(4, 16);
        QVERIFY(qGray(warp.pixel(0, 16)) > qGray(middle));
        QVERIFY(qGray(warp.pixel(31, 16)) < qGray(middle));
        QVERIFY(qGray(warp.pixel(16, 0)) > qGray(warp.pixel(16, 4)));
        QVERIFY(qGray(warp.pixel(16, 31)) < qGray(warp.pixel(16, 4)));
        // Three different letters: only the W has its sixth row's second pixel, only the P
        // its fifth row's first.
        QVERIFY(isYellow(warp.pixel(12, 21)));
        QVERIFY(!isYellow(sign.pixel(12, 21)) && !isYellow(person.pixel(12, 21)));
        QVERIFY(isYellow(person.pixel(9, 18)));
        QVERIFY(!isYellow(sign.pixel(9, 18)));
    }

    void drawsIconsOverTheMap() {
        // The view is 8 by 6 cells, enough for the rightmost person in column 7 and the signpost
        // in row 5.
        const QSize size(256, 192);
        const QImage image = draw(QRect(QPoint(0, 0), size), size);
        const QImage map = mapOnly(size);
        QCOMPARE(cell(image, 1, 2), blend(cell(map, 1, 2), icons.warp, {0, 0}));
        QCOMPARE(cell(image, 7, 1), blend(cell(map, 7, 1), icons.person, {0, 0}));
        QCOMPARE(cell(image, 5, 5), blend(cell(map, 5, 5), icons.signpost, {0, 0}));
        QCOMPARE(cell(image, 0, 0), cell(map, 0, 0));
        // A half-transparent icon lets the block show through.
        const QRgb square = icons.warp.pixel(4, 4);
        // Pixel (36, 68) is 4 right and 4 down within cell (1, 2), the same spot as icon pixel (4,
        // 4). It must equal neither the map alone nor the icon's plain colour, so it is a mixture.
        QVERIFY(image.pixel(36, 68) != map.pixel(36, 68));
        QVERIFY(image.pixel(36, 68) != qRgb(qRed(square), qGreen(square), qBlue(square)));
    }

    void personLiesOnTopOfWarpInOneCell() {
        placePerson(state->events, 0, 1, 2);
        const QSize size(256, 192);
        const QImage image = draw(QRect(QPoint(0, 0), size), size);
        const QImage under = cell(mapOnly(size), 1, 2);
        const QImage expected = blend(blend(under, icons.warp, {0, 0}), icons.person, {0, 0});
        QCOMPARE(cell(image, 1, 2), expected);
        // Shows that the two stacking orders give different pictures. Without it the comparison
        // above could pass whichever icon lay on top.
        QVERIFY(expected != blend(blend(under, icons.person, {0, 0}), icons.warp, {0, 0}));
    }

    void drawsOnlyTheCellsOfTheClip() {
        const QSize size(256, 192);
        // The clip holds cell (1, 2) and half of (2, 2); the warp at (3, 2) lies outside.
        const QRect clip(32, 64, 48, 32);
        const QImage image = draw(clip, size);
        QCOMPARE(image.pixel(31, 64), qRgb(255, 0, 255));
        QCOMPARE(image.pixel(96, 64), qRgb(255, 0, 255));
        const QImage whole = draw(QRect(QPoint(0, 0), size), size);
        // Inside the clip the partial drawing must match the full one, including the half cell, or
        // repainting a part would leave seams.
        QCOMPARE(image.copy(clip), whole.copy(clip));
    }

    void corruptedPersonIsDrawnInItsColumn() {
        // A person kept with column 2 (a ROM byte below the bias) is drawn in column 2.
        placePerson(state->events, 0, 2, 0);
        const QSize size(256, 192);
        const QImage image = draw(QRect(QPoint(0, 0), size), size);
        QCOMPARE(cell(image, 2, 0), blend(cell(mapOnly(size), 2, 0), icons.person, {0, 0}));
    }

    void hugeCountsDrawWithinTheTables() {
        EventTables& ev = state->events;
        // Counts can be larger than the number of records held, so the drawing has to stop at the
        // end of the table and not only at the count.
        ev.WarpCount = 100000;
        ev.SignpostCount = 256;
        ev.PeopleCount = 300;
        for (int i = 0; i < EventTables::kCapacity; ++i)
            placePerson(ev, i, 254, 254);
        // The view is just 2 by 2 cells, and the other people stand at (254, 254), far outside it.
        // This one is brought back to a cell that can be seen.
        placePerson(ev, 254, 0, 0);
        const QSize size(64, 64);
        const QImage image = draw(QRect(QPoint(0, 0), size), size);
        QVERIFY(cell(image, 0, 0) != cell(mapOnly(size), 0, 0));
    }

    void dragStepMovesTheSelectedRecord() {
        EventDrag drag;
        // The press is given in pixels, (40, 70) for the first warp in cell (1, 2), while the drag
        // steps below are given in cells.
        QVERIFY(beginEventDrag(*doc, drag, 40, 70));
        QCOMPARE(int(state->SelectedEvent.kind), int(EventKind::Warp));
        QVERIFY(state->MapChanged);
        // Watched only from here on, so signals sent by the press do not add to the two expected
        // from the move.
        QSignalSpy repainted(doc.get(), &EditorDocument::eventCellsChanged);
        // Staying in the same cell is no move: it returns false and sends no repaint signal.
        QVERIFY(!continueEventDrag(*doc, drag, 1, 2));
        QVERIFY(continueEventDrag(*doc, drag, 2, 2));
        // One signal for the cell the warp left and one for the cell it entered. Without the first
        // its old icon would stay on the screen.
        QCOMPARE(repainted.size(), 2);
        QCOMPARE(repaintedSquare(repainted, 0), QRect(32, 64, 32, 32));
        QCOMPARE(repaintedSquare(repainted, 1), QRect(64, 64, 32, 32));
        QCOMPARE(int(state->events.WarpTable[0].bytes[1]), 2);
        QCOMPARE(int(state->events.WarpTable[0].bytes[0]), 2);
        QCOMPARE(doc->mapHistory().count(), 1);
    }

    // Past the view the person goes on, but stops at the last cell its bytes hold with the bias
    // rather than wrapping round to the first cells.
    void dragPastTheEdgeStopsAtTheLargestCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("just right of the view") << 8 << 2 << 8 << 2;
        QTest::newRow("below the view") << 1 << 40 << 1 << 40;
        QTest::newRow("column 251") << 251 << 2 << 251 << 2;
        // A person is stored in the ROM with 4 added to each coordinate. Column 251 becomes 255,
        // the largest byte, while 252 would become 256 and wrap to 0.
        QTest::newRow("column 252") << 252 << 2 << 251 << 2;
        QTest::newRow("column 300") << 300 << 2 << 251 << 2;
        QTest::newRow("row 511") << 1 << 511 << 1 << 251;
    }
    void dragPastTheEdgeStopsAtTheLargestCell() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(int, y);
        EventDrag drag;
        // The third person at (7, 1): people keep x in byte 2 and y in byte 1.
        QVERIFY(beginEventDrag(*doc, drag, 7 * 32 + 5, 32 + 5));
        QSignalSpy repainted(doc.get(), &EditorDocument::eventCellsChanged);
        QVERIFY(continueEventDrag(*doc, drag, column, row));
        QCOMPARE(int(state->events.PeopleTable[2].bytes[2]), x);
        QCOMPARE(int(state->events.PeopleTable[2].bytes[1]), y);
        // The square repainted is where the record now shows, wherever the pointer is.
        QCOMPARE(repaintedSquare(repainted, repainted.size() - 1), eventCellRect(x, y));
        // The drag remembers the clamped cell and not the pointer's, so the next step starts from
        // where the record really is.
        QCOMPARE(drag.DragColumn, x);
        QCOMPARE(drag.DragRow, y);
    }

    void dragWritesNothingOnceTheRecordIsGone() {
        EventDrag drag;
        QVERIFY(beginEventDrag(*doc, drag, 224, 32));
        const EventTables before = state->events;
        // The person being dragged has index 2, which a count of 2 no longer covers. The bytes are
        // still in the table, but the step must check the count and leave all 13 as they were.
        state->events.PeopleCount = 2;
        QVERIFY(!continueEventDrag(*doc, drag, 0, 0));
        QCOMPARE(bytesOf(state->events.PeopleTable[2].bytes, 13), bytesOf(before.PeopleTable[2].bytes, 13));
    }

    void pressOnEmptyCellSelectsNothing() {
        EventDrag drag;
        // Set beforehand to show that a press on an empty cell clears an earlier selection.
        // Clearing it is not an edit, so MapChanged stays false.
        state->SelectedEvent = {EventKind::Warp, 1};
        QVERIFY(!beginEventDrag(*doc, drag, 0, 0));
        QCOMPARE(int(state->SelectedEvent.kind), int(EventKind::None));
        QVERIFY(!drag.DraggingEvent);
        QVERIFY(!state->MapChanged);
    }
};

QTEST_MAIN(TestEventLayer)
#include "tst_eventlayer.moc"
