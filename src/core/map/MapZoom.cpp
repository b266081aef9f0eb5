/*
 * Moves through the ascending kZoomSteps, and checks or formats a percentage.
 */
#include "core/map/MapZoom.h"

#include <algorithm>

int zoomedIn(int percent) {
    for (int step : kZoomSteps)
        if (step > percent) return step;
    return kMaxZoom;
}

int zoomedOut(int percent) {
    // Searched from the largest down, so a value between steps drops to the nearest lower one: 110
    // gives 100.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < percent) return *it;
    return kMinZoom;
}

int validZoom(int percent) {
    return std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) != std::end(kZoomSteps)
               ? percent
               : kDefaultZoom;
}

QString zoomText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}
