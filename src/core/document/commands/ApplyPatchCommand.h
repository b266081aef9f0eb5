#pragma once

#include "core/document/commands/RomEditCommand.h"
#include "core/events/EventTables.h"
#include "core/map/MapState.h"
#include "core/wild/WildSlots.h"

#include <QByteArray>
#include <QList>

// Makes the ROM image the one a patch gave, as one step, and shows the loaded map, its events,
// its wild slots and its blocks as the patched image holds them. Undo puts back the image's
// bytes and everything shown before, the edits held then included. Only the byte runs that
// differ are kept, so a step costs what the patch changed, not two whole images.
class ApplyPatchCommand : public RomEditCommand {
public:
    // patched: what the patch made of source, the image as Save would write it (the held edits
    // in it). A patch that changes nothing of source makes no step.
    ApplyPatchCommand(EditorDocument& document, const QString& patchName, const QByteArray& source,
                      const QByteArray& patched);

    // The bytes of the image the step changes (a size change counts the bytes added or cut).
    qint64 changedBytes() const { return m_changedBytes; }
    // It puts back the map shown with the image: the step goes and comes back with that map's
    // history. Applied with no map shown and no edit held, it is a step of the ROM as a whole,
    // undoable on every map, which then reads the bytes it writes.
    bool ofWholeRom() const override { return m_ofWholeRom; }
    // Applied over edits not yet written: undo shows them again, over the image without them.
    bool undoShowsUnwrittenEdits() const override { return m_overHeldEdits; }
    QByteArray bytesItWrites(const QByteArray& image) const override;
    bool movedShownMapBytes() const override { return m_movedShownMapBytes; }
    bool stillHoldsItsBytes(const QByteArray& image) const override;

private:
    // What is shown from the image besides its bytes and blocks. The blocks are drawn anew each
    // way, with the tiles picture of that moment (it may have been made anew since).
    struct Shown {
        MapState map;
        EventTables events;
        WildSlots wild;
    };
    struct Run {
        qsizetype offset;
        QByteArray before;
        QByteArray after;
    };

    void edit(bool forward) override;
    void diff(const QByteArray& before, const QByteArray& after);
    bool writes(qint64 offset, qint64 length) const;
    Shown shownNow() const;
    Shown shownFrom(const QByteArray& image) const;

    QList<Run> m_runs;
    // The image's bytes past the shorter of the two sizes, before and after.
    qsizetype m_commonSize = 0;
    QByteArray m_tailBefore;
    QByteArray m_tailAfter;
    qint64 m_changedBytes = 0;
    bool m_overHeldEdits = false;
    bool m_ofWholeRom = false;
    bool m_movedShownMapBytes = false;
    Shown m_before;
    Shown m_after;
};
