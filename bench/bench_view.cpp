// Speed of the map view's repaint at each zoom: one screen of 1024 x 768 pixels drawn as the view
// paints it (the painter scaled, the region in map pixels, blocks reduced from the zoom's cache
// other than 100 %), with and without the grid, and making the zoom's block images.
#include "BenchWorld.h"
#include "core/document/EditorState.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapZoom.h"
#include "core/map/ZoomedBlocks.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {
constexpr int kSide = 255;
constexpr QRect kScreen(0, 0, 1024, 768);

EditorState& world() {
    static std::unique_ptr<EditorState> state = [] {
        QRandomGenerator random(42);
        return benchWorld(kSide, gameBoyTiles(random), random);
    }();
    return *state;
}

QImage& screen() {
    static QImage image = [] {
        QImage canvas(kScreen.size(), QImage::Format_RGB32);
        canvas.fill(Qt::black);
        return canvas;
    }();
    return image;
}

// The map pixels the screen shows at percent, scrolled 100 screen pixels right and down (not
// aligned to the cells), as the view hands them to its owner.
QRect mapRegion(int percent) {
    const double scale = percent / 100.0;
    const int left = int(std::floor(100 / scale));
    const int right = int(std::ceil((100 + kScreen.width()) / scale)) - 1;
    const int bottom = int(std::ceil((100 + kScreen.height()) / scale)) - 1;
    return QRect(QPoint(left, left), QPoint(right, bottom));
}

void repaint(benchmark::State& bench, bool grid) {
    const int percent = int(bench.range(0));
    EditorState& state = world();
    ZoomedBlocks zoomed;
    zoomed.setCellSize(zoomedCellSize(percent), grid);
    QImage& canvas = screen();
    const QRect region = mapRegion(percent);
    for (auto _ : bench) {
        QPainter painter(&canvas);
        painter.translate(-100, -100);
        painter.scale(percent / 100.0, percent / 100.0);
        DrawMap(painter, region, state.map, state.tileset, grid, Qt::white, &zoomed);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    bench.SetLabel(std::to_string(region.width() / 64 + 1) + " x " +
                   std::to_string(region.height() / 64 + 1) + " cells");
}

void RepaintScreen(benchmark::State& bench) {
    repaint(bench, false);
}

void RepaintScreenWithGrid(benchmark::State& bench) {
    repaint(bench, true);
}

// The first paint after a zoom change makes the image of every block it shows: all 256 here.
void ZoomImagesMade(benchmark::State& bench) {
    const int percent = int(bench.range(0));
    EditorState& state = world();
    for (auto _ : bench) {
        ZoomedBlocks zoomed;
        zoomed.setCellSize(zoomedCellSize(percent));
        for (int n = 1; n <= 256; ++n)
            benchmark::DoNotOptimize(zoomed.image(n, state.tileset.BlockImages[size_t(n - 1)]));
    }
}

void zoomSteps(benchmark::internal::Benchmark* b) {
    for (int percent : kZoomSteps)
        b->Arg(percent);
}
} // namespace

BENCHMARK(RepaintScreen)->Apply(zoomSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(RepaintScreenWithGrid)->Apply(zoomSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZoomImagesMade)->Apply(zoomSteps)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
