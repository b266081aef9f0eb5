/*
 * Swaps the leading bytes of the map's file form for those of a file read in. The coverage is
 * worked out first, in the public constructor, because both values are cut to its bytesUsed and
 * must span the same pieces.
 */
#include "core/document/commands/LoadMapFileCommand.h"

#include "core/document/EditorDocument.h"
#include "core/document/MapFileParts.h"

LoadMapFileCommand::LoadMapFileCommand(EditorDocument& document, const QByteArray& fileBytes)
    : LoadMapFileCommand(document, fileBytes,
                         mapFileCoverage(mapFileParts(document.stateForEdit()), fileBytes.size())) {}

LoadMapFileCommand::LoadMapFileCommand(EditorDocument& document, const QByteArray& fileBytes,
                                       const MapFileCoverage& coverage)
    : ChangeValue(QStringLiteral("Load Map"),
                  mapFileBytes(mapFileParts(document.stateForEdit())).left(coverage.bytesUsed),
                  fileBytes.left(coverage.bytesUsed)),
      m_document(document), m_coverage(coverage) {}

void LoadMapFileCommand::write(const QByteArray& value) {
    // The pieces are taken from the state anew on each write, so no reference to them is held
    // between undo and redo.
    fillMapFilePieces(mapFilePartsToFill(m_document.stateForEdit()), value);
    if (m_coverage.blockRows > 0)
        m_document.notifyCellsChanged(
            QRect(0, 0, m_document.stateForEdit().map.MapWidth, m_coverage.blockRows));
    if (m_coverage.events) m_document.notifyEventsChanged();
    if (m_coverage.wild) m_document.notifyWildChanged();
}
