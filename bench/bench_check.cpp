// tolvane-cli check on configurations of 10 000 maps: the wall time and the peak memory of the
// whole process, text and JSON output, against the goal of a second and 64 MiB. The maps lie
// apart, all on the same bytes, or each over half of the next; each has its event tables and
// wild data, and every map is named in an area.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
constexpr int kMaps = 10000;
constexpr int kWidth = 20, kHeight = 18;
constexpr int kBlocksetOffset = 0x1000;
constexpr int kMapsOffset = 0x4000;
constexpr int kRuns = 5;

enum class Layout { Apart, Copies, Chain };

// A short write is as fatal as a failed open, so no measurement runs on half a world. The folder
// must exist, as QFile does not create it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A map takes 20 x 18 = 360 bytes. Map 2 thus starts 720 bytes after kMapsOffset when apart, at
// kMapsOffset itself as a copy, and 360 bytes after it in a chain, where each start is 180 bytes
// on from the last.
std::int64_t mapOffset(Layout layout, int m) {
    switch (layout) {
    case Layout::Apart:
        return kMapsOffset + std::int64_t(m) * kWidth * kHeight;
    case Layout::Copies:
        return kMapsOffset;
    case Layout::Chain:
        return kMapsOffset + std::int64_t(m) * kWidth * kHeight / 2;
    }
    return 0;
}

void makeWorld(const QString& folder, Layout layout) {
    // The fixed seed gives the same world for a layout each time, so figures of separate runs can
    // be compared.
    QRandomGenerator random(11);
    QImage tiles(256, 256, QImage::Format_RGB32);
    // Each channel is 0, 85, 170 or 255, which limits the picture to 64 colours.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            tiles.setPixel(x, y,
                           qRgb(85 * random.bounded(4), 85 * random.bounded(4), 85 * random.bounded(4)));
    tiles.save(folder + QStringLiteral("/tiles.bmp"), "BMP");

    // Starts never go down as m grows, so the last map's end is the end of them all: 16384 +
    // 3600000 bytes when apart, but only 16384 + 360 for copies.
    const std::int64_t mapsEnd = mapOffset(layout, kMaps - 1) + kWidth * kHeight;
    QByteArray rom(qsizetype(mapsEnd), '\0');
    for (int i = 0; i < 256 * 16; ++i)
        rom[kBlocksetOffset + i] = char(random.bounded(256));
    // Fills the whole range once, whatever the layout, since maps may share bytes here. The values
    // run from 1 to 255, so no map holds a 0.
    for (qsizetype i = kMapsOffset; i < mapsEnd; ++i)
        rom[i] = char(1 + random.bounded(255));

    QByteArray maps, events, wild, areas;
    maps.reserve(kMaps * 100);
    events.reserve(kMaps * 150);
    for (int m = 0; m < kMaps; ++m) {
        const QByteArray name = "Map " + QByteArray::number(m);
        maps += "[" + name + "]\r\nTileset=1\r\nStart offset=" + QByteArray::number(mapOffset(layout, m)) +
                "\r\nX size=" + QByteArray::number(kWidth) + "\r\nY size=" + QByteArray::number(kHeight) +
                "\r\nComment=map " + QByteArray::number(m) + "\r\n";
        // The event records go behind the maps, and the ROM's size before they are appended is the
        // address of the first. The warp and the signpost take 5 bytes each, hence the offsets + 5
        // and + 10 below; a change in a record's length must be carried over to them.
        const qsizetype warp = rom.size();
        rom += QByteArray::fromHex("0102000102");                 // warp
        rom += QByteArray::fromHex("0304000506");                 // signpost
        rom += QByteArray::fromHex("010506000000000000010200FF"); // person at (2, 1), biased
        events += "[" + name + "]\r\nWarps=1\r\nWarp offset=" + QByteArray::number(warp) +
                  "\r\nSingposts=1\r\nSingpost offset=" + QByteArray::number(warp + 5) +
                  "\r\nPeoples=1\r\nPeople offset=" + QByteArray::number(warp + 10) + "\r\n";
        // The size is read after the 23 bytes of events and before the wild data is appended, so
        // it is the address of that data. Each map adds 23 + 42 = 65 bytes behind the maps.
        wild += "[" + name + "]\r\nStart offset=" + QByteArray::number(rom.size()) + "\r\n";
        for (int i = 0; i < 42; ++i)
            rom += char(1 + random.bounded(100));
    }
    for (int a = 0; a < 100; ++a) {
        areas += "[Area " + QByteArray::number(a) + "]\r\n";
        // Keys count from 1 and maps from 0: area 3 names Map 300 under key 1 and Map 399 under
        // key 100. Together the areas name each map once.
        for (int k = 0; k < kMaps / 100; ++k)
            areas += QByteArray::number(k + 1) + "=Map " + QByteArray::number(a * (kMaps / 100) + k) + "\r\n";
    }
    writeFile(folder + QStringLiteral("/rom.gb"), rom);
    writeFile(folder + QStringLiteral("/Tilesets.ini"),
              "[1]\r\nStart offset=" + QByteArray::number(kBlocksetOffset) +
                  "\r\nBlocks=256\r\nTiles=tiles.bmp\r\n");
    writeFile(folder + QStringLiteral("/Maps.Ini"), maps);
    writeFile(folder + QStringLiteral("/Events.ini"), events);
    // The two escapes are the UTF-8 bytes of é; the second ends before the m, which is no
    // hexadecimal digit. The settings section follows the last map's section.
    writeFile(folder + QString::fromUtf8("/Pok\xC3\xA9mons.ini"), wild + "[Settings]\r\nGrid=0\r\n");
    writeFile(folder + QStringLiteral("/Main.Ini"), areas);
}

// An exit code of -1 stands for a run that did not end by exiting.
struct Run {
    double seconds = 0;
    double peakMiB = 0;
    qint64 outputBytes = 0;
    int exitCode = -1;
};

// One run of the tool with its output to a file; the child's own peak resident memory.
Run runCheck(const QString& folder, bool json) {
    // These arrays own the text that argv only points to, so they must live until the process has
    // been started.
    const QByteArray tool = TOLVANE_CLI_PATH;
    const QByteArray rom = QFile::encodeName(folder + QStringLiteral("/rom.gb"));
    const QByteArray config = QFile::encodeName(folder);
    const QByteArray out = QFile::encodeName(folder + QStringLiteral("/out.txt"));
    std::vector<char*> argv{const_cast<char*>(tool.constData()), const_cast<char*>("check"),
                            const_cast<char*>(rom.constData()), const_cast<char*>("--config"),
                            const_cast<char*>(config.constData())};
    if (json) argv.push_back(const_cast<char*>("--json"));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens the file as its standard output and empties it first, so the size read later
    // is that of this run alone. Its error output still goes where the parent's goes.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer timer;
    // The time runs from before the start of the process until it has been waited for, so loading
    // the program counts too.
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.constData(), &actions, nullptr, argv.data(), environ) != 0)
        qFatal("cannot start %s", tool.constData());
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. getrusage for all children would give the largest
    // peak so far, and a heavy run would hide the lighter ones after it.
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    posix_spawn_file_actions_destroy(&actions);
    // Linux gives ru_maxrss in KiB.
    run.peakMiB = double(usage.ru_maxrss) / 1024;
    run.outputBytes = QFileInfo(QString::fromLocal8Bit(out)).size();
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Sorted by time, the middle one of five runs is index 2; its output size and exit code are kept
// with it. The peak is the largest of all runs. The list must not be empty.
Run median(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run m = runs[runs.size() / 2];
    for (const Run& r : runs)
        m.peakMiB = std::max(m.peakMiB, r.peakMiB);
    return m;
}
} // namespace

// "bench_check world FOLDER apart|copies|chain" only makes the world, for a profiler.
int main(int argc, char** argv) {
    if (argc == 4 && QByteArray(argv[1]) == "world") {
        // Any word other than copies and chain makes the maps lie apart.
        const QByteArray layout = argv[3];
        makeWorld(QString::fromLocal8Bit(argv[2]), layout == "copies"  ? Layout::Copies
                                                   : layout == "chain" ? Layout::Chain
                                                                       : Layout::Apart);
        return 0;
    }
    std::printf("tolvane-cli check, %d maps of %d x %d blocks with events and wild data, median of %d runs "
                "(peak: the largest of them)\n",
                kMaps, kWidth, kHeight, kRuns);
    std::printf("%-8s %-5s | %8s %9s %10s %5s\n", "layout", "out", "seconds", "peak MiB", "output KiB",
                "exit");
    const QList<QPair<Layout, const char*>> layouts = {
        {Layout::Apart, "apart"}, {Layout::Copies, "copies"}, {Layout::Chain, "chain"}};
    for (const auto& [layout, name] : layouts) {
        // Removed with its contents at the end of each turn, so every layout starts from an empty
        // folder.
        QTemporaryDir dir;
        makeWorld(dir.path(), layout);
        // Files changed within the last seconds are read afresh at every lookup, in case a coarse
        // file-system clock hides a second change; a configuration at rest is the case measured.
        QThread::msleep(3500);
        for (bool json : {false, true}) {
            std::vector<Run> runs;
            for (int i = 0; i < kRuns; ++i)
                runs.push_back(runCheck(dir.path(), json));
            const Run m = median(runs);
            std::printf("%-8s %-5s | %8.3f %9.1f %10.1f %5d\n", name, json ? "json" : "text", m.seconds,
                        m.peakMiB, double(m.outputBytes) / 1024, m.exitCode);
            // Shows each row as soon as it is measured, even when the output goes to a pipe or a
            // file.
            std::fflush(stdout);
        }
    }
    // The goal is printed for the reader to compare; it does not change the exit code.
    std::printf("goal: under 1 second and 64 MiB for each\n");
    return 0;
}
