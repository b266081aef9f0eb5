#pragma once

#include "document/EditorState.h"

#include <QImage>
#include <QRandomGenerator>
#include <memory>

// Tiles as the editor's tiles pictures hold them: 16 x 16 Game Boy tiles of four random shades
// each, drawn at twice their size.
QImage gameBoyTiles(QRandomGenerator& random);

// A 256-block tileset cut from tiles, with its images built, and a square map of the given side
// whose every byte is a random legal block; the ROM's other bytes are random too.
std::unique_ptr<EditorState> benchWorld(int side, const QImage& tiles, QRandomGenerator& random);
