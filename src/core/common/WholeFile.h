#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <sys/stat.h>

// Every file the program reads goes through these. Only a regular file (or a link to one) is
// read: a folder, a device or a FIFO is refused without blocking, since it would hang the read
// or never end. Each kind of file is read only up to the size such a file can have. They throw
// TolvaneError naming the file and the reason.

// What a read of the file at path found; the others are built on it, for readers that tell the
// cases apart themselves.
struct FileRead {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Failed;
    int error = 0;       // the system's error number after Missing or Failed
    bool opened = false; // after Failed: the file was opened, the read failed
    QByteArray bytes;    // after Ok
    struct stat info {}; // after Ok, NotAFile or TooLarge
};
// Reads a regular file whole, refusing one of more than maxBytes (TooLarge).
FileRead readRegularFile(const std::filesystem::path& path, qint64 maxBytes);

// The whole file at path. A file of more than maxBytes is refused before it is read, naming its
// size and saying it is more than "what" (say "a Game Boy ROM") can have.
QByteArray readWholeFile(const QString& path, qint64 maxBytes, const QString& what);

// The first maxBytes bytes of the file at path (all of a shorter file), read without reading
// the rest.
QByteArray readFileStart(const QString& path, qint64 maxBytes);

// A size for messages: "3 GiB", "8 MiB", "1.5 KiB", "12 bytes".
QString sizeText(qint64 bytes);
