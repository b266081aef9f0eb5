#include "core/document/MapEngine.h"

#include "core/document/EditorState.h"
#include "core/events/EventIo.h"
#include "core/rom/RomImage.h"
#include "core/wild/WildIo.h"

void writeMapInto(const EditorState& state, RomImage& rom) {
    const MapState& map = state.map;
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    const qint64 written = qMin<qint64>(size, map.MapData.size());
    // Checked whole first: a refused part leaves the image as it was.
    rom.checkWrite(map.MapOffset, written, QStringLiteral("the blocks of \"%1\"").arg(map.CurrentMapName));
    checkSaveEvents(state.events, rom);
    checkSavePokemon(state.wild, rom);
    rom.setCursor(map.MapOffset);
    // MapData always holds exactly the bytes read for this offset and size.
    rom.write(map.MapData.constData(), written);
    SaveEvents(state.events, rom);
    SavePokemon(state.wild, rom);
}

void SaveMap(EditorState& state) {
    writeMapInto(state, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}
