/*
 * Decides where a changed ROM image goes and describes the change, for the commands that alter the
 * ROM. Such a command calls checkRomWriteOptions first, copies the image, does its work in memory
 * and passes the copy to finishRomChange. That compares both images byte by byte, then saves a
 * copy, saves the ROM or only reports. The file identity check behind the refusals also serves
 * commands that write pictures, map files and patches.
 */
#include "cli/RomOutput.h"

#include "core/common/HexText.h"
#include "core/document/EditorDocument.h"
#include "core/document/EditorState.h"
#include "core/rom/RomFileStamp.h"

#include <QFileInfo>
#include <algorithm>

namespace {
const QString kWrite = QStringLiteral("--write");
const QString kOutput = QStringLiteral("--output");

// Both ends are included: first 4 and last 6 stand for three bytes.
struct Run {
    qsizetype first = 0;
    qsizetype last = 0;
};

// The runs of bytes that differ, bytes past the shorter image counting as different.
QList<Run> changedRuns(const QByteArray& before, const QByteArray& after) {
    QList<Run> runs;
    const qsizetype n = std::max(before.size(), after.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The size tests come first, so neither image is indexed past its end.
        const bool differs = i >= before.size() || i >= after.size() || before[i] != after[i];
        if (!differs) continue;
        // Extends the run that ended on the byte before. Differences at 16, 17 and 20 give the
        // runs 16 to 17 and 20 to 20.
        if (!runs.isEmpty() && runs.last().last == i - 1)
            runs.last().last = i;
        else
            runs.append({i, i});
    }
    return runs;
}

QString offsetText(qsizetype offset) {
    return QLatin1Char('$') + hexText(offset, 4);
}

// Lists the first 8 runs and counts the others, so a large change stays readable: 11 runs end in
// "and 3 more". A run of one byte shows a single offset.
QString runsText(const QList<Run>& runs) {
    constexpr int kShown = 8;
    QStringList parts;
    for (qsizetype i = 0; i < std::min<qsizetype>(runs.size(), kShown); ++i) {
        const Run& run = runs[i];
        parts.append(run.first == run.last ? offsetText(run.first)
                                           : offsetText(run.first) + QLatin1Char('-') + offsetText(run.last));
    }
    QString text = parts.join(QStringLiteral(", "));
    if (runs.size() > kShown) text += QStringLiteral(" and %1 more").arg(runs.size() - kShown);
    return text;
}

QString bytesText(qsizetype n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}
} // namespace

QList<CliOption> romWriteOptions() {
    return {
        {kWrite, {}, QStringLiteral("Writes the change into ROM (without it, only says what would change).")},
        {kOutput, QStringLiteral("FILE"),
         QStringLiteral("Writes the changed ROM to FILE; ROM stays as it is.")}};
}

std::optional<int> checkRomWriteOptions(CliContext& context) {
    if (context.has(kWrite) && context.has(kOutput)) {
        context.error(QStringLiteral("give either --write or --output FILE, not both"));
        return kExitCannotRun;
    }
    if (context.has(kOutput) && context.value(kOutput).isEmpty()) {
        context.error(QStringLiteral("the option --output needs FILE"));
        return kExitCannotRun;
    }
    // An empty result lets the command go on. Naming the ROM in --output is refused, since
    // changing it in place is what --write is for.
    if (context.has(kOutput)) return refuseRomAsOutput(context, context.value(kOutput));
    return std::nullopt;
}

int finishRomChange(CliContext& context, const QByteArray& before) {
    const QByteArray& after = context.state.rom.bytes();
    const QList<Run> runs = changedRuns(before, after);
    qsizetype changed = 0;
    // The 1 is added because last belongs to the run.
    for (const Run& run : runs)
        changed += run.last - run.first + 1;
    QString what = runs.isEmpty() ? QStringLiteral("no bytes")
                                  : QStringLiteral("%1 (%2)").arg(bytesText(changed), runsText(runs));
    // Added or lost bytes are in the count above too: growing from 100 to 104 bytes with the rest
    // equal gives "4 bytes" and then the two sizes.
    if (after.size() != before.size())
        what += (after.size() > before.size() ? QStringLiteral("; the file grows from %1 to %2")
                                              : QStringLiteral("; the file is cut from %1 to %2"))
                    .arg(bytesText(before.size()), bytesText(after.size()));

    // Handled before the test for no changes, so --output produces its file even when the image is
    // unchanged.
    if (context.has(kOutput)) {
        const QString path = context.value(kOutput);
        context.document.saveRom(path);
        context.out << "Wrote \"" << path << "\": changed " << what << ".\n";
        return kExitOk;
    }
    // With nothing changed, --write ends here and the ROM file is not saved again.
    if (runs.isEmpty()) {
        context.out << "Nothing to change: the ROM already holds these bytes.\n";
        return kExitOk;
    }
    if (context.has(kWrite)) {
        // Refused when another program changed the ROM since it was read.
        context.document.saveRom(context.romPath);
        context.out << "Changed " << what << ".\n";
        return kExitOk;
    }
    context.out
        << "Would change " << what << ".\n"
        << "Nothing was written: give --write to change the ROM, or --output FILE for a changed copy.\n";
    return kExitOk;
}

bool isSameFile(const QString& a, const QString& b) {
    // The canonical path is empty for a file that does not exist. Without the test for that, two
    // missing files would count as the same one.
    const QString canonical = QFileInfo(a).canonicalFilePath();
    if (!canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath()) return true;
    // Hard links have different canonical paths but share device and inode. Both files must exist,
    // so an output file still to be created passes.
    const RomFileFacts first = romFileFacts(a);
    const RomFileFacts second = romFileFacts(b);
    return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
}

std::optional<int> refuseRomAsOutput(CliContext& context, const QString& path) {
    if (!isSameFile(path, context.romPath)) return std::nullopt;
    context.error(QStringLiteral("\"%1\" is the ROM itself: choose another file to write").arg(path));
    return kExitCannotRun;
}
