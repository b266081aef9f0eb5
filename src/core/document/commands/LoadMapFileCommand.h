#pragma once

#include "core/document/commands/ChangeValue.h"
#include "core/map/MapFile.h"

#include <QByteArray>

class EditorDocument;

// Reading a map file into the loaded map: one step that swaps the bytes of the pieces the file
// covers. A file that holds what the map holds already changes nothing and makes no step.
class LoadMapFileCommand : public ChangeValue<QByteArray> {
public:
    LoadMapFileCommand(EditorDocument& document, const QByteArray& fileBytes);

private:
    LoadMapFileCommand(EditorDocument& document, const QByteArray& fileBytes,
                       const MapFileCoverage& coverage);
    void write(const QByteArray& value) override;
    // Never merged: each file read is a step of its own.
    bool sameTarget(const ChangeValue&) const override { return false; }

    EditorDocument& m_document;
    MapFileCoverage m_coverage;
};
