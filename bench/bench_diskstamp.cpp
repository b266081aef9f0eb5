// The ROM file's stamp at the largest ROM, 8 MiB: a check whose facts vouch for the file (what
// every window activation costs), a check that reads and hashes the file (a touch, a young
// file), the stamp taken after a save (read back and hashed), and the hash alone.
#include "core/rom/RomFileStamp.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

namespace {
constexpr int kRomSize = 8 * 1024 * 1024;

QByteArray romBytes() {
    QByteArray bytes(kRomSize, '\0');
    QRandomGenerator random(27);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kRomSize / 4);
    return bytes;
}

QString writeRom(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath("rom.gb");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    return path;
}

void checkByFacts(benchmark::State& bench) {
    QTemporaryDir dir;
    const QString path = writeRom(dir, romBytes());
    // Facts younger than the file system's clock can vouch for are confirmed by the bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    RomFileStamp stamp = RomFileStamp::ofFile(path);
    for (auto _ : bench)
        if (stamp.check() != RomOnDisk::Unchanged) bench.SkipWithError("changed");
}

void checkByBytes(benchmark::State& bench) {
    QTemporaryDir dir;
    const QString path = writeRom(dir, romBytes());
    RomFileStamp stamp = RomFileStamp::ofFile(path);
    const QByteArray name = QFile::encodeName(path);
    long second = 1'000'000'000;
    for (auto _ : bench) {
        bench.PauseTiming();
        // A touch: new facts, the same bytes.
        const struct timespec when[2] = {{second, 0}, {second, 0}};
        ++second;
        ::utimensat(AT_FDCWD, name.constData(), when, 0);
        bench.ResumeTiming();
        if (stamp.check() != RomOnDisk::Unchanged) bench.SkipWithError("changed");
    }
    bench.SetBytesProcessed(bench.iterations() * kRomSize);
}

void stampAfterWrite(benchmark::State& bench) {
    QTemporaryDir dir;
    const QByteArray bytes = romBytes();
    const QString path = writeRom(dir, bytes);
    for (auto _ : bench)
        benchmark::DoNotOptimize(RomFileStamp::afterWrite(path, bytes));
    bench.SetBytesProcessed(bench.iterations() * kRomSize);
}

void hashAlone(benchmark::State& bench) {
    const QByteArray bytes = romBytes();
    for (auto _ : bench)
        benchmark::DoNotOptimize(RomFileStamp::hashOf(bytes));
    bench.SetBytesProcessed(bench.iterations() * kRomSize);
}
} // namespace

BENCHMARK(checkByFacts)->Unit(benchmark::kMicrosecond);
BENCHMARK(checkByBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(stampAfterWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(hashAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
