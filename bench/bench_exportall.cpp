// export-all on a world of a few hundred maps: the time on one core and on all of them, and the
// share of the one-core time spent outside the PNG encoder (loading the maps and drawing their
// bands, measured alone). Each run is a child process of its own, pinned to the cores it may use.
#include "BenchWorld.h"
#include "core/document/EditorState.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapBatch.h"
#include "core/document/MapSession.h"
#include "core/map/PictureExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sched.h>

namespace {
constexpr int kMaps = 300;
constexpr int kTilesets = 3;
// A blockset takes 16 x 128 = 2048 bytes, so the three of them fill 0x4000 to 0x57FF and the first
// map starts at 0x5800.
constexpr int kBlocks = 128;
constexpr int kBlocksetOffset = 0x4000;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Maps of 16 to 48 blocks a side, of random legal blocks, in ten areas.
void makeWorld(const QString& folder) {
    // With a fixed seed every run of the benchmark exports the same maps.
    QRandomGenerator random(7);
    const QImage tiles = gameBoyTiles(random);
    tiles.save(folder + QStringLiteral("/tiles.bmp"), "BMP");

    QByteArray rom(kBlocksetOffset, '\0');
    QByteArray tilesets, maps, areas;
    // Sections count from 1. The ROM's size is written as the start offset before the blockset is
    // appended, so the text and the bytes must stay in this order; the maps below work the same
    // way.
    for (int t = 1; t <= kTilesets; ++t) {
        tilesets += QStringLiteral("[%1]\nStart offset=%2\nBlocks=%3\nTiles=tiles.bmp\n")
                        .arg(t)
                        .arg(rom.size())
                        .arg(kBlocks)
                        .toLatin1();
        for (int i = 0; i < 16 * kBlocks; ++i)
            rom.append(char(random.bounded(256)));
    }
    for (int m = 0; m < kMaps; ++m) {
        // bounded(33) gives 0 to 32, hence sides of 16 to 48 blocks.
        const int w = 16 + random.bounded(33), h = 16 + random.bounded(33);
        // The tilesets take turns: Map 0 uses 1, Map 2 uses 3 and Map 3 uses 1 again.
        maps += QStringLiteral("[Map %1]\nTileset=%2\nStart offset=%3\nX size=%4\nY size=%5\n")
                    .arg(m)
                    .arg(1 + m % kTilesets)
                    .arg(rom.size())
                    .arg(w)
                    .arg(h)
                    .toLatin1();
        // Blocks run from 1 to 128, so 0 does not occur in a map.
        for (int i = 0; i < w * h; ++i)
            rom.append(char(1 + random.bounded(kBlocks)));
    }
    for (int a = 0; a < 10; ++a) {
        areas += QStringLiteral("[Area %1]\n").arg(a).toLatin1();
        // Area 2 names Map 60 to Map 89 under the keys 1 to 30. The export takes its maps from
        // these areas, so a map left out here would not be exported.
        for (int k = 0; k < kMaps / 10; ++k)
            areas += QStringLiteral("%1=Map %2\n").arg(k + 1).arg(a * (kMaps / 10) + k).toLatin1();
    }
    writeFile(folder + QStringLiteral("/rom.gb"), rom);
    writeFile(folder + QStringLiteral("/Tilesets.ini"), tilesets);
    writeFile(folder + QStringLiteral("/Maps.Ini"), maps);
    writeFile(folder + QStringLiteral("/Main.Ini"), areas);
}

// Picks the first cores out of those the process may already use, so a limit set from outside
// still holds: with 2, 3 and 6 allowed and two wanted, it takes 2 and 3. If fewer are allowed than
// wanted, it takes them all.
void pinTo(int cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    cpu_set_t all;
    sched_getaffinity(0, sizeof(all), &all);
    for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < cores; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &set);
            ++taken;
        }
    // The 0 means the calling thread; threads it starts later inherit the mask.
    sched_setaffinity(0, sizeof(set), &set);
}

// child MODE FOLDER CORES: prints the seconds the mode took.
int runChild(const QStringList& args) {
    const QString mode = args.value(0), folder = args.value(1);
    // Comes before the export, so that threads started for it inherit the limit.
    pinTo(args.value(2).toInt());
    EditorState state(folder.toStdString());
    openRom(state, folder + QStringLiteral("/rom.gb"));
    const QList<BatchItem> plan = batchPlan(mapsNamedInAreas(state.config.MainIni));
    // Deleted with the pictures when the function returns, after the time has been printed.
    QTemporaryDir out;
    // Starting the process, opening the ROM and making the plan are not timed, in either mode.
    QElapsedTimer timer;
    timer.start();
    if (mode == QLatin1String("export")) {
        const BatchOutcome outcome =
            exportMapPictures(state, plan, out.path(), QThread::idealThreadCount(), false);
        // One picture not written fails the child, and bestOf then ends the benchmark rather than
        // report a time for less work.
        if (outcome.written != plan.size()) return 1;
    } else {
        // What the export does besides encoding: each map loaded and drawn band by band, the
        // bands converted to the encoder's RGB rows.
        qint64 sum = 0;
        for (const BatchItem& item : plan) {
            // The size and the painter are asked for after the load, since both come from the
            // state that now holds this map.
            if (!loadMap(state, item.map).ok()) return 1;
            const QSize size = mapPictureSize(state);
            const BandPainter draw = mapPicturePainter(state);
            // One buffer serves all bands of a map, so memory for the whole picture is not needed.
            QImage band(size.width(), 64, QImage::Format_RGB32);
            for (int top = 0; top < size.height(); top += 64) {
                // Clears what the band above left in the shared buffer.
                band.fill(Qt::white);
                QPainter painter(&band);
                // Moves the map's coordinates into the band: with top = 128, row 130 of the
                // picture lands on row 2 of the buffer.
                painter.translate(0, -top);
                draw(painter, QRect(0, top, size.width(), 64));
                painter.end();
                sum += band.convertToFormat(QImage::Format_RGB888).constScanLine(0)[0];
            }
        }
        // The sum adds bytes of 0 to 255 and is not negative; testing it keeps the converted
        // pixels in use, so the work cannot be dropped as unneeded.
        if (sum < 0) return 1;
    }
    // bestOf reads the seconds as the text before the first space, so they must stay in front.
    std::printf("%.4f %lld\n", timer.nsecsElapsed() / 1e9, qlonglong(plan.size()));
    return 0;
}

// Takes the fastest of three runs, as other load on the machine can only add time.
double bestOf(const QString& mode, const QString& folder, int cores) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        // Starts this same program again; main sees the word child and goes to runChild.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("child"), mode, folder, QString::number(cores)});
        child.waitForFinished(-1);
        bool ok = false;
        // A child that printed nothing gives an empty text here, which leaves ok false and ends
        // the benchmark.
        const double seconds = child.readAllStandardOutput().split(' ').value(0).toDouble(&ok);
        if (child.exitCode() != 0 || !ok) qFatal("child %s on %d cores failed", qPrintable(mode), cores);
        best = std::min(best, seconds);
    }
    return best;
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Has to come before the world is made, or each child would make a world and start children in
    // its turn.
    if (!args.isEmpty() && args[0] == QLatin1String("child")) return runChild(args.mid(1));
    QTemporaryDir world;
    makeWorld(world.path());
    const int cores = QThread::idealThreadCount();
    const double one = bestOf(QStringLiteral("export"), world.path(), 1);
    const double all = bestOf(QStringLiteral("export"), world.path(), cores);
    // Measured on one core like the first figure, so that the two can be divided into a share.
    const double ours = bestOf(QStringLiteral("ours"), world.path(), 1);
    std::printf("\nexport-all of %d maps (16 to 48 blocks a side, random blocks), best of 3:\n", kMaps);
    std::printf("  1 core:    %7.3f s  (%.1f maps/s)\n", one, kMaps / one);
    // With 12 s on one core and 3 s on all, the speed-up is 4.00.
    std::printf("  %2d cores:  %7.3f s  (%.1f maps/s), speed-up %.2f\n", cores, all, kMaps / all, one / all);
    std::printf("  outside the encoder (loading and drawing, 1 core): %.3f s, %.0f%% of the 1-core time\n",
                ours, 100.0 * ours / one);
    return 0;
}
