#pragma once

struct EditorState;

// Writes the loaded map's block bytes, then its events, then its wild slots into the ROM image;
// clears MapChanged and sets RomChanged.
void SaveMap(EditorState& state);
