// Speed, memory and file size of the picture export, set against drawing the whole picture into
// one QImage and saving it with QImage::save. Each export runs in a child process of its own, so
// its peak memory is that process's high-water mark. Maps are random blocks (the worst case for
// the encoder) and realistic ones (the demo's town and route repeated: large areas of a few
// blocks, as real maps are); thin pictures must cost no more a pixel than square ones.
#include "BenchWorld.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/StateDrawing.h"
#include "core/document/EditorState.h"
#include "core/map/MapDrawing.h"
#include "core/map/PictureExport.h"
#include "core/map/TilesetLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
std::unique_ptr<EditorState> makeWorld(const QString& kind, int width, int height) {
    if (kind == QLatin1String("real")) return realisticWorld(width, height);
    QRandomGenerator random(42);
    const QImage tiles = gameBoyTiles(random);
    return benchWorld(width, height, tiles, random);
}

qint64 highWaterKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// child WAY KIND WIDTH HEIGHT OUT [LEVEL]: one export; prints seconds, the peak memory added by
// the export (KiB) and the file size.
int runChild(const QStringList& args) {
    const QString way = args[0];
    const int width = args[2].toInt(), height = args[3].toInt();
    const QString out = args[4];
    PngSettings png;
    if (args.size() > 5) png.compressionLevel = args[5].toInt();
    auto state = makeWorld(args[1], width, height);
    const qint64 before = highWaterKiB();
    QElapsedTimer timer;
    timer.start();
    if (way == QLatin1String("pal")) {
        png.indexed = true;
        if (!exportMapPicture(*state, out, PictureFormat::Png, png).indexed) return 2;
    } else if (way == QLatin1String("png") || way == QLatin1String("bmp")) {
        // As the editor and the command line export a map.
        exportMapPicture(*state, out, way == QLatin1String("bmp") ? PictureFormat::Bmp : PictureFormat::Png, png);
    } else {
        QImage image(width * 64, height * 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawMap(painter, image.rect(), *state, Qt::white);
        }
        if (!image.save(out, way == QLatin1String("qbmp") ? "BMP" : "PNG")) return 2;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %lld %lld\n", seconds, highWaterKiB() - before, QFileInfo(out).size());
    return 0;
}

struct Figures {
    double fastest = 0, slowest = 0; // seconds
    double peakMiB = 0;
    double sizeKiB = 0;
    bool ok = false;
};

Figures runInChild(const QStringList& args, int repeats) {
    Figures figures;
    for (int run = 0; run < repeats; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("child")} + args);
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || parts.size() != 3) {
            std::fprintf(stderr, "child %s failed\n", qPrintable(args.join(' ')));
            return {};
        }
        const double seconds = parts[0].toDouble();
        figures.fastest = run == 0 ? seconds : std::min(figures.fastest, seconds);
        figures.slowest = std::max(figures.slowest, seconds);
        figures.peakMiB = std::max(figures.peakMiB, parts[1].toDouble() / 1024);
        figures.sizeKiB = parts[2].toDouble() / 1024;
        figures.ok = true;
    }
    return figures;
}

void printRow(const char* map, const char* way, const Figures& f, double pixels) {
    if (!f.ok) {
        std::printf("%-22s %-14s | failed\n", map, way);
        return;
    }
    std::printf("%-22s %-14s | %7.3f-%-7.3f %9.1f %11.1f | %6.2f\n", map, way, f.fastest, f.slowest, f.peakMiB,
                f.sizeKiB, 1e9 * f.fastest / pixels);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("child")) return runChild(args.mid(1));

    // "bench_export [REPEATS [LEVEL [ONLY]]]": runs each export REPEATS times (default 3); LEVEL
    // (0: the default) tries another compression level for our PNG writer.
    const int repeats = std::max(1, args.value(0, QStringLiteral("3")).toInt());
    const QStringList level = args.value(1).toInt() > 0 ? args.mid(1, 1) : QStringList{};
    const QString only = args.value(2); // runs only the maps whose label holds this
    QTemporaryDir dir;
    std::printf("Picture export of maps of 64-pixel blocks, each way in a child process, %d runs:\n", repeats);
    std::printf("%-22s %-14s | %15s %9s %11s | %6s\n", "map (blocks)", "writer", "seconds", "peak MiB",
                "file KiB", "ns/px");
    struct Way {
        const char* name;
        QString child;
        bool ours;
    };
    const Way ways[] = {{"PNG (RGB)", QStringLiteral("png"), true},
                        {"PNG (palette)", QStringLiteral("pal"), true},
                        {"QImage PNG", QStringLiteral("qpng"), false},
                        {"BMP", QStringLiteral("bmp"), true},
                        {"QImage BMP", QStringLiteral("qbmp"), false}};
    for (const char* kind : {"random", "real"}) {
        for (int side : {60, 255}) {
            const QString sideText = QString::number(side);
            const QByteArray label = QStringLiteral("%1 %2x%2").arg(QLatin1String(kind), sideText).toLatin1();
            for (const Way& way : ways) {
                if (!only.isEmpty() && !QString::fromLatin1(label).contains(only)) continue;
                if (way.child == QLatin1String("pal") && kind == QLatin1String("random")) {
                    // Random Game Boy tiles hold about a thousand colours.
                    std::printf("%-22s %-14s | more than 256 colours: written as RGB\n", label.constData(), way.name);
                    continue;
                }
                const QString out = dir.filePath(QStringLiteral("map.%1").arg(way.child));
                const Figures f = runInChild(
                    QStringList{way.child, QLatin1String(kind), sideText, sideText, out} + (way.ours ? level : QStringList{}),
                    repeats);
                printRow(label.constData(), way.name, f, double(side) * side * 4096);
                QFile::remove(out);
            }
        }
    }
    // Thin pictures: as many pixels as a square map of about 255 x 255 blocks, or a sixth of it.
    struct Thin {
        int width, height;
        const char* way;
    };
    for (const Thin& thin : {Thin{1, 70000, "bmp"}, Thin{65536, 1, "png"}, Thin{1, 44544, "png"}}) {
        if (!only.isEmpty() && !QStringLiteral("random %1x%2").arg(thin.width).arg(thin.height).contains(only)) continue;
        const QString out = dir.filePath(QStringLiteral("thin.%1").arg(QLatin1String(thin.way)));
        const Figures f = runInChild(QStringList{QLatin1String(thin.way), QStringLiteral("random"),
                                                 QString::number(thin.width), QString::number(thin.height), out} +
                                         level,
                                     repeats);
        const QByteArray label = QStringLiteral("random %1x%2").arg(thin.width).arg(thin.height).toLatin1();
        printRow(label.constData(), thin.way[0] == 'b' ? "BMP" : "PNG (RGB)", f,
                 double(thin.width) * thin.height * 4096);
        QFile::remove(out);
    }
    std::printf("ns/px: the fastest run's time a pixel; a thin picture should cost no more a pixel than a\n"
                "square one. Peak: memory added by the export, beyond the ROM image and the tileset.\n");
    return 0;
}
