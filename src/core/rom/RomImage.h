#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The whole ROM file in memory: a growable byte array with one cursor shared by all users.
// Every user sets the cursor before its own run of reads or writes.
class RomImage {
public:
    // The largest Game Boy ROM: no write grows the image past it.
    static constexpr std::int64_t kMaxSize = 8 * 1024 * 1024;

    // Throws TolvaneError with the platform's words when the file cannot be read;
    // the image keeps its contents then.
    void loadFromFile(const QString& path);
    // Atomic: the file is replaced only once every byte is written. Where the folder takes no new
    // file, an existing writable file is rewritten in place instead: only the bytes that differ,
    // never cut first. Throws TolvaneError and leaves the file on disk as it was when it cannot
    // be written.
    void saveToFile(const QString& path) const;

    void setCursor(std::int64_t position) { m_cursor = position; }
    std::int64_t cursor() const { return m_cursor; }
    std::int64_t size() const { return m_bytes.size(); }

    // Copies min(n, size - cursor) bytes (none at a negative cursor or past the end), advances
    // the cursor by that count and returns it; the rest of the buffer keeps what it held.
    std::int64_t read(void* buffer, std::int64_t n);
    // As read, but throws TolvaneError("Stream read error") when fewer than n bytes are there.
    void readExactly(void* buffer, std::int64_t n);
    // Writes n bytes at the cursor, first growing the image with zero bytes to cursor + n;
    // nothing is written at a negative cursor. Advances the cursor by n. A write that would grow
    // the image past kMaxSize throws as checkWrite does, and changes nothing.
    void write(const void* buffer, std::int64_t n);
    // Throws TolvaneError, naming what and where, when n bytes written at offset would grow the
    // image past kMaxSize; a sequence of writes checks each first so that it changes nothing.
    void checkWrite(std::int64_t offset, std::int64_t n, const QString& what) const;

    const QByteArray& bytes() const { return m_bytes; }
    void setBytes(QByteArray bytes) { m_bytes = std::move(bytes); }

private:
    QByteArray m_bytes;
    std::int64_t m_cursor = 0;
};
