#include "document/EditorState.h"

#include "events/EventIo.h"
#include "map/MapEngine.h"
#include "wild/WildIo.h"

EditorState::EditorState(std::filesystem::path folder)
    : programFolder(std::move(folder)), config(ConfigFiles::open(programFolder)) {}

void openRom(EditorState& state, const QString& path) {
    state.RomFileName = path;
    state.rom.loadFromFile(path);
    state.romOpen = true;
    state.MapChanged = false;
    state.RomChanged = false;
}

void SaveRom(EditorState& state, const QString& path) {
    if (state.map.isLoaded()) SaveMap(state);
    const EventTables& ev = state.events;
    if (ev.WarpOffset > 0 && ev.SignpostOffset > 0 && ev.PeopleOffset > 0)
        SaveEvents(state.events, state.rom);
    if (state.wild.WildOffset > 0) SavePokemon(state.wild, state.rom);
    state.rom.saveToFile(path);
    state.RomChanged = false;
}

bool readGridSetting(const ConfigFiles& config) {
    return config.PokemonsIni.ReadBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

void writeGridSetting(ConfigFiles& config, bool on) {
    config.PokemonsIni.WriteBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}
