#include "core/document/MapEngine.h"

#include "core/events/EventIo.h"
#include "core/events/EventTables.h"
#include "core/map/MapState.h"
#include "core/rom/RomImage.h"
#include "core/wild/WildIo.h"
#include "core/wild/WildSlots.h"

void writeMapInto(const MapState& map, const EventTables& events, const WildSlots& wild, RomImage& rom) {
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    const qint64 written = qMin<qint64>(size, map.MapData.size());
    // Checked whole first: a refused part leaves the image as it was.
    rom.checkWrite(map.MapOffset, written, QStringLiteral("the blocks of \"%1\"").arg(map.CurrentMapName));
    checkSaveEvents(events, rom);
    checkSavePokemon(wild, rom);
    rom.setCursor(map.MapOffset);
    // MapData always holds exactly the bytes read for this offset and size.
    rom.write(map.MapData.constData(), written);
    SaveEvents(events, rom);
    SavePokemon(wild, rom);
}
