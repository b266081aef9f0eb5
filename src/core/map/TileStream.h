#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The compressed form many Game Boy Color games keep their tile graphics in: commands of a byte
// CCCLLLLL (n = L + 1) or, when CCC is 7, a long form 111CCCLL plus a byte (a 10-bit n - 1);
// FF ends the stream. 0 copies n bytes of the stream, 1 repeats one byte n times, 2 alternates
// two bytes for n bytes, 3 writes n zeros, 4 copies n bytes of the output from p, 5 does so with
// each byte's bits reversed, 6 copies n bytes backwards from p. For 4 to 6 a byte with bit 7 set
// gives p back from the output's end, else two bytes give it big-endian from its start.
struct TileStreamResult {
    QByteArray bytes;     // the output, also what was made before a refusal
    QString error;        // empty when the stream ended properly
    std::int64_t end = 0; // the offset after the stream's last byte read

    bool ok() const { return error.isEmpty(); }
};

// Output beyond 256 tiles is refused where it would begin: nothing past it is read.
inline constexpr int kTileStreamLimit = 256 * 16;

// Decompresses the stream at offset in rom. A refusal names the ROM offset of the command that
// broke: a stream running past the ROM's end, a copy before the output's start or past the bytes
// made so far, an output growing past kTileStreamLimit, an unknown command.
TileStreamResult decompressTileStream(const QByteArray& rom, std::int64_t offset);
