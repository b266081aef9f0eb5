// Tiles pictures made from the ROM: every demo tileset made (keys read, stream decoded, picture
// drawn and written as a BMP) against the goal of 50 ms in all, and one preview update of the
// window (the picture made and scaled to 2x) against 16 ms; each beside a plain copy of the
// picture's pixels, the floor of any way of making it.
#include "DemoOutput.h"
#include "core/config/ConfigFiles.h"
#include "core/map/TilesFromRom.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {
struct Demo {
    QTemporaryDir dir;
    demo::DemoWorld world = demo::buildDemoWorld();
    ConfigFiles config;
    std::filesystem::path folder;

    Demo() {
        demo::writeDemoFiles(world, dir.path());
        folder = dir.path().toStdString();
        config = ConfigFiles::open(folder);
    }
};

Demo& theDemo() {
    static Demo demo;
    return demo;
}

void makeAllDemoTilesets(benchmark::State& state) {
    Demo& demo = theDemo();
    const bool write = state.range(0) != 0;
    for (auto _ : state) {
        for (const demo::DemoTileset& t : demo.world.tilesets) {
            const std::uint8_t n = std::uint8_t(t.number);
            const TilesKeys keys = readTilesKeys(demo.config.TilesetsIni, n);
            const TilesetPicture made =
                prepareTilesetPicture(demo.world.rom, demo.folder, n, keys.source, keys.tiles);
            if (!made.ok()) state.SkipWithError(qPrintable(made.error));
            if (write) writeTilesPicture(made.target, made.picture);
            benchmark::DoNotOptimize(made.picture.constBits());
        }
    }
}

// The window's update: the fields' keys read, the picture made, scaled for the 2x preview.
void previewUpdate(benchmark::State& state) {
    Demo& demo = theDemo();
    const TilesKeyTexts texts = readTilesKeyTexts(demo.config.TilesetsIni, std::uint8_t(state.range(0)));
    for (auto _ : state) {
        const TilesKeys keys = tilesKeysOfTexts(texts);
        const TilesPictureResult made = makeTilesPicture(demo.world.rom, keys.source);
        const QImage shown = made.picture.scaled(made.picture.size() * 2);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void copyOfThePicture(benchmark::State& state) {
    QImage from(kTilesPictureSide, kTilesPictureSide, QImage::Format_RGB32);
    from.fill(Qt::gray);
    QImage to(from.size(), from.format());
    for (auto _ : state) {
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.bits());
    }
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                nanoseconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }
};

void printSummary(const std::map<std::string, double>& ns) {
    const double copy = ns.count("CopyOfThePicture") ? ns.at("CopyOfThePicture") : 0;
    auto line = [&](const char* what, const char* name, double goalMs) {
        const auto found = ns.find(name);
        if (found == ns.end()) return;
        std::printf("%-44s %9.3f ms (goal: under %g ms, %s; %.0f x a plain copy of one picture)\n", what,
                    found->second / 1e6, goalMs, found->second < goalMs * 1e6 ? "met" : "MISSED",
                    copy > 0 ? found->second / copy : 0);
    };
    std::puts("");
    line("all demo tilesets made and written", "MakeAllDemoTilesets/1", 50);
    line("all demo tilesets made, not written", "MakeAllDemoTilesets/0", 50);
    line("preview update, compressed with palettes", "PreviewUpdate/1", 16);
    line("preview update, raw with a palette map", "PreviewUpdate/3", 16);
}
} // namespace

// 1: written as the CLI and the window write them; 0: made in memory only, the share that is not
// the file system's.
BENCHMARK(makeAllDemoTilesets)->Name("MakeAllDemoTilesets")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(previewUpdate)->Name("PreviewUpdate")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyOfThePicture)->Name("CopyOfThePicture")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter.nanoseconds);
    benchmark::Shutdown();
    return 0;
}
