#include "map/MapEngine.h"

#include "document/EditorState.h"
#include "events/EventIo.h"
#include "wild/WildIo.h"

void writeMapInto(const EditorState& state, RomImage& rom) {
    const MapState& map = state.map;
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    rom.setCursor(map.MapOffset);
    // MapData always holds exactly the bytes read for this offset and size.
    rom.write(map.MapData.constData(), qMin<qint64>(size, map.MapData.size()));
    SaveEvents(state.events, rom);
    SavePokemon(state.wild, rom);
}

void SaveMap(EditorState& state) {
    writeMapInto(state, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}
