// The time to write the recovery file after an edit of a 255 x 255 map: the copy of the image,
// the held map written into it, the runs against the ROM as opened, the file written atomically.
#include "core/document/EditorDocument.h"
#include "core/document/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoCommand>
#include <benchmark/benchmark.h>

namespace {
constexpr int kSide = 255;
constexpr int kMapOffset = 0x4000;

class SetCells : public QUndoCommand {
public:
    SetCells(EditorState& state, int first, int count, char value) : m_state(state), m_first(first) {
        m_values = QByteArray(count, value);
    }
    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    void swap() {
        for (int i = 0; i < m_values.size(); ++i)
            std::swap(m_state.map.MapData[m_first + i], m_values[i]);
    }
    EditorState& m_state;
    int m_first;
    QByteArray m_values;
};

// range(0): ROM size in KiB; range(1): cells the edit changes (1: one click, the whole map: a fill).
void recoveryWriteAfterEdit(benchmark::State& bench) {
    QTemporaryDir dir;
    QByteArray rom(int(bench.range(0)) * 1024, '\0');
    QRandomGenerator random(19);
    for (char& b : rom)
        b = char(random.bounded(256));
    const QString romPath = dir.filePath("bench.gb");
    QFile file(romPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(rom) != rom.size()) {
        bench.SkipWithError("cannot write the ROM");
        return;
    }
    file.close();
    EditorDocument document(dir.path().toStdString());
    RecoveryKeeper keeper(document, dir.filePath("recovery"));
    document.openRom(romPath);
    MapState& map = document.stateForEdit().map;
    map.MapOffset = kMapOffset;
    map.MapWidth = kSide;
    map.MapHeight = kSide;
    map.MapData = rom.mid(kMapOffset, kSide * kSide);
    const int cells = int(bench.range(1));
    int step = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        document.push(new SetCells(document.stateForEdit(), (step * 7919) % (kSide * kSide - cells + 1),
                                   cells, char(1 + step % 200)));
        ++step;
        bench.ResumeTiming();
        keeper.update();
    }
    bench.counters["file bytes"] = double(QFileInfo(keeper.filePath()).size());
}
} // namespace

BENCHMARK(recoveryWriteAfterEdit)
    ->ArgNames({"romKiB", "cells"})
    ->Args({1024, 1})
    ->Args({1024, kSide* kSide})
    ->Args({8192, 1})
    ->Args({8192, kSide* kSide})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The keeper's timer needs an application, although the benchmark writes directly.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
