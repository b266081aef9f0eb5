#pragma once

#include "document/EditorState.h"

#include <QImage>
#include <QRandomGenerator>
#include <memory>

// A 256-block tileset cut from tiles, with its images built, and a square map of the given side
// whose every byte is a random legal block; the ROM's other bytes are random too.
std::unique_ptr<EditorState> benchWorld(int side, const QImage& tiles, QRandomGenerator& random);
