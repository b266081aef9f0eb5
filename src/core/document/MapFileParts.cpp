/*
 * Lays byte spans over the loaded map's event records and wild tables; one template serves both
 * the read-only and the writable view, so the two agree on order and lengths.
 */
#include "core/document/MapFileParts.h"

#include "core/document/EditorState.h"

namespace {
template <typename Byte, typename State> MapFilePartsOf<Byte> partsOf(State& state) {
    // The spans point into the state's own records: writing through them changes the state, and
    // they hold only while it lives. The length covers the records in use.
    auto bytesOf = [](auto& records, int count) {
        return std::span<Byte>(reinterpret_cast<Byte*>(records.data()), size_t(count) * sizeof(records[0]));
    };
    auto& events = state.events;
    MapFilePartsOf<Byte> parts{state.map,
                               {bytesOf(events.WarpTable, events.recordCount(EventKind::Warp)),
                                bytesOf(events.SignpostTable, events.recordCount(EventKind::Signpost)),
                                bytesOf(events.PeopleTable, events.recordCount(EventKind::Person))},
                               {}};
    for (size_t i = 0; i < kTimesOfDay.size(); ++i) {
        auto& table = state.wild.table(kTimesOfDay[i]);
        parts.wild[i] = bytesOf(table, int(table.size()));
    }
    return parts;
}
} // namespace

ConstMapFileParts mapFileParts(const EditorState& state) {
    return partsOf<const std::uint8_t>(state);
}

MapFileParts mapFilePartsToFill(EditorState& state) {
    return partsOf<std::uint8_t>(state);
}
