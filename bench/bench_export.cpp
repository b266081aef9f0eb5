// Speed, memory and file size of the picture export, set against drawing the whole picture into
// one QImage and saving it with QImage::save. Each export runs in a child process of its own, so
// its peak memory is that process's high-water mark. Maps are random blocks (the worst case for
// the encoder) and realistic ones (the demo's town and route repeated: large areas of a few
// blocks, as real maps are); thin pictures must cost no more a pixel than square ones.
#include "BenchWorld.h"
#include "core/document/EditorState.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/StateDrawing.h"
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
#include <vector>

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
        exportMapPicture(*state, out, way == QLatin1String("bmp") ? PictureFormat::Bmp : PictureFormat::Png,
                         png);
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
    std::vector<double> seconds;
    double peakMiB = 0;
    double sizeKiB = 0;
    bool failed = false;

    double median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

// One run of program's child with args, added to figures.
void runInChild(const QString& program, const QStringList& args, Figures& figures) {
    if (figures.failed) return;
    QProcess child;
    child.start(program, QStringList{QStringLiteral("child")} + args);
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || parts.size() != 3) {
        std::fprintf(stderr, "child %s failed\n", qPrintable(args.join(' ')));
        figures.failed = true;
        return;
    }
    figures.seconds.push_back(parts[0].toDouble());
    figures.peakMiB = std::max(figures.peakMiB, parts[1].toDouble() / 1024);
    figures.sizeKiB = parts[2].toDouble() / 1024;
}

void printRow(const char* map, const char* way, const Figures& f, double pixels, const Figures* old) {
    if (f.failed || f.seconds.empty()) {
        std::printf("%-16s %-14s | failed\n", map, way);
        return;
    }
    const auto [fastest, slowest] = std::minmax_element(f.seconds.begin(), f.seconds.end());
    std::printf("%-16s %-14s | %7.3f %7.3f-%-7.3f %9.1f %11.1f | %6.2f", map, way, f.median(), *fastest,
                *slowest, f.peakMiB, f.sizeKiB, 1e9 * f.median() / pixels);
    if (old && !old->failed && !old->seconds.empty())
        std::printf(" | %5.2fx %5.2fx", f.median() / old->median(), f.sizeKiB / old->sizeKiB);
    std::printf("\n");
    std::fflush(stdout);
}

QByteArray loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("unknown");
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("child")) return runChild(args.mid(1));

    // "bench_export [REPEATS [LEVEL [ONLY [OLD]]]]": runs each export REPEATS times (default 5),
    // the ways taking turns so that each sees the same load; LEVEL (0: the default) tries another
    // compression level for our PNG writer; ONLY "-" runs every map. OLD is a bench_export built
    // from an earlier commit whose child takes the same arguments: its PNG writer is run in turn
    // with ours, and the last columns give our figures as a share of its.
    const int repeats = std::max(1, args.value(0, QStringLiteral("5")).toInt());
    const QStringList level = args.value(1).toInt() > 0 ? args.mid(1, 1) : QStringList{};
    const QString only =
        args.value(2) == QLatin1String("-") ? QString() : args.value(2); // maps whose label holds this
    const QString old = args.value(3);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    std::printf(
        "Picture export of maps of 64-pixel blocks, each way in a child process, %d runs each, in turn;\n"
        "load average at the start: %s\n",
        repeats, loadAverage().constData());
    std::printf("%-16s %-14s | %7s %15s %9s %11s | %6s%s\n", "map (blocks)", "writer", "median",
                "fastest-slowest", "peak MiB", "file KiB", "ns/px",
                old.isEmpty() ? "" : " | time  size (of the old)");
    struct Way {
        const char* name;
        QString child;
        bool ours;
        QString program;
    };
    std::vector<Way> ways;
    if (!old.isEmpty()) ways.push_back({"PNG (old)", QStringLiteral("png"), false, old});
    ways.push_back({"PNG (RGB)", QStringLiteral("png"), true, self});
    ways.push_back({"PNG (palette)", QStringLiteral("pal"), true, self});
    ways.push_back({"QImage PNG", QStringLiteral("qpng"), false, self});
    ways.push_back({"BMP", QStringLiteral("bmp"), true, self});
    ways.push_back({"QImage BMP", QStringLiteral("qbmp"), false, self});
    for (const char* kind : {"random", "real"}) {
        for (int side : {60, 255}) {
            const QString sideText = QString::number(side);
            const QByteArray label = QStringLiteral("%1 %2x%2").arg(QLatin1String(kind), sideText).toLatin1();
            if (!only.isEmpty() && !QString::fromLatin1(label).contains(only)) continue;
            std::vector<Figures> figures(ways.size());
            for (int run = 0; run < repeats; ++run)
                for (size_t w = 0; w < ways.size(); ++w) {
                    const Way& way = ways[w];
                    // Random Game Boy tiles hold about a thousand colours.
                    if (way.child == QLatin1String("pal") && kind == QLatin1String("random")) continue;
                    const QString out = dir.filePath(QStringLiteral("map%1.%2").arg(w).arg(way.child));
                    runInChild(way.program,
                               QStringList{way.child, QLatin1String(kind), sideText, sideText, out} +
                                   (way.ours ? level : QStringList{}),
                               figures[w]);
                    QFile::remove(out);
                }
            for (size_t w = 0; w < ways.size(); ++w) {
                if (ways[w].child == QLatin1String("pal") && kind == QLatin1String("random")) {
                    std::printf("%-16s %-14s | more than 256 colours: written as RGB\n", label.constData(),
                                ways[w].name);
                    continue;
                }
                const bool comparable =
                    !old.isEmpty() && w > 0 &&
                    (ways[w].child == QLatin1String("png") || ways[w].child == QLatin1String("pal"));
                printRow(label.constData(), ways[w].name, figures[w], double(side) * side * 4096,
                         comparable ? &figures[0] : nullptr);
            }
        }
    }
    // Thin pictures: as many pixels as a square map of about 255 x 255 blocks, or a sixth of it.
    struct Thin {
        int width, height;
        const char* way;
    };
    for (const Thin& thin : {Thin{1, 70000, "bmp"}, Thin{65536, 1, "png"}, Thin{1, 44544, "png"}}) {
        const QByteArray label = QStringLiteral("random %1x%2").arg(thin.width).arg(thin.height).toLatin1();
        if (!only.isEmpty() && !QString::fromLatin1(label).contains(only)) continue;
        const QString out = dir.filePath(QStringLiteral("thin.%1").arg(QLatin1String(thin.way)));
        Figures f;
        for (int run = 0; run < repeats; ++run)
            runInChild(self,
                       QStringList{QLatin1String(thin.way), QStringLiteral("random"),
                                   QString::number(thin.width), QString::number(thin.height), out} +
                           level,
                       f);
        printRow(label.constData(), thin.way[0] == 'b' ? "BMP" : "PNG (RGB)", f,
                 double(thin.width) * thin.height * 4096, nullptr);
        QFile::remove(out);
    }
    std::printf(
        "median, fastest-slowest: seconds; ns/px: the median time a pixel, a thin picture should cost\n"
        "no more a pixel than a square one. Peak: memory added by the export, beyond the ROM image\n"
        "and the tileset (the most of any run). Load average at the end: %s\n",
        loadAverage().constData());
    return 0;
}
