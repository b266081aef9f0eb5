/*
 * Checks people's coordinates against the bias of 4 in both directions. One check reads the loaded
 * map's events again from the ROM image and reports a byte too small to take the bias off; the
 * other looks through a map file's bytes for a coordinate too large to add it to. Neither changes
 * the state, and an empty result means no complaint.
 */
#include "core/document/PeopleBias.h"

#include "core/common/HexText.h"
#include "core/document/EditorState.h"
#include "core/document/MapFileParts.h"
#include "core/events/EventIo.h"
#include "core/events/EventLayer.h"
#include "core/wild/WildSlots.h"

#include <memory>

QString peopleBelowBiasText(std::int32_t peopleOffset) {
    return QStringLiteral(
               "A person's coordinate byte in the table at \"People offset\" $%1 is below the bias of 4: the "
               "offset or \"Peoples\" in Events.ini is probably wrong.")
        .arg(hexText(peopleOffset, 4));
}

std::optional<QString> loadedPeopleBelowBias(const EditorState& state) {
    // Scratch tables take the reading, so edits held in the state's event tables stay as they are.
    auto tables = std::make_unique<EventTables>();
    // Reads move the cursor only; the copy shares the bytes.
    RomImage rom = state.rom;
    if (ReadEvents(*tables, state.config.EventsIni, rom, state.map.CurrentMapName)) return std::nullopt;
    return peopleBelowBiasText(tables->PeopleOffset);
}

// Positions come from the loaded map's own file length, not from fileBytes, which may be shorter
// or longer. The first unstorable coordinate ends the search.
std::optional<QString> unstorablePersonCoordinate(const EditorState& state, const QByteArray& fileBytes) {
    const int people = state.events.recordCount(EventKind::Person);
    const int recordBytes = recordSize(EventKind::Person);
    // The people are the piece before the three wild tables, which end every map file.
    const qsizetype start = mapFileBytes(mapFileParts(state)).size() - qsizetype(3 * sizeof(WildTable)) -
                            qsizetype(people) * recordBytes;
    for (int i = 0; i < people; ++i) {
        const qsizetype record = start + qsizetype(i) * recordBytes;
        for (const auto& [byte, axis] :
             {std::pair{xByte(EventKind::Person), 'X'}, {yByte(EventKind::Person), 'Y'}}) {
            // A short file does not reach this byte, so it would not replace the coordinate.
            if (record + byte >= fileBytes.size()) continue;
            const int value = quint8(fileBytes.at(record + byte));
            // 251 + 4 = 255 still fits a byte; 252 + 4 = 256 does not.
            if (value <= kLargestBiasedCoordinate) continue;
            return QStringLiteral(
                       "%1 of the map file has the %2 coordinate %3 ($%4), which the ROM cannot store: "
                       "with the bias of 4 it holds %5 at most. The map file was not loaded.")
                .arg(eventRecordName(EventKind::Person, i), QChar::fromLatin1(axis))
                .arg(value)
                .arg(hexText(value, 2))
                .arg(kLargestBiasedCoordinate);
        }
    }
    return std::nullopt;
}
