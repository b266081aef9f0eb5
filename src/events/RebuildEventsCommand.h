#pragma once

#include "document/EditorDocument.h"

#include "events/EventBuilder.h"
#include "rom/RomWrites.h"

#include <QUndoCommand>
#include <functional>

class EditorDocument;

// Writes a new event block and its six Events.ini keys as one step; undo puts back the ROM bytes
// and the keys as they were. After both it runs reload, which reads the map's events again.
class RebuildEventsCommand : public RomEditCommand {
public:
    RebuildEventsCommand(EditorDocument& document, QString section, const EventBlock& block,
                         const EventCounts& counts, std::function<void()> reload);

    void redo() override;
    void undo() override;

private:
    // Writes the keys; when one cannot be written, puts back the ones already written and throws.
    void writeKeys(const QList<QPair<QString, QString>>& keys);
    void finish();

    EditorDocument& m_document;
    QString m_section;
    QList<QPair<QString, QString>> m_keys;
    QList<QPair<QString, QString>> m_oldKeys;
    RomWrites m_writes;
    std::function<void()> m_reload;
};
