#include "core/document/EditorDocument.h"

#include "core/common/TolvaneError.h"
#include "core/document/commands/RomEditCommand.h"
#include "core/document/commands/RebuildEventsCommand.h"

#include <QUndoCommand>
#include <algorithm>

EditorDocument::EditorDocument(std::filesystem::path configFolder, QObject* parent)
    : QObject(parent), m_state(std::move(configFolder)) {
    connect(&m_undo, &QUndoStack::indexChanged, this, &EditorDocument::indexMoved);
    connect(&m_undo, &QUndoStack::cleanChanged, this, &EditorDocument::followHistory);
}

EditorDocument::~EditorDocument() {
    // The commands' undo() must not run against a state that is being destroyed.
    m_undo.disconnect(this);
}

void EditorDocument::push(QUndoCommand* command) {
    if (command->isObsolete()) {
        delete command;
        return;
    }
    m_pushingOrClearing = true;
    m_undo.push(command);
    m_pushingOrClearing = false;
}

void EditorDocument::undo() {
    if (!m_undo.canUndo()) return;
    if (const auto* step = dynamic_cast<const RebuildEventsCommand*>(m_undo.command(m_undo.index() - 1)))
        writeEventsKeys(*step, false);
    m_undo.undo();
}

void EditorDocument::redo() {
    if (!m_undo.canRedo()) return;
    if (const auto* step = dynamic_cast<const RebuildEventsCommand*>(m_undo.command(m_undo.index())))
        writeEventsKeys(*step, true);
    m_undo.redo();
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
    if (m_pushingOrClearing) return;
    ++m_historyMoves;
    emit historyStepped();
}

void EditorDocument::beginTouch() {
    m_touching = true;
    m_touchIndex = m_undo.index();
    followHistory();
}

void EditorDocument::endTouch() {
    if (!m_touching) return;
    m_touching = false;
    if (m_undo.index() == m_touchIndex) m_touched = true;
    followHistory();
}

void EditorDocument::markTouched() {
    m_touched = true;
    followHistory();
}

void EditorDocument::resetHistory() {
    startHistory(false);
}

void EditorDocument::startHistory(bool notWritten) {
    m_startNotWritten = notWritten;
    m_touching = false;
    m_touched = false;
    m_pushingOrClearing = true;
    m_undo.clear();
    m_pushingOrClearing = false;
    // No point of this history has been written yet.
    if (notWritten) m_undo.resetClean();
    followHistory();
}

bool EditorDocument::mapEditsSinceWritten() const {
    const int clean = m_undo.cleanIndex();
    // The written point was undone and replaced by other steps: it cannot be reached again.
    if (clean < 0) return m_undo.count() > 0 || m_startNotWritten;
    const int now = m_undo.index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i)
        if (!dynamic_cast<const RomEditCommand*>(m_undo.command(i))) return true;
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
    m_undo.setClean();
    // What was held is in the image now, whatever the stack announced.
    m_state.MapChanged = false;
    emit flagsChanged();
}

// --- The map session ---

bool EditorDocument::needsOpenQuestion() const {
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
    startHistory(false);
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
    const MapLoadReport report = ::loadMap(m_state, name, answer);
    if (report.savedHeldEdits) markWritten();
    if (report.ok()) {
        startHistory(false);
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
    const MapTestReport report = ::testMap(m_state, request, answer);
    if (report.savedHeldEdits) markWritten();
    if (report.tileset.outcome == TilesetReport::Outcome::Built) emit blocksChanged();
    if (report.shown()) {
        startHistory(m_state.MapChanged);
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
