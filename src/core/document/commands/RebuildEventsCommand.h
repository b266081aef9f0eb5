#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/events/EventBuilder.h"
#include "core/rom/RomWrites.h"

#include <QList>
#include <QPair>
#include <functional>

using IniKeys = QList<QPair<QString, QString>>;

// Writes a new event block into the ROM image as one step; undo puts back the bytes it replaced.
// After both it runs reload, which reads the map's events again. The six Events.ini keys that
// go with the block are files, not memory: the document writes them (EditorDocument::rebuildEvents)
// before the step is done, undone or redone, so that reload reads the keys that match the bytes.
class RebuildEventsCommand : public RomEditCommand {
public:
    RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                         const EventCounts& counts, std::function<void()> reload);

    const QString& section() const { return m_section; }
    // The keys the step writes, and the ones it replaces (a key missing before comes back
    // empty, which reads as missing does).
    const IniKeys& keys(bool forward) const { return forward ? m_keys : m_oldKeys; }
    // The tables are the map's: the step goes and comes back with the map's history.
    bool ofWholeRom() const override { return false; }

private:
    void edit(bool forward) override;

    QString m_section;
    IniKeys m_keys;
    IniKeys m_oldKeys;
    RomWrites m_writes;
    std::function<void()> m_reload;
};
