/*
 * Forwards each step of a map load to the function that takes only the parts of the editor's state
 * it works on, so the same functions can also run on copies.
 */
#include "core/document/MapLoadSteps.h"

#include "core/document/EditorState.h"

std::uint8_t mapTileset(const EditorState& state, const QString& name) {
    return mapTileset(state.config.MapsIni, name);
}

MapReadResult checkMapNumbers(const EditorState& state, const QString& name) {
    return checkMapNumbers(state.config.MapsIni, name);
}

MapReadResult readMap(EditorState& state, const QString& name) {
    return readMap(state.map, state.config.MapsIni, state.rom, name);
}

// Belongs after the reads have succeeded: with MapChanged cleared, needsAcceptQuestion lets the
// next load go ahead without asking.
void commitMapLoad(EditorState& state, const QString& name) {
    state.map.CurrentMapName = name;
    state.MapChanged = false;
}

TilesetRequest requestTileset(EditorState& state, std::uint8_t n) {
    return requestTileset(state.tileset, state.config.TilesetsIni, state.programFolder, n);
}

void buildBlockImages(EditorState& state, std::uint8_t n) {
    buildBlockImages(state.tileset, state.rom, n);
    state.paint.CurrentBlock = 1;
}

bool LoadEvents(EditorState& state, const QString& name) {
    return LoadEvents(state.events, state.map.eventHint, state.config.EventsIni, state.rom, name);
}
