#include "core/document/commands/RecoveredEditsCommand.h"

#include "core/blocks/BlockTiles.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/Recovery.h"
#include "core/events/EventIo.h"

namespace {
// The map shown was read from the image before (or after) the edits: everything it holds is read
// again from the image as it is now, so the map shows what came back and a save writes nothing
// else. Memory only: the block images are redrawn from the tiles kept, no file is read.
void rereadShownMap(EditorDocument& document) {
    EditorState& state = document.state();
    MapState& map = state.map;
    if (!map.isLoaded()) return;
    RomImage& rom = state.rom;
    const QByteArray& image = rom.bytes();
    const qint64 size = qint64(map.MapWidth) * map.MapHeight;
    if (map.MapOffset + size <= image.size()) map.MapData = image.mid(map.MapOffset, size);
    if (state.events.hasTables()) ReadEventRecords(state.events, rom);
    WildSlots& wild = state.wild;
    if (wild.WildOffset > 0 && qint64(wild.WildOffset) + qint64(3 * sizeof(WildTable)) <= image.size()) {
        rom.setCursor(wild.WildOffset);
        for (TimeOfDay time : kTimesOfDay)
            rom.read(wild.table(time).data(), sizeof(WildTable));
    }
    for (int i = 0; i < editableBlockCount(state.tileset); ++i)
        redrawBlockImage(state.tileset, i, readBlockTiles(rom, state.tileset, i));
    document.notifyBlocksChanged();
    document.notifyMapReplaced();
    document.notifyEventsChanged();
    document.notifyWildChanged();
}
} // namespace

RecoveredEditsCommand::RecoveredEditsCommand(EditorDocument& document, RomWrites writes)
    : RomEditCommand(document, QStringLiteral("Recovered edits")), m_writes(std::move(writes)) {}

void RecoveredEditsCommand::edit(bool forward) {
    if (forward)
        m_writes.apply(document().state().rom);
    else
        m_writes.revert(document().state().rom);
    rereadShownMap(document());
}

std::optional<MapLoadReport> recoverEdits(EditorDocument& document, const RecoveryRecord& record) {
    std::optional<QString> map;
    if (!record.mapName.isEmpty()) map = record.mapName;
    const RomOpenReport opened = document.openRom(record.romPath, AcceptAnswer::No, map);
    const QByteArray& bytes = document.state().rom.bytes();
    if (bytes.size() != record.romSize || sha256Of(bytes) != record.romSha256)
        throw TolvaneError(
            QStringLiteral("The file \"%1\" has changed since the edits were made; they were not recovered.")
                .arg(record.romPath));
    RomWrites writes;
    for (const RecoveryRun& run : record.runs)
        writes.add(run.offset, run.bytes);
    if (!writes.isEmpty()) document.push(new RecoveredEditsCommand(document, std::move(writes)));
    return opened.reload;
}
