// Hover, paint and pick on the map and the palette, without a window.
#include "core/document/EditorDocument.h"
#include "core/document/MapEditing.h"
#include "core/document/MapLoadSteps.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/map/MapPainting.h"
#include "core/map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QSignalSpy>
#include <QtTest>
#include <cstdlib>

namespace {
// Loads a map step by step without an EditorDocument, for tests of functions that take the parts
// of the state directly. The tileset comes first, then its block images, then the map. The caller
// keeps the world. A failed step ends the process, since QVERIFY cannot be used in a function that
// returns a value.
std::unique_ptr<EditorState> loadedMap(MapWorld& world, int offset, int width, int height,
                                       const QByteArray& bytes) {
    world.addStandardTileset();
    world.addMap("M", offset, width, height, bytes);
    auto state = world.openState();
    if (requestTileset(*state, 1).outcome != TilesetRequest::Outcome::Ready) qFatal("tileset does not load");
    buildBlockImages(*state, 1);
    if (!readMap(*state, "M").ok()) qFatal("map does not load");
    return state;
}

// The same map loaded through the document, as the map view paints it.
std::unique_ptr<EditorDocument> loadedDocument(MapWorld& world, int offset, int width, int height,
                                               const QByteArray& bytes) {
    world.addStandardTileset();
    world.addMap("M", offset, width, height, bytes);
    auto doc = std::make_unique<EditorDocument>(world.files().folderPath());
    doc->openRom(world.romPath());
    // Nothing has been edited yet, so answering No drops no work here.
    if (!doc->loadMap("M", AcceptAnswer::No).ok()) qFatal("map does not load");
    return doc;
}
} // namespace

class TestMapPainting : public QObject {
    Q_OBJECT

private slots:
    void mapStatusText_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        // x = 202 is column 3 and y = 127 is row 1 (cells are 64 pixels). In a map 10 wide that is
        // byte 1 * 10 + 3 = 13, which holds 2A, at 0x400 + 13 = 0x40D.
        QTest::newRow("example") << 0x400 << 3 * 64 + 10 << 64 + 63 << "X: 3 Y: 1 Block: 2A Offset: 40D";
        QTest::newRow("first cell") << 0x400 << 0 << 0 << "X: 0 Y: 0 Block: 01 Offset: 400";
        // The offset is padded to two digits, so 3 becomes 03. The palette's text pads it to one
        // digit only.
        QTest::newRow("two digits at least") << 0x3 << 0 << 0 << "X: 0 Y: 0 Block: 01 Offset: 03";
        // Row 2, column 9 is byte 29, and 0x12345 + 0x1D = 0x12362.
        QTest::newRow("more digits when needed")
            << 0x12345 << 9 * 64 << 2 * 64 << "X: 9 Y: 2 Block: 0F Offset: 12362";
    }
    void mapStatusText() {
        QFETCH(int, offset);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, text);
        // The largest offset, 0x12345, needs 30 bytes after it, so this ROM must be larger than
        // the 0x1000 bytes other tests use.
        MapWorld world(0x20000);
        QByteArray bytes = filled(30, 1);
        bytes[13] = char(0x2A);
        bytes[29] = char(0x0F);
        auto state = loadedMap(world, offset, 10, 3, bytes);
        const std::optional<MapCell> cell = hoverCell(state->paint, state->map, x, y);
        QVERIFY(cell);
        QCOMPARE(mapCellStatusText(state->map, *cell), text);
    }

    void hoverValidity_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("hoverIndex");
        // The index is row * width + column: 130 / 64 = 2 and 70 / 64 = 1 give 1 * 4 + 2 = 6.
        QTest::newRow("inside") << 130 << 70 << true << 6;
        QTest::newRow("last cell") << 255 << 191 << true << 11;
        // Column 4 in row 0 gives index 4, which is a real byte, the first cell of row 1. The
        // column must therefore be checked against the width; checking the index alone would
        // accept this position.
        QTest::newRow("right of the map") << 256 << 10 << false << 4;
        QTest::newRow("below the map") << 10 << 192 << false << 12;
        // C++ division truncates toward zero, so -1 / 64 is 0 and the index looks like that of the
        // first cell. The pointer position itself must be tested for being negative.
        QTest::newRow("left of the map") << -1 << 10 << false << 0;
        QTest::newRow("above the map") << 10 << -70 << false << -4;
        QTest::newRow("far right and below") << 100000 << 100000 << false << 1562 * 4 + 1562;
    }
    void hoverValidity() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, valid);
        QFETCH(int, hoverIndex);
        MapWorld world;
        auto state = loadedMap(world, 0x400, 4, 3, filled(12, 1));
        QCOMPARE(hoverCell(state->paint, state->map, x, y).has_value(), valid);
        // HoverIndex is written even when no cell is returned. It can be negative or past the end
        // of MapData, so it must not be used as an index unless the cell was valid.
        QCOMPARE(state->paint.HoverIndex, hoverIndex);
    }

    void paletteStatusText_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        // 130 / 64 = 2, so this is the third block. A block takes 16 bytes in the blockset: 0x800
        // + 2 * 16 = 0x820.
        QTest::newRow("example") << 0x800 << 130 << "Block: 03 Offset: 820";
        QTest::newRow("first block") << 0x800 << 0 << "Block: 01 Offset: 800";
        QTest::newRow("one digit at least") << 0x1 << 0 << "Block: 01 Offset: 1";
        // Palette numbers go beyond one byte: 255 + 1 = 0x100, at 0x800 + 255 * 16 = 0x17F0.
        QTest::newRow("block 256") << 0x800 << 255 * 64 << "Block: 100 Offset: 17F0";
        QTest::newRow("dragged below, no bound") << 0x800 << 300 * 64 << "Block: 12D Offset: 1AC0";
        // -10 / 64 truncates to 0, so up to 63 pixels above the top still read as block 1. From
        // -64 on the number falls: -64 / 64 + 1 = 0 and -200 / 64 + 1 = -2.
        QTest::newRow("dragged just above") << 0x800 << -10 << "Block: 01 Offset: 800";
        QTest::newRow("dragged one block above") << 0x800 << -64 << "Block: 00 Offset: 7F0";
        // Further up the block number is negative: 32-bit two's complement, as every hex text.
        QTest::newRow("dragged far above") << 0x800 << -200 << "Block: FFFFFFFE Offset: 7D0";
    }
    void paletteStatusText() {
        QFETCH(int, offset);
        QFETCH(int, y);
        QFETCH(QString, text);
        MapWorld world;
        auto state = world.openState();
        // Setting the offset is enough. The text is worked out from it and y, so no tileset has to
        // be loaded.
        state->tileset.BlocksetOffset = offset;
        // The :: is needed because this slot has the same name as the free function and would hide
        // it.
        QCOMPARE(::paletteStatusText(state->tileset, y), text);
    }

    void pressAndDragPaintTheCellsUnderThePointer() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 4, 2, filled(8, 1));
        doc->stateForEdit().paint.CurrentBlock = 3;
        // Set up after the load, so that it records the signals of painting. takeFirst() removes
        // each signal once it is checked, and the empty list at the end shows that no other one
        // came.
        QSignalSpy repainted(doc.get(), &EditorDocument::cellsChanged);
        QVERIFY(beginPaintStroke(*doc, 10, 70));
        QCOMPARE(repainted.takeFirst().at(0).toRect(), QRect(0, 1, 1, 1));
        QVERIFY(doc->state().paint.Painting);
        QVERIFY(doc->state().MapChanged);
        // The cells between the two positions are painted too, announced together.
        QVERIFY(continuePaintStroke(*doc, 200, 127));
        // (200, 127) is column 3, row 1. The rectangle begins at column 1, because the press
        // already painted and announced column 0.
        QCOMPARE(repainted.takeFirst().at(0).toRect(), QRect(1, 1, 3, 1));
        QVERIFY(!continuePaintStroke(*doc, 256, 70)); // right of the map
        QCOMPARE(doc->state().map.MapData, QByteArray::fromHex("0101010103030303"));
        endPaintStroke(*doc);
        // After the release, a move inside the map must paint nothing: cell (0, 0) keeps its 1.
        QVERIFY(!continuePaintStroke(*doc, 10, 10));
        QCOMPARE(doc->state().map.MapData, QByteArray::fromHex("0101010103030303"));
        QVERIFY(repainted.isEmpty());
        QCOMPARE(doc->mapHistory().count(), 1);
    }

    // Pointer positions of one stroke far apart, as a fast hand gives them: every cell on the
    // line between two successive positions is painted, in one step, and nothing off the map.
    void fastStrokePaintsEveryCellOnItsLine_data() {
        QTest::addColumn<QList<QPoint>>("positions");
        QTest::addColumn<QByteArray>("painted");
        // The map is 6 x 4 cells of block 1; the stroke paints block 3 ("3" in the rows below).
        QTest::newRow("along a row") << QList<QPoint>{{10, 70}, {360, 100}}
                                     << QByteArray("111111"
                                                   "333333"
                                                   "111111"
                                                   "111111");
        // 140 / 64 and 150 / 64 are both column 2, and 250 / 64 is row 3, the last one.
        QTest::newRow("down a column") << QList<QPoint>{{140, 10}, {150, 250}}
                                       << QByteArray("113111"
                                                     "113111"
                                                     "113111"
                                                     "113111");
        QTest::newRow("diagonal") << QList<QPoint>{{10, 10}, {230, 230}}
                                  << QByteArray("311111"
                                                "131111"
                                                "113111"
                                                "111311");
        // From (0, 0) to (5, 2) the row is 2 * x / 5, rounded to the nearest. The values 0, 0.4,
        // 0.8, 1.2, 1.6 and 2 give rows 0, 0, 1, 1, 2 and 2.
        QTest::newRow("shallow slope") << QList<QPoint>{{10, 10}, {330, 140}}
                                       << QByteArray("331111"
                                                     "113311"
                                                     "111133"
                                                     "111111");
        // Each move starts where the last one ended, so the three lines join at the corners (5, 0)
        // and (5, 3).
        QTest::newRow("several moves") << QList<QPoint>{{10, 10}, {330, 10}, {330, 230}, {10, 230}}
                                       << QByteArray("333333"
                                                     "111113"
                                                     "111113"
                                                     "333333");
        // Off the map on the right: the row's cells up to the edge, nothing of the next row.
        QTest::newRow("out on the right") << QList<QPoint>{{10, 70}, {700, 70}}
                                          << QByteArray("111111"
                                                        "333333"
                                                        "111111"
                                                        "111111");
        // Coming back from the left, from negative positions: the line's cells on the map.
        QTest::newRow("in from the left") << QList<QPoint>{{200, 10}, {-300, 10}, {200, 200}}
                                          << QByteArray("333311"
                                                        "111111"
                                                        "331111"
                                                        "113311");
        // A press and a move within the same cell paint that cell only.
        QTest::newRow("one cell") << QList<QPoint>{{70, 70}, {120, 120}}
                                  << QByteArray("111111"
                                                "131111"
                                                "111111"
                                                "111111");
    }
    void fastStrokePaintsEveryCellOnItsLine() {
        QFETCH(QList<QPoint>, positions);
        QFETCH(QByteArray, painted);
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 6, 4, filled(24, 1));
        doc->stateForEdit().paint.CurrentBlock = 3;
        // The press has no line behind it and paints its own cell; each later position draws a
        // line from the one before. The results are not checked, because some rows leave the map
        // on purpose.
        beginPaintStroke(*doc, positions[0].x(), positions[0].y());
        for (QPoint p : positions.mid(1))
            continuePaintStroke(*doc, p.x(), p.y());
        endPaintStroke(*doc);
        QByteArray expected = painted;
        // Turns the drawn digits into block numbers: '3' - '0' = 3.
        for (char& c : expected)
            c = char(c - '0');
        QCOMPARE(doc->state().map.MapData, expected);
        // However many moves the stroke had, one undo takes it back whole and clears MapChanged
        // with it.
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->undo();
        QCOMPARE(doc->state().map.MapData, filled(24, 1));
        QVERIFY(!doc->state().MapChanged);
        doc->redo();
        QCOMPARE(doc->state().map.MapData, expected);
    }

    void cellsOnALineFollowEachOther_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        // The line is a single point here, so the loop over the steps below does not run.
        QTest::newRow("same cell") << QPoint(2, 3) << QPoint(2, 3);
        QTest::newRow("long and flat") << QPoint(-5, 1) << QPoint(40, 7);
        QTest::newRow("steep, backwards") << QPoint(9, 30) << QPoint(2, -4);
        QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(-6, -6);
    }
    void cellsOnALineFollowEachOther() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        const std::vector<QPoint> line = cellsOnLine(from.x(), from.y(), to.x(), to.y());
        QCOMPARE(line.front(), from);
        QCOMPARE(line.back(), to);
        // There is one point for each step along the longer axis, with both ends included. From
        // (-5, 1) to (40, 7) that is max(45, 6) + 1 = 46 points.
        QCOMPARE(int(line.size()), std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) + 1);
        for (std::size_t i = 1; i < line.size(); ++i) {
            // Successive points may touch at a corner only, but none is skipped and none is
            // repeated. A skipped one would leave a gap in a painted stroke.
            const QPoint step = line[i] - line[i - 1];
            QVERIFY(std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1 && step != QPoint());
        }
    }

    // A press on a cell that holds the block already marks the map changed, as every left press
    // does, but it changes no byte: no step, and the steps that can be redone stay.
    void pressWithoutChangeMarksChangedButMakesNoStep() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 4, 2, filled(8, 1));
        // Leaves one undone step in the history. A new step would discard it, so canRedo() below
        // shows that the stroke added none.
        doc->push(new SetMapByte(doc->stateForEdit(), 7, 2));
        doc->undo();
        QVERIFY(!doc->state().MapChanged);
        doc->stateForEdit().paint.CurrentBlock = 1;
        QVERIFY(beginPaintStroke(*doc, 10, 10));
        QVERIFY(doc->state().MapChanged);
        QVERIFY(continuePaintStroke(*doc, 70, 10));
        endPaintStroke(*doc);
        // The step counted is the one undone above, which is still held for redo.
        QCOMPARE(doc->mapHistory().count(), 1);
        QVERIFY(doc->mapHistory().canRedo());
        QVERIFY(doc->state().MapChanged);
        // The user will be asked about unsaved changes although no byte of the map differs.
        QVERIFY(doc->needsAcceptQuestion());
        // Written or replaced, the map counts as unchanged again.
        doc->saveMap();
        QVERIFY(!doc->state().MapChanged);
    }

    // A stroke that starts on a cell holding its block and then changes others is one step; the
    // press's mark then goes with it, so undoing the step reaches the loaded map again.
    void strokeStartingOnItsOwnBlockIsOneStep() {
        MapWorld world;
        // Cell 0 already holds block 3, so the press changes no byte. The first real changes are
        // cells 1 and 2, made by the move.
        auto doc = loadedDocument(world, 0x400, 4, 2, QByteArray::fromHex("0301010101010101"));
        doc->stateForEdit().paint.CurrentBlock = 3;
        QVERIFY(beginPaintStroke(*doc, 10, 10));
        QVERIFY(continuePaintStroke(*doc, 140, 10));
        endPaintStroke(*doc);
        QCOMPARE(doc->state().map.MapData, QByteArray::fromHex("0303030101010101"));
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->undo();
        // The mark that the press set must not outlive the step. If it did, undo could not bring
        // back a map that counts as unchanged.
        QVERIFY(!doc->state().MapChanged);
    }

    // A block picked during a stroke can paint every changed cell back: the stroke is no step.
    void strokePaintedBackIsNoStep() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 4, 2, filled(8, 1));
        doc->stateForEdit().paint.CurrentBlock = 3;
        QVERIFY(beginPaintStroke(*doc, 10, 10));
        // The step is in the history from the press on, not from the release. It has to be taken
        // out again when the stroke ends with no byte changed.
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->stateForEdit().paint.CurrentBlock = 1;
        // Cell 1 holds block 1 already, and the start of the line, cell 0, is not painted again.
        // It takes the next move, back to cell 0, to restore that cell.
        QVERIFY(continuePaintStroke(*doc, 70, 10));
        QVERIFY(continuePaintStroke(*doc, 10, 10));
        endPaintStroke(*doc);
        QCOMPARE(doc->state().map.MapData, filled(8, 1));
        QCOMPARE(doc->mapHistory().count(), 0);
        // The step is gone but the mark of the press stays, as after a press that changes nothing.
        QVERIFY(doc->state().MapChanged);
    }

    // A stroke that comes back over its cells with other blocks is one step holding each cell's
    // block from before the stroke, whichever command of the stroke met the cell first.
    void strokeBackOverItsCellsUndoesToTheStart_data() {
        QTest::addColumn<QList<int>>("moves"); // block, column, row; the press first
        QTest::addColumn<QByteArray>("painted");
        // The press paints cell 0 with 3, the first move paints cells 1 and 2 with 3, and the
        // second paints cell 1 with 5. Cell 2 is where that last line starts, and it keeps its 3.
        QTest::newRow("back over a move's cell")
            << QList<int>{3, 0, 0, 3, 2, 0, 5, 1, 0} << QByteArray::fromHex("0305030101010101");
        QTest::newRow("a move's cell painted back")
            << QList<int>{3, 0, 0, 3, 2, 0, 1, 1, 0} << QByteArray::fromHex("0301030101010101");
        // Cell (0, 0) is painted 3 by the press and 2 on the way back. The last move runs
        // diagonally from there to (1, 1), so it touches no other cell.
        QTest::newRow("down, back and across")
            << QList<int>{3, 0, 0, 3, 0, 1, 2, 0, 0, 2, 1, 1} << QByteArray::fromHex("0201010103020101");
    }
    void strokeBackOverItsCellsUndoesToTheStart() {
        QFETCH(QList<int>, moves);
        QFETCH(QByteArray, painted);
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 4, 2, filled(8, 1));
        constexpr int kBlock = TilesetState::kBlockSize;
        for (qsizetype i = 0; i + 2 < moves.size(); i += 3) {
            doc->stateForEdit().paint.CurrentBlock = moves[i];
            // The extra 10 pixels put the pointer inside the cell and off its edge.
            const int x = moves[i + 1] * kBlock + 10, y = moves[i + 2] * kBlock + 10;
            QVERIFY(i == 0 ? beginPaintStroke(*doc, x, y) : continuePaintStroke(*doc, x, y));
        }
        endPaintStroke(*doc);
        QCOMPARE(doc->state().map.MapData, painted);
        QCOMPARE(doc->mapHistory().count(), 1);
        doc->undo();
        // In the first row of data, cell 1 went from 1 to 3 to 5. Undo must give the 1 from before
        // the stroke, not the 3 that the last move found there.
        QCOMPARE(doc->state().map.MapData, filled(8, 1));
        doc->redo();
        QCOMPARE(doc->state().map.MapData, painted);
    }

    void strokeAcrossAMapLoadStaysMarkedChanged() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 1, filled(2, 1));
        doc->stateForEdit().paint.CurrentBlock = 2;
        QVERIFY(beginPaintStroke(*doc, 10, 10));
        // A map load while the button is held clears MapChanged but not Painting.
        QVERIFY(doc->loadMap("M", AcceptAnswer::No).ok());
        QVERIFY(!doc->state().MapChanged);
        QVERIFY(doc->state().paint.Painting);
        QVERIFY(continuePaintStroke(*doc, 70, 10));
        // The load wiped out the mark set by the press, so the move has to set it again. Otherwise
        // the cell painted now could be dropped by the next load without a question.
        QVERIFY(doc->state().MapChanged);
    }

    void pressOffTheMapDoesNothing() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 2, filled(4, 1));
        // x = 128 is column 2, and this map has columns 0 and 1. A refused press must not set
        // Painting, or the moves after it would paint as part of a stroke that never began.
        QVERIFY(!beginPaintStroke(*doc, 128, 0));
        QVERIFY(!doc->state().paint.Painting);
        QVERIFY(!doc->state().MapChanged);
        QCOMPARE(doc->mapHistory().count(), 0);
    }

    void blockWithoutImageStoresItsLowByte_data() {
        QTest::addColumn<int>("currentBlock");
        QTest::addColumn<int>("byte");
        QTest::newRow("none built yet") << 0 << 0;
        // A map cell is one byte, so CurrentBlock loses its upper bits when it is stored: 256 &
        // 0xFF = 0, and in the next row 0x109 & 0xFF = 9.
        QTest::newRow("block 256") << 256 << 0;
        QTest::newRow("above the images") << 0x109 << 9;
    }
    void blockWithoutImageStoresItsLowByte() {
        QFETCH(int, currentBlock);
        QFETCH(int, byte);
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 1, filled(2, 1));
        doc->stateForEdit().paint.CurrentBlock = currentBlock;
        // 70 / 64 is cell 1, which holds 1 before the press, so the byte has to change in each row
        // of data.
        QVERIFY(beginPaintStroke(*doc, 70, 0));
        QCOMPARE(quint8(doc->state().map.MapData[1]), quint8(byte));
    }

    void pickFromMapTakesLegalBlocksOnly_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("picked");
        QTest::newRow("5") << 5 << true;
        QTest::newRow("last block") << MapWorld::kBlocks << true;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("above BlockCount") << MapWorld::kBlocks + 1 << false;
    }
    void pickFromMapTakesLegalBlocksOnly() {
        QFETCH(int, byte);
        QFETCH(bool, picked);
        MapWorld world;
        // The byte under test goes into cell 1, where (100, 10) lies.
        auto state = loadedMap(world, 0x400, 2, 1, QByteArray::fromHex("01") + QByteArray(1, char(byte)));
        const QByteArray before = state->map.MapData;
        QCOMPARE(pickFromMap(state->paint, state->map, state->tileset, 100, 10),
                 picked ? std::optional<int>(byte) : std::nullopt);
        QCOMPARE(state->paint.CurrentBlock, picked ? byte : 1);
        // Picking reads the map and must leave both its bytes and the MapChanged mark alone.
        QCOMPARE(state->map.MapData, before);
        QVERIFY(!state->MapChanged);
    }

    void pickFromPalette() {
        MapWorld world;
        auto state = world.openState();
        ::pickFromPalette(state->paint, 130);
        QCOMPARE(state->paint.CurrentBlock, 3);
        // Block 5 begins (5 - 1) * 64 = 256 pixels down the palette. This is the inverse of
        // picking, where 130 / 64 + 1 gives block 3.
        QCOMPARE(paletteScrollFor(5), 256);
    }
};

QTEST_GUILESS_MAIN(TestMapPainting)
#include "tst_mappainting.moc"
