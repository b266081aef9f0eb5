#include "map/MapEngine.h"

#include "document/EditorState.h"
#include "events/EventIo.h"
#include "wild/WildIo.h"

void SaveMap(EditorState& state) {
    MapState& map = state.map;
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    state.rom.setCursor(map.MapOffset);
    // MapData always holds exactly the bytes read for this offset and size.
    state.rom.write(map.MapData.constData(), qMin<qint64>(size, map.MapData.size()));
    SaveEvents(state.events, state.rom);
    SavePokemon(state.wild, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}
