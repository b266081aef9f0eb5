#include "document/MapEngine.h"

#include "document/EditorState.h"
#include "events/EventIo.h"
#include "rom/RomImage.h"
#include "wild/WildIo.h"

void SaveMap(EditorState& state) {
    MapState& map = state.map;
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    const qint64 written = qMin<qint64>(size, map.MapData.size());
    // Checked whole first: a refused part leaves the image as it was.
    state.rom.checkWrite(map.MapOffset, written, QStringLiteral("the blocks of \"%1\"").arg(map.CurrentMapName));
    checkSaveEvents(state.events, state.rom);
    checkSavePokemon(state.wild, state.rom);
    state.rom.setCursor(map.MapOffset);
    // MapData always holds exactly the bytes read for this offset and size.
    state.rom.write(map.MapData.constData(), written);
    SaveEvents(state.events, state.rom);
    SavePokemon(state.wild, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}
