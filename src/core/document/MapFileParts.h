#pragma once

#include "core/map/MapFile.h"

struct EditorState;

// The loaded map's parts as a map file holds them: its blocks, the records in use of its event
// tables and its three wild tables. To fill is for reading a file into the map.
ConstMapFileParts mapFileParts(const EditorState& state);
MapFileParts mapFilePartsToFill(EditorState& state);
