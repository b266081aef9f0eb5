#pragma once

#include <QByteArray>

// The bytes of a test ROM that a test does not place itself: byte i is (i * 7 + 3) mod 256, so
// any byte written in the wrong place or left unwritten shows.
QByteArray patternRom(int size);
