/*
 * Reads and writes single values of INI files, with a cache of parsed files shared by every
 * IniFile handle. A read goes from currentText through checkedText to readText, which asks the
 * system for the file's stamp and reuses the cached text only if that stamp matches and can be
 * relied on. A write goes through rewrite, which reads the file afresh, lets IniText produce the
 * new bytes, stores them and drops the cache entry. Parsed texts are immutable and held by shared
 * pointers, so a reader keeps its text even after the cache lets go of it.
 */
#include "core/config/IniFile.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/config/IniText.h"
#include "core/config/NumberForms.h"

#include <QStringDecoder>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What identifies one version of a file without reading it.
struct FileStamp {
    // Device and inode tell a replaced file from the old one even when the size and times agree.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The status change time also moves when a program rewrites the file and then sets the
    // modification time back.
    timespec changed{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file changed within this many seconds of being read may change again without its stamp
// changing (coarse file-system clocks), so its stamp alone is not trusted; its bytes are compared.
constexpr time_t stampGraceSeconds = 3;

bool stampIsSettled(const FileStamp& stamp, const timespec& readAt) {
    // The later of the two times counts, in whole seconds. A file changed at second 100 and read
    // at 103 is not settled (3 > 3 is false); read at 104 it is. A time in the future gives a
    // negative difference, so it is not settled either.
    const time_t newest = std::max(stamp.modified.tv_sec, stamp.changed.tv_sec);
    return readAt.tv_sec - newest > stampGraceSeconds;
}

timespec now() {
    timespec t{};
    // The wall clock, because file times are wall-clock times; a monotonic clock could not be
    // compared with them.
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

struct Snapshot {
    FileStamp stamp;
    // Whether the stamp alone may vouch for the text. While false, the next read fetches the bytes
    // again.
    bool settled = false;
    std::shared_ptr<const IniText> text;
};

// Parsed files by path, so that repeated reads of an unchanged file cost one stat() each.
class SnapshotCache {
public:
    // Returns a copy, so the caller works on its snapshot without the lock while other threads
    // store or forget entries.
    std::optional<Snapshot> find(const std::string& key) {
        std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(key);
        if (it == m_entries.end()) return std::nullopt;
        return it->second;
    }
    void store(const std::string& key, Snapshot snapshot) {
        std::lock_guard lock(m_mutex);
        // A new path arriving at a full cache empties it; renewing a path already there does not.
        // Losing entries costs only another read and parse.
        if (m_entries.size() >= maxEntries && !m_entries.contains(key)) m_entries.clear();
        m_entries[key] = std::move(snapshot);
    }
    void forget(const std::string& key) {
        std::lock_guard lock(m_mutex);
        m_entries.erase(key);
    }

private:
    static constexpr size_t maxEntries = 64;
    std::mutex m_mutex;
    std::map<std::string, Snapshot> m_entries;
};

SnapshotCache& cache() {
    // One instance for the whole program, so a write through one handle also drops what other
    // handles of the same path would have found.
    static SnapshotCache instance;
    return instance;
}

std::string cacheKey(const fs::path& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    // Normalised as text, so "cfg/../cfg/Maps.Ini" and "cfg/Maps.Ini" share an entry. Links are
    // not resolved: a link and its target have an entry each, and each is checked by its own
    // stat().
    return (ec ? path : full).lexically_normal().native();
}

const std::shared_ptr<const IniText>& emptyText() {
    static const auto empty = std::make_shared<const IniText>();
    return empty;
}

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

struct FileContents {
    ReadStatus status = ReadStatus::Failed;
    QString failure; // the system's reason, after Failed
    QByteArray bytes;
    struct stat info {};
    timespec readAt{};
};

QString systemReason(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

// Reads a regular file whole, through the program's one reader: a FIFO or a device in the file's
// place is refused without being waited on.
FileContents readFile(const fs::path& path) {
    FileContents result;
    // Taken before the read. Taken after a slow read, it could make a change from just before or
    // during the read look old enough to be settled.
    result.readAt = now();
    FileRead read = readRegularFile(path, IniText::maxSize);
    result.info = read.info;
    switch (read.status) {
    case FileRead::Status::Ok:
        result.status = ReadStatus::Ok;
        result.bytes = std::move(read.bytes);
        break;
    case FileRead::Status::Missing:
        result.status = ReadStatus::Missing;
        result.failure = systemReason(read.error);
        break;
    case FileRead::Status::TooLarge:
        result.status = ReadStatus::TooLarge;
        break;
    case FileRead::Status::NotAFile:
        // The status keeps its initial Failed here; only the reason tells this case from a real
        // read error.
        result.failure = S_ISDIR(read.info.st_mode) ? QStringLiteral("it is a folder")
                                                    : QStringLiteral("it is not a regular file");
        break;
    case FileRead::Status::Failed:
        result.failure = systemReason(read.error);
        break;
    }
    return result;
}

// Does not return, which lets readText go on after the call as if the file had been read.
[[noreturn]] void refuseToRead(const IniFile& file, const QString& reason) {
    throw TolvaneError(QStringLiteral("Cannot read \"%1\": %2.").arg(file.displayPath(), reason));
}

QString tooLargeText() {
    return QStringLiteral("the file is larger than %1 MiB").arg(IniText::maxSize / (1024 * 1024));
}

// The file's parsed text as it is on disk now; a missing file reads as empty. Throws TolvaneError
// for a file that exists but cannot be read whole, or is no INI text: read as empty, it would
// make every map, area and tweak it defines vanish without a word.
std::shared_ptr<const IniText> readText(const IniFile& file) {
    const fs::path& path = file.path();
    const std::string key = cacheKey(path);
    // A copy taken before the entry may be forgotten below. Its text can still be reused after the
    // stamp has changed.
    const std::optional<Snapshot> cached = cache().find(key);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Saved at once, since the calls that follow may change errno.
        const int error = errno;
        cache().forget(key);
        // A folder on the path that is a file: there is no such file either.
        if (error == ENOENT || error == ENOTDIR) return emptyText();
        refuseToRead(file, systemReason(error));
    }
    // The usual way out: one stat() and no read. An unsettled snapshot goes on to the full read
    // even when the stamps agree.
    if (cached && cached->settled && cached->stamp == stampOf(info)) return cached->text;

    FileContents contents = readFile(path);
    if (contents.status != ReadStatus::Ok) {
        cache().forget(key);
        if (contents.status == ReadStatus::Missing) return emptyText();
        refuseToRead(file, contents.status == ReadStatus::TooLarge ? tooLargeText() : contents.failure);
    }
    Snapshot snapshot;
    snapshot.stamp = stampOf(contents.info);
    // For a file saved at second 100, reads at 101 and 103 fetch the bytes each time. A read at
    // 104 fetches them once more and settles the snapshot, and from then on stat() is enough.
    snapshot.settled = stampIsSettled(snapshot.stamp, contents.readAt);
    // Equal bytes keep the text already parsed, so a file that was only touched, or is not settled
    // yet, costs a read but no new parse.
    snapshot.text = cached && cached->text->bytes() == contents.bytes
                        ? cached->text
                        : std::make_shared<const IniText>(std::move(contents.bytes));
    cache().store(key, snapshot);
    return snapshot.text;
}

std::shared_ptr<const IniText> checkedText(const IniFile& file) {
    std::shared_ptr<const IniText> text = readText(file);
    // Checked on each call, because readText caches the text before this point: a file that is no
    // INI text is refused every time, not just at its first read.
    if (const auto& problem = text->problem())
        throw TolvaneError(
            QStringLiteral("Cannot read \"%1\" as an INI file: %2.").arg(file.displayPath(), problem->what));
    return text;
}

// Writes go to the file a symbolic link points at, so that the link stays a link.
fs::path writeTarget(const fs::path& path) {
    std::error_code ec;
    // False for a missing file too, so a file about to be created keeps the path as given.
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved;
}

QString decodeFileName(const std::string& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion happens in this assignment, and only then does hasError() tell anything. In
    // "Pok\xE9mons.ini" the byte E9 announces a longer UTF-8 sequence that "m" does not continue,
    // so the name is read as Latin-1, where E9 is "é".
    QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

// Brings a name into the form used on disk, single bytes without blanks around them, so that "
// Map1 " and "Map1" name the same key for reads and writes alike.
QByteArray nameBytes(const QString& name) {
    return IniText::trimmed(name.toLatin1()).toByteArray();
}

bool holdsLineBreak(QByteArrayView text) {
    return text.contains('\r') || text.contains('\n');
}

// A control character other than a blank or a line break would make the file unreadable as text.
bool holdsControlCharacter(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // The cast matters where char is signed: "é" (E9) would be negative there, count as below
        // 0x20 and be refused.
        return quint8(c) < 0x20 && c != '\t' && c != '\v' && c != '\f' && c != '\r' && c != '\n';
    });
}

// Why a write of these names and value would break the file's structure, or empty when it would not.
QString structureProblem(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
    // The first problem found is the one reported. The tests for emptiness come first because
    // front() further down needs at least one character.
    if (section.isEmpty()) return QStringLiteral("a section name cannot be empty");
    if (holdsLineBreak(section)) return QStringLiteral("a section name cannot contain a line break");
    if (section.contains(']')) return QStringLiteral("a section name cannot contain \"]\"");
    if (key.isEmpty()) return QStringLiteral("a key name cannot be empty");
    if (holdsLineBreak(key)) return QStringLiteral("a key name cannot contain a line break");
    // The name would end at its first "=" when read back, with the rest taken as part of the
    // value.
    if (key.contains('=')) return QStringLiteral("a key name cannot contain \"=\"");
    // Such a line would be read back as a section header, and one starting with ";" as a comment.
    if (key.front() == '[') return QStringLiteral("a key name cannot start with \"[\"");
    if (key.front() == ';') return QStringLiteral("a key name cannot start with \";\"");
    if (holdsLineBreak(value)) return QStringLiteral("a value cannot contain a line break");
    if (holdsControlCharacter(section) || holdsControlCharacter(key) || holdsControlCharacter(value))
        return QStringLiteral("names and values cannot contain control characters");
    return {};
}

} // namespace

IniFile::IniFile(std::filesystem::path path) : m_path(std::move(path)) {}

void IniFile::holdContents() {
    m_holding = true;
    // Nothing is read yet; the next read fills this. Calling holdContents again therefore picks up
    // a newer state of the file.
    m_held.reset();
}

std::shared_ptr<const IniText> IniFile::currentText() const {
    if (!m_holding) return checkedText(*this);
    // Filled from a const method and without a lock, which is why a holding handle belongs to one
    // thread. If the read throws, nothing is held and the next read tries again.
    if (!m_held) m_held = checkedText(*this);
    return m_held;
}

QString IniFile::displayPath() const {
    std::error_code ec;
    const fs::path full = fs::absolute(m_path, ec);
    const std::string& bytes = (ec ? m_path : full).native();
    // Decode part by part: a folder in UTF-8 may hold a file named in Latin-1.
    QString text;
    size_t start = 0;
    // Runs up to and including the end, so the last part is decoded too. For "/a/b" the parts are
    // "", "a" and "b", each but the last followed by its slash; start then becomes 5, past the
    // size of 4, and the loop ends.
    while (start <= bytes.size()) {
        size_t slash = bytes.find('/', start);
        if (slash == std::string::npos) slash = bytes.size();
        text += decodeFileName(bytes.substr(start, slash - start));
        if (slash < bytes.size()) text += QLatin1Char('/');
        start = slash + 1;
    }
    return text;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const auto value = currentText()->value(nameBytes(section), nameBytes(key));
    return value ? QString::fromLatin1(*value) : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const auto value = currentText()->value(nameBytes(section), nameBytes(key));
    if (!value) return defaultValue;
    // A value that is there but is not accepted as a number gives the default, just like a missing
    // key.
    return parseIntegerText(QString::fromLatin1(*value)).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // Goes through the integer, so any number other than 0 is true and a value that is no number
    // gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::ReadSection(const QString& section) const {
    QStringList names;
    for (const QByteArray& name : currentText()->keyNames(nameBytes(section)))
        names.append(QString::fromLatin1(name));
    return names;
}

QStringList IniFile::ReadSections() const {
    QStringList names;
    for (const QByteArray& name : currentText()->sectionNames())
        names.append(QString::fromLatin1(name));
    return names;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QByteArray sectionName = nameBytes(section);
    const QByteArray keyName = nameBytes(key);
    const QByteArray valueBytes = value.toLatin1();
    // Tested on the trimmed names, so a name of blanks alone counts as empty. This comes before
    // the file is touched: a refused write changes nothing.
    const QString problem = structureProblem(sectionName, keyName, valueBytes);
    if (!problem.isEmpty())
        throw TolvaneError(QStringLiteral("Cannot write to \"%1\": %2.").arg(displayPath(), problem));
    rewrite([&](const IniText& text) { return text.withValue(sectionName, keyName, valueBytes); });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::EraseSection(const QString& section) {
    const QByteArray sectionName = nameBytes(section);
    // Needs no structureProblem check, since no new name or value goes into the file.
    rewrite([&](const IniText& text) { return text.withoutSection(sectionName); });
}

void IniFile::rewrite(const std::function<QByteArray(const IniText&)>& edit) {
    // Ends the holding before anything can fail, so even a write that throws leaves the handle
    // reading from the file again.
    m_holding = false;
    m_held.reset();
    const fs::path target = writeTarget(m_path);
    // Read from the disk and not from the cache, so the edit builds on what the file holds now,
    // including changes by other programs.
    const FileContents contents = readFile(target);
    if (contents.status == ReadStatus::TooLarge)
        throw TolvaneError(QStringLiteral("Cannot write to \"%1\": the file is larger than %2 MiB.")
                               .arg(displayPath())
                               .arg(IniText::maxSize / (1024 * 1024)));
    auto unableToWrite = [&](int error) {
        return TolvaneError(QStringLiteral("Unable to write to %1. %2")
                                .arg(displayPath(), QString::fromLocal8Bit(std::strerror(error))));
    };
    const bool exists = contents.status == ReadStatus::Ok;
    if (!exists && contents.status != ReadStatus::Missing) {
        std::error_code ec;
        // Gives a folder in the file's place the system's own wording; other kinds of failure get
        // the message without a reason.
        if (fs::is_directory(target, ec)) throw unableToWrite(EISDIR);
        throw TolvaneError(QStringLiteral("Unable to write to ") + displayPath());
    }

    // For a missing file the bytes are empty, so the edit starts from an empty text and its result
    // becomes the new file.
    const IniText text(contents.bytes);
    const QByteArray updated = edit(text);
    // An edit without effect leaves the file alone, its times included, and needs no write
    // permission.
    if (exists && updated == contents.bytes) return;
    // Erasing a section of a missing file must not create an empty one.
    if (!exists && updated.isEmpty()) return;
    // A read-only file is not replaced, although its folder would let us.
    if (exists && ::access(target.c_str(), W_OK) != 0) throw unableToWrite(errno);
    try {
        writeFileSafely(target, displayPath(), updated);
    } catch (const FileError& e) {
        throw unableToWrite(e.systemError());
    }
    // Keyed by m_path and not by the link's target, because readText looks the text up under the
    // handle's own path.
    cache().forget(cacheKey(m_path));
}
