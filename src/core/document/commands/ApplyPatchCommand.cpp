#include "core/document/commands/ApplyPatchCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/document/EditorDocument.h"
#include "core/document/commands/ShownMapReread.h"
#include "core/events/EventIo.h"
#include "core/patches/FirstDifference.h"

#include <algorithm>
#include <cstring>

namespace {
// Runs of differing bytes closer than this are kept as one: a run's own cost is larger.
constexpr qsizetype kJoinGap = 16;

qsizetype sameUpTo(const QByteArray& a, const QByteArray& b, qsizetype from, qsizetype end) {
    return from + firstDifference(a.constData() + from, b.constData() + from, end - from);
}
} // namespace

ApplyPatchCommand::ApplyPatchCommand(EditorDocument& document, const QString& patchName,
                                     const QByteArray& source, const QByteArray& patched)
    : RomEditCommand(document, QStringLiteral("Apply patch %1").arg(patchName)) {
    if (patched == source) {
        // The held edits it was applied over stay held, as they are.
        setObsolete(true);
        return;
    }
    diff(document.state().rom.bytes(), patched);
    m_overHeldEdits = source != document.state().rom.bytes();
    m_ofWholeRom = !document.state().map.isLoaded() && !m_overHeldEdits;
    m_before = shownNow();
    m_after = shownFrom(patched);
}

void ApplyPatchCommand::diff(const QByteArray& before, const QByteArray& after) {
    m_commonSize = std::min(before.size(), after.size());
    qsizetype at = 0;
    while ((at = sameUpTo(before, after, at, m_commonSize)) < m_commonSize) {
        qsizetype end = at;
        for (;;) {
            while (end < m_commonSize && before[end] != after[end])
                ++end;
            const qsizetype next = sameUpTo(before, after, end, m_commonSize);
            if (next >= m_commonSize || next - end >= kJoinGap) break;
            end = next;
        }
        m_runs.append({at, before.mid(at, end - at), after.mid(at, end - at)});
        m_changedBytes += end - at;
        at = end;
    }
    m_tailBefore = before.mid(m_commonSize);
    m_tailAfter = after.mid(m_commonSize);
    m_changedBytes += std::max(m_tailBefore.size(), m_tailAfter.size());
}

ApplyPatchCommand::Shown ApplyPatchCommand::shownNow() const {
    const EditorState& state = document().state();
    return {state.map, state.events, state.wild};
}

ApplyPatchCommand::Shown ApplyPatchCommand::shownFrom(const QByteArray& image) const {
    RomImage rom;
    rom.setBytes(image);
    Shown shown = shownNow();
    // Read at the places they were read from; bytes the image no longer holds keep what they showed.
    if (shown.map.isLoaded()) {
        rom.setCursor(shown.map.MapOffset);
        rom.read(shown.map.MapData.data(), shown.map.MapData.size());
    }
    if (shown.events.hasTables() && !rereadEventRecords(shown.events, rom))
        shown.map.eventHint = QLatin1String(kCorruptedPeopleHint);
    if (shown.wild.WildOffset > 0) {
        rom.setCursor(shown.wild.WildOffset);
        for (TimeOfDay time : kTimesOfDay)
            rom.read(shown.wild.table(time).data(), sizeof(WildTable));
    }
    return shown;
}

bool ApplyPatchCommand::writes(qint64 offset, qint64 length) const {
    if (offset + length > m_commonSize) return true;
    for (const Run& run : m_runs)
        if (run.offset < offset + length && offset < run.offset + run.before.size()) return true;
    return false;
}

bool ApplyPatchCommand::stillHoldsItsBytes(const QByteArray& image) const {
    if (image.size() != m_commonSize + m_tailAfter.size() || image.mid(m_commonSize) != m_tailAfter)
        return false;
    for (const Run& run : m_runs)
        if (image.mid(run.offset, run.after.size()) != run.after) return false;
    return true;
}

QByteArray ApplyPatchCommand::bytesItWrites(const QByteArray& image) const {
    QByteArray bytes;
    for (const Run& run : m_runs)
        bytes.append(image.mid(run.offset, run.before.size()));
    const qint64 size = image.size();
    bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
    bytes.append(image.mid(m_commonSize));
    return bytes;
}

void ApplyPatchCommand::edit(bool forward) {
    EditorState& state = document().stateForEdit();
    // Taken out of the image first, so that changing it copies nothing.
    QByteArray bytes = state.rom.bytes();
    state.rom.setBytes({});
    for (const Run& run : m_runs) {
        const QByteArray& put = forward ? run.after : run.before;
        std::memcpy(bytes.data() + run.offset, put.constData(), size_t(put.size()));
    }
    bytes.truncate(m_commonSize);
    bytes.append(forward ? m_tailAfter : m_tailBefore);
    state.rom.setBytes(std::move(bytes));

    if (m_ofWholeRom) {
        m_movedShownMapBytes = readWrittenBytesIntoShownMap(
            state, [this](std::int64_t offset, std::int64_t length) { return writes(offset, length); });
        document().notifyBlocksChanged();
        document().notifyMapReplaced();
        document().notifyEventsChanged();
        document().notifyWildChanged();
        return;
    }
    // What is put back was read at another time: a later edit written over a patched byte, or a
    // step of the ROM undone or redone since, may have changed the image under the map's written
    // point, so the document checks that point again.
    m_movedShownMapBytes = true;
    const Shown& shown = forward ? m_after : m_before;
    state.map = shown.map;
    state.events = shown.events;
    state.wild = shown.wild;
    for (int i = 0; i < editableBlockCount(state.tileset); ++i)
        redrawBlockImage(state.tileset, i, readBlockTiles(state.rom, state.tileset, i));
    document().notifyBlocksChanged();
    document().notifyMapReplaced();
}
