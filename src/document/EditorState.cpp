/*
 * Opens a ROM into the editor's state and brings the edits held outside the image, the map, events
 * and wild slots, back into it for saving.
 */
#include "document/EditorState.h"

#include "events/EventIo.h"
#include "map/MapEngine.h"
#include "wild/WildIo.h"

// config is opened from the member, as the parameter has been moved from; programFolder must
// therefore be declared before config.
EditorState::EditorState(std::filesystem::path folder)
    : programFolder(std::move(folder)), config(ConfigFiles::open(programFolder)) {}

void openRom(EditorState& state, const QString& path) {
    state.RomFileName = path;
    state.rom.loadFromFile(path);
    // Reached only when the load did not throw, so a failed load leaves these flags as they were.
    state.romOpen = true;
    state.MapChanged = false;
    state.RomChanged = false;
}

namespace {
void writeHeldTables(const EditorState& state, RomImage& image) {
    const EventTables& ev = state.events;
    if (ev.WarpOffset > 0 && ev.SignpostOffset > 0 && ev.PeopleOffset > 0) SaveEvents(state.events, image);
    if (state.wild.WildOffset > 0) SavePokemon(state.wild, image);
}
} // namespace

void writeHeldEdits(const EditorState& state, RomImage& image) {
    if (state.map.isLoaded()) writeMapInto(state, image);
    writeHeldTables(state, image);
}

void SaveRom(EditorState& state, const QString& path) {
    // The held edits must enter the image first, since saveToFile writes only its bytes.
    if (state.map.isLoaded()) SaveMap(state);
    writeHeldTables(state, state.rom);
    state.rom.saveToFile(path);
    // A save that throws skips this and leaves the flag as it was.
    state.RomChanged = false;
}

bool readGridSetting(const ConfigFiles& config) {
    return config.PokemonsIni.ReadBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

void writeGridSetting(ConfigFiles& config, bool on) {
    config.PokemonsIni.WriteBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}
