#include "core/document/commands/RebuildEventsCommand.h"

#include "core/document/EditorDocument.h"

RebuildEventsCommand::RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                                           const EventCounts& counts, std::function<void()> reload)
    : RomEditCommand(document, QStringLiteral("Adjust events")), m_section(std::move(section)),
      m_keys(eventKeys(block, counts)), m_reload(std::move(reload)) {
    m_writes.add(block.start, block.bytes);
    // Refused here, before the step exists, so that redo cannot fail.
    m_writes.check(document.state().rom);
    IniFile& ini = document.state().config.EventsIni;
    // A key missing before is put back empty, which reads as missing does.
    for (const auto& [key, value] : m_keys)
        m_oldKeys.append({key, ini.ReadString(m_section, key, QString())});
}

void RebuildEventsCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().state().rom);
    else
        m_writes.revert(document().state().rom);
    if (m_reload) m_reload();
}
