#pragma once

#include "common/TolvaneError.h"
#include "wild/WildIo.h"

#include <QString>
#include <cstdint>
#include <optional>

struct EditorState;

// The sequences of a map session, run on the editor's state without any window: loading a map
// by name, writing it into the ROM image, opening and saving the ROM. Each returns (or throws)
// what happened; the caller shows the messages and updates its controls in the order given.

// The user's answer to "Accept changes?", asked before a load while MapChanged is set (Cancel
// means the load is not started at all).
enum class AcceptAnswer { Yes, No };

// Whether a load of another map must first ask "Accept changes?".
bool needsAcceptQuestion(const EditorState& state);

// What building a tileset's block images came to.
struct TilesetReport {
    enum class Outcome {
        AlreadyBuilt, // the tileset is the one built last: nothing happened
        NotDefined,   // no "Start offset": message is shown as an error, the load stops
        Built,        // the block images were rebuilt
    };
    Outcome outcome = Outcome::AlreadyBuilt;
    std::uint8_t tileset = 0;
    QString message;
};

// Builds the block images of tileset n unless they are the ones built last. Throws TolvaneError
// when the tiles picture cannot be read.
TilesetReport loadTileset(EditorState& state, std::uint8_t n);

// What a map load did, step by step. The flags say which steps ran; a load that stops keeps
// what its earlier steps did.
struct MapLoadReport {
    enum class Outcome {
        Loaded,
        BadNumbers,        // warning: a negative offset or size, nothing changed
        TilesetNotDefined, // error: from the tileset step
        NotFound,          // warning: "... was not found in Maps.ini."
        TooBig,            // warning: "Map is too big to be read from file."
        Failed,            // a platform or stream error (error) ended the load
    };
    Outcome outcome = Outcome::Loaded;
    // The text of the refusal's message box.
    QString message;
    // The error that ended a Failed load, to be shown as the platform's error.
    std::optional<TolvaneError> error;

    // Yes to "Accept changes?" wrote what was held into the ROM image.
    bool savedHeldEdits = false;
    TilesetReport tileset;
    // The map's comment became the hints of both views (also when the map was then refused).
    bool hintsSet = false;
    // MapData, the sizes and the offset hold the new map.
    bool mapRead = false;
    bool eventsRead = false;
    bool hasEventTables = false;
    // The wild step ran (it may have failed: then the map counts as having no wild data).
    bool wildRead = false;
    WildLoad wild = WildLoad::NoWildData;

    bool ok() const { return outcome == Outcome::Loaded; }
};

// Loads map name: with answer Yes (only given while needsAcceptQuestion), first writes the held
// edits; then the tileset, the map's definition and bytes, its event tables and its wild slots,
// and, when all went well, makes it the current map with no unsaved change.
MapLoadReport loadMap(EditorState& state, const QString& name, AcceptAnswer answer = AcceptAnswer::No);

// Writes what is held for the loaded map into the ROM image: the map bytes when a map is
// loaded, the event tables when the map has them, the wild slots when it has wild data. Clears
// MapChanged and sets RomChanged. With no map loaded (a failed load) the previous map's event
// tables and wild slots are still held and editable, so they are written all the same.
void saveHeldEdits(EditorState& state);
