#include "core/rom/RomFileStamp.h"

#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/rom/RomImage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace {
// File times are kept in coarse ticks (a few milliseconds, two seconds on FAT): facts this
// young may not change with a write that follows at once.
constexpr std::int64_t kUncertainNs = 2'000'000'000;

std::int64_t nanosecondsOf(const struct timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t nowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

RomFileFacts romFileFacts(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    RomFileFacts facts;
    facts.exists = true;
    facts.size = st.st_size;
    facts.modifiedNs = nanosecondsOf(st.st_mtim);
    facts.changedNs = nanosecondsOf(st.st_ctim);
    facts.inode = st.st_ino;
    facts.device = st.st_dev;
    return facts;
}

RomFileStamp::RomFileStamp(const QString& path, const RomFileFacts& facts, const QByteArray& bytes)
    : m_path(absolute(path)), m_size(bytes.size()), m_hash(hashOf(bytes)) {
    // Facts of another size than the bytes were not taken of these bytes.
    if (facts.exists && facts.size == bytes.size()) setFacts(facts);
}

RomFileStamp RomFileStamp::afterWrite(const QString& path, const QByteArray& bytes) {
    const RomFileFacts facts = romFileFacts(path);
    QByteArray onDisk;
    try {
        onDisk = readFileStart(path, bytes.size() + 1);
    } catch (const TolvaneError&) {
    }
    RomFileStamp stamp(path, facts, bytes);
    if (onDisk != bytes) stamp.m_factsUncertain = true;
    return stamp;
}

RomFileStamp RomFileStamp::ofFile(const QString& path) {
    const RomFileFacts facts = romFileFacts(path);
    // A file past the largest ROM is no ROM: its start is enough to tell it from one.
    return RomFileStamp(path, facts, readFileStart(path, RomImage::kMaxSize + 1));
}

bool RomFileStamp::isFile(const QString& path) const {
    if (!isSet() || path.isEmpty()) return false;
    if (absolute(path) == m_path) return true;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(m_path).canonicalFilePath();
}

void RomFileStamp::setFacts(const RomFileFacts& facts) {
    m_facts = facts;
    const std::int64_t youngest = std::max(facts.modifiedNs, facts.changedNs);
    m_factsUncertain = youngest > nowNs() - kUncertainNs;
}

RomOnDisk RomFileStamp::check() {
    if (!isSet()) return RomOnDisk::Unchanged;
    const RomFileFacts facts = romFileFacts(m_path);
    if (!facts.exists) return RomOnDisk::Missing;
    if (!m_factsUncertain && facts == m_facts) return RomOnDisk::Unchanged;
    if (facts.size != m_size) return RomOnDisk::Changed;
    // Facts are taken before the bytes: a write during the read changes them again. One byte
    // more than stamped is enough to see that the file grew meanwhile.
    QByteArray bytes;
    try {
        bytes = readFileStart(m_path, m_size + 1);
    } catch (const TolvaneError&) {
        return romFileFacts(m_path).exists ? RomOnDisk::Changed : RomOnDisk::Missing;
    }
    if (hashOf(bytes) != m_hash) return RomOnDisk::Changed;
    if (facts.size == bytes.size()) setFacts(facts);
    return RomOnDisk::Unchanged;
}

QByteArray RomFileStamp::hashOf(const QByteArray& bytes) {
    // The fastest of Qt's hashes here, about 1 GB/s (bench_diskstamp).
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}
