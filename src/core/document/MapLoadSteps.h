#pragma once

#include "core/events/EventIo.h"
#include "core/map/MapLoader.h"
#include "core/map/TilesetLoader.h"

#include <QString>
#include <cstdint>

struct EditorState;

// The map load's steps applied to the editor's own state: each hands the subsystem function the
// parts of the state it works on (the configuration file, the ROM image, the program folder).

// The map's tileset number ("Tileset", low 8 bits), read before the map itself.
std::uint8_t mapTileset(const EditorState& state, const QString& name);
MapReadResult checkMapNumbers(const EditorState& state, const QString& name);
MapReadResult readMap(EditorState& state, const QString& name);
// The last steps of a successful load: the map's name, and no unsaved change.
void commitMapLoad(EditorState& state, const QString& name);

TilesetRequest requestTileset(EditorState& state, std::uint8_t n);
// Builds the images into the editor's tileset; block 1 then becomes the current block.
void buildBlockImages(EditorState& state, std::uint8_t n);

// ReadEvents into the editor's tables; a corrupted person replaces the event view's hint with
// the warning. Returns whether the map has event tables.
bool LoadEvents(EditorState& state, const QString& name);
