/*
 * Moves the editor's data between the file on disk, the image in memory and the edits held beside
 * it. openRom fills the image and resets what was read from the previous one. Edits then wait in
 * the map, event and wild tables until SaveMap or SaveRom copies them into the image, and
 * saveImage puts the image on disk. MapChanged marks edits not yet in the image, RomChanged an
 * image not yet in the file. A save set to Refuse compares the disk with romStamp first.
 */
#include "core/document/EditorState.h"

#include "core/common/TolvaneError.h"
#include "core/document/MapEngine.h"
#include "core/events/EventIo.h"
#include "core/wild/WildIo.h"

// config is opened from the programFolder member, not the moved-from parameter, so programFolder
// has to stay declared before config in the struct.
EditorState::EditorState(std::filesystem::path folder)
    : programFolder(std::move(folder)), config(ConfigFiles::open(programFolder)) {}

void openRom(EditorState& state, const QString& path) {
    // Taken before the bytes are read, so the facts never describe a later file than the one
    // loaded.
    const RomFileFacts facts = romFileFacts(path);
    state.rom.loadFromFile(path);
    state.romStamp = RomFileStamp(path, facts, state.rom.bytes());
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
    // One offset of 0 or less among the three holds back all the event tables, not just its own.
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

RomOnDisk romFileOnDisk(EditorState& state, const QString& path) {
    if (!state.romStamp.isFile(path)) return RomOnDisk::Unchanged;
    return state.romStamp.check();
}

namespace {
void refuseChangedRomFile(EditorState& state, const QString& path) {
    switch (romFileOnDisk(state, path)) {
    case RomOnDisk::Unchanged:
        return;
    case RomOnDisk::Changed:
        throw TolvaneError(
            QStringLiteral("\"%1\" changed on disk while it was being edited; nothing was written.")
                .arg(path));
    case RomOnDisk::Missing:
        throw TolvaneError(QStringLiteral("\"%1\" was removed or renamed on disk while it was being edited; "
                                          "nothing was written.")
                               .arg(path));
    }
}
} // namespace

void saveImage(EditorState& state, const QString& path, ChangedOnDisk changed) {
    if (changed == ChangedOnDisk::Refuse) refuseChangedRomFile(state, path);
    state.rom.saveToFile(path);
    state.RomChanged = false;
    // The image saved is the ROM file from now on (after Save As, the file saved to).
    state.romStamp = RomFileStamp::afterWrite(path, state.rom.bytes());
}

void SaveRom(EditorState& state, const QString& path, ChangedOnDisk changed) {
    // Checked before SaveMap, which alters the image and clears MapChanged; a refusal after it
    // would leave the edits half saved.
    if (changed == ChangedOnDisk::Refuse) refuseChangedRomFile(state, path);
    if (state.map.isLoaded()) SaveMap(state);
    writeHeldTables(state, state.rom);
    // Overwrite, because the check was already made above or waived by the caller.
    saveImage(state, path, ChangedOnDisk::Overwrite);
}

bool readGridSetting(const ConfigFiles& config) {
    return config.PokemonsIni.ReadBool(QStringLiteral("Settings"), QStringLiteral("Grid"), false);
}

void writeGridSetting(ConfigFiles& config, bool on) {
    config.PokemonsIni.WriteBool(QStringLiteral("Settings"), QStringLiteral("Grid"), on);
}
