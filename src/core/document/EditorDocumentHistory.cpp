// The document's undo histories: one per map, kept while the ROM is open, and one for the ROM
// as a whole, stepped through together in the order their steps were made.
#include "core/document/EditorDocument.h"

#include "core/common/TolvaneError.h"
#include "core/document/MapFingerprint.h"
#include "core/document/RomStep.h"

#include <QCryptographicHash>
#include <QUndoCommand>
#include <algorithm>
#include <utility>

namespace {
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

// A map's own steps may write bytes beyond the map (a patch, rebuilt event tables): what the
// image holds there counts with the map's bytes, as another map's edit or a ROM step undone
// while the steps were kept aside may have changed them.
QByteArray EditorDocument::bytesWrittenBy(const Steps& steps, const QByteArray& image) {
    QByteArray bytes;
    for (const StepFacts& facts : steps.facts)
        if (facts.rom)
            bytes.append(
                QCryptographicHash::hash(facts.rom->bytesItWrites(image), QCryptographicHash::Sha256));
    return bytes;
}

void EditorDocument::push(QUndoCommand* command) {
    pushStep(command, nullptr);
}

void EditorDocument::pushWithKeys(std::unique_ptr<QUndoCommand> step, EventsKeys keys) {
    // A step push would drop must leave the file as it is.
    if (step->isObsolete()) return;
    writeEventsKeys(keys.section, keys.forward);
    pushStep(step.release(), std::make_shared<const EventsKeys>(std::move(keys)));
}

void EditorDocument::pushStep(QUndoCommand* command, std::shared_ptr<const EventsKeys> keys) {
    if (command->isObsolete()) {
        delete command;
        return;
    }
    // Asked once, when the step comes: the facts then stay with it beside the stack.
    const auto* romStep = dynamic_cast<const RomStep*>(command);
    Steps& target = romStep && romStep->ofWholeRom() ? m_romSteps : m_mapSteps;
    dropRedo(&target == &m_romSteps ? m_mapSteps : m_romSteps);
    pushOnto(target, command, StepFacts{0, romStep, std::move(keys)});
}

void EditorDocument::pushOnto(Steps& steps, QUndoCommand* command, StepFacts facts) {
    // The stack announces its new index from within push, and the flags read the facts then:
    // they stand where the command will, ahead of it.
    steps.facts.resize(size_t(steps.stack->index()));
    facts.made = m_stepsMade + 1;
    steps.facts.push_back(std::move(facts));
    m_pushingOrClearing = true;
    steps.stack->push(command);
    m_pushingOrClearing = false;
    const int count = steps.stack->count();
    // A command merged into the step before it is gone; that step keeps its facts.
    if (count > 0 && steps.stack->command(count - 1) == command) m_stepsMade = steps.facts.back().made;
    steps.facts.resize(size_t(count));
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
    steps.facts.resize(size_t(steps.stack->count()));
    followHistory();
}

QUndoStack* EditorDocument::stackToUndo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canUndo()) return rom.canUndo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canUndo()) return m_mapSteps.stack.get();
    // The step made last is undone first.
    return m_mapSteps.facts[size_t(map.index() - 1)].made > m_romSteps.facts[size_t(rom.index() - 1)].made
               ? m_mapSteps.stack.get()
               : m_romSteps.stack.get();
}

QUndoStack* EditorDocument::stackToRedo() const {
    const QUndoStack& map = *m_mapSteps.stack;
    const QUndoStack& rom = *m_romSteps.stack;
    if (!map.canRedo()) return rom.canRedo() ? m_romSteps.stack.get() : nullptr;
    if (!rom.canRedo()) return m_mapSteps.stack.get();
    // The step made first is redone first.
    return m_mapSteps.facts[size_t(map.index())].made < m_romSteps.facts[size_t(rom.index())].made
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
    const StepFacts& facts = stepsOf(stack).facts[size_t(stack->index() - 1)];
    if (stack == m_romSteps.stack.get() && facts.rom) {
        RomImage saved = m_state.rom;
        try {
            writeHeldEdits(m_state, saved);
        } catch (const TolvaneError&) {
        }
        // Putting back what it replaced would undo the later edit of a map not shown, which
        // that map's history no longer reaches.
        if (!facts.rom->stillHoldsItsBytes(saved.bytes())) {
            const QString note = romStepDroppedText(stack->undoText());
            clearSteps(m_romSteps);
            emit historyChanged();
            return note;
        }
    }
    const RomStep* step = facts.rom;
    writeKeysOfStep(stepsOf(stack), stack->index() - 1, false);
    stack->undo();
    afterRomStep(step);
    return {};
}

void EditorDocument::redo() {
    QUndoStack* stack = stackToRedo();
    if (!stack) return;
    const RomStep* step = stepsOf(stack).facts[size_t(stack->index())].rom;
    writeKeysOfStep(stepsOf(stack), stack->index(), true);
    stack->redo();
    afterRomStep(step);
}

void EditorDocument::afterRomStep(const RomStep* step) {
    if (!step || !step->movedShownMapBytes()) return;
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

void EditorDocument::writeKeysOfStep(const Steps& steps, int index, bool forward) {
    const EventsKeys* keys = steps.facts[size_t(index)].keys.get();
    if (keys) writeEventsKeys(keys->section, forward ? keys->forward : keys->backward);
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
    steps.facts.clear();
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
        parked.fingerprint = fingerprint + bytesWrittenBy(parked.steps, m_state.rom.bytes());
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
    if (parked.fingerprint != mapFingerprint(m_state) + bytesWrittenBy(parked.steps, m_state.rom.bytes()))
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
        const RomStep* rom = m_mapSteps.facts[size_t(i)].rom;
        if (!rom || rom->undoShowsUnwrittenEdits()) return true;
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

EditorDocument::Steps& EditorDocument::stepsOf(const QUndoStack* stack) {
    return stack == m_romSteps.stack.get() ? m_romSteps : m_mapSteps;
}
