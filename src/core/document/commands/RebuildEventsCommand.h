#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/events/EventBuilder.h"
#include "core/events/EventTables.h"
#include "core/rom/RomWrites.h"

#include <QList>
#include <QPair>
#include <QString>

using IniKeys = QList<QPair<QString, QString>>;

// Writes a new event block into the ROM image as one step, and makes the map's event tables the
// ones the block holds; undo puts back the bytes it replaced and the tables as they were. Both
// tables are made when the step is, so redo and undo only swap memory. The six Events.ini keys
// that go with the block are a file: the document writes them (EditorDocument::rebuildEvents)
// before the step is done, undone or redone, all or none.
class RebuildEventsCommand : public RomEditCommand {
public:
    // Throws TolvaneError, before the step exists, when the block would grow the image past its
    // limit.
    RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                         const EventCounts& counts);

    const QString& section() const { return m_section; }
    // The keys the step writes, and the ones it replaces (a key missing before comes back
    // empty, which reads as missing does).
    const IniKeys& keys(bool forward) const { return forward ? m_keys : m_oldKeys; }
    // The tables are the map's: the step goes and comes back with the map's history.
    bool ofWholeRom() const override { return false; }
    QByteArray bytesItWrites(const QByteArray& image) const override { return m_writes.bytesAt(image); }

private:
    void edit(bool forward) override;

    QString m_section;
    IniKeys m_keys;
    IniKeys m_oldKeys;
    RomWrites m_writes;
    EventTables m_tablesBefore;
    EventTables m_tablesAfter;
    QString m_hintBefore;
    QString m_hintAfter;
};
