/*
 * Treats a map file as a run of views over the loaded map's own memory, which piecesOf lists in
 * file order. Writing, measuring, coverage and filling walk that same list, so they agree on where
 * a byte belongs. The views own nothing: the buffers behind them must stay in place while a list
 * is in use.
 */
#include "core/map/MapFile.h"

#include "core/common/SafeFile.h"
#include "core/common/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The pieces of the file in their order, as views of the held bytes.
template <typename Byte> std::vector<std::span<Byte>> piecesOf(const MapFilePartsOf<Byte>& parts) {
    const MapState& map = parts.map;
    // Widened before multiplying; a negative product gives an empty piece, and a short MapData
    // limits it.
    const qsizetype blocks =
        std::clamp<qsizetype>(qsizetype(map.MapWidth) * map.MapHeight, 0, map.MapData.size());
    Byte* data;
    // The non-const data() detaches a shared QByteArray, so bytes written through the view do not
    // reach other copies of it.
    if constexpr (std::is_const_v<Byte>)
        data = reinterpret_cast<Byte*>(parts.map.MapData.constData());
    else
        data = reinterpret_cast<Byte*>(parts.map.MapData.data());
    // The blocks stay piece 0 even when empty, since mapFileCoverage tells pieces by index: 1 to 3
    // are events, 4 to 6 wild.
    std::vector<std::span<Byte>> pieces{std::span<Byte>(data, size_t(blocks))};
    pieces.insert(pieces.end(), parts.events.begin(), parts.events.end());
    pieces.insert(pieces.end(), parts.wild.begin(), parts.wild.end());
    return pieces;
}
} // namespace

QByteArray mapFileBytes(const ConstMapFileParts& parts) {
    QByteArray bytes;
    for (std::span<const std::uint8_t> piece : piecesOf(parts))
        bytes.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
    return bytes;
}

void writeMapFile(const ConstMapFileParts& parts, const QString& path) {
    writeFileSafely(path, mapFileBytes(parts));
}

qsizetype mapFileCapacity(const ConstMapFileParts& parts) {
    qsizetype total = 0;
    for (std::span<const std::uint8_t> piece : piecesOf(parts))
        total += qsizetype(piece.size());
    return total;
}

QByteArray readMapFileBytes(const ConstMapFileParts& parts, const QString& path) {
    return readFileStart(path, mapFileCapacity(parts));
}

MapFileCoverage mapFileCoverage(const ConstMapFileParts& parts, qsizetype fileSize) {
    const auto pieces = piecesOf(parts);
    const int width = parts.map.MapWidth;
    MapFileCoverage coverage;
    qsizetype start = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Once start passes fileSize the difference is negative and clamps to 0, so later pieces
        // count as untouched.
        const qsizetype n = std::clamp<qsizetype>(fileSize - start, 0, qsizetype(pieces[i].size()));
        if (n > 0) {
            if (i == 0 && width > 0)
                coverage.blockRows = int((n + width - 1) / width);
            else if (i >= 1 && i <= parts.events.size())
                coverage.events = true;
            else if (i > parts.events.size())
                coverage.wild = true;
        }
        coverage.bytesUsed += n;
        start += qsizetype(pieces[i].size());
    }
    return coverage;
}

// The old bytes are gathered without gaps in file order, so passing them back with the same pieces
// restores what was there.
QByteArray fillMapFilePieces(const MapFileParts& parts, const QByteArray& bytes) {
    QByteArray before;
    qsizetype at = 0;
    for (std::span<std::uint8_t> piece : piecesOf(parts)) {
        // An empty piece (a table without records) takes nothing; the pieces after it still read.
        const qsizetype n = std::min<qsizetype>(qsizetype(piece.size()), bytes.size() - at);
        if (n <= 0) continue;
        before.append(reinterpret_cast<const char*>(piece.data()), n);
        std::memcpy(piece.data(), bytes.constData() + at, size_t(n));
        at += n;
    }
    return before;
}
