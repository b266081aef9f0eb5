#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// The loaded map: row after row, one block number (from 1) a byte.
struct MapState {
    QByteArray MapData;
    std::int32_t MapWidth = 0;
    std::int32_t MapHeight = 0;
    // A map counts as loaded while this is above 0.
    std::int32_t MapOffset = 0;
    QString CurrentMapName;

    // Hints of the map view and the event view: the map's comment, or a warning.
    QString mapHint;
    QString eventHint;

    bool isLoaded() const { return MapOffset > 0; }
};

// Painting and picking on the map view and the block palette.
struct PaintState {
    std::int32_t CurrentBlock = 0;
    std::int32_t HoverIndex = 0;
    bool Painting = false;
    // The running stroke's edit run, so that its cells merge into one step; 0 between strokes.
    int stroke = 0;
    // The pointer position the stroke last painted at, where the next movement's line starts.
    int strokeX = 0;
    int strokeY = 0;
};
