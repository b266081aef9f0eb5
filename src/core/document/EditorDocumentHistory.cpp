// The document's undo histories: one per map, kept while the ROM is open, and one for the ROM
// as a whole, stepped through together in the order their steps were made.
#include "core/document/EditorDocument.h"

#include "core/common/TolvaneError.h"
#include "core/document/MapFingerprint.h"
#include "core/document/commands/RebuildEventsCommand.h"
#include "core/document/commands/RomEditCommand.h"

#include <QCryptographicHash>
#include <QUndoCommand>
#include <algorithm>
#include <limits>
#include <utility>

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

// A map's own steps may write bytes beyond the map (a patch, rebuilt event tables): what the
// image holds there counts with the map's bytes, as another map's edit or a ROM step undone
// while the steps were kept aside may have changed them.
QByteArray bytesWrittenBy(const QUndoStack& steps, const QByteArray& image) {
    QByteArray bytes;
    for (int i = 0; i < steps.count(); ++i)
        if (const auto* edit = dynamic_cast<const RomEditCommand*>(steps.command(i)))
            bytes.append(QCryptographicHash::hash(edit->bytesItWrites(image), QCryptographicHash::Sha256));
    return bytes;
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
    // The written point may be among the steps dropped: whether the map shown differs from it
    // must outlast them.
    const bool held = &steps == &m_mapSteps && mapEditsSinceWritten();
    m_pushingOrClearing = true;
    steps.stack->push(new NoStep);
    m_pushingOrClearing = false;
    if (&steps == &m_mapSteps && steps.stack->cleanIndex() < 0) m_startNotWritten = held;
    steps.made.resize(size_t(steps.stack->count()));
    followHistory();
}

namespace {
// When step i was made. A step being pushed has no moment yet, while the stack already announces
// it: it is the newest.
quint64 madeAt(const std::vector<quint64>& made, int i) {
    return size_t(i) < made.size() ? made[size_t(i)] : std::numeric_limits<quint64>::max();
}
} // namespace

QUndoStack* EditorDocument::stackToUndo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canUndo()) return rom.canUndo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canUndo()) return m_mapSteps.stack.get();
    // The step made last is undone first.
    return madeAt(m_mapSteps.made, map.index() - 1) > madeAt(m_romSteps.made, rom.index() - 1)
               ? m_mapSteps.stack.get()
               : m_romSteps.stack.get();
}

QUndoStack* EditorDocument::stackToRedo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canRedo()) return rom.canRedo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canRedo()) return m_mapSteps.stack.get();
    // The step made first is redone first.
    return madeAt(m_mapSteps.made, map.index()) < madeAt(m_romSteps.made, rom.index())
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

QString EditorDocument::undo() {
    QUndoStack* stack = stackToUndo();
    if (!stack) return {};
    const QUndoCommand* step = stack->command(stack->index() - 1);
    if (stack == m_romSteps.stack.get()) {
        const auto* edit = dynamic_cast<const RomEditCommand*>(step);
        RomImage saved = m_state.rom;
        try {
            writeHeldEdits(m_state, saved);
        } catch (const TolvaneError&) {
        }
        // Putting back what it replaced would undo the later edit of a map not shown, which
        // that map's history no longer reaches.
        if (edit && !edit->stillHoldsItsBytes(saved.bytes())) {
            const QString note = romStepDroppedText(step->text());
            clearSteps(m_romSteps);
            emit historyChanged();
            return note;
        }
    }
    if (const auto* rebuilt = dynamic_cast<const RebuildEventsCommand*>(step)) writeEventsKeys(*rebuilt, false);
    stack->undo();
    afterRomStep(step);
    return {};
}

void EditorDocument::redo() {
    QUndoStack* stack = stackToRedo();
    if (!stack) return;
    const QUndoCommand* step = stack->command(stack->index());
    if (const auto* rebuilt = dynamic_cast<const RebuildEventsCommand*>(step)) writeEventsKeys(*rebuilt, true);
    stack->redo();
    afterRomStep(step);
}

void EditorDocument::afterRomStep(const QUndoCommand* step) {
    const auto* edit = dynamic_cast<const RomEditCommand*>(step);
    if (!edit || !edit->movedShownMapBytes()) return;
    // The image changed under the map's written point. Where the map shown is what the image
    // holds now, this is the point written; otherwise no point of the history is.
    bool inImage = false;
    try {
        RomImage saved = m_state.rom;
        writeHeldEdits(m_state, saved);
        inImage = saved.bytes() == m_state.rom.bytes();
    } catch (const TolvaneError&) {
    }
    if (inImage && !m_touched) {
        m_mapSteps.stack->setClean();
    } else {
        m_startNotWritten = true;
        m_mapSteps.stack->resetClean();
    }
    followHistory();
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
        parked.fingerprint = fingerprint + bytesWrittenBy(*parked.steps.stack, m_state.rom.bytes());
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
    if (parked.fingerprint != mapFingerprint(m_state) + bytesWrittenBy(*parked.steps.stack, m_state.rom.bytes()))
        return false;
    showMapSteps(std::move(parked.steps), parked.startNotWritten);
    return true;
}

bool EditorDocument::mapEditsSinceWritten() const {
    const QUndoStack& steps = *m_mapSteps.stack;
    const int clean = steps.cleanIndex();
    // The written point was undone and replaced by other steps: it cannot be reached again.
    if (clean < 0) return steps.count() > 0 || m_startNotWritten;
    const int now = steps.index();
    for (int i = std::min(clean, now); i < std::max(clean, now); ++i) {
        const auto* romEdit = dynamic_cast<const RomEditCommand*>(steps.command(i));
        if (!romEdit || romEdit->undoShowsUnwrittenEdits()) return true;
    }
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
