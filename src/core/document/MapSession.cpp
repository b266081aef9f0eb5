#include "core/document/MapSession.h"

#include "core/common/HexText.h"
#include "core/document/EditorState.h"
#include "core/document/MapLoadSteps.h"
#include "core/events/EventIo.h"
#include "core/map/MapLoader.h"
#include "core/map/TilesetLoader.h"

bool needsAcceptQuestion(const EditorState& state) {
    return state.MapChanged;
}

bool needsOpenQuestion(const EditorState& state) {
    return state.MapChanged || state.RomChanged;
}

namespace {
using Outcome = MapLoadReport::Outcome;

// Tileset n's block images built on a copy of the tileset built last; the state is not touched.
// built receives the copy when the images were rebuilt.
TilesetReport buildTilesetAside(const EditorState& state, RomImage& rom, std::uint8_t n,
                                std::optional<TilesetState>& built) {
    TilesetReport report;
    report.tileset = n;
    if (n == state.tileset.CurrentTileset) return report;
    // Only the slots carry over (the build replaces everything else); they share their pixels
    // with the state's until the new images are drawn into slots of their own.
    TilesetState aside;
    aside.CurrentTileset = state.tileset.CurrentTileset;
    aside.BlockImages = state.tileset.BlockImages;
    const TilesetRequest request = requestTileset(aside, state.config.TilesetsIni, state.programFolder, n);
    if (request.outcome == TilesetRequest::Outcome::NotDefined) {
        report.outcome = TilesetReport::Outcome::NotDefined;
        report.message = request.message;
        return report;
    }
    for (int i = 0; i < aside.BlockCount; ++i)
        aside.BlockImages[size_t(i)] =
            QImage(TilesetState::kBlockSize, TilesetState::kBlockSize, QImage::Format_RGB32);
    buildBlockImages(aside, rom, n);
    built = std::move(aside);
    report.outcome = TilesetReport::Outcome::Built;
    return report;
}

// The chosen block stays when the new tileset has it: painting then places what the user picked.
// Returns the chosen block that had to go (0 when none did).
std::int32_t adoptTileset(EditorState& state, TilesetState&& built) {
    state.tileset = std::move(built);
    std::int32_t& chosen = state.paint.CurrentBlock;
    if (chosen >= 1 && chosen <= state.tileset.BlockCount) return 0;
    const std::int32_t dropped = chosen;
    chosen = 1;
    return dropped > 0 ? dropped : 0;
}

// Everything a map load replaces, read apart from the state.
struct MapReadAside {
    std::optional<TilesetState> tileset;
    MapState map;
    EventTables events;
    WildSlots wild;
};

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

// Runs every step of a load on copies, in the order of the steps, and stops at the first
// refusal; a platform or stream error becomes a Failed report. The state is only read.
MapLoadReport readAside(const EditorState& state, const QString& name, MapReadAside& aside) {
    MapLoadReport report;
    // Reads move the cursor only; the copy shares the bytes.
    RomImage rom = state.rom;
    try {
        if (const MapReadResult refusal = checkMapNumbers(state, name); !refusal.ok()) {
            report.outcome = outcomeOf(refusal);
            report.message = refusal.warning;
            return report;
        }
        // A map that is not defined (no section, as after the Ini Editor's Delete, or no "Start
        // offset") is named as such, not by the tileset 0 its missing keys stand for.
        if (state.config.MapsIni.ReadInteger(name, QStringLiteral("Start offset"), 0) == 0) {
            report.outcome = Outcome::NotFound;
            report.message = mapNotFoundText(name);
            return report;
        }
        report.tileset = buildTilesetAside(state, rom, mapTileset(state, name), aside.tileset);
        if (report.tileset.outcome == TilesetReport::Outcome::NotDefined) {
            report.outcome = Outcome::TilesetNotDefined;
            report.message = report.tileset.message;
            return report;
        }
        aside.map = state.map;
        const MapReadResult read = readMap(aside.map, state.config.MapsIni, rom, name);
        if (!read.ok()) {
            report.outcome = outcomeOf(read);
            report.message = read.warning;
            return report;
        }
        aside.events = state.events;
        report.hasEventTables =
            LoadEvents(aside.events, aside.map.eventHint, state.config.EventsIni, rom, name);
        aside.wild = state.wild;
        report.wild = LoadPokemon(aside.wild, state.config.PokemonsIni, rom, name);
    } catch (const TolvaneError& e) {
        report.outcome = Outcome::Failed;
        report.error = e;
    }
    // Nothing was built into the state.
    if (!report.ok() && report.tileset.outcome == TilesetReport::Outcome::Built)
        report.tileset.outcome = TilesetReport::Outcome::AlreadyBuilt;
    return report;
}

std::int32_t adoptMap(EditorState& state, MapReadAside&& aside, const QString& name) {
    const std::int32_t dropped = aside.tileset ? adoptTileset(state, std::move(*aside.tileset)) : 0;
    state.map = std::move(aside.map);
    state.events = aside.events;
    state.wild = aside.wild;
    commitMapLoad(state, name);
    return dropped;
}
} // namespace

TilesetReport loadTileset(EditorState& state, std::uint8_t n) {
    std::optional<TilesetState> built;
    TilesetReport report = buildTilesetAside(state, state.rom, n, built);
    if (built) report.droppedBlock = adoptTileset(state, std::move(*built));
    return report;
}

TilesetReport rebuildTileset(EditorState& state, std::uint8_t n) {
    TilesetReport report;
    report.tileset = n;
    if (n != state.tileset.CurrentTileset || state.tileset.builtBlockCount == 0) return report;
    // The build compares with the tileset built last; for this one call that is none.
    const std::uint8_t current = state.tileset.CurrentTileset;
    state.tileset.CurrentTileset = std::uint8_t(n + 1);
    std::optional<TilesetState> built;
    try {
        report = buildTilesetAside(state, state.rom, n, built);
    } catch (...) {
        state.tileset.CurrentTileset = current;
        throw;
    }
    state.tileset.CurrentTileset = current;
    if (!built) return report;
    report.droppedBlock = adoptTileset(state, std::move(*built));
    return report;
}

QString droppedBlockText(const TilesetReport& report, int blockCount) {
    if (report.droppedBlock <= 0) return QString();
    return QStringLiteral("Block %1 is not in tileset %2 of %3 blocks: block 01 is chosen now.")
        .arg(hexText(report.droppedBlock, 2))
        .arg(report.tileset)
        .arg(blockCount);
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

MapLoadReport checkMapLoad(const EditorState& state, const QString& name) {
    MapReadAside aside;
    return readAside(state, name, aside);
}

MapLoadReport loadMap(EditorState& state, const QString& name, AcceptAnswer answer) {
    bool saved = false;
    if (needsAcceptQuestion(state) && answer == AcceptAnswer::Yes) {
        try {
            saveHeldEdits(state);
        } catch (const TolvaneError& e) {
            MapLoadReport report;
            report.outcome = Outcome::Failed;
            report.error = e;
            return report;
        }
        saved = true;
    }
    // Read after the held edits were written: the new map may share bytes with them.
    MapReadAside aside;
    MapLoadReport report = readAside(state, name, aside);
    report.savedHeldEdits = saved;
    if (report.ok()) report.tileset.droppedBlock = adoptMap(state, std::move(aside), name);
    return report;
}

QString historyDroppedText(const QString& mapName) {
    // Short enough for the status bar at the window's start size.
    return QStringLiteral("Undo of %1 dropped: its bytes changed.").arg(mapName);
}

QString romStepDroppedText(const QString& stepText) {
    return QStringLiteral("Undo of %1 dropped: a map changed its bytes.").arg(stepText);
}
