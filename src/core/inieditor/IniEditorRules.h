#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The rules of the configuration editor's buttons that are not widget handling. Every function
// that writes first checks everything it will write, so that a refused name or value leaves
// the files exactly as they were.

// The platform's list error for a missing entry: "List index out of bounds (<index>)".
[[noreturn]] void throwListIndexError(int index);

// An integer as the editor shows it: upper-case hexadecimal, no prefix, no leading zeros.
QString hexDisplay(qint64 value);
// "End Offset: " and the offset of the map's last byte.
QString endOffsetCaption(qint64 start, int width, int height);

// The field's text read as "$" + text; throws the platform's conversion error otherwise.
int parseHexField(const QString& fieldText);

// What the map loader takes: a side of 1 to 255 blocks and a tileset number of 0 to 255.
inline constexpr int kMapSideMin = 1;
inline constexpr int kMapSideMax = 255;
inline constexpr int kTilesetMin = 0;
inline constexpr int kTilesetMax = 255;
inline constexpr int kEventCountMin = 0;
inline constexpr int kEventCountMax = 255;

// A field's text checked before anything is written; a refusal names the field, so the user
// knows which one to correct. An address is hexadecimal digits without prefix.
int checkedHexField(const QString& field, const QString& text);
int checkedNumberField(const QString& field, const QString& text, int minimum, int maximum);

// A name as the INI files store it: without the blanks around it.
QString storedName(const QString& name);
// Whether two names are one section of the INI files: the blanks around them and the letter case
// do not count.
bool sameStoredName(const QString& a, const QString& b);

// Throws a clear refusal when the section name or one of the values would break the file's
// structure or holds a character the single-byte file cannot store.
void requireStorable(const IniFile& file, const QString& section, const QStringList& values = {});

// The map definition keys of Maps.Ini, as written by the editor.
struct MapDefinition {
    QString startOffset; // the value as it is written ("$4A10" or "18960")
    int xSize = 1;
    int ySize = 1;
    int tileset = 1;
    QString comment;
};
void writeMapDefinition(IniFile& mapsIni, const QString& section, const MapDefinition& map);

// The map fields' texts as they stand, in the window's order.
struct MapFieldTexts {
    QString startAddress, xSize, ySize, tileset, comment;
};
// How the start offset is written: "$" + the field's text (Save), or the number in decimal (New).
enum class StartOffsetForm { DollarText, Decimal };
// Every field checked in the window's order; throws naming the first field that cannot be stored.
MapDefinition checkedMapDefinition(const MapFieldTexts& fields, StartOffsetForm form);

// An Events.ini entry as the editor holds it: counts and the address fields' texts.
struct EventEntry {
    int warps = 0;
    int signposts = 0;
    int people = 0;
    QString warpsAddress, signpostsAddress, peopleAddress;
};
// The event fields' texts in the window's order (warps, warp offset, signposts, signpost offset,
// people, people offset), each checked; throws naming the first field that cannot be stored.
EventEntry checkedEventEntry(const QString& warps, const QString& warpsAddress, const QString& signposts,
                             const QString& signpostsAddress, const QString& people,
                             const QString& peopleAddress);
// Counts clamped into 0..255, offsets in hexadecimal.
EventEntry readEventEntry(const IniFile& eventsIni, const QString& section);
// Erases the section and writes it anew under the editor's key spellings, addresses as "$" + text.
void writeEventEntry(IniFile& eventsIni, const QString& section, const EventEntry& entry);

// Erases the area oldName and writes maps under keys 1..n in the section newName.
void saveArea(IniFile& mainIni, const QString& oldName, const QString& newName, const QStringList& maps);

// The hide/show flag's name in section "Hidden/Shown".
void writeHideShowName(IniFile& hideShowIni, int flag, const QString& name);
