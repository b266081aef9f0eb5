#pragma once

#include "core/events/EventTables.h"

#include <QString>

class IniFile;
class RomImage;

inline constexpr char kCorruptedPeopleHint[] = "Warning: Event loader detected corrupted people event data.";

// Reads the counts and offsets of section name of Events.ini, then the first count records of
// each table from the ROM image (a table running past the end of the image is read short, the
// rest keeping what it held; a table at offset 0 reads nothing), and removes the person bias
// of 4. Returns false when a person coordinate byte was below 4: that byte is kept as it was.
bool ReadEvents(EventTables& tables, const IniFile& eventsIni, RomImage& rom, const QString& name);
// ReadEvents' second half: the records for the counts and offsets tables holds, read as a map
// load reads them.
bool readEventRecords(EventTables& tables, RomImage& rom);
// The records of the tables shown read again at their own counts and offsets (the ROM's bytes
// changed under them): bytes a short read keeps come out as they went in. Returns false as
// ReadEvents does.
bool rereadEventRecords(EventTables& tables, RomImage& rom);

// The map load's step: ReadEvents into tables; a corrupted person replaces the event view's hint
// with the warning. Returns whether the map has event tables.
bool LoadEvents(EventTables& tables, QString& eventHint, const IniFile& eventsIni, RomImage& rom,
                const QString& name);

// Writes the first count records of each table at its offset, the person bias of 4 put back
// in the bytes written only (a coordinate byte the image holds below the bias, and the table
// still as read, is written unchanged); nothing for a table at offset 0. The tables are never
// changed.
// A table that would grow the image past its limit is refused before any is written.
void SaveEvents(const EventTables& tables, RomImage& rom);
// Throws as RomImage::checkWrite when SaveEvents would grow the image past its limit.
void checkSaveEvents(const EventTables& tables, const RomImage& rom);
