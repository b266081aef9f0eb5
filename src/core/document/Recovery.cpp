/*
 * Reduces the difference between two ROM images to byte runs, stores them as JSON with the path,
 * size and digest of the ROM, and reads such files back, refusing malformed ones. Decoding lets
 * through only runs that are not empty and end within imageSize, and holdsRuns counts on this when
 * it slices the ROM. findRecoveryFiles joins the parts in a fixed order: it takes a file's lock,
 * reads the record, then compares the ROM on disk with it.
 */
#include "core/document/Recovery.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <algorithm>
#include <cstring>

namespace {
constexpr auto kFormat = "Tolvane recovery";
// Reading accepts exactly this number, so raising it makes the recovery files already on disk
// unreadable.
constexpr int kVersion = 1;
// The largest Game Boy ROM; a record of a larger image is not ours.
constexpr std::int64_t kMaxImage = 8 * 1024 * 1024;
// A full 8 MiB image in Base64 plus the JSON around it.
constexpr std::int64_t kMaxFile = kMaxImage * 3 / 2 + 1024 * 1024;
// Equal bytes between two differing ones that are stored rather than starting a new run.
constexpr std::int64_t kJoinGap = 16;

// The first index in [from, to) at which a and b differ, or to. Most of an image is unchanged:
// whole blocks are skipped at memcmp's speed.
std::int64_t firstDifference(const char* a, const char* b, std::int64_t from, std::int64_t to) {
    constexpr std::int64_t kBlock = 256;
    // Stops at the first block that differs, or when less than a block is left, and the byte loop
    // finds the exact place. With the first difference at 600, the blocks at 0 and 256 are skipped
    // and the bytes are walked from 512.
    while (from + kBlock <= to && std::memcmp(a + from, b + from, kBlock) == 0)
        from += kBlock;
    while (from < to && a[from] == b[from])
        ++from;
    return from;
}

TolvaneError notRecovery(const QString& path, const QString& why) {
    return TolvaneError(QStringLiteral("\"%1\" is not a readable recovery file: %2.").arg(path, why));
}
} // namespace

QByteArray sha256Of(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QList<RecoveryRun> differingRuns(const QByteArray& file, const QByteArray& image) {
    QList<RecoveryRun> runs;
    // The loop compares only the bytes both images have; what image holds past the end of file is
    // added after it.
    const std::int64_t common = std::min(file.size(), image.size());
    const char* a = file.constData();
    const char* b = image.constData();
    std::int64_t i = 0;
    while ((i = firstDifference(a, b, i, common)) < common) {
        const std::int64_t start = i;
        std::int64_t end = i + 1; // one past the last differing byte
        // Each difference moves end, so j - end counts the equal bytes since the last one. After a
        // difference at 100, end is 101: one at 116 still joins the run (15 equal bytes between),
        // one at 117 starts a new run.
        for (std::int64_t j = end; j < common && j - end < kJoinGap; ++j)
            if (a[j] != b[j]) end = j + 1;
        runs.append({start, image.mid(start, end - start)});
        i = end;
    }
    if (image.size() > file.size()) {
        const std::int64_t start = file.size();
        // A last run that stops just short of the old end is stretched over the growth. With a
        // file of 1000 bytes, an image of 1100 and a last run from 980 to 990, the gap is 10, so
        // that run becomes the 120 bytes from 980 on.
        if (!runs.isEmpty() && start - (runs.last().offset + runs.last().bytes.size()) < kJoinGap) {
            RecoveryRun& last = runs.last();
            last.bytes = image.mid(last.offset);
        } else {
            runs.append({start, image.mid(start)});
        }
    }
    return runs;
}

QByteArray encodeRecovery(const RecoveryRecord& record) {
    QJsonArray runs;
    // JSON numbers are read back as doubles; offsets within an 8 MiB image are far below 2^53 and
    // stay exact.
    for (const RecoveryRun& run : record.runs)
        runs.append(QJsonObject{{"offset", double(run.offset)},
                                {"bytes", QString::fromLatin1(run.bytes.toBase64())}});
    QJsonObject root{
        {"format", kFormat},
        {"version", kVersion},
        {"rom", record.romPath},
        {"romSize", double(record.romSize)},
        {"romSha256", QString::fromLatin1(record.romSha256.toHex())},
        {"written", record.written.toUTC().toString(Qt::ISODateWithMs)},
        {"imageSize", double(record.imageSize)},
        {"runs", runs},
    };
    // Files of editors that showed no map, and those written before maps were named, have no key.
    if (!record.mapName.isEmpty()) root.insert("map", record.mapName);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

namespace {
// A whole number in [0, max] stored as a JSON number, or -1.
std::int64_t wholeNumber(const QJsonValue& value, std::int64_t max) {
    if (!value.isDouble()) return -1;
    const double d = value.toDouble();
    // The range is tested before the cast, which would be undefined for a value too large for the
    // integer. The negated form refuses NaN as well, and a fraction such as 12.5 fails because its
    // cast gives 12.
    if (!(d >= 0 && d <= double(max)) || d != double(std::int64_t(d))) return -1;
    return std::int64_t(d);
}

RecoveryRun readRun(const QJsonValue& value, std::int64_t imageSize, const QString& path) {
    const QJsonObject o = value.toObject();
    const std::int64_t offset = wholeNumber(o.value("offset"), imageSize);
    // Without the abort option Qt skips invalid characters, and a damaged run would decode to
    // other bytes instead of being refused.
    const auto decoded = QByteArray::fromBase64Encoding(o.value("bytes").toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (offset < 0 || !o.value("bytes").isString() || !decoded || decoded.decoded.isEmpty())
        throw notRecovery(path, QStringLiteral("a run of bytes is malformed"));
    // An offset equal to imageSize passes wholeNumber but is refused here, since a run has at
    // least one byte.
    if (offset + decoded.decoded.size() > imageSize)
        throw notRecovery(path, QStringLiteral("a run of bytes lies past the image's end"));
    return {offset, decoded.decoded};
}
} // namespace

RecoveryRecord decodeRecovery(const QByteArray& contents, const QString& path) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(contents, &parseError);
    if (!doc.isObject()) throw notRecovery(path, parseError.errorString());
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != QLatin1String(kFormat))
        throw notRecovery(path, QStringLiteral("it was not written by Tolvane"));
    if (root.value("version").toInt() != kVersion)
        throw notRecovery(path, QStringLiteral("it was written by another version of Tolvane"));
    RecoveryRecord record;
    record.romPath = root.value("rom").toString();
    record.romSize = wholeNumber(root.value("romSize"), kMaxImage);
    record.romSha256 = QByteArray::fromHex(root.value("romSha256").toString().toLatin1());
    record.written = QDateTime::fromString(root.value("written").toString(), Qt::ISODateWithMs);
    record.imageSize = wholeNumber(root.value("imageSize"), kMaxImage);
    record.mapName = root.value("map").toString();
    // The -1 that wholeNumber gives for a bad imageSize needs no test of its own: it is below any
    // romSize that got past the check before it. An absent map is no error and leaves mapName
    // empty. All this comes before the runs, whose bounds are checked against imageSize.
    if (record.romPath.isEmpty() || record.romSize < 0 || record.romSha256.size() != 32 ||
        !record.written.isValid() || record.imageSize < record.romSize || !root.value("runs").isArray())
        throw notRecovery(path, QStringLiteral("its header is incomplete"));
    for (const QJsonValue& run : root.value("runs").toArray())
        record.runs.append(readRun(run, record.imageSize, path));
    return record;
}

void writeRecoveryFile(const QString& path, const QByteArray& contents) {
    writeFileSafely(path, contents);
}

RecoveryRecord readRecoveryFile(const QString& path) {
    return decodeRecovery(readWholeFile(path, kMaxFile, QStringLiteral("a recovery file")), path);
}

namespace {
// Whether bytes are the image the record describes, as far as its runs tell.
bool holdsRuns(const QByteArray& bytes, const RecoveryRecord& record) {
    // The size test keeps the slices below inside bytes. A record without runs must be turned away
    // here, because all_of is true for an empty list and any file of the right size would pass.
    if (bytes.size() != record.imageSize || record.runs.isEmpty()) return false;
    return std::all_of(record.runs.cbegin(), record.runs.cend(), [&](const RecoveryRun& run) {
        return QByteArrayView(bytes).sliced(qsizetype(run.offset), run.bytes.size()) == run.bytes;
    });
}
} // namespace

RecoveryRomState romStateOf(const RecoveryRecord& record) {
    QByteArray bytes;
    try {
        bytes = readWholeFile(record.romPath, kMaxImage, QStringLiteral("a Game Boy ROM"));
    } catch (const TolvaneError&) {
        // Any failure to read the ROM counts as Missing, not just a file that is gone.
        return RecoveryRomState::Missing;
    }
    if (bytes.size() == record.romSize && sha256Of(bytes) == record.romSha256)
        return RecoveryRomState::Unchanged;
    // A weaker test than the digest: the record keeps no digest of the edited image, so only the
    // size and the recorded runs are compared.
    return holdsRuns(bytes, record) ? RecoveryRomState::AlreadySaved : RecoveryRomState::Changed;
}

QList<RecoveryCandidate> findRecoveryFiles(const QString& folder) {
    QList<RecoveryCandidate> found;
    const QDir dir(folder);
    // QDir::Time alone puts the newest first, hence Reversed. The lock files end in ".lock" and so
    // do not match the pattern.
    const QStringList names =
        dir.entryList({QStringLiteral("*") + kRecoverySuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QString& name : names) {
        RecoveryCandidate candidate;
        candidate.filePath = dir.filePath(name);
        candidate.lock = recoveryLock(candidate.filePath);
        // Does not wait: a file whose lock cannot be had at once is left out without being read.
        if (!candidate.lock->tryLock(0)) continue;
        try {
            candidate.record = readRecoveryFile(candidate.filePath);
            candidate.romState = romStateOf(candidate.record);
        } catch (const TolvaneError& e) {
            // The candidate is still listed, and its lock kept. Its record stays empty and its
            // romState Missing, so error has to be looked at before either.
            candidate.error = e.text();
        }
        found.append(candidate);
    }
    return found;
}

// The lock is returned not yet taken; the caller has to call tryLock on it.
std::unique_ptr<QLockFile> recoveryLock(const QString& recoveryFile) {
    auto lock = std::make_unique<QLockFile>(recoveryFile + QStringLiteral(".lock"));
    // Only a dead owner makes a lock stale: an editor may keep its file for days.
    lock->setStaleLockTime(0);
    return lock;
}
