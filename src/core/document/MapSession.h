#pragma once

#include "core/common/TolvaneError.h"
#include "core/wild/WildIo.h"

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
    // The chosen block, when the tileset built does not have it: block 1 is chosen instead. 0 when
    // the chosen block was kept (or none was chosen yet).
    std::int32_t droppedBlock = 0;
};

// The note that the chosen block is not in the tileset built, naming both; empty when it was kept.
QString droppedBlockText(const TilesetReport& report, int blockCount);

// Builds the block images of tileset n unless they are the ones built last. The images are built
// aside and take the place of the old ones only when the build is done, so a refusal or a
// TolvaneError (a tiles picture that cannot be read) leaves the tileset exactly as it was.
TilesetReport loadTileset(EditorState& state, std::uint8_t n);

// Builds the block images of tileset n again, from its definition and tiles picture as they are
// now (its picture was made anew), when n is the tileset built last; the block painting places
// stays the same where the tileset still has it. Refusals and errors as loadTileset.
TilesetReport rebuildTileset(EditorState& state, std::uint8_t n);

// What a map load came to. A load is checked whole before anything changes: unless it is
// Loaded, the map, its sizes, hints, tileset, events and wild slots are exactly as they were.
struct MapLoadReport {
    enum class Outcome {
        Loaded,
        BadNumbers,        // warning: a negative offset or size
        TilesetNotDefined, // error: from the tileset step
        NotFound,          // warning: "... was not found in Maps.ini."
        TooBig,            // warning: "Map is too big to be read from file."
        Failed,            // a platform or stream error (error) refused the load
    };
    Outcome outcome = Outcome::Loaded;
    // The text of the refusal's message box.
    QString message;
    // The error that refused a Failed load, to be shown as the platform's error.
    std::optional<TolvaneError> error;

    // Yes to "Accept changes?" wrote what was held into the ROM image.
    bool savedHeldEdits = false;
    // The map had undo steps from an earlier visit, but its bytes have changed since (another
    // map's edit, a tweak, the configuration): they were dropped.
    bool historyDropped = false;
    // The tileset step; Built only when the load went through with a new tileset.
    TilesetReport tileset;
    bool hasEventTables = false;
    WildLoad wild = WildLoad::NoWildData;

    bool ok() const { return outcome == Outcome::Loaded; }
};

// What loadMap(name) would come to, with nothing changed: a load that will go ahead is Loaded.
MapLoadReport checkMapLoad(const EditorState& state, const QString& name);

// Loads map name: with answer Yes (only given while needsAcceptQuestion), first writes the held
// edits; then reads the tileset, the map's definition and bytes, its event tables and its wild
// slots aside, and only when all of them could be read makes them the current map, with no
// unsaved change.
MapLoadReport loadMap(EditorState& state, const QString& name, AcceptAnswer answer = AcceptAnswer::No);

// Writes what is held for the loaded map into the ROM image: the map bytes when a map is
// loaded, the event tables when the map has them, the wild slots when it has wild data. Clears
// MapChanged and sets RomChanged.
void saveHeldEdits(EditorState& state);

// Whether opening another ROM must first ask "Accept changes?": the edits held, of the map or of
// the ROM image, would be lost with the image they belong to.
bool needsOpenQuestion(const EditorState& state);

// What opening a ROM came to (a ROM that cannot be read throws and changes nothing).
struct RomOpenReport {
    // Yes to "Accept changes?" saved the ROM open before into its file.
    bool savedBefore = false;
    // The map named to be shown again, as read from the new ROM; when it was refused no map is
    // loaded. Empty when no map was named.
    std::optional<MapLoadReport> reload;
};

// The status note of a load whose map came back with its bytes changed since it was left, so
// that its undo steps were dropped.
QString historyDroppedText(const QString& mapName);

// The status note of an undo refused because another map's edit changed the bytes of the step
// of the ROM as a whole it would undo, so that the ROM's steps were dropped.
QString romStepDroppedText(const QString& stepText);
