#pragma once

#include "core/events/EventTables.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <optional>

// The event adjuster's rules: a map's whole event block rewritten from one start position with
// new counts and default records.

struct EventCounts {
    int warps = 0, signposts = 0, people = 0;
};

// Record bytes of the tables as they stand, and of the tables asked for; neither counts the
// block's four single bytes.
int eventBytesAvailable(const EventTables& tables);
int eventBytesNeeded(const EventCounts& counts);

// One byte before the first old table with an offset above 0 (warps, then signposts, then
// people), or nullopt when none is above 0: the block must not start before the image.
std::optional<std::int64_t> eventBlockStart(const EventTables& tables);

struct EventBlock {
    std::int64_t start = 0;
    QByteArray bytes;
    std::int64_t warpOffset = 0, signpostOffset = 0, peopleOffset = 0;
};

// The count byte, the records, the 0 byte after the warps, and so on, from start; the default
// records stand in columns 0 (warps), 1 (signposts) and 2 (people), one a row from row 0.
EventBlock buildEventBlock(std::int64_t start, const EventCounts& counts);
// Whether every offset of the block can be written into Events.ini.
bool fitsEventsIni(const EventBlock& block);

// The six Events.ini keys of the block, in the order they are written, values in decimal.
QList<QPair<QString, QString>> eventKeys(const EventBlock& block, const EventCounts& counts);

// The keys go to the section the map list names (listed); the tables are those of the map loaded
// last. After a failed load or a map test the two differ, and the keys would point another map
// (or a section without a name) at these tables: the message refusing that, or nothing.
std::optional<QString> eventSectionMismatch(const QString& listed, const QString& loaded);
