#pragma once

#include <QString>
#include <iterator>

// The zoom steps of the map and event views, in percent. Each is a multiple of 25, so a 64-pixel
// cell is a whole number of screen pixels at every step (16 at 25 %, 256 at 400 %).
inline constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
inline constexpr int kDefaultZoom = 100;
inline constexpr int kMinZoom = kZoomSteps[0];
inline constexpr int kMaxZoom = kZoomSteps[std::size(kZoomSteps) - 1];

// The next step above or below percent (percent itself at the end of the steps).
int zoomedIn(int percent);
int zoomedOut(int percent);
// A kept or asked-for zoom that is one of the steps; the default otherwise.
int validZoom(int percent);
// "100%" in the status bar.
QString zoomText(int percent);
// The screen pixels of a 64-pixel cell at percent.
inline int zoomedCellSize(int percent) {
    return 64 * percent / 100;
}
