/*
 * Finds the event under a pixel of the event view and turns it into a status text, a selection or
 * the start of a drag. Both the status text and the press divide pixels by the cell size and look
 * the cell up through GetEventData, so they agree on which record is hit.
 */
#include "core/events/EventLayer.h"

#include "core/common/HexText.h"
#include "core/events/EventDrawing.h"

namespace {
QString describe(const EventTables& tables, const EventHit& hit) {
    const int n = hit.index + 1;
    qint64 offset = 0;
    QString text;
    switch (hit.kind) {
    case EventKind::Warp:
        offset = tables.WarpOffset;
        text = QStringLiteral(" Warp%1 Offset: ").arg(n);
        break;
    case EventKind::Signpost:
        offset = tables.SignpostOffset;
        text = QStringLiteral(" Singpost %1 Offset: ").arg(n);
        break;
    case EventKind::Person:
        offset = tables.PeopleOffset;
        text = QStringLiteral(" People %1 Offset: ").arg(n);
        break;
    case EventKind::None:
        // Returns early, since without a record there is no offset to work out.
        return QStringLiteral(" No event");
    }
    // The third person (index 2) of a table at 0x1000 lies at 0x1000 + 13 * 2 = 0x101A.
    return text + hexText(offset + qint64(recordSize(hit.kind)) * hit.index, 2);
}
} // namespace

QString eventRecordName(EventKind kind, int index) {
    const char* word = kind == EventKind::Warp       ? "Warp "
                       : kind == EventKind::Signpost ? "Signpost "
                                                     : "Person ";
    return QLatin1String(word) + QString::number(index + 1);
}

EventHit GetEventData(const EventTables& tables, int column, int row) {
    for (EventKind kind : {EventKind::Warp, EventKind::Signpost, EventKind::Person}) {
        for (int i = 0; i < tables.recordCount(kind); ++i) {
            const std::uint8_t* b = tables.recordBytes(kind, i);
            // The index fits in a byte: a table has at most 255 records, so the last is 254.
            if (b[xByte(kind)] == column && b[yByte(kind)] == row)
                return {kind, static_cast<std::uint8_t>(i)};
        }
    }
    return {};
}

QString eventStatusText(const EventTables& tables, int x, int y) {
    // With cells of 32 pixels, x 40 and y 70 give column 1 and row 2.
    const int column = x / kEventCellSize;
    const int row = y / kEventCellSize;
    return QStringLiteral("Y: %1 X: %2").arg(row).arg(column) +
           describe(tables, GetEventData(tables, column, row));
}

bool pressEvent(const EventTables& tables, EventHit& selected, EventDrag& drag, int x, int y) {
    const int column = x / kEventCellSize;
    const int row = y / kEventCellSize;
    // A miss also replaces the selection, with None, and leaves drag as it was.
    selected = GetEventData(tables, column, row);
    if (selected.kind == EventKind::None) return false;
    drag.DraggingEvent = true;
    drag.DragColumn = column;
    drag.DragRow = row;
    return true;
}
