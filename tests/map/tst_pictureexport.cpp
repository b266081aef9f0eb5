// Picture export: the map and the block set drawn band by band into PNG and BMP files.
#include "core/common/TolvaneError.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapLoadSteps.h"
#include "core/document/StateDrawing.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/map/PictureExport.h"
#include "core/map/TilesetLoader.h"
#include "support/MapWorld.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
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

// The colour type and bit depth of a PNG file's header.
struct PngHeader {
    int bitDepth = 0;
    int colourType = 0;
};
PngHeader pngHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = file.read(26);
    if (b.size() < 26 || b.mid(12, 4) != "IHDR") return {};
    return {quint8(b[24]), quint8(b[25])};
}

// pngcheck's verdict on a file: it reads every chunk and checks the CRCs and the zlib stream.
QString pngcheckProblem(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    if (tool.isEmpty())
        return QStringLiteral("pngcheck is missing: scripts/install-deps.sh --test-tools installs it");
    QProcess check;
    check.start(tool, {QStringLiteral("-q"), path});
    if (!check.waitForFinished(60000)) return QStringLiteral("pngcheck did not finish");
    if (check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0) return {};
    return QString::fromLocal8Bit(check.readAllStandardOutput() + check.readAllStandardError());
}

// A picture of the first count colours of a fixed list, in stripes and single pixels, so that
// every colour meets every filter case.
QRgb colourNumber(int n) {
    return qRgb((n * 37) & 0xFF, (n * 101 + 7) & 0xFF, (n * 13 + n / 5) & 0xFF);
}
int colourAt(int x, int y, int count) {
    return ((x / 3) * 7 + y * 3 + (x * y) % 5) % count;
}
BandPainter colourPainter(int count) {
    return [count](QPainter& painter, const QRect& band) {
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < band.width(); ++x) {
                painter.setPen(QColor(colourNumber(colourAt(x, y, count))));
                painter.drawPoint(x, y);
            }
    };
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
        // A band holds about a million pixels, in whole block rows where that many fit.
        QTest::newRow("1 x 1 png") << 1 << 1 << false;
        QTest::newRow("odd png") << 5001 << 401 << false;
        QTest::newRow("odd bmp (row padding)") << 5001 << 401 << true;
        QTest::newRow("two bands bmp") << 16384 << 128 << true;
        QTest::newRow("bands of one row png") << 600001 << 3 << false;
    }
    void bandsJoinExactly() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, bmp);
        auto colour = [](int x, int y) { return qRgb(x & 0xFF, y & 0xFF, (x * 7 + y * 13) & 0xFF); };
        QList<QRect> bands;
        const BandPainter draw = [&](QPainter& painter, const QRect& band) {
            bands << band;
            // Pixel by pixel into the band's image: drawn point by point, large bands take long.
            auto* image = static_cast<QImage*>(painter.device());
            for (int y = band.top(); y <= band.bottom(); ++y) {
                auto* line =
                    reinterpret_cast<QRgb*>(image->scanLine(painter.transform().map(QPoint(0, y)).y()));
                for (int x = 0; x < band.width(); ++x)
                    line[x] = colour(x, y);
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

    // An indexed picture takes the smallest bit depth that holds its colours and decodes to the
    // pixels the RGB picture holds; rows of any width pack exactly.
    void paletteTakesTheSmallestDepth_data() {
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("depth");
        QTest::newRow("1 colour") << 1 << 9 << 1;
        QTest::newRow("2 colours") << 2 << 37 << 1;
        QTest::newRow("3 colours") << 3 << 37 << 2;
        QTest::newRow("4 colours") << 4 << 5 << 2;
        QTest::newRow("5 colours") << 5 << 37 << 4;
        QTest::newRow("16 colours") << 16 << 64 << 4;
        QTest::newRow("17 colours") << 17 << 37 << 8;
        QTest::newRow("256 colours") << 256 << 300 << 8;
    }
    void paletteTakesTheSmallestDepth() {
        QFETCH(int, colours);
        QFETCH(int, width);
        QFETCH(int, depth);
        const int height = 150;
        PngSettings png;
        for (int n = 0; n < colours; ++n)
            png.palette.append(colourNumber(n));
        // In another order than the picture's first pixels: indices are looked up, not counted.
        std::reverse(png.palette.begin(), png.palette.end());
        QVERIFY(exportPicture(path("indexed.png"), PictureFormat::Png, QSize(width, height),
                              colourPainter(colours), png));
        QVERIFY(!exportPicture(path("rgb.png"), PictureFormat::Png, QSize(width, height),
                               colourPainter(colours)));
        QCOMPARE(pngHeader(path("indexed.png")).colourType, 3);
        QCOMPARE(pngHeader(path("indexed.png")).bitDepth, depth);
        QCOMPARE(pngHeader(path("rgb.png")).colourType, 2);
        QCOMPARE(pngHeader(path("rgb.png")).bitDepth, 8);
        const QString problem = pngcheckProblem(path("indexed.png"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QImage indexed = decoded(path("indexed.png"), "png");
        QCOMPARE(indexed, decoded(path("rgb.png"), "png"));
        QCOMPARE(indexed.size(), QSize(width, height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (indexed.pixel(x, y) != colourNumber(colourAt(x, y, colours)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    // A drawing that meets a colour the palette lacks is written as RGB, never with a wrong index.
    void colourOutsideThePaletteWritesRgb() {
        PngSettings png;
        for (int n = 0; n < 4; ++n)
            png.palette.append(colourNumber(n));
        QVERIFY(!exportPicture(path("five.png"), PictureFormat::Png, QSize(40, 300), colourPainter(5), png));
        QCOMPARE(pngHeader(path("five.png")).colourType, 2);
        const QImage image = decoded(path("five.png"), "png");
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 40; ++x)
                if (image.pixel(x, y) != colourNumber(colourAt(x, y, 5)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        QCOMPARE(QDir(dir.path()).entryList({"five*"}, QDir::Files), QStringList{"five.png"});
    }

    // The map and blocks pictures count their colours from the block images: with the grid and
    // illegal cells (black and white) they still decode to the screen's drawing.
    void indexedMapAndBlocksMatchTheScreen_data() {
        QTest::addColumn<bool>("grid");
        QTest::newRow("plain") << false;
        QTest::newRow("grid") << true;
    }
    void indexedMapAndBlocksMatchTheScreen() {
        QFETCH(bool, grid);
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        state->grid = grid;
        PngSettings png;
        png.indexed = true;
        const MapPictureReport report = exportMapPicture(*state, path("map.png"), PictureFormat::Png, png);
        QVERIFY(report.indexed);
        QVERIFY(report.illegalBlockSeen);
        QCOMPARE(pngHeader(path("map.png")).colourType, 3);
        const QString problem = pngcheckProblem(path("map.png"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(decoded(path("map.png"), "png"), drawnMap(*state));
        const auto colours = mapPictureColours(*state);
        QVERIFY(colours);
        QVERIFY(colours->contains(qRgb(255, 255, 255)));
        QVERIFY(colours->contains(qRgb(0, 0, 0)));

        QVERIFY(exportBlocksPicture(*state, path("blocks.png"), PictureFormat::Png, png));
        QCOMPARE(pngHeader(path("blocks.png")).colourType, 3);
        QCOMPARE(decoded(path("blocks.png"), "png"), drawnBlocks(*state));
        // Asked for BMP, the picture stays 24-bit.
        QVERIFY(!exportMapPicture(*state, path("map.bmp"), PictureFormat::Bmp, png).indexed);
        QCOMPARE(decoded(path("map.bmp"), "bmp"), drawnMap(*state));
    }

    // A map's PNG is put together from its cells, each drawn once: the file is byte for byte the
    // one the map drawn whole band by band gives, with the grid or without, with illegal cells
    // and cells past the end of the map's bytes, as RGB and indexed.
    void mapFromCellsIsTheDrawnMap_data() {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<int>("missing"); // cells past the end of the map's bytes
        QTest::newRow("rgb") << false << false << 0;
        QTest::newRow("rgb grid") << true << false << 0;
        QTest::newRow("rgb grid short") << true << false << 2;
        QTest::newRow("indexed") << false << true << 0;
        QTest::newRow("indexed grid") << true << true << 0;
        QTest::newRow("indexed short") << false << true << 4;
    }
    void mapFromCellsIsTheDrawnMap() {
        QFETCH(bool, grid);
        QFETCH(bool, indexed);
        QFETCH(int, missing);
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        state->grid = grid;
        state->map.MapData.chop(missing);
        PngSettings png;
        png.indexed = indexed;
        const MapPictureReport report = exportMapPicture(*state, path("cells.png"), PictureFormat::Png, png);
        QCOMPARE(report.indexed, indexed);
        QVERIFY(report.illegalBlockSeen);
        PngSettings drawn;
        if (indexed) drawn.palette = *mapPictureColours(*state);
        QCOMPARE(exportPicture(path("drawn.png"), PictureFormat::Png, mapPictureSize(*state),
                               mapPicturePainter(*state), drawn),
                 indexed);
        QFile cells(path("cells.png")), whole(path("drawn.png"));
        QVERIFY(cells.open(QIODevice::ReadOnly));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QCOMPARE(cells.readAll(), whole.readAll());
        QCOMPARE(decoded(path("cells.png"), "png"), drawnMap(*state));
    }

    // A map without an illegal cell says so.
    void legalMapReportsNoIllegalCell() {
        MapWorld world;
        QByteArray bytes;
        for (int i = 0; i < 6; ++i)
            bytes.append(char(1 + i % MapWorld::kBlocks));
        auto state = loadedMap(world, 3, 2, bytes);
        for (bool indexed : {false, true}) {
            PngSettings png;
            png.indexed = indexed;
            QVERIFY(!exportMapPicture(*state, path("legal.png"), PictureFormat::Png, png).illegalBlockSeen);
            QCOMPARE(decoded(path("legal.png"), "png"), drawnMap(*state));
        }
    }

    // A map of more than 256 colours is counted as such and written as RGB.
    void manyColoursStayRgb() {
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        for (int b = 0; b < 2; ++b) {
            QImage& image = state->tileset.BlockImages[size_t(b)];
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    image.setPixel(x, y, qRgb(b * 100 + x, y, 7));
        }
        QVERIFY(!mapPictureColours(*state));
        PngSettings png;
        png.indexed = true;
        QVERIFY(!exportMapPicture(*state, path("many.png"), PictureFormat::Png, png).indexed);
        QCOMPARE(pngHeader(path("many.png")).colourType, 2);
        QCOMPARE(decoded(path("many.png"), "png"), drawnMap(*state));
    }

    // The file does not depend on the cores used, and every form passes pngcheck.
    void rgbIsTheSameOnAnyNumberOfCores() {
        MapWorld world;
        auto state = loadedMap(world, 3, 5, tallMap());
        QByteArray first;
        for (int threads : {1, 2, 5, 0}) {
            PngSettings png;
            png.threads = threads;
            const QString file = path(QStringLiteral("cores%1.png").arg(threads));
            exportPicture(file, PictureFormat::Png, QSize(700, 900), colourPainter(200), png);
            const QString problem = pngcheckProblem(file);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QFile bytes(file);
            QVERIFY(bytes.open(QIODevice::ReadOnly));
            if (first.isEmpty())
                first = bytes.readAll();
            else
                QCOMPARE(bytes.readAll(), first);
        }
        const QImage image = decoded(path("cores1.png"), "png");
        for (int y = 0; y < 900; y += 7)
            for (int x = 0; x < 700; ++x)
                if (image.pixel(x, y) != colourNumber(colourAt(x, y, 200)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }

    // A thin picture is drawn in bands of many block rows, as many pixels as a square one's, so
    // that it costs no more a pixel; a wide one in bands of fewer rows.
    void thinPicturesAreDrawnInLargeBands_data() {
        QTest::addColumn<bool>("bmp");
        QTest::newRow("png") << false;
        QTest::newRow("bmp") << true;
    }
    void thinPicturesAreDrawnInLargeBands() {
        QFETCH(bool, bmp);
        QList<QRect> bands;
        const int height = 64 * 600;
        const BandPainter draw = [&](QPainter& painter, const QRect& band) {
            bands << band;
            painter.fillRect(band, QColor(qRgb(band.top() & 0xFF, 9, 9)));
        };
        exportPicture(path("thin"), bmp ? PictureFormat::Bmp : PictureFormat::Png, QSize(64, height), draw);
        QVERIFY2(bands.size() <= 10, qPrintable(QString::number(bands.size())));
        int rows = 0;
        for (const QRect& band : bands) {
            rows += band.height();
            QCOMPARE(band.width(), 64);
        }
        QCOMPARE(rows, height);
        const QImage image = decoded(path("thin"), bmp ? "bmp" : "png");
        QCOMPARE(image.size(), QSize(64, height));
        for (const QRect& band : bands)
            QCOMPARE(image.pixel(63, band.bottom()), qRgb(band.top() & 0xFF, 9, 9));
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
        // Wide enough for bands of fewer than 64 rows: the third band is drawn after the first
        // bytes are written.
        QVERIFY_THROWS_EXCEPTION(TolvaneError,
                                 exportPicture(target, PictureFormat::Png, QSize(20000, 64 * 5), failing));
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
