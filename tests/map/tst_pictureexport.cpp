// Picture export: the map and the block set drawn band by band into PNG and BMP files.
#include "common/TolvaneError.h"
#include "map/MapDrawing.h"
#include "map/MapLoader.h"
#include "map/PictureExport.h"
#include "map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtTest>

namespace {
std::unique_ptr<EditorState> loadedMap(MapWorld& world, int width, int height, const QByteArray& bytes) {
    world.addStandardTileset();
    world.addMap("M", 0x400, width, height, bytes, "comment");
    auto state = world.openState();
    if (requestTileset(*state, 1).outcome != TilesetRequest::Outcome::Ready) qFatal("tileset does not load");
    buildBlockImages(*state, 1);
    if (!readMap(*state, "M").ok()) qFatal("map does not load");
    return state;
}

// What the screen's drawing gives on a fresh white picture.
QImage drawnMap(EditorState& state) {
    QImage image(64 * state.map.MapWidth, 64 * state.map.MapHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawMap(painter, image.rect(), state, Qt::white);
    return image;
}
QImage drawnBlocks(const EditorState& state) {
    QImage image(64, 64 * state.tileset.BlockCount, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawBlocks(painter, state, image.rect());
    return image;
}

QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}

QImage decoded(const QString& path, const QByteArray& format) {
    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    return image.convertToFormat(QImage::Format_RGB32);
}

// A map of 3 x 5 blocks (taller than a band), with two illegal cells.
QByteArray tallMap() {
    QByteArray bytes;
    for (int i = 0; i < 15; ++i)
        bytes.append(char(1 + i % MapWorld::kBlocks));
    bytes[4] = char(0);
    bytes[12] = char(MapWorld::kBlocks + 1);
    return bytes;
}
} // namespace

class TestPictureExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void filterIndexChoosesTheFormat() {
        QCOMPARE(pictureFormatForFilter(0), PictureFormat::Png);
        QCOMPARE(pictureFormatForFilter(1), PictureFormat::Bmp);
        QCOMPARE(pictureFormatForFilter(2), PictureFormat::Png);
    }

    void picturesMatchTheScreensDrawing_data() {
        QTest::addColumn<bool>("bmp");
        QTest::addColumn<bool>("grid");
        QTest::newRow("png") << false << false;
        QTest::newRow("png, grid") << false << true;
        QTest::newRow("bmp") << true << false;
        QTest::newRow("bmp, grid") << true << true;
    }
    void picturesMatchTheScreensDrawing() {
        QFETCH(bool, bmp);
        QFETCH(bool, grid);
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        state->grid = grid;
        const PictureFormat format = bmp ? PictureFormat::Bmp : PictureFormat::Png;
        const QByteArray formatName = bmp ? "bmp" : "png";

        const DrawReport report = exportMapPicture(*state, path("map.pic"), format);
        QCOMPARE(formatOf(path("map.pic")), formatName);
        const QImage map = decoded(path("map.pic"), formatName);
        QCOMPARE(map.size(), QSize(3 * 64, 5 * 64));
        QCOMPARE(map, drawnMap(*state));
        // An illegal cell is white inside a black outline; the grid, when on, outlines legal cells.
        QCOMPARE(map.pixel(64 + 1, 64 + 1), qRgb(255, 255, 255));
        QCOMPARE(map.pixel(64, 64 + 30), qRgb(0, 0, 0));
        QCOMPARE(map.pixel(0, 30) == qRgb(0, 0, 0), grid);
        QVERIFY(report.illegalBlockSeen);

        exportBlocksPicture(*state, path("blocks.pic"), format);
        const QImage blocks = decoded(path("blocks.pic"), formatName);
        QCOMPARE(blocks.size(), QSize(64, 64 * MapWorld::kBlocks));
        QCOMPARE(blocks, drawnBlocks(*state));
        QCOMPARE(blocks.pixel(0, 64 * 3 + 30) == qRgb(0, 0, 0), grid);
    }

    void bmpIsUncompressedTwentyFourBits() {
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        exportMapPicture(*state, path("plain.bmp"), PictureFormat::Bmp);
        QFile file(path("plain.bmp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray b = file.readAll();
        auto u16 = [&](int at) { return quint8(b[at]) | quint8(b[at + 1]) << 8; };
        auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
        QCOMPARE(b.left(2), QByteArray("BM"));
        QCOMPARE(qint64(u32(2)), b.size());
        QCOMPARE(u16(28), 24);
        QCOMPARE(u32(30), 0u);
        QCOMPARE(b.size(), 54 + 192 * 3 * 320);
    }

    // Bands of any height join without a seam or a lost row, also when the last is short.
    void bandsJoinExactly_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bmp");
        QTest::newRow("1 x 1 png") << 1 << 1 << false;
        QTest::newRow("odd png") << 37 << 201 << false;
        QTest::newRow("odd bmp (row padding)") << 37 << 201 << true;
        QTest::newRow("two bands bmp") << 10 << 128 << true;
    }
    void bandsJoinExactly() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, bmp);
        auto colour = [](int x, int y) { return qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF); };
        QList<QRect> bands;
        const BandPainter draw = [&](QPainter& painter, const QRect& band) {
            bands << band;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = 0; x < band.width(); ++x) {
                    painter.setPen(QColor(colour(x, y)));
                    painter.drawPoint(x, y);
                }
        };
        exportPicture(path("bands"), bmp ? PictureFormat::Bmp : PictureFormat::Png, QSize(width, height),
                      draw);
        const QImage image = decoded(path("bands"), bmp ? "bmp" : "png");
        QCOMPARE(image.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (image.pixel(x, y) != colour(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        int rows = 0;
        for (const QRect& band : bands)
            rows += band.height();
        QCOMPARE(rows, height);
        QVERIFY(bands.size() > 1 || height <= 64);
        if (!bmp) return;
        // Row padding is zero, never what memory happened to hold.
        QFile file(path("bands"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const int rowBytes = (width * 3 + 3) & ~3;
        QCOMPARE(bytes.size(), 54 + rowBytes * height);
        for (int y = 0; y < height; ++y)
            for (int b = width * 3; b < rowBytes; ++b)
                QCOMPARE(int(bytes[54 + y * rowBytes + b]), 0);
    }

    void failureMidwayLeavesNoFileAndKeepsTheOldOne() {
        const QString target = path("keep.png");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
        old.close();
        int calls = 0;
        const BandPainter failing = [&](QPainter&, const QRect&) {
            if (++calls == 3) throw TolvaneError(QStringLiteral("Out of space"));
        };
        QVERIFY_THROWS_EXCEPTION(TolvaneError,
                                 exportPicture(target, PictureFormat::Png, QSize(64, 64 * 5), failing));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old picture"));
        old.close();
        QCOMPARE(QDir(dir.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.png"});
    }

    void unwritableTargetIsReportedAsCannotCreate() {
        QFile blocker(path("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = path("blocker/map.png");
        try {
            exportPicture(target, PictureFormat::Png, QSize(64, 64), [](QPainter&, const QRect&) {});
            QFAIL("the export should have failed");
        } catch (const TolvaneError& e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(target)),
                     qPrintable(e.text()));
        }
    }

    void emptyPictureIsRefused() {
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        state->tileset.BlockCount = 0;
        QVERIFY_THROWS_EXCEPTION(TolvaneError,
                                 exportBlocksPicture(*state, path("none.png"), PictureFormat::Png));
        QVERIFY(!QFile::exists(path("none.png")));
    }
};

QTEST_MAIN(TestPictureExport)
#include "tst_pictureexport.moc"
