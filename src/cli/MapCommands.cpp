/*
 * Runs the commands that work on maps: a picture of one map, its map file written or loaded, and
 * pictures of all maps named in Main.Ini. The single-map commands check their options and output
 * path first, then load the map by name into the document and work from its state. Loading a map
 * file changes the ROM image in memory and leaves the writing or the dry-run report to
 * finishRomChange. The batch export loads no map here: it hands a plan to exportMapPictures and
 * reports the outcome.
 */
#include "cli/CliCommand.h"
#include "cli/PictureFormatOption.h"
#include "cli/RomOutput.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/LoadedMapPictures.h"
#include "core/document/MapBatch.h"
#include "core/document/MapFileParts.h"
#include "core/document/MapSession.h"
#include "core/document/PeopleBias.h"
#include "core/document/commands/LoadMapFileCommand.h"
#include "core/map/MapDrawing.h"
#include "core/map/PictureExport.h"

#include <QDir>
#include <QThread>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {
// Loads map name as the editor does; on a refusal writes the editor's message.
bool loadNamedMap(CliContext& context, const QString& name) {
    const MapLoadReport report = context.document.loadMap(name);
    if (report.ok()) return true;
    context.error(report.error ? errorBoxText(report.error->text()) : report.message);
    return false;
}

QString bytesText(qsizetype n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}
} // namespace

int runExportMap(CliContext& context) {
    const QString name = context.arguments.at(0);
    const QString out = context.arguments.at(1);
    const auto format = chosenFormat(context, out);
    if (!format) return kExitCannotRun;
    const auto png = chosenPngSettings(context, *format);
    if (!png) return kExitCannotRun;
    // Checked before the map is loaded, so a refused path costs no work and nothing is drawn.
    if (const auto refused = refuseRomAsOutput(context, out)) return *refused;
    if (!loadNamedMap(context, name)) return kExitFailed;
    const EditorState& state = context.state;
    context.document.showGrid(context.has(QStringLiteral("--grid")));
    const MapPictureReport drawn = exportMapPicture(state, out, *format, *png);
    // This note and the next go out beside a finished picture: neither changes the exit status.
    if (drawn.illegalBlockSeen)
        context.error(QStringLiteral("%1: %2").arg(name, QLatin1String(kIllegalBlockHint)));
    if (png->indexed && !drawn.indexed)
        context.error(writtenAsRgbNote(QStringLiteral("The picture of \"%1\"").arg(name)));
    context.out << "Wrote the picture of \"" << name << "\" (" << state.map.MapWidth << " x "
                << state.map.MapHeight << " blocks) to \"" << out << "\".\n";
    return kExitOk;
}

int runDumpMap(CliContext& context) {
    const QString name = context.arguments.at(0);
    const QString out = context.arguments.at(1);
    if (const auto refused = refuseRomAsOutput(context, out)) return *refused;
    if (!loadNamedMap(context, name)) return kExitFailed;
    writeMapFile(mapFileParts(context.state), out);
    // The size is worked out from the state again, not read back from the file.
    context.out << "Wrote the map file of \"" << name << "\" ("
                << bytesText(mapFileBytes(mapFileParts(context.state)).size()) << ") to \"" << out << "\".\n";
    return kExitOk;
}

int runLoadMap(CliContext& context) {
    // Usage errors come first, as the rest of the command changes the document.
    if (const auto usage = checkRomWriteOptions(context)) return *usage;
    const QString name = context.arguments.at(0);
    if (!loadNamedMap(context, name)) return kExitFailed;
    // The named map must be loaded by now, because the file is read against the parts of the map
    // in the state.
    QByteArray bytes = readMapFileBytes(mapFileParts(context.state), context.arguments.at(1));
    // Last point of refusal: nothing has been pushed yet, so the ROM image is still as it was
    // opened.
    if (const auto refusal = unstorablePersonCoordinate(context.state, bytes)) {
        context.error(*refusal);
        return kExitFailed;
    }
    // Only a warning, so the command goes on. It looks at the state before the file's bytes are
    // pushed.
    if (const auto warning = loadedPeopleBelowBias(context.state))
        context.error(QStringLiteral("warning: %1: %2").arg(name, *warning));
    // Must be taken before the push and saveMap: finishRomChange finds the changes by comparing
    // this copy with the image.
    const QByteArray before = context.state.rom.bytes();
    context.document.push(new LoadMapFileCommand(context.document, std::move(bytes)));
    // Comes before finishRomChange, which compares and writes the ROM image and knows nothing of
    // the map being edited.
    context.document.saveMap();
    return finishRomChange(context, before);
}

int runExportAll(CliContext& context) {
    const QString folder = context.arguments.at(0);
    // One job for each processor thread the system reports, unless --jobs says otherwise.
    int jobs = QThread::idealThreadCount();
    if (context.has(QStringLiteral("--jobs"))) {
        bool ok = false;
        jobs = context.value(QStringLiteral("--jobs")).toInt(&ok);
        // Text that is no number, 0 and negative values are all refused rather than replaced by
        // the default.
        if (!ok || jobs < 1) {
            context.error(QStringLiteral("--jobs needs a number of 1 or more, not \"%1\"")
                              .arg(context.value(QStringLiteral("--jobs"))));
            return kExitCannotRun;
        }
    }
    const QList<BatchItem> plan = batchPlan(mapsNamedInAreas(context.state.config.MainIni));
    if (plan.isEmpty()) {
        context.out << "No map is named in an area of Main.Ini: nothing to export.\n";
        return kExitOk;
    }
    // mkpath also succeeds when the folder exists already, so an export can be repeated into the
    // same one.
    if (!QDir().mkpath(folder)) {
        context.error(QStringLiteral("Cannot create the folder \"%1\".").arg(folder));
        return kExitCannotRun;
    }
    // The progress line is for a person watching; logs and pipes get only the summary.
    const bool showProgress = isatty(fileno(stderr)) == 1;
    BatchProgress progress;
    if (showProgress)
        progress = [&](int done, int total) {
            // The carriage return puts each count over the last one. As no newline ends the line,
            // it has to be flushed to show up.
            context.err << "\rExporting maps: " << done << " of " << total << Qt::flush;
        };
    const BatchOutcome outcome =
        exportMapPictures(context.state, plan, folder, jobs, context.has(QStringLiteral("--grid")), progress,
                          context.has(QStringLiteral("--palette")));
    // Ends the progress line, or the first message below would be written onto it.
    if (showProgress) context.err << '\n';
    for (const QString& map : outcome.withIllegalBlocks)
        context.error(QStringLiteral("%1: %2").arg(map, QLatin1String(kIllegalBlockHint)));
    for (const QString& map : outcome.writtenAsRgb)
        context.error(writtenAsRgbNote(QStringLiteral("The picture of \"%1\"").arg(map)));
    // Only these entries make the command fail; the two lists above are notes. With 40 maps
    // planned and 2 failures the summary may read "Wrote 38 of 40 map pictures", then "; 2
    // failed".
    for (const BatchFailure& failure : outcome.failures)
        context.error(QStringLiteral("%1: %2").arg(failure.map, failure.reason));
    context.out << "Wrote " << outcome.written << " of " << plan.size() << " map pictures to \"" << folder
                << "\"";
    if (!outcome.failures.isEmpty()) context.out << "; " << outcome.failures.size() << " failed";
    context.out << ".\n";
    return outcome.failures.isEmpty() ? kExitOk : kExitFailed;
}
