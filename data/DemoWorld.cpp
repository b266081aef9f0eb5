#include "DemoWorld.h"

#include "DemoTweaks.h"
#include "DemoWild.h"
#include "IniWriter.h"
#include "RomBuilder.h"

#include "core/map/TileColours.h"

#include <QBuffer>
#include <QImageWriter>
#include <stdexcept>

namespace demo {

namespace {

constexpr int kRomSize = 64 * 1024;
// Erased flash reads as FF; it also marks any stray map read as illegal blocks at once.
constexpr char kUnusedByte = char(0xFF);
constexpr int kTitleOffset = 0x0134;
constexpr int kBlocksetsFrom = 0x4000;
constexpr int kMapsFrom = 0x5000;
constexpr int kEventsFrom = 0x6000;
constexpr int kWildFrom = 0x7000;
constexpr int kTileGraphicsFrom = 0x8000;
// The cave keeps its tiles raw, coloured by the Colours key; the others compressed, with their
// palettes in the ROM, as a Game Boy Color game keeps them.
constexpr int kRawTileset = 3;

QByteArray bmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(image))
        throw std::runtime_error("cannot encode a tiles picture: " + writer.errorString().toStdString());
    return bytes;
}

// Needs the map's layout and events to be set already, since it reads both. A map with no events
// keeps its three offsets at 0, and eventsIni leaves it out.
void placeEvents(RomBuilder& rom, PlacedMap& map) {
    const QString& name = map.layout.name;
    if (map.events.empty()) return;
    // A map's three tables follow one another, as a hand-made ROM would keep them.
    map.warpOffset = rom.append(name + " warps", warpTableBytes(map.events), kEventsFrom, 16);
    // A warp entry takes 5 bytes: three warps at 0x6000 end just before 0x600F, and the signposts
    // are placed from there. The warp table has to go in first, as the later starts are counted
    // from its offset.
    const int afterWarps = map.warpOffset + 5 * int(map.events.warps.size());
    map.signpostOffset = rom.append(name + " signposts", signpostTableBytes(map.events), afterWarps, 1);
    const int afterSignposts = map.signpostOffset + 5 * int(map.events.signposts.size());
    map.peopleOffset = rom.append(name + " people", peopleTableBytes(map.events), afterSignposts, 1);
}

QByteArray mainIni(const std::vector<PlacedMap>& maps) {
    IniWriter ini;
    QString area;
    int key = 0;
    for (const PlacedMap& map : maps) {
        // Keys restart at 1 with each change of area. The maps of one area must stand together in
        // the list, or its section would be opened a second time with the numbers starting over.
        if (map.layout.area != area) {
            area = map.layout.area;
            key = 0;
            ini.section(area);
        }
        ini.key(QString::number(++key), map.layout.name);
    }
    return ini.bytes();
}

QByteArray mapsIni(const std::vector<PlacedMap>& maps) {
    IniWriter ini;
    for (const PlacedMap& map : maps) {
        const DemoMapLayout& m = map.layout;
        ini.section(m.name);
        // The two spellings differ in the case of the key names and in the form of the offset,
        // which is hexadecimal in the other branch.
        if (m.spelling == KeySpelling::HandTyped) {
            ini.key("Start offset", map.offset);
            ini.key("X size", m.width());
            ini.key("Y size", m.height());
        } else {
            ini.hexKey("Start Offset", map.offset);
            ini.key("X Size", m.width());
            ini.key("Y Size", m.height());
        }
        ini.key("Tileset", m.tileset);
        ini.key("Comment", m.comment);
    }
    return ini.bytes();
}

QByteArray tilesetsIni(const DemoWorld& world) {
    IniWriter ini;
    for (std::size_t i = 0; i < world.tilesets.size(); ++i) {
        const DemoTileset& t = world.tilesets[i];
        ini.section(QString::number(t.number));
        if (t.number == 2)
            ini.key("Start offset", world.blocksetOffsets[i]);
        else
            ini.hexKey("Start offset", world.blocksetOffsets[i]);
        ini.key("Blocks", t.blockCount());
        ini.key("Tiles", t.tilesFileName);
        const TileGraphics& g = world.tileGraphics[i];
        ini.hexKey("Tiles offset", g.tilesOffset);
        if (t.number == kRawTileset) {
            ini.key("Tiles count", t.gbc.tileCount());
            ini.hexKey("Palette map offset", g.paletteMapOffset);
            ini.key("Colours", colourListText(t.gbc.colours));
        } else {
            ini.key("Tiles compressed", 1);
            if (t.number == 1) ini.key("Tiles count", t.gbc.tileCount());
            ini.hexKey("Palette map offset", g.paletteMapOffset);
            ini.hexKey("Palettes offset", g.palettesOffset);
        }
    }
    return ini.bytes();
}

// The offsets come in as an argument because DemoWorld does not keep them.
QByteArray pokemonsIni(const std::vector<std::pair<QString, int>>& wildOffsets) {
    IniWriter ini;
    ini.section("Settings");
    ini.key("Grid", 0);
    for (const auto& [name, offset] : wildOffsets) {
        ini.section(name);
        ini.hexKey("Start Offset", offset);
    }
    return ini.bytes();
}

QByteArray eventsIni(const std::vector<PlacedMap>& maps) {
    IniWriter ini;
    for (const PlacedMap& map : maps) {
        if (map.events.empty()) continue;
        const DemoEvents& e = map.events;
        ini.section(map.layout.name);
        // Hand-typed sections put each count beside its offset; the editor's form lists the three
        // counts first and then the offsets in hexadecimal.
        if (map.layout.spelling == KeySpelling::HandTyped) {
            ini.key("Warps", int(e.warps.size()));
            ini.key("Warp offset", map.warpOffset);
            ini.key("Singposts", int(e.signposts.size()));
            ini.key("Singpost offset", map.signpostOffset);
            ini.key("Peoples", int(e.people.size()));
            ini.key("People offset", map.peopleOffset);
        } else {
            ini.key("Warps", int(e.warps.size()));
            ini.key("Singposts", int(e.signposts.size()));
            ini.key("Peoples", int(e.people.size()));
            ini.hexKey("Warp Offset", map.warpOffset);
            ini.hexKey("Singpost Offset", map.signpostOffset);
            ini.hexKey("People Offset", map.peopleOffset);
        }
    }
    return ini.bytes();
}

QByteArray hideShowIni() {
    IniWriter ini;
    ini.section("Hidden/Shown");
    for (const auto& [flag, name] : demoHideShowNames())
        ini.key(QString::number(flag), name);
    return ini.bytes();
}

// The tweak's flag changes the byte lists alone; the offset is hexadecimal either way. "Cheaper
// balls" gets 2,0,6,0 and 1,0,3,0, while "Walk through walls" gets $20,$05,$C9 and $18,$05,$C9.
QByteArray tweaksIni(const std::vector<DemoTweak>& tweaks) {
    IniWriter ini;
    for (const DemoTweak& t : tweaks) {
        ini.section(t.name);
        ini.hexKey("Offset", t.offset);
        ini.key("DefaultData", byteListText(t.defaultData, t.hexadecimal));
        ini.key("ChangedData", byteListText(t.changedData, t.hexadecimal));
    }
    return ini.bytes();
}

} // namespace

// Searches by the tileset's own number, which is not its index. The reference points into
// tilesets, so it holds only while that vector is left unchanged.
const DemoTileset& DemoWorld::tileset(int number) const {
    for (const DemoTileset& t : tilesets)
        if (t.number == number) return t;
    throw std::logic_error("no demo tileset " + std::to_string(number));
}

int DemoWorld::blocksetOffset(int number) const {
    for (std::size_t i = 0; i < tilesets.size(); ++i)
        if (tilesets[i].number == number) return blocksetOffsets[i];
    throw std::logic_error("no demo tileset " + std::to_string(number));
}

DemoWorld buildDemoWorld() {
    DemoWorld world;
    RomBuilder rom(kRomSize, kUnusedByte);
    rom.place("title", kTitleOffset, QByteArray("TOLVANE DEMO"));
    const std::vector<DemoTweak> tweaks = demoTweaks();
    for (const DemoTweak& t : tweaks)
        rom.place(t.name, t.offset, t.defaultData);

    world.tilesets = {makeOutdoorTileset(), makeIndoorTileset(), makeCaveTileset()};
    for (const DemoTileset& t : world.tilesets)
        world.blocksetOffsets.push_back(
            rom.append("blockset " + QString::number(t.number), t.blockset, kBlocksetsFrom, 0x100));
    for (const DemoTileset& t : world.tilesets) {
        const QString name = "tileset " + QString::number(t.number);
        TileGraphics g;
        const QByteArray tiles = t.number == kRawTileset ? t.gbc.tileData : compressTileData(t.gbc.tileData);
        g.tilesOffset = rom.append(name + " tiles", tiles, kTileGraphicsFrom, 0x10);
        g.paletteMapOffset = rom.append(name + " palette map", t.gbc.paletteMap, kTileGraphicsFrom, 0x10);
        if (t.number != kRawTileset)
            g.palettesOffset = rom.append(name + " palettes", t.gbc.paletteWords(), kTileGraphicsFrom, 0x10);
        world.tileGraphics.push_back(g);
    }

    for (DemoMapLayout& layout : demoMapLayouts()) {
        PlacedMap map;
        map.offset =
            rom.append(layout.name, mapBlocks(layout, world.tileset(layout.tileset)), kMapsFrom, 0x40);
        map.events = demoEvents(layout);
        map.layout = std::move(layout);
        placeEvents(rom, map);
        world.maps.push_back(std::move(map));
    }

    std::vector<std::pair<QString, int>> wildOffsets;
    for (const DemoWildData& wild : demoWildData())
        wildOffsets.emplace_back(wild.mapName,
                                 rom.append(wild.mapName + " wild slots", wild.bytes, kWildFrom, 16));

    world.rom = rom.bytes();
    world.files.push_back({kDemoRomName, world.rom});
    for (const DemoTileset& t : world.tilesets)
        world.files.push_back({t.tilesFileName, bmpBytes(t.tiles)});
    world.files.push_back({"Main.Ini", mainIni(world.maps)});
    world.files.push_back({"Maps.Ini", mapsIni(world.maps)});
    world.files.push_back({"Tilesets.ini", tilesetsIni(world)});
    world.files.push_back({QStringLiteral("Pok\u00e9mons.ini"), pokemonsIni(wildOffsets)});
    world.files.push_back({"Events.ini", eventsIni(world.maps)});
    world.files.push_back({"HideShow.ini", hideShowIni()});
    world.files.push_back({"Tweaks.ini", tweaksIni(tweaks)});
    return world;
}

} // namespace demo
