#pragma once

#include "core/config/ConfigFiles.h"
#include "core/events/EventTables.h"
#include "core/map/MapState.h"
#include "core/map/MapToolState.h"
#include "core/map/TilesetState.h"
#include "core/rom/RomFileStamp.h"
#include "core/rom/RomImage.h"
#include "core/wild/WildSlots.h"

#include <QString>
#include <filesystem>

// Everything the editor works on, owned by the document (EditorDocument) for the whole run; the
// GUI, the command-line tools and the tests drive the same state.
struct EditorState {
    explicit EditorState(std::filesystem::path folder);

    std::filesystem::path programFolder;
    ConfigFiles config;

    RomImage rom;
    bool romOpen = false;
    QString RomFileName;
    // The ROM file as it was opened or last saved: a save over it asks first once it changed.
    RomFileStamp romStamp;
    bool MapChanged = false;
    bool RomChanged = false;

    // The check mark of "Show Grid".
    bool grid = false;

    TilesetState tileset;
    MapState map;
    PaintState paint;
    MapToolState tools;
    // The tile a left click in the block editor places; kept across openings of the editor.
    int CurrentTile = 0;

    EventTables events;
    EventHit SelectedEvent;

    WildSlots wild;
};

// Reads the ROM file into the image, makes it the file Save writes and clears both change flags;
// no map, event tables, wild slots or block images of the previous image are kept. Throws
// TolvaneError when the file cannot be read, leaving everything as it was.
void openRom(EditorState& state, const QString& path);

// Writes the loaded map's block bytes, then its events, then its wild slots into the image;
// clears MapChanged and sets RomChanged.
void SaveMap(EditorState& state);

// Whether a save may replace the ROM file after it changed on disk (or went away) since it was
// opened or last saved: only at the user's word.
enum class ChangedOnDisk { Refuse, Overwrite };

// How the file at path compares with the ROM file as it was opened or last saved; a path that
// names another file is Unchanged (nothing of the editor's is there to lose).
RomOnDisk romFileOnDisk(EditorState& state, const QString& path);

// Writes the image to path, atomically; the file written is the ROM file from then on (its
// stamp is taken). Unless told to Overwrite, a ROM file that changed on disk or went away is
// refused first: TolvaneError, nothing written. Throws TolvaneError when the file cannot be
// written; RomChanged then stays set.
void saveImage(EditorState& state, const QString& path, ChangedOnDisk changed = ChangedOnDisk::Refuse);

// Writes the loaded map, its events and its wild slots into the image, then saves the image
// (saveImage). Refused before anything is written into the image or the file as saveImage is.
void SaveRom(EditorState& state, const QString& path, ChangedOnDisk changed = ChangedOnDisk::Refuse);
// What SaveRom writes into the image before the file, written into image instead.
void writeHeldEdits(const EditorState& state, RomImage& image);

// Reads the grid setting; writes it (throws TolvaneError when Pokémons.ini cannot be written).
bool readGridSetting(const ConfigFiles& config);
void writeGridSetting(ConfigFiles& config, bool on);
