#include "core/document/MapBatch.h"

#include "core/common/SortedNames.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/document/EditorState.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapLoadSteps.h"
#include "core/document/MapSession.h"
#include "core/map/AreaMaps.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/map/PictureExport.h"

#include <QDir>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {
// Section names compare without regard to ASCII letter case only.
QString asciiLower(QString name) {
    for (QChar& c : name)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return name;
}
} // namespace

QStringList mapsNamedInAreas(const IniFile& mainIni) {
    QStringList maps;
    QSet<QString> seen; // lower case: "town" names the section of "Town" in Maps.Ini
    for (const QString& area : sortedCaseInsensitive(mainIni.ReadSections()))
        for (const QString& map : sortedCaseInsensitive(mapsOfArea(mainIni, area))) {
            if (map.isEmpty() || seen.contains(asciiLower(map))) continue;
            seen.insert(asciiLower(map));
            maps.append(map);
        }
    return maps;
}

QString pictureFileName(const QString& mapName) {
    QString name = mapName;
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '.' || u == '-' || u == '_';
        if (!kept) c = QLatin1Char('_');
    }
    return name + QStringLiteral(".png");
}

QList<BatchItem> batchPlan(const QStringList& maps) {
    QList<BatchItem> plan;
    QSet<QString> taken; // lower case
    QList<qsizetype> collided;
    for (const QString& map : maps) {
        const QString file = pictureFileName(map);
        if (taken.contains(file.toLower())) {
            collided.append(plan.size());
            plan.append({map, QString()});
            continue;
        }
        taken.insert(file.toLower());
        plan.append({map, file});
    }
    for (qsizetype i : collided) {
        const QString stem = pictureFileName(plan[i].map).chopped(4);
        for (int n = 2;; ++n) {
            const QString file = QStringLiteral("%1_%2.png").arg(stem).arg(n);
            if (taken.contains(file.toLower())) continue;
            taken.insert(file.toLower());
            plan[i].fileName = file;
            break;
        }
    }
    return plan;
}

namespace {
QString failureReason(const MapLoadReport& report) {
    if (report.error) return errorBoxText(report.error->text());
    return report.message;
}

// A job's own editor state: the ROM image (its bytes shared until written, its cursor its own)
// and the configuration of source, with no map and no tileset built yet.
std::unique_ptr<EditorState> jobState(const EditorState& source, bool grid) {
    auto job = std::make_unique<EditorState>(source);
    job->tileset = TilesetState{};
    job->map = MapState{};
    job->events = EventTables{};
    job->wild = WildSlots{};
    job->MapChanged = false;
    job->RomChanged = false;
    job->grid = grid;
    return job;
}

struct JobResult {
    std::optional<QString> failure;
    bool illegalBlocks = false;
    bool writtenAsRgb = false;
};

JobResult exportOne(EditorState& job, const BatchItem& item, const QString& folder, const PngSettings& png) {
    try {
        // Tileset 0 counts as built in a fresh state; starting afresh for it gives every such
        // map the picture it gets alone, whatever the job exported before.
        if (mapTileset(job, item.map) == 0) job.tileset = TilesetState{};
        const MapLoadReport report = loadMap(job, item.map, AcceptAnswer::No);
        if (!report.ok()) return {failureReason(report)};
        const MapPictureReport drawn =
            exportMapPicture(job, QDir(folder).filePath(item.fileName), PictureFormat::Png, png);
        return {std::nullopt, drawn.illegalBlockSeen, png.indexed && !drawn.indexed};
    } catch (const TolvaneError& e) {
        return {errorBoxText(e.text())};
    } catch (const std::bad_alloc&) {
        return {QStringLiteral("Out of memory.")};
    } catch (const std::exception& e) {
        // Nothing may escape a job's thread; the map fails with what the platform said.
        return {QString::fromLocal8Bit(e.what())};
    }
}
} // namespace

BatchOutcome exportMapPictures(const EditorState& source, const QList<BatchItem>& plan, const QString& folder,
                               int jobs, bool grid, const BatchProgress& progress, bool indexed) {
    const int total = int(plan.size());
    std::vector<JobResult> results(static_cast<size_t>(total));
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
    int running = std::clamp(jobs, 1, std::max(1, total));
    // Each job state is copied here, on the calling thread, so that no thread reads source.
    std::vector<std::unique_ptr<EditorState>> states;
    for (int j = 0; j < running; ++j)
        states.push_back(jobState(source, grid));
    // The cores are shared out: with a job a core, each compresses its bands itself.
    PngSettings png;
    png.threads = std::max(1, QThread::idealThreadCount() / running);
    png.indexed = indexed;
    const int planned = running;
    std::vector<std::thread> threads;
    auto work = [&](EditorState* job) {
        for (int i = next++; i < total; i = next++) {
            results[size_t(i)] = exportOne(*job, plan[i], folder, png);
            const std::lock_guard lock(mutex);
            ++done;
            finished.notify_one();
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_one();
    };
    for (int j = 0; j < planned; ++j) {
        try {
            threads.emplace_back(work, states[size_t(j)].get());
        } catch (const std::system_error& e) {
            // Fewer threads than asked for do the same work; none at all is an error.
            if (j == 0)
                throw TolvaneError(
                    QStringLiteral("Cannot start the export: %1").arg(QString::fromLocal8Bit(e.what())));
            const std::lock_guard lock(mutex);
            running -= planned - j;
            break;
        }
    }
    {
        std::unique_lock lock(mutex);
        int reported = 0;
        for (;;) {
            finished.wait(lock, [&] { return done != reported || running == 0; });
            if (done == reported) break;
            reported = done;
            if (!progress) continue;
            lock.unlock();
            progress(reported, total);
            lock.lock();
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    BatchOutcome outcome;
    for (int i = 0; i < total; ++i) {
        const JobResult& result = results[size_t(i)];
        if (result.failure) {
            outcome.failures.append({plan[i].map, *result.failure});
            continue;
        }
        ++outcome.written;
        if (result.illegalBlocks) outcome.withIllegalBlocks.append(plan[i].map);
        if (result.writtenAsRgb) outcome.writtenAsRgb.append(plan[i].map);
    }
    return outcome;
}
