#pragma once

#include "core/document/EventsKeys.h"
#include "core/document/commands/RomEditCommand.h"
#include "core/events/EventBuilder.h"
#include "core/events/EventTables.h"
#include "core/rom/RomWrites.h"

#include <QString>

// Writes a new event block into the ROM image as one step, and makes the map's event tables the
// ones the block holds; undo puts back the bytes it replaced and the tables as they were. Both
// tables are made when the step is, so redo and undo only swap memory. The six Events.ini keys
// that go with the block are a file: the document writes them (EditorDocument::pushWithKeys)
// before the step is done, undone or redone, all or none.
class RebuildEventsCommand : public RomEditCommand {
public:
    // Throws TolvaneError, before the step exists, when the block would grow the image past its
    // limit.
    RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                         const EventCounts& counts);

    // The keys the step writes, and the ones it replaces.
    const EventsKeys& keys() const { return m_keys; }
    // The tables are the map's: the step goes and comes back with the map's history.
    bool ofWholeRom() const override { return false; }
    QByteArray bytesItWrites(const QByteArray& image) const override { return m_writes.bytesAt(image); }

private:
    void edit(bool forward) override;

    EventsKeys m_keys;
    RomWrites m_writes;
    EventTables m_tablesBefore;
    EventTables m_tablesAfter;
    QString m_hintBefore;
    QString m_hintAfter;
};
