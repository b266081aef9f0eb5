#pragma once

#include "core/map/MapState.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

// A map file is a headerless dump of the loaded map: its blocks, the warp, signpost and person
// records (people without the ROM's bias) and the three wild tables of 14 bytes. Its length and
// the meaning of every byte follow from the map loaded when it is written or read.

inline constexpr char kMapFileFilter[] = "Maps (*.map)|*.map|All Files (*.*)|*.*";
inline constexpr char kMapFileSuffix[] = "map";

// What a map file holds, where it is held: the map (its blocks), then views of the bytes of the
// records in use of the three event tables (warps, signposts, people), then of the three wild
// tables (morning, day, night). Const bytes to write a file, bytes to read one into the map.
template <typename Byte> struct MapFilePartsOf {
    std::conditional_t<std::is_const_v<Byte>, const MapState, MapState>& map;
    std::array<std::span<Byte>, 3> events;
    std::array<std::span<Byte>, 3> wild;
};
using ConstMapFileParts = MapFilePartsOf<const std::uint8_t>;
using MapFileParts = MapFilePartsOf<std::uint8_t>;

// The file's bytes for the loaded map, unsaved edits included.
QByteArray mapFileBytes(const ConstMapFileParts& parts);

// Writes mapFileBytes to path through a temporary file, so a failed write leaves any file
// there untouched. Throws TolvaneError ("Cannot create file ...", "Cannot write file ...")
// naming the file and the reason when it cannot be written.
void writeMapFile(const ConstMapFileParts& parts, const QString& path);

// The most bytes a file can give the loaded map: the length of its own map file.
qsizetype mapFileCapacity(const ConstMapFileParts& parts);

// Reads the start of a file, as much of it as the loaded map can take (the rest would be
// ignored). Throws TolvaneError ("Cannot open file ...") when it cannot be read.
QByteArray readMapFileBytes(const ConstMapFileParts& parts, const QString& path);

// What a file's bytes change when read into the loaded map: pieces in file order, each taking
// what remains of its length; bytes past the last piece are ignored.
struct MapFileCoverage {
    qsizetype bytesUsed = 0;
    int blockRows = 0; // rows of the map that get bytes (the last one possibly in part)
    bool events = false;
    bool wild = false;
};
MapFileCoverage mapFileCoverage(const ConstMapFileParts& parts, qsizetype fileSize);

// Writes bytes into the loaded map's pieces in file order, each taking what remains of its
// length, and returns the bytes they held.
QByteArray fillMapFilePieces(const MapFileParts& parts, const QByteArray& bytes);
