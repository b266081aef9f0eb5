#pragma once

inline constexpr char kIllegalBlockHint[] = "Warning: Map engine detected illegal block(s)!";

// What a drawing met. An illegal block puts kIllegalBlockHint on the map view, which is the
// caller's to do (see noteDrawReport in map/MapDrawing.h).
struct DrawReport {
    bool illegalBlockSeen = false;
};
