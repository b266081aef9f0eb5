#pragma once

#include "core/document/EditorState.h"
#include "support/TestWorld.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUndoCommand>
#include <memory>

// A small world for the map engine: a ROM whose bytes the test places, a tiles picture whose tile
// t is filled with TestWorld::tileColor(t), and the Tilesets.ini, Maps.Ini and Main.Ini sections
// the test defines.
//
// The standard tileset 1 lies at 0x800 with 8 blocks; block n is made of the tile bytes
// 16 * (n - 1) to 16 * (n - 1) + 15, so block 1 is the bytes 0..15.
class MapWorld {
public:
    static constexpr int kRomSize = 0x1000;
    static constexpr int kBlocksetOffset = 0x800;
    static constexpr int kBlocks = 8;

    explicit MapWorld(int romSize = kRomSize);

    TestWorld& files() { return m_files; }
    QString romPath() const { return m_files.filePath(QStringLiteral("rom.gb")); }
    const QByteArray& rom() const { return m_rom; }

    // Places bytes in the ROM (growing it when needed) and rewrites the ROM file.
    void setRomBytes(int offset, const QByteArray& bytes);
    void resizeRom(int size);

    // Appends "key=value" lines as a new section of an INI file and rewrites the file.
    void addSection(const QString& file, const QString& section, const QList<QPair<QString, QString>>& keys);
    void defineTileset(int number, const QString& startOffset, const QString& blocks, const QString& tiles);
    void defineMap(const QString& name, int tileset, int offset, int width, int height,
                   const QString& comment = QString());
    void defineArea(const QString& area, const QStringList& maps);

    // Tileset 1 at 0x800 with kBlocks blocks and the 256 x 256 tiles picture "tiles.bmp".
    void addStandardTileset();
    // A map of tileset 1 whose bytes are given row after row.
    void addMap(const QString& name, int offset, int width, int height, const QByteArray& bytes,
                const QString& comment = QString());

    // One warp, one signpost and one person for map in Events.ini, their records placed at the
    // given offsets (the person as the ROM holds it, with the bias).
    void addEvents(const QString& map, int warpOffset, const QByteArray& warp, int signpostOffset,
                   const QByteArray& signpost, int peopleOffset, const QByteArray& person);
    // The map's 42 wild-slot bytes at offset, and its Pokémons.ini entry.
    void addWild(const QString& map, int offset, const QByteArray& slotBytes);

    // An editor state on this world with the ROM opened.
    std::unique_ptr<EditorState> openState();

private:
    void writeRom();

    TestWorld m_files;
    QByteArray m_rom;
    QMap<QString, QString> m_ini;
};

// An edit of one byte of the loaded map, for tests of the history alone.
class SetMapByte : public QUndoCommand {
public:
    SetMapByte(EditorState& state, int index, char value) : m_state(state), m_index(index), m_value(value) {}
    void redo() override { std::swap(m_state.map.MapData[m_index], m_value); }
    void undo() override { redo(); }

private:
    EditorState& m_state;
    int m_index;
    char m_value;
};

// n bytes of value v.
QByteArray filled(int n, int v);
