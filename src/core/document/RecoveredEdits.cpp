/*
 * Reopens the ROM a recovery record names, checks by size and digest that it still holds the bytes
 * the edits were recorded against, and replays the recorded runs as one undoable step.
 */
#include "core/document/RecoveredEdits.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/Recovery.h"
#include "core/document/commands/RomWritesCommand.h"

std::optional<MapLoadReport> recoverEdits(EditorDocument& document, const RecoveryRecord& record) {
    std::optional<QString> map;
    if (!record.mapName.isEmpty()) map = record.mapName;
    const RomOpenReport opened = document.openRom(record.romPath, AcceptAnswer::No, map);
    const QByteArray& bytes = document.state().rom.bytes();
    // The size is compared first, so a file of another length is refused without being hashed.
    if (bytes.size() != record.romSize || sha256Of(bytes) != record.romSha256)
        throw TolvaneError(
            QStringLiteral("The file \"%1\" has changed since the edits were made; they were not recovered.")
                .arg(record.romPath));
    RomWrites writes;
    for (const RecoveryRun& run : record.runs)
        writes.add(run.offset, run.bytes);
    // A record without runs still opens the ROM and its map, but pushes no step.
    if (!writes.isEmpty())
        document.push(new RomWritesCommand(document, QStringLiteral("Recovered edits"), std::move(writes),
                                           RomWritesCommand::ShownMap::Reread));
    return opened.reload;
}
