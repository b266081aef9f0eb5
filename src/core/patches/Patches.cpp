/*
 * Joins the two patch formats to files on disk. When writing, the output path's suffix picks the
 * format; when applying, the patch's first bytes do, whatever the file is called. The format code
 * throws bare reasons, which writePatchFile() and applyPatchFile() wrap into full sentences naming
 * the file, while the bounded reads throw complete messages of their own.
 */
#include "core/patches/Patches.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/patches/BpsPatch.h"
#include "core/patches/IpsPatch.h"
#include "core/rom/RomImage.h"

#include <QFileInfo>

namespace {
QString fileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// At most maxBytes of the file; one byte more tells that it is larger.
QByteArray readBounded(const QString& path, qint64 maxBytes, const QString& tooLarge) {
    QByteArray bytes = readFileStart(path, maxBytes + 1);
    if (bytes.size() > maxBytes) {
        // The size is asked for separately and could be smaller by now, or zero if it cannot be
        // read; the message then gives maxBytes + 1, which is known to have been read.
        const qint64 size = QFileInfo(path).size();
        // One arg() for all: a "%2" in the path must stay as it is.
        throw TolvaneError(tooLarge.arg(path, QString::number(size > maxBytes ? size : maxBytes + 1),
                                        QString::number(maxBytes)));
    }
    return bytes;
}
} // namespace

// Only the part after the last dot counts, in either case: "a.b.IPS" gives IPS, while a name with
// another suffix or none gives BPS.
PatchFormat patchFormatForPath(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("ips"), Qt::CaseInsensitive) == 0
               ? PatchFormat::Ips
               : PatchFormat::Bps;
}

QByteArray makePatch(PatchFormat format, QByteArrayView original, QByteArrayView edited) {
    return format == PatchFormat::Ips ? makeIpsPatch(original, edited) : makeBpsPatch(original, edited);
}

QByteArray applyPatch(QByteArrayView patch, QByteArrayView rom) {
    // Tested first to give an empty file a reason of its own instead of the one for an unknown
    // format.
    if (patch.isEmpty()) throw TolvaneError(QStringLiteral("the file is empty"));
    if (patch.startsWith(QByteArrayView(kBpsMagic, 4))) return applyBpsPatch(patch, rom, RomImage::kMaxSize);
    if (patch.startsWith(QByteArrayView(kIpsMagic, 5))) return applyIpsPatch(patch, rom, RomImage::kMaxSize);
    throw TolvaneError(
        QStringLiteral("it is not a BPS or IPS patch (those start with \"BPS1\" or \"PATCH\")"));
}

QByteArray readOriginalRom(const QString& path) {
    return readBounded(
        path, RomImage::kMaxSize,
        QStringLiteral("Cannot use \"%1\" as the original ROM: it has %2 bytes, more than the %3 "
                       "bytes (8 MiB) of the largest Game Boy ROM."));
}

QByteArray readPatchFile(const QString& path) {
    return readBounded(
        path, kMaxPatchFileSize,
        QStringLiteral("Cannot apply the patch \"%1\": it has %2 bytes, more than the %3 bytes "
                       "(16 MiB) a patch for a ROM of at most 8 MiB can need. Nothing was "
                       "changed."));
}

PatchWritten writePatchFile(const QString& originalPath, QByteArrayView edited, const QString& outPath) {
    // Stays outside the try block, as its message is already complete and would otherwise be
    // wrapped a second time.
    const QByteArray original = readOriginalRom(originalPath);
    PatchWritten written;
    written.format = patchFormatForPath(outPath);
    QByteArray patch;
    try {
        patch = makePatch(written.format, original, edited);
    } catch (const TolvaneError& e) {
        throw TolvaneError(
            QStringLiteral("Cannot make the patch \"%1\": %2.").arg(fileName(outPath), e.text()));
    }
    // Reached only once the whole patch exists in memory, so a failure to make it leaves outPath
    // untouched.
    writeFileSafely(outPath, patch);
    written.patchBytes = patch.size();
    return written;
}

QByteArray applyPatchFile(const QString& patchPath, QByteArrayView rom) {
    const QByteArray patch = readPatchFile(patchPath);
    try {
        // The result is a new array and rom is only read, which is what lets the message below say
        // that nothing was changed.
        return applyPatch(patch, rom);
    } catch (const TolvaneError& e) {
        throw TolvaneError(QStringLiteral("Cannot apply the patch \"%1\": %2. Nothing was changed.")
                               .arg(fileName(patchPath), e.text()));
    }
}
