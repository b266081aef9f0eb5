#include "core/document/EditorState.h"

#include "core/document/MapEngine.h"
#include "core/events/EventIo.h"
#include "core/wild/WildIo.h"

EditorState::EditorState(std::filesystem::path folder)
    : programFolder(std::move(folder)), config(ConfigFiles::open(programFolder)) {}

void openRom(EditorState& state, const QString& path) {
    state.rom.loadFromFile(path);
    state.RomFileName = path;
    state.romOpen = true;
    state.MapChanged = false;
    state.RomChanged = false;
    // Everything read from the previous image belongs to it: no map, no event tables, no wild
    // slots and no block images are held until a map is read from the new one.
    state.map = MapState{};
    state.events = EventTables{};
    state.SelectedEvent = EventHit{};
    state.wild = WildSlots{};
    state.tileset = TilesetState{};
    state.paint.CurrentBlock = 0;
    state.paint.Painting = false;
}

namespace {
void writeHeldTables(const EditorState& state, RomImage& image) {
    const EventTables& ev = state.events;
    if (ev.WarpOffset > 0 && ev.SignpostOffset > 0 && ev.PeopleOffset > 0) SaveEvents(state.events, image);
    if (state.wild.WildOffset > 0) SavePokemon(state.wild, image);
}
} // namespace

void SaveMap(EditorState& state) {
    writeMapInto(state.map, state.events, state.wild, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}

void writeHeldEdits(const EditorState& state, RomImage& image) {
    if (state.map.isLoaded()) writeMapInto(state.map, state.events, state.wild, image);
    writeHeldTables(state, image);
}

void SaveRom(EditorState& state, const QString& path) {
    if (state.map.isLoaded()) SaveMap(state);
    writeHeldTables(state, state.rom);
    state.rom.saveToFile(path);
    state.RomChanged = false;
}

bool readGridSetting(const ConfigFiles& config) {
    return config.PokemonsIni.ReadBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

void writeGridSetting(ConfigFiles& config, bool on) {
    config.PokemonsIni.WriteBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}
