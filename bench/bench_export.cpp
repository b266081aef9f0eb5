// Speed, memory and file size of the picture export, set against drawing the whole picture into
// one QImage and saving it with QImage::save. Each export runs in a child process of its own, so
// its peak memory is that process's high-water mark.
#include "BenchWorld.h"
#include "document/EditorState.h"
#include "map/MapDrawing.h"
#include "map/PictureExport.h"
#include "map/TilesetLoader.h"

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
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {
// Blocks are made of random Game Boy tiles, the map of random blocks.
std::unique_ptr<EditorState> makeWorld(int side) {
    QRandomGenerator random(42);
    const QImage tiles = gameBoyTiles(random);
    return benchWorld(side, tiles, random);
}

qint64 highWaterKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Child: one export; prints seconds, the peak memory added by the export (KiB) and the file size.
int runChild(const QStringList& args) {
    const QString way = args[0];
    const bool bmp = args[1] == QLatin1String("bmp");
    const int side = args[2].toInt();
    const QString out = args[3];
    PngSettings png;
    if (args.size() > 4 && way == QLatin1String("bands")) png.compressionLevel = args[4].toInt();
    auto state = makeWorld(side);
    const qint64 before = highWaterKiB();
    QElapsedTimer timer;
    timer.start();
    if (way == QLatin1String("bands")) {
        exportPicture(out, bmp ? PictureFormat::Bmp : PictureFormat::Png, mapPictureSize(*state),
                      mapPicturePainter(*state), png);
    } else if (way == QLatin1String("write")) {
        // The machine's limit: as many bytes as the file, written through a QSaveFile as ours are.
        const qint64 total = args[4].toLongLong();
        const QByteArray chunk(4 << 20, '\x5A');
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly)) return 2;
        for (qint64 left = total; left > 0; left -= chunk.size())
            file.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
        if (!file.commit()) return 2;
    } else {
        QImage image(side * 64, side * 64, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            DrawMap(painter, image.rect(), *state, Qt::white);
        }
        if (!image.save(out, bmp ? "BMP" : "PNG")) return 2;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%.3f %lld %lld\n", seconds, highWaterKiB() - before, QFileInfo(out).size());
    return 0;
}

struct Figures {
    double seconds = 0;
    double peakMiB = 0;
    double sizeMiB = 0;
};

Figures runInChild(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("child")} + args);
    child.waitForFinished(-1);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || parts.size() != 3) {
        std::fprintf(stderr, "child %s failed\n", qPrintable(args.join(' ')));
        return {};
    }
    return {parts[0].toDouble(), parts[1].toDouble() / 1024, parts[2].toDouble() / (1024 * 1024)};
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args[0] == QLatin1String("child")) return runChild(args.mid(1));

    // "bench_export level" tries another compression level for the band-wise export.
    const QStringList pngArgs = args.mid(0, 1);
    QTemporaryDir dir;
    std::printf("Picture export of a map of N x N random blocks (64 pixels a block), each way in a child "
                "process:\n");
    std::printf("%-10s %-4s | %9s %9s %9s | %9s %9s %9s | %6s %6s %6s | %9s %6s\n", "map", "fmt", "bands s",
                "peak MiB", "file MiB", "QImage s", "peak MiB", "file MiB", "time", "memory", "size",
                "write s", "bands");
    for (int side : {60, 255}) {
        for (const char* format : {"png", "bmp"}) {
            const QString size = QString::number(side);
            const QString out = dir.filePath(QStringLiteral("%1.%2").arg(size, format));
            const Figures ours = runInChild(QStringList{"bands", format, size, out} + pngArgs);
            const Figures qt = runInChild(QStringList{"qimage", format, size, out});
            const QString bytes = QString::number(qint64(ours.sizeMiB * 1024 * 1024));
            const Figures write = runInChild(QStringList{"write", format, size, out, bytes});
            std::printf(
                "%-10s %-4s | %9.2f %9.1f %9.1f | %9.2f %9.1f %9.1f | %5.2fx %5.2fx %5.2fx | %9.2f %5.2fx\n",
                qPrintable(size + "x" + size), format, ours.seconds, ours.peakMiB, ours.sizeMiB, qt.seconds,
                qt.peakMiB, qt.sizeMiB, ours.seconds / qt.seconds, ours.peakMiB / qt.peakMiB,
                ours.sizeMiB / qt.sizeMiB, write.seconds, ours.seconds / write.seconds);
            std::fflush(stdout);
        }
    }
    std::printf("goals: time at most 0.50x, file at most 1.25x, peak under 64 MiB beyond the ROM image\n"
                "write s: the file's bytes written through a QSaveFile (with its sync to disk), the limit\n");
    return 0;
}
