/*
 * Keeps the ROM bytes and the text of each INI file in memory and writes the whole file again
 * after every change, so the disk always matches what the test has defined so far. The add methods
 * place bytes through setRomBytes() and describe them through addSection(). openState() then
 * builds an editor state on the same folder.
 */
#include "support/MapWorld.h"

#include "support/RomPattern.h"

MapWorld::MapWorld(int romSize) {
    m_rom = patternRom(romSize);
    writeRom();
}

void MapWorld::writeRom() {
    m_files.writeBytes(QStringLiteral("rom.gb"), m_rom);
}

void MapWorld::setRomBytes(int offset, const QByteArray& bytes) {
    // The gap up to the new end is filled with zeros, not with the pattern: 42 bytes at 0xFF0 in a
    // ROM of 0x1000 make it 0x101A long.
    if (offset + bytes.size() > m_rom.size()) m_rom.resize(offset + bytes.size(), '\0');
    m_rom.replace(offset, bytes.size(), bytes);
    writeRom();
}

void MapWorld::resizeRom(int size) {
    // A smaller size cuts off the tail; growing again brings back zeros, not the old bytes.
    m_rom.resize(size, '\0');
    writeRom();
}

void MapWorld::addSection(const QString& file, const QString& section,
                          const QList<QPair<QString, QString>>& keys) {
    // The first use of a file name starts an empty text. Sections are only appended, so defining
    // one twice leaves both in the file.
    QString& text = m_ini[file];
    text += QLatin1Char('[') + section + QStringLiteral("]\r\n");
    for (const auto& [key, value] : keys)
        text += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
    m_files.writeText(file, text);
}

void MapWorld::defineTileset(int number, const QString& startOffset, const QString& blocks,
                             const QString& tiles) {
    QList<QPair<QString, QString>> keys;
    // A null string leaves the key out, while an empty one writes the key with no value, so tests
    // can produce either case.
    if (!startOffset.isNull()) keys.append({QStringLiteral("Start offset"), startOffset});
    if (!blocks.isNull()) keys.append({QStringLiteral("Blocks"), blocks});
    if (!tiles.isNull()) keys.append({QStringLiteral("Tiles"), tiles});
    addSection(QStringLiteral("Tilesets.ini"), QString::number(number), keys);
}

void MapWorld::defineMap(const QString& name, int tileset, int offset, int width, int height,
                         const QString& comment) {
    addSection(QStringLiteral("Maps.Ini"), name,
               {{QStringLiteral("Tileset"), QString::number(tileset)},
                {QStringLiteral("Start offset"), QString::number(offset)},
                {QStringLiteral("X size"), QString::number(width)},
                {QStringLiteral("Y size"), QString::number(height)},
                {QStringLiteral("Comment"), comment}});
}

void MapWorld::defineArea(const QString& area, const QStringList& maps) {
    QList<QPair<QString, QString>> keys;
    // Keys count from 1: the maps A and B become "1=A" and "2=B".
    for (int i = 0; i < maps.size(); ++i)
        keys.append({QString::number(i + 1), maps[i]});
    addSection(QStringLiteral("Main.Ini"), area, keys);
}

void MapWorld::addStandardTileset() {
    m_files.writeTiles(QStringLiteral("tiles.bmp"));
    QByteArray blocks;
    for (int i = 0; i < 16 * kBlocks; ++i)
        blocks.append(char(i));
    setRomBytes(kBlocksetOffset, blocks);
    defineTileset(1, QString::number(kBlocksetOffset), QString::number(kBlocks), QStringLiteral("tiles.bmp"));
}

void MapWorld::addMap(const QString& name, int offset, int width, int height, const QByteArray& bytes,
                      const QString& comment) {
    // The length of bytes is not compared with width * height, so a test can place a map that is
    // too short. The map names tileset 1, which addStandardTileset() defines.
    setRomBytes(offset, bytes);
    defineMap(name, 1, offset, width, height, comment);
}

void MapWorld::addEvents(const QString& map, int warpOffset, const QByteArray& warp, int signpostOffset,
                         const QByteArray& signpost, int peopleOffset, const QByteArray& person) {
    // Where the records overlap, the later one wins: person over signpost over warp.
    setRomBytes(warpOffset, warp);
    setRomBytes(signpostOffset, signpost);
    setRomBytes(peopleOffset, person);
    addSection(QStringLiteral("Events.ini"), map,
               {{QStringLiteral("Warps"), QStringLiteral("1")},
                {QStringLiteral("Warp offset"), QString::number(warpOffset)},
                {QStringLiteral("Singposts"), QStringLiteral("1")},
                {QStringLiteral("Singpost offset"), QString::number(signpostOffset)},
                {QStringLiteral("Peoples"), QStringLiteral("1")},
                {QStringLiteral("People offset"), QString::number(peopleOffset)}});
}

void MapWorld::addWild(const QString& map, int offset, const QByteArray& slotBytes) {
    setRomBytes(offset, slotBytes);
    addSection(QStringLiteral("Pokémons.ini"), map,
               {{QStringLiteral("Start offset"), QString::number(offset)}});
}

std::unique_ptr<EditorState> MapWorld::openState() {
    auto state = std::make_unique<EditorState>(m_files.folderPath());
    openRom(*state, romPath());
    return state;
}

QByteArray filled(int n, int v) {
    // Only the low eight bits of v count, so 256 gives zeros.
    return QByteArray(n, char(v));
}
