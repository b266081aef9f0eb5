#include "core/document/commands/RebuildEventsCommand.h"

#include "core/document/EditorDocument.h"
#include "core/events/EventIo.h"

namespace {
// The tables a load of the map reads once the block and its keys are written, read here from a
// copy of the image so that the step holds them before anything changes.
EventTables tablesOfBlock(const EventTables& before, const RomImage& rom, const RomWrites& writes,
                          const EventBlock& block, const EventCounts& counts, bool& intact) {
    EventTables tables = before;
    tables.WarpCount = counts.warps;
    tables.WarpOffset = std::int32_t(block.warpOffset);
    tables.SignpostCount = counts.signposts;
    tables.SignpostOffset = std::int32_t(block.signpostOffset);
    tables.PeopleCount = counts.people;
    tables.PeopleOffset = std::int32_t(block.peopleOffset);
    RomImage written = rom;
    RomWrites copy = writes;
    copy.apply(written);
    intact = readEventRecords(tables, written);
    return tables;
}
} // namespace

RebuildEventsCommand::RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                                           const EventCounts& counts)
    : RomEditCommand(document, QStringLiteral("Adjust events")), m_keys{std::move(section),
                                                                        eventKeys(block, counts),
                                                                        {}} {
    const EditorState& state = document.state();
    m_writes.add(block.start, block.bytes);
    // Refused here, before the step exists, so that redo cannot fail.
    m_writes.check(state.rom);
    const IniFile& ini = state.config.EventsIni;
    // A key missing before is put back empty, which reads as missing does.
    for (const auto& [key, value] : m_keys.forward)
        m_keys.backward.append({key, ini.ReadString(m_keys.section, key, QString())});
    m_tablesBefore = state.events;
    m_hintBefore = state.map.eventHint;
    bool intact = true;
    m_tablesAfter = tablesOfBlock(state.events, state.rom, m_writes, block, counts, intact);
    m_hintAfter = intact ? m_hintBefore : QLatin1String(kCorruptedPeopleHint);
}

void RebuildEventsCommand::edit(bool forward) {
    EditorState& state = document().stateForEdit();
    if (forward)
        m_writes.apply(state.rom);
    else
        m_writes.revert(state.rom);
    state.events = forward ? m_tablesAfter : m_tablesBefore;
    state.map.eventHint = forward ? m_hintAfter : m_hintBefore;
    document().notifyEventsChanged();
}
