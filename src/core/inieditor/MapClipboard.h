#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The clipboard text of a map definition: the marker, the six map field texts, then either
// "no events" or the six event field texts; every line ends with CR LF.
namespace MapClipboard {
inline const QString kMarker = QStringLiteral("Querrel Clipboard Data");
inline const QString kNoEvents = QStringLiteral("no events");
// Line numbers from 0: the name, the map fields, then the event fields.
constexpr int kNameLine = 1;
constexpr int kFirstMapLine = 1;
constexpr int kFirstEventLine = 7;
constexpr int kFieldCount = 6;

// mapFields: name, start address, X size, Y size, tileset, comment; eventFields: warps,
// signposts, people, warp, signpost and people addresses.
QString text(const QStringList& mapFields, const std::optional<QStringList>& eventFields);

// Splits at CR LF, CR or LF; a break at the very end opens no further line.
QStringList lines(const QString& text);

// Throws the platform's list error (with the index of the first missing line) unless the lines
// hold everything a paste reads: the marker, the map lines and, unless line 8 is "no events",
// the event lines. The marker is compared exactly, letter case included.
bool hasMarker(const QStringList& lines);
void requireComplete(const QStringList& lines);
bool hasEvents(const QStringList& lines);
} // namespace MapClipboard
