/*
 * Lays out a map's event block in memory as warps, signposts and people, each table behind its
 * count byte, and derives the block's size, start and Events.ini keys. Nothing here writes to the
 * ROM or the ini file: the callers get bytes, offsets and text.
 */
#include "core/events/EventBuilder.h"

#include <limits>

namespace {
void appendBytes(QByteArray& out, std::initializer_list<int> bytes) {
    for (int b : bytes)
        out.append(char(std::uint8_t(b)));
}
} // namespace

int eventBytesAvailable(const EventTables& tables) {
    return 5 * tables.WarpCount + 5 * tables.SignpostCount + 13 * tables.PeopleCount;
}

// Two warps, one signpost and three people need 10 + 5 + 39 = 54 bytes; the block built for them
// is 58 bytes long.
int eventBytesNeeded(const EventCounts& counts) {
    return 5 * counts.warps + 5 * counts.signposts + 13 * counts.people;
}

std::optional<std::int64_t> eventBlockStart(const EventTables& tables) {
    // An offset names a table's first record, and the count byte stands just before it: a warp
    // offset of 100 gives a start of 99.
    for (std::int32_t offset : {tables.WarpOffset, tables.SignpostOffset, tables.PeopleOffset})
        if (offset > 0) return std::int64_t(offset) - 1;
    return std::nullopt;
}

EventBlock buildEventBlock(std::int64_t start, const EventCounts& counts) {
    EventBlock block;
    block.start = start;
    QByteArray& out = block.bytes;
    // The record number is counted in one byte, as the rows it gives are.
    appendBytes(out, {counts.warps});
    // Taken after the count byte is appended, so it points at the first record. With start 1000,
    // two warps and one signpost, the warps lie at 1001, the signposts at 1013 and the people at
    // 1019.
    block.warpOffset = start + out.size();
    for (int i = 0; i < counts.warps; ++i)
        appendBytes(out, {i, 0x00, 0x01, 0x18, 0x05});
    appendBytes(out, {0, counts.signposts});
    block.signpostOffset = start + out.size();
    for (int i = 0; i < counts.signposts; ++i)
        appendBytes(out, {i, 0x01, 0x00, 0xC8, 0x40});
    appendBytes(out, {counts.people});
    block.peopleOffset = start + out.size();
    // Both coordinates carry the bias of 4 that ReadEvents takes off again: the row byte i + 4
    // reads back as i, the column byte 6 as 2.
    for (int i = 0; i < counts.people; ++i)
        appendBytes(out, {0x29, i + 4, 0x06, 0x03, 0x01, 0xFF, 0xFF, 0x00, 0x00, 0x6F, 0x40, 0xFF, 0xFF});
    return block;
}

bool fitsEventsIni(const EventBlock& block) {
    // No table offset lies beyond the block's end, so testing the end covers all three.
    return block.start >= 0 && block.start + block.bytes.size() <= std::numeric_limits<std::int32_t>::max();
}

QList<QPair<QString, QString>> eventKeys(const EventBlock& block, const EventCounts& counts) {
    auto number = [](std::int64_t n) { return QString::number(n); };
    // ReadEvents looks the keys up in exactly these spellings, Singposts included; a key spelt
    // otherwise would read as 0.
    return {
        {QStringLiteral("Warps"), number(counts.warps)},
        {QStringLiteral("Warp offset"), number(block.warpOffset)},
        {QStringLiteral("Singposts"), number(counts.signposts)},
        {QStringLiteral("Singpost offset"), number(block.signpostOffset)},
        {QStringLiteral("Peoples"), number(counts.people)},
        {QStringLiteral("People offset"), number(block.peopleOffset)},
    };
}

std::optional<QString> eventSectionMismatch(const QString& listed, const QString& loaded) {
    if (!listed.isEmpty() && listed.compare(loaded, Qt::CaseInsensitive) == 0) return std::nullopt;
    const QString shown = listed.isEmpty() ? QStringLiteral("no map") : QStringLiteral("\"%1\"").arg(listed);
    return QStringLiteral("The event tables held are those of \"%1\", but the map list shows %2. Choose "
                          "\"%1\" in the map list before adjusting its events.")
        .arg(loaded, shown);
}
