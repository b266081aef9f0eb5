// Hover, paint and pick on the map and the palette, without a window.
#include "document/EditorDocument.h"
#include "map/MapDrawing.h"
#include "map/MapLoader.h"
#include "map/MapPainting.h"
#include "map/PaintCommand.h"
#include "map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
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
        QTest::newRow("example") << 0x400 << 3 * 64 + 10 << 64 + 63 << "X: 3 Y: 1 Block: 2A Offset: 40D";
        QTest::newRow("first cell") << 0x400 << 0 << 0 << "X: 0 Y: 0 Block: 01 Offset: 400";
        QTest::newRow("two digits at least") << 0x3 << 0 << 0 << "X: 0 Y: 0 Block: 01 Offset: 03";
        QTest::newRow("more digits when needed")
            << 0x12345 << 9 * 64 << 2 * 64 << "X: 9 Y: 2 Block: 0F Offset: 12362";
    }
    void mapStatusText() {
        QFETCH(int, offset);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, text);
        MapWorld world(0x20000);
        QByteArray bytes = filled(30, 1);
        bytes[13] = char(0x2A);
        bytes[29] = char(0x0F);
        auto state = loadedMap(world, offset, 10, 3, bytes);
        const std::optional<MapCell> cell = hoverCell(*state, x, y);
        QVERIFY(cell);
        QCOMPARE(mapCellStatusText(*state, *cell), text);
    }

    void hoverValidity_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("hoverIndex");
        QTest::newRow("inside") << 130 << 70 << true << 6;
        QTest::newRow("last cell") << 255 << 191 << true << 11;
        QTest::newRow("right of the map") << 256 << 10 << false << 4;
        QTest::newRow("below the map") << 10 << 192 << false << 12;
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
        QCOMPARE(hoverCell(*state, x, y).has_value(), valid);
        QCOMPARE(state->paint.HoverIndex, hoverIndex);
    }

    void paletteStatusText_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << 0x800 << 130 << "Block: 03 Offset: 820";
        QTest::newRow("first block") << 0x800 << 0 << "Block: 01 Offset: 800";
        QTest::newRow("one digit at least") << 0x1 << 0 << "Block: 01 Offset: 1";
        QTest::newRow("block 256") << 0x800 << 255 * 64 << "Block: 100 Offset: 17F0";
        QTest::newRow("dragged below, no bound") << 0x800 << 300 * 64 << "Block: 12D Offset: 1AC0";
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
        state->tileset.BlocksetOffset = offset;
        QCOMPARE(::paletteStatusText(*state, y), text);
    }

    void pressAndDragPaintTheCellsUnderThePointer() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 4, 2, filled(8, 1));
        doc->state().paint.CurrentBlock = 3;
        QSignalSpy repainted(doc.get(), &EditorDocument::cellsChanged);
        QVERIFY(beginPaintStroke(*doc, 10, 70));
        QCOMPARE(repainted.takeFirst().at(0).toRect(), QRect(0, 1, 1, 1));
        QVERIFY(doc->state().paint.Painting);
        QVERIFY(doc->state().MapChanged);
        QVERIFY(continuePaintStroke(*doc, 200, 127));
        QCOMPARE(repainted.takeFirst().at(0).toRect(), QRect(3, 1, 1, 1));
        QVERIFY(!continuePaintStroke(*doc, 256, 70)); // right of the map
        QCOMPARE(doc->state().map.MapData, QByteArray::fromHex("0101010103010103"));
        endPaintStroke(*doc);
        QVERIFY(!continuePaintStroke(*doc, 70, 70));
        QCOMPARE(doc->state().map.MapData, QByteArray::fromHex("0101010103010103"));
        QVERIFY(repainted.isEmpty());
        QCOMPARE(doc->undoStack().count(), 1);
    }

    void strokeAcrossAMapLoadStaysMarkedChanged() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 1, filled(2, 1));
        doc->state().paint.CurrentBlock = 2;
        QVERIFY(beginPaintStroke(*doc, 10, 10));
        // A map load while the button is held clears MapChanged but not Painting.
        QVERIFY(doc->loadMap("M", AcceptAnswer::No).ok());
        QVERIFY(!doc->state().MapChanged);
        QVERIFY(doc->state().paint.Painting);
        QVERIFY(continuePaintStroke(*doc, 70, 10));
        QVERIFY(doc->state().MapChanged);
    }

    void pressOffTheMapDoesNothing() {
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 2, filled(4, 1));
        QVERIFY(!beginPaintStroke(*doc, 128, 0));
        QVERIFY(!doc->state().paint.Painting);
        QVERIFY(!doc->state().MapChanged);
        QCOMPARE(doc->undoStack().count(), 0);
    }

    void blockWithoutImageStoresItsLowByte_data() {
        QTest::addColumn<int>("currentBlock");
        QTest::addColumn<int>("byte");
        QTest::newRow("none built yet") << 0 << 0;
        QTest::newRow("block 256") << 256 << 0;
        QTest::newRow("above the images") << 0x109 << 9;
    }
    void blockWithoutImageStoresItsLowByte() {
        QFETCH(int, currentBlock);
        QFETCH(int, byte);
        MapWorld world;
        auto doc = loadedDocument(world, 0x400, 2, 1, filled(2, 1));
        doc->state().paint.CurrentBlock = currentBlock;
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
        auto state = loadedMap(world, 0x400, 2, 1, QByteArray::fromHex("01") + QByteArray(1, char(byte)));
        const QByteArray before = state->map.MapData;
        QCOMPARE(pickFromMap(*state, 100, 10), picked ? std::optional<int>(byte) : std::nullopt);
        QCOMPARE(state->paint.CurrentBlock, picked ? byte : 1);
        QCOMPARE(state->map.MapData, before);
        QVERIFY(!state->MapChanged);
    }

    void pickFromPalette() {
        MapWorld world;
        auto state = world.openState();
        ::pickFromPalette(*state, 130);
        QCOMPARE(state->paint.CurrentBlock, 3);
        QCOMPARE(paletteScrollFor(5), 256);
    }
};

QTEST_GUILESS_MAIN(TestMapPainting)
#include "tst_mappainting.moc"
