#pragma once

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

struct EditorState;
class EditorDocument;

// A map file is a headerless dump of the loaded map: its blocks, the warp, signpost and person
// records (people without the ROM's bias) and the three wild tables of 14 bytes. Its length and
// the meaning of every byte follow from the map loaded when it is written or read.

inline constexpr char kMapFileFilter[] = "Maps (*.map)|*.map|All Files (*.*)|*.*";
inline constexpr char kMapFileSuffix[] = "map";

// The file's bytes for the loaded map, unsaved edits included.
QByteArray mapFileBytes(const EditorState& state);

// Writes mapFileBytes to path through a temporary file, so a failed write leaves any file
// there untouched. Throws TolvaneError ("Cannot create file ...", "Cannot write file ...")
// naming the file and the reason when it cannot be written.
void writeMapFile(const EditorState& state, const QString& path);

// The most bytes a file can give the loaded map: the length of its own map file.
qsizetype mapFileCapacity(const EditorState& state);

// Reads the start of a file, as much of it as the loaded map can take (the rest would be
// ignored). Throws TolvaneError ("Cannot open file ...") when it cannot be read.
QByteArray readMapFileBytes(const EditorState& state, const QString& path);

// What a file's bytes change when read into the loaded map: pieces in file order, each taking
// what remains of its length; bytes past the last piece are ignored.
struct MapFileCoverage {
    qsizetype bytesUsed = 0;
    int blockRows = 0; // rows of the map that get bytes (the last one possibly in part)
    bool events = false;
    bool wild = false;
};
MapFileCoverage mapFileCoverage(const EditorState& state, qsizetype fileSize);

// Reading a map file into the loaded map: one undo step that keeps the bytes it replaced.
class LoadMapFileCommand : public QUndoCommand {
public:
    LoadMapFileCommand(EditorDocument& document, QByteArray fileBytes);
    void redo() override;
    void undo() override;

private:
    void notifyChanged();

    EditorDocument& m_document;
    QByteArray m_after;
    QByteArray m_before;
    MapFileCoverage m_coverage;
};
