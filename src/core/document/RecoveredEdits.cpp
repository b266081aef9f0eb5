#include "core/document/RecoveredEdits.h"

#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/Recovery.h"
#include "core/document/commands/RomWritesCommand.h"

void recoverEdits(EditorDocument& document, const RecoveryRecord& record) {
    document.openRom(record.romPath);
    const QByteArray& bytes = document.stateForEdit().rom.bytes();
    if (bytes.size() != record.romSize || sha256Of(bytes) != record.romSha256)
        throw TolvaneError(
            QStringLiteral("The file \"%1\" has changed since the edits were made; they were not recovered.")
                .arg(record.romPath));
    RomWrites writes;
    for (const RecoveryRun& run : record.runs)
        writes.add(run.offset, run.bytes);
    if (writes.isEmpty()) return;
    document.push(new RomWritesCommand(document, QStringLiteral("Recovered edits"), std::move(writes)));
}
