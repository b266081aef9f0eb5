#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// What the file system tells of a file without reading it. A tool that replaces a file by
// renaming a new one over it changes its inode; any write changes its change time.
struct RomFileFacts {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    bool operator==(const RomFileFacts&) const = default;
};

// The facts of the file at path now (links followed, as a read follows them).
RomFileFacts romFileFacts(const QString& path);

// How the ROM file on disk compares with the one the editor read or wrote last.
enum class RomOnDisk { Unchanged, Changed, Missing };

// The ROM file as the editor last read or wrote it: its path, its facts and a hash of its bytes.
// A check compares the facts first and reads the file only when they differ, so a file that was
// only touched, or replaced by the same bytes, still counts as unchanged.
class RomFileStamp {
public:
    RomFileStamp() = default;
    // The file at path held bytes when facts were taken: facts taken before the read, so that
    // a change during the read is seen as a change of facts.
    RomFileStamp(const QString& path, const RomFileFacts& facts, const QByteArray& bytes);
    // The file at path was just written with bytes. It is read back: a change that came after
    // the write is not taken for the editor's own.
    static RomFileStamp afterWrite(const QString& path, const QByteArray& bytes);
    // The file at path as it is now. Throws TolvaneError when it cannot be read.
    static RomFileStamp ofFile(const QString& path);

    bool isSet() const { return !m_path.isEmpty(); }
    // Absolute.
    const QString& path() const { return m_path; }
    // Whether path names the stamped file.
    bool isFile(const QString& path) const;

    // Compares the file on disk with the stamp. When only its facts changed (the same bytes
    // written again, a touch), the stamp takes the new facts and the file is unchanged.
    RomOnDisk check();

    // The hash kept of the bytes: fast, not meant to withstand a crafted collision.
    static QByteArray hashOf(const QByteArray& bytes);

private:
    void setFacts(const RomFileFacts& facts);

    QString m_path;
    RomFileFacts m_facts;
    // The facts cannot vouch for the bytes: they are unknown, or so recent that a later write
    // in the same tick of the file system's clock could leave them as they are.
    bool m_factsUncertain = true;
    std::int64_t m_size = 0;
    QByteArray m_hash;
};
