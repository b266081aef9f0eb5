// Speed of the map engine: building block images, drawing the map, one paint step, each set
// against a plain copy of the same number of pixels.
#include "BenchWorld.h"
#include "core/document/EditorDocument.h"
#include "core/document/EditorState.h"
#include "core/document/MapEditing.h"
#include "core/document/MapLoadSteps.h"
#include "core/document/StateDrawing.h"
#include "core/map/BlockRect.h"
#include "core/map/MapDrawing.h"
#include "core/map/TilesetLoader.h"

#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kBlock = 64;
constexpr QRect kScreen(0, 0, 1024, 768);

// A 256-block tileset with its images built and a square map of the given side, every byte a
// random legal block.
std::unique_ptr<EditorState> makeWorld(int side) {
    QRandomGenerator random(42);
    QImage tiles(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            tiles.setPixel(x, y, random.generate() | 0xFF000000u);
    return benchWorld(side, tiles, random);
}

QImage& canvasFor(int side) {
    static std::map<int, QImage> canvases;
    QImage& image = canvases[side];
    if (image.isNull()) {
        image = QImage(side * kBlock, side * kBlock, QImage::Format_RGB32);
        // Touch every page before timing, as the copy's buffers are: a first draw onto fresh
        // memory would otherwise count the page faults of up to a gigabyte.
        image.fill(Qt::black);
    }
    if (image.isNull()) {
        std::fprintf(stderr, "cannot allocate a %d x %d image\n", side * kBlock, side * kBlock);
        std::exit(1);
    }
    return image;
}

void BuildBlockImages(benchmark::State& bench) {
    auto state = makeWorld(int(bench.range(0)));
    for (auto _ : bench) {
        buildBlockImages(*state, 1);
        benchmark::DoNotOptimize(state->tileset.BlockImages[255].constBits());
    }
}

void drawRegion(benchmark::State& bench, const QRect& region) {
    const int side = int(bench.range(0));
    auto state = makeWorld(side);
    QImage& canvas = canvasFor(side);
    for (auto _ : bench) {
        QPainter painter(&canvas);
        DrawMap(painter, region, *state, Qt::white);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

void FullDrawMap(benchmark::State& bench) {
    const int pixels = int(bench.range(0)) * kBlock;
    drawRegion(bench, QRect(0, 0, pixels, pixels));
}

void ScreenDrawMap(benchmark::State& bench) {
    // A screen of the map away from its corner, not aligned to the cells.
    drawRegion(bench, kScreen.translated(100, 100));
}

// One step of a stroke paints one cell into the stroke's undo step; the view then draws the
// cell the document announces, from the model.
void PaintStep(benchmark::State& bench) {
    const int side = int(bench.range(0));
    EditorDocument document(QDir::tempPath().toStdString());
    document.stateForEdit() = *makeWorld(side);
    QImage& canvas = canvasFor(side);
    QRect changed;
    QObject::connect(&document, &EditorDocument::cellsChanged,
                     [&](const QRect& cells) { changed = cellRect(cells.x(), cells.y()); });
    const QPoint at(side * kBlock / 2, side * kBlock / 2);
    beginPaintStroke(document, at.x(), at.y());
    int block = 1;
    for (auto _ : bench) {
        document.stateForEdit().paint.CurrentBlock = block = block % 255 + 1;
        continuePaintStroke(document, at.x(), at.y());
        QPainter painter(&canvas);
        DrawMap(painter, changed, document.state(), Qt::white);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    endPaintStroke(document);
}

// A stroke over every cell of a 60 x 60 map, row by row, each movement one cell on: 3 600
// commands merged into one step, then that step undone. The views' repaint is not counted,
// only the history's work and its announcements.
void StrokeMergeAndUndo(benchmark::State& bench) {
    constexpr int kSide = 60;
    EditorDocument document(QDir::tempPath().toStdString());
    document.stateForEdit() = *makeWorld(kSide);
    int announced = 0;
    QObject::connect(&document, &EditorDocument::cellsChanged, [&](const QRect&) { ++announced; });
    int block = 1;
    for (auto _ : bench) {
        document.stateForEdit().paint.CurrentBlock = block = block % 255 + 1;
        beginPaintStroke(document, kBlock / 2, kBlock / 2);
        for (int row = 0; row < kSide; ++row)
            for (int column = row == 0 ? 1 : 0; column < kSide; ++column)
                continuePaintStroke(document, column * kBlock + kBlock / 2, row * kBlock + kBlock / 2);
        endPaintStroke(document);
        document.undo();
        bench.PauseTiming();
        document.resetHistory();
        bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(announced);
}

// A Fill press on a 60 x 60 map whose cells all hold one byte: all 3 600 cells change in one
// step (the flood walk, the step's cells and its announcement), then, timed apart, that step
// undone. The views' repaint is not counted.
void fillWorld(EditorDocument& document, int side) {
    document.stateForEdit() = *makeWorld(side);
    document.stateForEdit().map.MapData.fill(char(1));
}

void FillWholeMap(benchmark::State& bench) {
    constexpr int kSide = 60;
    EditorDocument document(QDir::tempPath().toStdString());
    fillWorld(document, kSide);
    int block = 1;
    for (auto _ : bench) {
        document.stateForEdit().paint.CurrentBlock = block = block % 255 + 1;
        fillAt(document, kBlock / 2, kBlock / 2);
        bench.PauseTiming();
        if (document.mapHistory().count() != 1) bench.SkipWithError("the fill made no step");
        document.resetHistory();
        bench.ResumeTiming();
    }
}

void UndoWholeMapFill(benchmark::State& bench) {
    constexpr int kSide = 60;
    EditorDocument document(QDir::tempPath().toStdString());
    fillWorld(document, kSide);
    for (auto _ : bench) {
        bench.PauseTiming();
        document.stateForEdit().paint.CurrentBlock = 2;
        fillAt(document, kBlock / 2, kBlock / 2);
        bench.ResumeTiming();
        document.undo();
        bench.PauseTiming();
        if (document.state().map.MapData.at(kSide * kSide - 1) != char(1)) bench.SkipWithError("undo failed");
        document.resetHistory();
        bench.ResumeTiming();
    }
}

// A 20 x 20 stamp of random blocks placed on a 60 x 60 map, at a new place each time: the step
// and its announcement; withDrawing, also the view's redraw of the changed cells from the model.
void placeStampRun(benchmark::State& bench, bool withDrawing) {
    constexpr int kSide = 60, kStamp = 20;
    EditorDocument document(QDir::tempPath().toStdString());
    document.stateForEdit() = *makeWorld(kSide);
    QRandomGenerator random(7);
    BlockRect stamp{kStamp, kStamp, {}};
    for (int i = 0; i < kStamp * kStamp; ++i)
        stamp.bytes.append(char(1 + random.bounded(255)));
    QImage& canvas = canvasFor(kSide);
    QRect changed;
    QObject::connect(&document, &EditorDocument::cellsChanged, [&](const QRect& cells) {
        changed = QRect(cellRect(cells.left(), cells.top()).topLeft(),
                        cellRect(cells.right(), cells.bottom()).bottomRight());
    });
    int at = 0;
    for (auto _ : bench) {
        at = (at + 7) % (kSide - kStamp);
        if (!placeStamp(document, stamp, at, (at * 3) % (kSide - kStamp)))
            bench.SkipWithError("no step made");
        if (withDrawing) {
            QPainter painter(&canvas);
            DrawMap(painter, changed, document.state(), Qt::white);
            painter.end();
            benchmark::DoNotOptimize(canvas.constBits());
        }
        bench.PauseTiming();
        document.undo();
        document.resetHistory();
        bench.ResumeTiming();
    }
}

void PlaceStamp(benchmark::State& bench) {
    placeStampRun(bench, false);
}
void PlaceStampAndDraw(benchmark::State& bench) {
    placeStampRun(bench, true);
}

// A plain copy of as many RGB32 pixels as the figure it is compared with.
void Memcpy(benchmark::State& bench) {
    const size_t bytes = size_t(bench.range(0)) * 4;
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : bench) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

std::int64_t pixelsOf(int side) {
    return std::int64_t(side) * kBlock * side * kBlock;
}

void registerAll() {
    for (int side : {60, 255}) {
        benchmark::RegisterBenchmark("BuildBlockImages/256blocks", BuildBlockImages)->Arg(side);
        benchmark::RegisterBenchmark("FullDrawMap", FullDrawMap)->Arg(side)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("ScreenDrawMap", ScreenDrawMap)
            ->Arg(side)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("PaintStep", PaintStep)->Arg(side)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Memcpy/full", Memcpy)
            ->Arg(pixelsOf(side))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("StrokeMergeAndUndo/3600cells", StrokeMergeAndUndo)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillWholeMap/3600cells", FillWholeMap)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("UndoWholeMapFill/3600cells", UndoWholeMapFill)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlaceStamp/20x20", PlaceStamp)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PlaceStampAndDraw/20x20", PlaceStampAndDraw)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Memcpy/screen", Memcpy)->Arg(kScreen.width() * kScreen.height());
    benchmark::RegisterBenchmark("Memcpy/cell", Memcpy)->Arg(kBlock * kBlock);
    benchmark::RegisterBenchmark("Memcpy/blockimages", Memcpy)->Arg(256 * kBlock * kBlock);
}

// Keeps every run's time per iteration (in nanoseconds) for the summary.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * unitToNanoseconds(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double unitToNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
};

// Name and number joined; appending avoids a GCC 12 false -Wrestrict on literal + temporary.
std::string named(const char* prefix, std::int64_t n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

void printSummary(const std::map<std::string, double>& ns) {
    auto line = [&](const std::string& what, const std::string& name, const std::string& copy, double goal) {
        const auto figure = ns.find(name);
        const auto base = ns.find(copy);
        if (figure == ns.end() || base == ns.end()) return;
        const double ratio = figure->second / base->second;
        std::printf("%-40s %12.1f us %9.2fx copy%s\n", what.c_str(), figure->second / 1e3, ratio,
                    goal > 0 ? (ratio <= goal ? "  (goal: within 3x, met)" : "  (goal: within 3x, MISSED)")
                             : "");
    };
    std::printf("\nSummary: time per run, and its ratio to a plain memcpy of as many pixels\n");
    for (int side : {60, 255}) {
        std::string size = named("", side);
        size += 'x';
        size += std::to_string(side);
        line(named("block images, 256 blocks, map ", side), named("BuildBlockImages/256blocks/", side),
             named("Memcpy/blockimages/", 256 * kBlock * kBlock), 0);
        line("full DrawMap " + size, named("FullDrawMap/", side), named("Memcpy/full/", pixelsOf(side)), 3);
        line("DrawMap of 1024x768, map " + size, named("ScreenDrawMap/", side),
             named("Memcpy/screen/", kScreen.width() * kScreen.height()), 0);
        line("paint step, map " + size, named("PaintStep/", side), named("Memcpy/cell/", kBlock * kBlock), 0);
        const auto step = ns.find(named("PaintStep/", side));
        if (step != ns.end())
            std::printf("%-40s %s\n", "",
                        step->second < 1e6 ? "(goal: paint step under 1 ms, met)"
                                           : "(goal: paint step under 1 ms, MISSED)");
    }
    const auto goal = [&](const char* what, const char* name, double limitMs) {
        const auto figure = ns.find(name);
        if (figure == ns.end()) return;
        std::printf("%-40s %10.3f ms (goal: under %g ms, %s)\n", what, figure->second / 1e6, limitMs,
                    figure->second < limitMs * 1e6 ? "met" : "MISSED");
    };
    goal("fill of 3600 cells, 60x60 map", "FillWholeMap/3600cells", 2);
    goal("undo of that fill", "UndoWholeMapFill/3600cells", 2);
    goal("20x20 stamp placed", "PlaceStamp/20x20", 1);
    goal("20x20 stamp placed and its cells drawn", "PlaceStampAndDraw/20x20", 1);
    const auto stroke = ns.find("StrokeMergeAndUndo/3600cells");
    if (stroke != ns.end())
        std::printf("%-40s %10.3f ms %s\n", "stroke of 3600 cells, merged and undone", stroke->second / 1e6,
                    stroke->second < 2e6 ? "(goal: under 2 ms, met)" : "(goal: under 2 ms, MISSED)");
}
} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter.nanoseconds);
    benchmark::Shutdown();
    return 0;
}
