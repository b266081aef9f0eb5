/*
 * Switches an event block and its ini keys between their old and new state as one undoable step.
 * In both directions the keys go first and the ROM bytes second, so when a key cannot be written
 * the error leaves before the ROM is touched. The reload runs last because it needs both in place.
 */
#include "events/RebuildEventsCommand.h"

#include "common/TolvaneError.h"
#include "document/EditorDocument.h"

RebuildEventsCommand::RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                                           const EventCounts& counts, std::function<void()> reload)
    : RomEditCommand(document, QStringLiteral("Adjust events")), m_section(std::move(section)),
      m_keys(eventKeys(block, counts)), m_reload(std::move(reload)) {
    m_writes.add(block.start, block.bytes);
}

void RebuildEventsCommand::edit(bool forward) {
    if (forward) {
        IniFile& ini = document().state().config.EventsIni;
        // A redo comes through here again, so the list has to start empty.
        m_oldKeys.clear();
        // A key missing before is put back empty, which reads as missing does.
        for (const auto& [key, value] : m_keys)
            m_oldKeys.append({key, ini.ReadString(m_section, key, QString())});
        writeKeys(m_keys);
        m_writes.apply(document().state().rom);
    } else {
        writeKeys(m_oldKeys);
        m_writes.revert(document().state().rom);
    }
    if (m_reload) m_reload();
}

void RebuildEventsCommand::writeKeys(const QList<QPair<QString, QString>>& keys) {
    IniFile& ini = document().state().config.EventsIni;
    QList<QPair<QString, QString>> before;
    try {
        for (const auto& [key, value] : keys) {
            // Noted before the write, so the key whose write fails is put back too.
            before.append({key, ini.ReadString(m_section, key, QString())});
            ini.WriteString(m_section, key, value);
        }
    } catch (const TolvaneError&) {
        // A second failure is swallowed here, so that the caller gets the first error.
        try {
            for (const auto& [key, value] : before)
                ini.WriteString(m_section, key, value);
        } catch (const TolvaneError&) {
        }
        throw;
    }
    document().notifyConfigChanged();
}
