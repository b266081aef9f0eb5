#pragma once

struct EditorState;
class RomImage;

// Writes the loaded map's block bytes, then its events, then its wild slots into the ROM image;
// clears MapChanged and sets RomChanged.
void SaveMap(EditorState& state);

// The writes of SaveMap, into rom, leaving the state as it is.
void writeMapInto(const EditorState& state, RomImage& rom);
