#pragma once

#include "core/document/EditorState.h"

#include <QImage>
#include <QRandomGenerator>
#include <memory>

// Tiles as the editor's tiles pictures hold them: 16 x 16 Game Boy tiles of four random shades
// each, drawn at twice their size.
QImage gameBoyTiles(QRandomGenerator& random);

// A 256-block tileset cut from tiles, with its images built, and a square map of the given side
// whose every byte is a random legal block; the ROM's other bytes are random too.
std::unique_ptr<EditorState> benchWorld(int side, const QImage& tiles, QRandomGenerator& random);
// The same with a map of width x height blocks.
std::unique_ptr<EditorState> benchWorld(int width, int height, const QImage& tiles, QRandomGenerator& random);

// A map as real ones are: the demo's town and route side by side, repeated over width x height
// blocks, with the demo's outdoor tileset; large areas of a few blocks and a handful of colours.
std::unique_ptr<EditorState> realisticWorld(int width, int height);
