/*
 * Treats the loaded map's blocks, event records and wild tables as one run of bytes, which is the
 * whole content of a map file: no header and no lengths are stored. Writing, measuring and filling
 * all walk the same list of views into the state, so its order is the file format. How a file is
 * divided therefore depends on the counts of the map loaded at that moment.
 */
#include "core/document/MapFile.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"
#include "core/document/EditorDocument.h"
#include "core/document/EditorState.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace {
template <typename Byte> using Piece = std::span<Byte>;

// The pieces of the file in their order, as views of the state's own bytes.
template <typename State> auto piecesOf(State& state) {
    using Byte = std::conditional_t<std::is_const_v<State>, const std::uint8_t, std::uint8_t>;
    std::vector<Piece<Byte>> pieces;
    auto& map = state.map;
    // One byte per block, but never more than MapData holds: 20 x 15 with 280 bytes held gives
    // 280, not 300.
    const qsizetype blocks =
        std::clamp<qsizetype>(qsizetype(map.MapWidth) * map.MapHeight, 0, map.MapData.size());
    Byte* data;
    if constexpr (std::is_const_v<State>)
        data = reinterpret_cast<Byte*>(map.MapData.constData());
    else
        data = reinterpret_cast<Byte*>(map.MapData.data());
    // For a state that can be written, data() has detached MapData from any copy sharing its
    // bytes, so filling this piece leaves such copies alone.
    pieces.emplace_back(data, size_t(blocks));

    auto& events = state.events;
    // Records go in as they lie in memory, so a change to a record's fields or padding changes the
    // file format.
    auto table = [&](auto& records, EventKind kind) {
        const size_t count = size_t(events.recordCount(kind));
        pieces.emplace_back(reinterpret_cast<Byte*>(records.data()), count * sizeof(records[0]));
    };
    table(events.WarpTable, EventKind::Warp);
    table(events.SignpostTable, EventKind::Signpost);
    table(events.PeopleTable, EventKind::Person);

    for (TimeOfDay time : kTimesOfDay) {
        // sizeof covers the entries only while the table holds them inline.
        auto& wildTable = state.wild.table(time);
        pieces.emplace_back(reinterpret_cast<Byte*>(wildTable.data()), sizeof(wildTable));
    }
    return pieces;
}

// Fills the pieces in order from bytes; returns the bytes the pieces held before.
QByteArray fillPieces(EditorState& state, const QByteArray& bytes) {
    // With pieces of 4, 0 and 3 bytes, 5 bytes fill 4, 0 and 1, and the 5 bytes replaced are
    // returned; filling those again under the same layout undoes the change.
    QByteArray before;
    qsizetype at = 0;
    for (Piece<std::uint8_t> piece : piecesOf(state)) {
        // An empty piece (a table without records) takes nothing; the pieces after it still read.
        const qsizetype n = std::min<qsizetype>(qsizetype(piece.size()), bytes.size() - at);
        if (n <= 0) continue;
        before.append(reinterpret_cast<const char*>(piece.data()), n);
        std::memcpy(piece.data(), bytes.constData() + at, size_t(n));
        at += n;
    }
    return before;
}
} // namespace

QByteArray mapFileBytes(const EditorState& state) {
    QByteArray bytes;
    for (Piece<const std::uint8_t> piece : piecesOf(state))
        bytes.append(reinterpret_cast<const char*>(piece.data()), qsizetype(piece.size()));
    return bytes;
}

void writeMapFile(const EditorState& state, const QString& path) {
    writeFileSafely(path, mapFileBytes(state));
}

qsizetype mapFileCapacity(const EditorState& state) {
    qsizetype total = 0;
    for (Piece<const std::uint8_t> piece : piecesOf(state))
        total += qsizetype(piece.size());
    return total;
}

QByteArray readMapFileBytes(const EditorState& state, const QString& path) {
    return readFileStart(path, mapFileCapacity(state));
}

MapFileCoverage mapFileCoverage(const EditorState& state, qsizetype fileSize) {
    const auto pieces = piecesOf(state);
    MapFileCoverage coverage;
    qsizetype start = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Once start is past the file's end the difference is negative and counts as 0.
        const qsizetype n = std::clamp<qsizetype>(fileSize - start, 0, qsizetype(pieces[i].size()));
        if (n > 0) {
            if (i == 0 && state.map.MapWidth > 0)
                coverage.blockRows = int((n + state.map.MapWidth - 1) / state.map.MapWidth);
            else if (i >= 1 && i <= 3)
                coverage.events = true;
            else if (i >= 4)
                coverage.wild = true;
        }
        coverage.bytesUsed += n;
        start += qsizetype(pieces[i].size());
    }
    return coverage;
}

// Changes bytes only; MapChanged and the notifications are left to the caller.
QByteArray fillMapFilePieces(EditorState& state, const QByteArray& bytes) {
    return fillPieces(state, bytes);
}
