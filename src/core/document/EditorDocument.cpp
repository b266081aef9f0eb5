#include "core/document/EditorDocument.h"

#include "core/common/TolvaneError.h"
#include "core/document/commands/RomEditCommand.h"
#include "core/document/commands/RebuildEventsCommand.h"

#include "core/document/MapEngine.h"
#include "core/document/MapFingerprint.h"
#include "core/document/MapLoadSteps.h"
#include "core/map/MapDrawing.h"

#include <QUndoCommand>
#include <algorithm>
#include <utility>

EditorDocument::EditorDocument(std::filesystem::path configFolder, QObject* parent)
    : QObject(parent), m_state(std::move(configFolder)) {
    connect(m_romSteps.stack.get(), &QUndoStack::indexChanged, this, &EditorDocument::indexMoved);
    showMapSteps(Steps{}, false);
}

EditorDocument::~EditorDocument() {
    // The commands' undo() must not run against a state that is being destroyed.
    m_mapSteps.stack->disconnect(this);
    m_romSteps.stack->disconnect(this);
}

namespace {
bool isOfWholeRom(const QUndoCommand* command) {
    const auto* edit = dynamic_cast<const RomEditCommand*>(command);
    return edit && edit->ofWholeRom();
}

// Pushed to drop a stack's redo steps: QUndoStack drops them before it looks at a command, and
// keeps no obsolete one.
class NoStep : public QUndoCommand {
public:
    NoStep() { setObsolete(true); }
};

QString folded(const QString& name) {
    return name.toCaseFolded();
}
} // namespace

void EditorDocument::push(QUndoCommand* command) {
    if (command->isObsolete()) {
        delete command;
        return;
    }
    Steps& target = isOfWholeRom(command) ? m_romSteps : m_mapSteps;
    dropRedo(&target == &m_romSteps ? m_mapSteps : m_romSteps);
    pushOnto(target, command);
}

void EditorDocument::pushOnto(Steps& steps, QUndoCommand* command) {
    m_pushingOrClearing = true;
    steps.stack->push(command);
    m_pushingOrClearing = false;
    const int count = steps.stack->count();
    steps.made.resize(size_t(count));
    // A command merged into the step before it is gone; that step keeps its moment.
    if (count > 0 && steps.stack->command(count - 1) == command) steps.made.back() = ++m_stepsMade;
    emit historyChanged();
}

void EditorDocument::dropRedo(Steps& steps) {
    if (!steps.stack->canRedo()) return;
    m_pushingOrClearing = true;
    steps.stack->push(new NoStep);
    m_pushingOrClearing = false;
    steps.made.resize(size_t(steps.stack->count()));
    followHistory();
}

QUndoStack* EditorDocument::stackToUndo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canUndo()) return rom.canUndo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canUndo()) return m_mapSteps.stack.get();
    // The step made last is undone first.
    return m_mapSteps.made[size_t(map.index() - 1)] > m_romSteps.made[size_t(rom.index() - 1)]
               ? m_mapSteps.stack.get()
               : m_romSteps.stack.get();
}

QUndoStack* EditorDocument::stackToRedo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canRedo()) return rom.canRedo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canRedo()) return m_mapSteps.stack.get();
    // The step made first is redone first.
    return m_mapSteps.made[size_t(map.index())] < m_romSteps.made[size_t(rom.index())]
               ? m_mapSteps.stack.get()
               : m_romSteps.stack.get();
}

bool EditorDocument::canUndo() const {
    return stackToUndo() != nullptr;
}

bool EditorDocument::canRedo() const {
    return stackToRedo() != nullptr;
}

QString EditorDocument::undoText() const {
    const QUndoStack* stack = stackToUndo();
    return stack ? stack->undoText() : QString();
}

QString EditorDocument::redoText() const {
    const QUndoStack* stack = stackToRedo();
    return stack ? stack->redoText() : QString();
}

void EditorDocument::undo() {
    QUndoStack* stack = stackToUndo();
    if (!stack) return;
    if (const auto* step = dynamic_cast<const RebuildEventsCommand*>(stack->command(stack->index() - 1)))
        writeEventsKeys(*step, false);
    stack->undo();
}

void EditorDocument::redo() {
    QUndoStack* stack = stackToRedo();
    if (!stack) return;
    if (const auto* step = dynamic_cast<const RebuildEventsCommand*>(stack->command(stack->index())))
        writeEventsKeys(*step, true);
    stack->redo();
}

void EditorDocument::rebuildEvents(std::unique_ptr<RebuildEventsCommand> command) {
    writeEventsKeys(*command, true);
    push(command.release());
}

void EditorDocument::writeEventsKeys(const RebuildEventsCommand& step, bool forward) {
    IniFile& ini = m_state.config.EventsIni;
    IniKeys before;
    try {
        for (const auto& [key, value] : step.keys(forward)) {
            before.append({key, ini.ReadString(step.section(), key, QString())});
            ini.WriteString(step.section(), key, value);
        }
    } catch (const TolvaneError&) {
        try {
            for (const auto& [key, value] : before)
                ini.WriteString(step.section(), key, value);
        } catch (const TolvaneError&) {
        }
        throw;
    }
}

void EditorDocument::indexMoved() {
    followHistory();
    emit historyChanged();
    if (m_pushingOrClearing) return;
    ++m_historyMoves;
    emit historyStepped();
}

void EditorDocument::beginTouch() {
    m_touching = true;
    m_touchIndex = m_mapSteps.stack->index();
    followHistory();
}

void EditorDocument::endTouch() {
    if (!m_touching) return;
    m_touching = false;
    if (m_mapSteps.stack->index() == m_touchIndex) m_touched = true;
    followHistory();
}

void EditorDocument::markTouched() {
    m_touched = true;
    followHistory();
}

void EditorDocument::resetHistory() {
    m_parked.clear();
    clearSteps(m_romSteps);
    m_mapKey.clear();
    startHistory(false);
}

void EditorDocument::clearSteps(Steps& steps) {
    m_pushingOrClearing = true;
    steps.stack->clear();
    m_pushingOrClearing = false;
    steps.made.clear();
}

void EditorDocument::startHistory(bool notWritten) {
    showMapSteps(Steps{}, notWritten);
    // No point of this history has been written yet.
    if (notWritten) m_mapSteps.stack->resetClean();
    followHistory();
}

void EditorDocument::showMapSteps(Steps steps, bool startNotWritten) {
    if (m_mapSteps.stack) m_mapSteps.stack->disconnect(this);
    m_mapSteps = std::move(steps);
    m_startNotWritten = startNotWritten;
    m_touching = false;
    m_touched = false;
    connect(m_mapSteps.stack.get(), &QUndoStack::indexChanged, this, &EditorDocument::indexMoved);
    connect(m_mapSteps.stack.get(), &QUndoStack::cleanChanged, this, &EditorDocument::followHistory);
    followHistory();
    emit historyChanged();
}

void EditorDocument::leaveMap(bool keep, const QByteArray& fingerprint) {
    if (keep && !m_mapKey.isEmpty() && m_mapSteps.stack->count() > 0) {
        m_mapSteps.stack->disconnect(this);
        ParkedSteps& parked = m_parked[m_mapKey];
        parked.steps = std::exchange(m_mapSteps, Steps{});
        parked.startNotWritten = m_startNotWritten;
        parked.fingerprint = fingerprint;
    }
    m_mapKey.clear();
    startHistory(false);
}

bool EditorDocument::arriveAtMap(const QString& name) {
    m_mapKey = folded(name);
    const auto found = m_parked.find(m_mapKey);
    if (found == m_parked.end()) return true;
    ParkedSteps parked = std::move(found->second);
    m_parked.erase(found);
    // The steps hold the bytes they changed: on other bytes they would restore a state that
    // never was.
    if (parked.fingerprint != mapFingerprint(m_state)) return false;
    showMapSteps(std::move(parked.steps), parked.startNotWritten);
    return true;
}

bool EditorDocument::mapEditsSinceWritten() const {
    const QUndoStack& steps = *m_mapSteps.stack;
    const int clean = steps.cleanIndex();
    // The written point was undone and replaced by other steps: it cannot be reached again.
    if (clean < 0) return steps.count() > 0 || m_startNotWritten;
    const int now = steps.index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i)
        if (!dynamic_cast<const RomEditCommand*>(steps.command(i))) return true;
    return false;
}

void EditorDocument::followHistory() {
    const bool changed = m_touching || m_touched || mapEditsSinceWritten();
    if (m_state.MapChanged == changed) return;
    m_state.MapChanged = changed;
    emit flagsChanged();
}

void EditorDocument::markWritten() {
    m_touching = false;
    m_touched = false;
    m_mapSteps.stack->setClean();
    // What was held is in the image now, whatever the stack announced.
    m_state.MapChanged = false;
    emit flagsChanged();
}

// --- The map session ---

bool EditorDocument::needsOpenQuestion() const {
    return ::needsOpenQuestion(m_state);
}

RomOpenReport EditorDocument::openRom(const QString& path, AcceptAnswer answer,
                                      const std::optional<QString>& mapToRead) {
    RomOpenReport report;
    if (needsOpenQuestion() && answer == AcceptAnswer::Yes) {
        saveRom(m_state.RomFileName);
        report.savedBefore = true;
    }
    ::openRom(m_state, path);
    resetHistory();
    emit romChanged();
    emit blocksChanged();
    emit mapReplaced();
    emit flagsChanged();
    emit romFileSynced(path);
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
    if (report.savedHeldEdits) markWritten();
    if (report.ok()) {
        leaveMap(!discarding, leftOn);
        report.historyDropped = !arriveAtMap(name);
        if (report.tileset.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
        // The map's event tables and wild slots come with it: views repaint whole on mapReplaced.
        emit mapReplaced();
    }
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

void EditorDocument::saveRom(const QString& path) {
    const bool mapWritten = m_state.map.isLoaded();
    try {
        ::SaveRom(m_state, path);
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

void EditorDocument::saveRomAs(const QString& path) {
    saveRom(path);
    m_state.RomFileName = path;
}

void EditorDocument::setGrid(bool on) {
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
