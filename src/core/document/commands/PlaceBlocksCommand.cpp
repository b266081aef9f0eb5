/*
 * Holds a ready list of cell changes and writes its after blocks on redo, its before blocks on
 * undo.
 */
#include "core/document/commands/PlaceBlocksCommand.h"

#include "core/document/EditorDocument.h"

PlaceBlocksCommand::PlaceBlocksCommand(EditorDocument& document, const QString& text, std::vector<Cell> cells,
                                       const QRect& bounds)
    : m_document(document), m_cells(std::move(cells)), m_bounds(bounds) {
    setText(text);
    // Asks m_cells, as the parameter was moved from above.
    setObsolete(m_cells.empty());
}

void PlaceBlocksCommand::write(bool after) {
    writeCellChanges(m_document, m_cells, m_bounds, after);
}

void PlaceBlocksCommand::redo() {
    write(true);
}

void PlaceBlocksCommand::undo() {
    write(false);
}
