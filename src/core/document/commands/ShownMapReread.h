#pragma once

#include <cstdint>
#include <functional>

struct EditorState;

// Whether a step wrote a byte of [offset, offset + length).
using WrittenBytes = std::function<bool(std::int64_t offset, std::int64_t length)>;

// Reads into the map shown (its blocks, event records and wild slots) the bytes of the image a
// step of the ROM as a whole wrote, and only those: the rest may hold edits the image does not
// (an edit undone after it was written), and they stay. Redraws the tileset's block images from
// the tiles kept. Memory only: no file is read. Returns whether a byte of the map, of its event
// records or of its wild slots was among those written.
bool readWrittenBytesIntoShownMap(EditorState& state, const WrittenBytes& written);
