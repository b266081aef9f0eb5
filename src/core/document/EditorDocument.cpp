/*
 * Runs the map session on the one EditorState: free functions load, test and save, and the
 * document around them keeps the undo histories, the changed flags and the views in step. State
 * changes come first, then the history, then the signals, so a view that answers a signal reads
 * finished data. A map load or test takes the fingerprint of the map being left before the bytes
 * are replaced, because its steps are parked under that digest. Writes that can throw stand ahead
 * of the changes that depend on them.
 */
#include "core/document/EditorDocument.h"

#include "core/common/TolvaneError.h"
#include "core/document/MapFingerprint.h"
#include "core/document/MapLoadSteps.h"
#include "core/map/MapDrawing.h"
#include <algorithm>

EditorDocument::EditorDocument(std::filesystem::path configFolder, QObject* parent)
    : QObject(parent), m_state(std::move(configFolder)) {
    // Connected once, as the ROM's stack is only ever cleared; the map's stack is exchanged, so
    // showMapSteps connects each new one.
    connect(m_romSteps.stack.get(), &QUndoStack::indexChanged, this, &EditorDocument::indexMoved);
    showMapSteps(Steps{}, false);
}

EditorDocument::~EditorDocument() {
    // The commands' undo() must not run against a state that is being destroyed.
    m_mapSteps.stack->disconnect(this);
    // A stack clears itself when destroyed and can announce a new index; cut off here, that never
    // reaches indexMoved while the members are going.
    m_romSteps.stack->disconnect(this);
}

void EditorDocument::writeEventsKeys(const QString& section, const IniKeys& keys) {
    IniFile& ini = m_state.config.EventsIni;
    IniKeys before;
    try {
        // The old value is noted before its key is written, so the key whose write throws is put
        // back too: if the second of three fails, before holds two.
        for (const auto& [key, value] : keys) {
            before.append({key, ini.ReadString(section, key, QString())});
            ini.WriteString(section, key, value);
        }
    } catch (const TolvaneError&) {
        // A failure while putting back is swallowed, so the caller gets the error that started it.
        try {
            for (const auto& [key, value] : before)
                ini.WriteString(section, key, value);
        } catch (const TolvaneError&) {
        }
        throw;
    }
}

// --- The map session ---

bool EditorDocument::needsOpenQuestion() const {
    // The leading :: is needed: the member of the same name hides the free function.
    return ::needsOpenQuestion(m_state);
}

TilesetReport EditorDocument::rebuildTileset(std::uint8_t n) {
    const TilesetReport report = ::rebuildTileset(m_state, n);
    if (report.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
    return report;
}

RomOpenReport EditorDocument::openRom(const QString& path, AcceptAnswer answer,
                                      const std::optional<QString>& mapToRead) {
    RomOpenReport report;
    if (needsOpenQuestion() && answer == AcceptAnswer::Yes) {
        saveRom(m_state.RomFileName);
        report.savedBefore = true;
    }
    ::openRom(m_state, path);
    // Every step, parked ones included, holds bytes of the previous image, so all go before
    // romChanged is announced.
    resetHistory();
    emit romChanged();
    emit blocksChanged();
    emit mapReplaced();
    emit flagsChanged();
    emit romFileSynced(path);
    // Comes last, because the reset above would drop the history this load starts.
    if (mapToRead) report.reload = loadMap(*mapToRead);
    return report;
}

bool EditorDocument::needsAcceptQuestion() const {
    return ::needsAcceptQuestion(m_state);
}

MapLoadReport EditorDocument::checkMapLoad(const QString& name) const {
    return ::checkMapLoad(m_state, name);
}

MapLoadReport EditorDocument::loadMap(const QString& name, AcceptAnswer answer) {
    const bool discarding = needsAcceptQuestion() && answer == AcceptAnswer::No;
    const QByteArray leftOn = mapFingerprint(m_state);
    MapLoadReport report = ::loadMap(m_state, name, answer);
    // Must precede leaveMap, so that the stack is parked with its written point at the present
    // index.
    if (report.savedHeldEdits) markWritten();
    if (report.ok()) {
        // Leaving before arriving also serves a reload of the same map: its steps are parked under
        // its name, then taken straight back if the bytes still match.
        leaveMap(!discarding, leftOn);
        report.historyDropped = !arriveAtMap(name);
        if (report.tileset.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
        // The map's event tables and wild slots come with it: views repaint whole on mapReplaced.
        emit mapReplaced();
    }
    // Sent for a refused load too.
    emit flagsChanged();
    return report;
}

MapTestReport EditorDocument::checkMapTest(const MapTestRequest& request) const {
    return ::checkMapTest(m_state, request);
}

MapTestReport EditorDocument::testMap(const MapTestRequest& request, AcceptAnswer answer) {
    const QByteArray leftOn = mapFingerprint(m_state);
    const MapTestReport report = ::testMap(m_state, request, answer);
    if (report.savedHeldEdits) markWritten();
    if (report.tileset.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
    if (report.shown()) {
        // The map test's bytes are no map that can be loaded again: its steps go with it.
        const bool changed = m_state.MapChanged;
        // changed is read beforehand because leaveMap starts a clean history, which clears
        // MapChanged; startHistory(true) then sets it again.
        leaveMap(!changed, leftOn);
        startHistory(changed);
        emit mapReplaced();
    }
    emit flagsChanged();
    return report;
}

void EditorDocument::saveMap() {
    ::SaveMap(m_state);
    markWritten();
}

void EditorDocument::saveRom(const QString& path, ChangedOnDisk changed) {
    // Without a loaded map there is no point in a map history to mark, and only the flags are
    // announced.
    const bool mapWritten = m_state.map.isLoaded();
    try {
        ::SaveRom(m_state, path, changed);
    } catch (...) {
        // A map refused before it reached the image (it would grow it past its limit) keeps its
        // unsaved state; one written into the image is marked so even when the file then fails.
        if (mapWritten && !m_state.MapChanged) markWritten();
        throw;
    }
    if (mapWritten)
        markWritten();
    else
        emit flagsChanged();
    emit romFileSynced(path);
}

RomOnDisk EditorDocument::romFileOnDisk(const QString& path) {
    return ::romFileOnDisk(m_state, path);
}

void EditorDocument::saveRomAs(const QString& path, ChangedOnDisk changed) {
    // If this throws, RomFileName keeps naming the former file.
    saveRom(path, changed);
    m_state.RomFileName = path;
}

void EditorDocument::setGrid(bool on) {
    // Written first, so a failed write leaves the grid shown as it was.
    writeGridSetting(m_state.config, on);
    showGrid(on);
}

void EditorDocument::readGrid() {
    showGrid(readGridSetting(m_state.config));
}

void EditorDocument::showGrid(bool on) {
    if (m_state.grid == on) return;
    m_state.grid = on;
    emit gridChanged();
}

TilesetReport EditorDocument::loadTileset(std::uint8_t n) {
    const TilesetReport report = ::loadTileset(m_state, n);
    if (report.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
    return report;
}

void EditorDocument::setCurrentTile(int tile) {
    m_state.CurrentTile = tile;
}

bool EditorDocument::reloadEvents(const QString& name) {
    const bool hasTables = ::LoadEvents(m_state, name);
    // Announced even without tables, so that views showing earlier ones refill.
    emit eventsChanged();
    return hasTables;
}

bool EditorDocument::noteDrawReport(const DrawReport& report) {
    return ::noteDrawReport(m_state.map, report);
}

void EditorDocument::eraseConfigSection(IniFile ConfigFiles::*file, const QString& section) {
    (m_state.config.*file).EraseSection(section);
}

void EditorDocument::notifyCellsChanged(const QRect& cells) {
    emit cellsChanged(cells);
}
void EditorDocument::notifyMapReplaced() {
    emit mapReplaced();
}
void EditorDocument::notifyBlocksChanged() {
    emit blocksChanged();
}
void EditorDocument::notifyEventsChanged() {
    emit eventsChanged();
}
void EditorDocument::notifyEventCellsChanged(const QRect& cells) {
    emit eventCellsChanged(cells);
}
void EditorDocument::notifyEventRecordChanged(EventKind kind, int index) {
    emit eventRecordChanged(kind, index);
}
void EditorDocument::notifyWildChanged() {
    emit wildChanged();
}
// Announces only; MapChanged is worked out in followHistory.
void EditorDocument::notifyFlagsChanged() {
    emit flagsChanged();
}
void EditorDocument::notifyGridChanged() {
    emit gridChanged();
}
void EditorDocument::notifyRomChanged() {
    emit romChanged();
}
void EditorDocument::notifyAreaListChanged(const QStringList& areas) {
    emit areaListChanged(areas);
}
void EditorDocument::notifyHideShowNamesChanged() {
    emit hideShowNamesChanged();
}
