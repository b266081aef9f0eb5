#pragma once

#include "core/events/EventTables.h"

#include <QImage>

// The event view's icons: 32 x 32, 8 bits each of red, green, blue and alpha, alpha 128 in
// every pixel so the map shows through at half strength. A yellow W on violet (warp), S on
// orange (signpost), P on a square shading from green to cyan (person), each bevelled.
QImage makeEventIcon(EventKind kind);
// The same pictures at 16 x 16 and opaque, for the property windows' title bars.
QImage makeWindowIcon(EventKind kind);

// The three icons, made once and drawn by DrawEventIcon.
struct EventIcons {
    EventIcons();
    QImage warp;
    QImage signpost;
    QImage person;
    // A null image for EventKind::None.
    const QImage& forKind(EventKind kind) const;
};
