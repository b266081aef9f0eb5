#pragma once

#include "document/commands/RomEditCommand.h"
#include "events/EventBuilder.h"
#include "rom/RomWrites.h"

#include <QList>
#include <QPair>
#include <functional>

// Writes a new event block and its six Events.ini keys as one step; undo puts back the ROM bytes
// and the keys as they were. After both it runs reload, which reads the map's events again.
class RebuildEventsCommand : public RomEditCommand {
public:
    RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                         const EventCounts& counts, std::function<void()> reload);

private:
    void edit(bool forward) override;
    // Writes the keys; when one cannot be written, puts back the ones already written and throws.
    void writeKeys(const QList<QPair<QString, QString>>& keys);
    QString m_section;
    QList<QPair<QString, QString>> m_keys;
    QList<QPair<QString, QString>> m_oldKeys;
    RomWrites m_writes;
    std::function<void()> m_reload;
};
