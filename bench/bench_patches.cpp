// Making and applying a BPS or IPS patch of an 8 MiB ROM with 1 MiB changed, against the
// machine's limit: a plain copy of the 8 MiB, and the CRC-32 that a BPS patch needs of both
// images. The changed MiB comes as one block, as 16 384 runs of 64 bytes, or as runs of one
// repeated byte (a filled table). The editor's whole step (patch file read, applied to the image
// as Save would write it, one undo step) is measured too.
#include "core/document/EditorDocument.h"
#include "core/document/RomPatching.h"
#include "core/patches/Crc32.h"
#include "core/patches/Patches.h"
#include "core/rom/RomImage.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
constexpr qsizetype kRom = RomImage::kMaxSize;
constexpr qsizetype kChanged = 1024 * 1024;

enum Shape { OneBlock, ScatteredRuns, FilledRuns };

const QByteArray& original() {
    static const QByteArray rom = [] {
        QByteArray bytes(kRom, Qt::Uninitialized);
        QRandomGenerator random(5);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kRom / 4);
        return bytes;
    }();
    return rom;
}

QByteArray edited(Shape shape) {
    QByteArray rom = original();
    QRandomGenerator random(11);
    switch (shape) {
    case OneBlock:
        for (qsizetype i = 0; i < kChanged; ++i)
            rom[kRom / 4 + i] = char(~rom[kRom / 4 + i]);
        break;
    case ScatteredRuns:
        // 64 changed bytes every 512: spread over the whole ROM.
        for (qsizetype run = 0; run < kChanged / 64; ++run)
            for (qsizetype k = 0; k < 64; ++k)
                rom[run * 512 + k] = char(~rom[run * 512 + k]);
        break;
    case FilledRuns:
        for (qsizetype run = 0; run < kChanged / 256; ++run)
            std::memset(rom.data() + run * 2048, int(random.bounded(256)), 256);
        break;
    }
    return rom;
}

const char* shapeName(Shape shape) {
    return shape == OneBlock ? "one block" : shape == ScatteredRuns ? "64-byte runs" : "filled runs";
}

void makePatchOf(benchmark::State& bench) {
    const auto format = PatchFormat(bench.range(0));
    const auto shape = Shape(bench.range(1));
    const QByteArray target = edited(shape);
    qsizetype patchSize = 0;
    for (auto _ : bench) {
        const QByteArray patch = makePatch(format, original(), target);
        patchSize = patch.size();
        benchmark::DoNotOptimize(patch.constData());
    }
    bench.SetLabel(shapeName(shape));
    bench.counters["patch_bytes"] = double(patchSize);
    bench.SetBytesProcessed(bench.iterations() * kRom);
}

void applyPatchOf(benchmark::State& bench) {
    const auto format = PatchFormat(bench.range(0));
    const auto shape = Shape(bench.range(1));
    const QByteArray target = edited(shape);
    const QByteArray patch = makePatch(format, original(), target);
    for (auto _ : bench) {
        const QByteArray result = applyPatch(patch, original());
        benchmark::DoNotOptimize(result.constData());
    }
    bench.SetLabel(shapeName(shape));
    bench.SetBytesProcessed(bench.iterations() * kRom);
}

// File > Apply Patch without its dialogs: the file read, the patch applied to the image as Save
// would write it, the step made and pushed; undone between runs.
void editorApplyStep(benchmark::State& bench) {
    const auto format = PatchFormat(bench.range(0));
    QTemporaryDir dir;
    const QString romPath = dir.filePath("rom.gb");
    const QString patchPath = dir.filePath(format == PatchFormat::Ips ? "hack.ips" : "hack.bps");
    for (const auto& [path, bytes] :
         {std::pair{romPath, original()},
          std::pair{patchPath, makePatch(format, original(), edited(ScatteredRuns))}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            bench.SkipWithError("cannot write the files");
            return;
        }
    }
    EditorDocument document(dir.path().toStdString());
    document.openRom(romPath);
    for (auto _ : bench) {
        applyPatch(document, patchPath);
        bench.PauseTiming();
        document.undo();
        bench.ResumeTiming();
    }
    bench.SetLabel("64-byte runs");
    bench.SetBytesProcessed(bench.iterations() * kRom);
}

// The machine's limit: the 8 MiB copied once.
void plainCopy(benchmark::State& bench) {
    QByteArray out(kRom, Qt::Uninitialized);
    for (auto _ : bench) {
        std::memcpy(out.data(), original().constData(), size_t(kRom));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    bench.SetBytesProcessed(bench.iterations() * kRom);
}

void crcOfTheRom(benchmark::State& bench) {
    for (auto _ : bench)
        benchmark::DoNotOptimize(crc32Of(original()));
    bench.SetBytesProcessed(bench.iterations() * kRom);
}

void shapes(benchmark::internal::Benchmark* b) {
    for (int format : {int(PatchFormat::Bps), int(PatchFormat::Ips)})
        for (int shape : {OneBlock, ScatteredRuns, FilledRuns})
            b->Args({format, shape});
    b->ArgNames({"ips", "shape"})->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(plainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(crcOfTheRom)->Unit(benchmark::kMillisecond);
BENCHMARK(makePatchOf)->Apply(shapes);
BENCHMARK(applyPatchOf)->Apply(shapes);
BENCHMARK(editorApplyStep)
    ->Arg(int(PatchFormat::Bps))
    ->Arg(int(PatchFormat::Ips))
    ->ArgName("ips")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
