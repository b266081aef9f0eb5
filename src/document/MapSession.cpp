/*
 * Loads a map into the editor state and writes held edits into the ROM image, reporting the result
 * without touching a window. loadMap first saves the old map's edits if the answer asks for it,
 * then runs the load steps in a fixed order, where a refusal ends the load. The flags in the
 * report are set along the way, so after an error they still show how far the load came.
 */
#include "document/MapSession.h"

#include "document/EditorState.h"
#include "events/EventIo.h"
#include "map/MapEngine.h"
#include "map/MapLoader.h"
#include "map/TilesetLoader.h"

bool needsAcceptQuestion(const EditorState& state) {
    return state.MapChanged;
}

TilesetReport loadTileset(EditorState& state, std::uint8_t n) {
    TilesetReport report;
    report.tileset = n;
    const TilesetRequest request = requestTileset(state, n);
    if (request.outcome == TilesetRequest::Outcome::AlreadyBuilt) return report;
    if (request.outcome == TilesetRequest::Outcome::NotDefined) {
        report.outcome = TilesetReport::Outcome::NotDefined;
        report.message = request.message;
        return report;
    }
    buildBlockImages(state, n);
    report.outcome = TilesetReport::Outcome::Built;
    return report;
}

void saveHeldEdits(EditorState& state) {
    if (state.map.isLoaded()) {
        SaveMap(state);
        return;
    }
    const EventTables& ev = state.events;
    if (ev.WarpOffset > 0 && ev.SignpostOffset > 0 && ev.PeopleOffset > 0)
        SaveEvents(state.events, state.rom);
    if (state.wild.WildOffset > 0) SavePokemon(state.wild, state.rom);
    state.MapChanged = false;
    state.RomChanged = true;
}

namespace {
using Outcome = MapLoadReport::Outcome;

MapLoadReport::Outcome outcomeOf(const MapReadResult& read) {
    switch (read.outcome) {
    case MapReadResult::Outcome::NotFound:
        return Outcome::NotFound;
    case MapReadResult::Outcome::TooBig:
        return Outcome::TooBig;
    case MapReadResult::Outcome::BadNumbers:
        return Outcome::BadNumbers;
    case MapReadResult::Outcome::Read:
        break;
    }
    return Outcome::Loaded;
}

// The steps after the question; a platform error escapes to loadMap, which records it.
void runLoadSteps(EditorState& state, const QString& name, MapLoadReport& report) {
    // The numbers are checked before the tileset step, so a map refused here leaves the built
    // block images alone.
    if (const MapReadResult refusal = checkMapNumbers(state, name); !refusal.ok()) {
        report.outcome = outcomeOf(refusal);
        report.message = refusal.warning;
        return;
    }
    report.tileset = loadTileset(state, mapTileset(state, name));
    if (report.tileset.outcome == TilesetReport::Outcome::NotDefined) {
        report.outcome = Outcome::TilesetNotDefined;
        report.message = report.tileset.message;
        return;
    }
    // A refusal from here on comes after the tileset step, so the report can hold NotFound or
    // TooBig together with a tileset that was Built.
    const MapReadResult read = readMap(state, name);
    report.hintsSet = true;
    if (!read.ok()) {
        report.outcome = outcomeOf(read);
        report.message = read.warning;
        return;
    }
    report.mapRead = true;
    report.hasEventTables = LoadEvents(state, name);
    report.eventsRead = true;
    // Set before the call, so the flag is true even when LoadPokemon throws.
    report.wildRead = true;
    report.wild = LoadPokemon(state.wild, state.config.PokemonsIni, state.rom, name);
    // Comes last, so that a refusal or an error in an earlier step does not make name the current
    // map.
    commitMapLoad(state, name);
}
} // namespace

MapLoadReport loadMap(EditorState& state, const QString& name, AcceptAnswer answer) {
    MapLoadReport report;
    try {
        // Yes counts only while MapChanged is set. If saving throws, savedHeldEdits stays false
        // and the load is not started, so the held edits are not overwritten.
        if (needsAcceptQuestion(state) && answer == AcceptAnswer::Yes) {
            saveHeldEdits(state);
            report.savedHeldEdits = true;
        }
        runLoadSteps(state, name, report);
    } catch (const TolvaneError& e) {
        report.outcome = Outcome::Failed;
        report.error = e;
    }
    return report;
}
