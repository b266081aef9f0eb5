#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class PatchFormat { Bps, Ips };

// A patch file bigger than this is refused unread: a patch for a ROM of at most 8 MiB carries
// little more than the bytes it changes.
inline constexpr qint64 kMaxPatchFileSize = 16 * 1024 * 1024;

// By the file's extension: ".ips" (any case) is IPS, anything else BPS.
PatchFormat patchFormatForPath(const QString& path);

// The patch from original to edited. Throws TolvaneError with the reason when the format cannot
// hold it (IPS and a ROM of 16 MiB or more).
QByteArray makePatch(PatchFormat format, QByteArrayView original, QByteArrayView edited);

// What the patch makes of rom, its format told by its first bytes. The result never exceeds the
// ROM image's limit. Throws TolvaneError with the reason when the patch is refused.
QByteArray applyPatch(QByteArrayView patch, QByteArrayView rom);

// The original ROM a patch is made against: read whole, refused when larger than a ROM can be.
QByteArray readOriginalRom(const QString& path);
// A patch file, read up to kMaxPatchFileSize; a larger one is refused with its size.
QByteArray readPatchFile(const QString& path);

// What a patch written came to.
struct PatchWritten {
    PatchFormat format = PatchFormat::Bps;
    qint64 patchBytes = 0;
};

// Reads the original ROM at originalPath, makes the patch from it to edited in the format of
// outPath's extension and writes it there through the safe writer. Throws TolvaneError naming
// the file that failed and why; nothing is written then.
PatchWritten writePatchFile(const QString& originalPath, QByteArrayView edited, const QString& outPath);

// Reads the patch at patchPath and returns what it makes of rom. Throws TolvaneError
// "Cannot apply the patch "NAME": reason. Nothing was changed." when it is refused.
QByteArray applyPatchFile(const QString& patchPath, QByteArrayView rom);
