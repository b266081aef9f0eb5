/*
 * Writes the generated demo world into a temporary folder, reads the ROM and the configuration
 * files back from there, and checks that the two agree. initTestCase must run first, because the
 * _data functions and the tests read the members it fills. Offsets, sizes and counts come from the
 * INI files, and the bytes they point at come from the ROM image in memory. Rows are named after
 * the map, tileset, tweak or file they check, so a failure tells which entry is wrong. Two tests
 * at the end look elsewhere: one compares a second generated world with the first, the other
 * inspects the program folder.
 */
#include "DemoOutput.h"

#include "core/config/ConfigFiles.h"
#include "core/config/IniFile.h"
#include "core/config/NumberForms.h"

#include <QtTest>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// In blocks. Events are placed on a grid twice as fine, so their coordinates may run up to 119.
constexpr int kMaxMapSide = 60;
// Upper limit for each kind of event on one map, not for the three kinds together.
constexpr int kMaxEventRecords = 51;
// 21 slots of two bytes each, the level first and then the species.
constexpr int kWildBytes = 42;
// People's coordinates are stored 4 higher than their place on the map: a stored 4 is column or
// row 0.
constexpr int kPersonBias = 4;

// A stretch of the ROM in bytes, with the name that failure messages give it. A size of 0 is an
// empty table, which overlaps nothing.
struct Range {
    QString what;
    qint64 offset;
    qint64 size;
};

// Case and accent matter here, since a case-sensitive file system finds a file only under its
// exact name.
QStringList allDemoFiles() {
    return {"demo.gb",           "Main.Ini",   "Maps.Ini",     "Tilesets.ini",
            "Pok\u00e9mons.ini", "Events.ini", "HideShow.ini", "Tweaks.ini"};
}

// Section names match whatever their case, so one file may write a map's name in capitals and
// another not.
bool containsName(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

// A byte list as the tweaker reads it; nullopt when an item is not a number.
std::optional<QByteArray> byteList(const QString& text) {
    QByteArray bytes;
    // Empty text is a valid list of no bytes, not an error.
    if (text.isEmpty()) return bytes;
    QStringList items = text.split(QLatin1Char(','));
    // A trailing comma leaves an empty last item, which is dropped: "1,2," gives two bytes. An
    // empty item further forward still goes to parseIntegerText.
    if (items.last().isEmpty()) items.removeLast();
    for (const QString& item : items) {
        const std::optional<int> value = parseIntegerText(item);
        if (!value) return std::nullopt;
        // Only the low eight bits are kept: 256 becomes 0 and -1 becomes 255.
        bytes.append(char(*value & 0xFF));
    }
    return bytes;
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

public:
    TestDemo() : m_world(demo::buildDemoWorld()) {}

private:
    // The folder is deleted along with the test object, so nothing written there outlives the run.
    QTemporaryDir m_dir;
    // The world as generated in memory; it is written to disk once and later compared with a
    // second build.
    demo::DemoWorld m_world;
    // The ROM as read back from disk, not the generated bytes, so that writing is tested too.
    QByteArray m_rom;
    ConfigFiles m_config;
    // Opened apart from m_config, through its own path function.
    IniFile m_tweaks;

    std::filesystem::path folder() const { return std::filesystem::path(m_dir.path().toStdString()); }

    // Offset 0 is refused because it is also the default read for a missing key, so a missing
    // entry fails here. A range may end exactly at the ROM's end: in a ROM of 256 bytes, offset
    // 240 with size 16 passes and size 17 does not.
    bool insideRom(qint64 offset, qint64 size) const {
        return offset > 0 && size >= 0 && offset + size <= m_rom.size();
    }

    // The cast makes 0xFF read as 255 even where char is signed. The offset must lie inside the
    // ROM, as at() has no fallback value.
    unsigned char romByte(qint64 offset) const { return static_cast<unsigned char>(m_rom.at(offset)); }

    // Expects the keys of an area to be numbered from 1 without a gap. With keys 1, 2 and 4 the
    // count is 3, the lookup of 3 gives an empty name, and everyAreaMapIsDefined fails on it.
    QStringList mapsOfArea(const QString& area) const {
        QStringList maps;
        const int count = int(m_config.MainIni.ReadSection(area).size());
        for (int k = 1; k <= count; ++k)
            maps << m_config.MainIni.ReadString(area, QString::number(k), QString());
        return maps;
    }

    // A map listed in two areas appears twice.
    QStringList allAreaMaps() const {
        QStringList maps;
        for (const QString& area : m_config.MainIni.ReadSections())
            maps << mapsOfArea(area);
        return maps;
    }

    // Only the low byte of the number counts: 257 leads to section "1". A missing key leads to
    // section "0".
    QString tilesetSection(const QString& map) const {
        return QString::number(m_config.MapsIni.ReadInteger(map, "Tileset", 0) & 0xFF);
    }

    // Every table the configuration files point at, so none may overlap another.
    std::vector<Range> allTables() const {
        std::vector<Range> ranges;
        // A block takes 16 bytes, one for each of its tiles.
        for (const QString& t : m_config.TilesetsIni.ReadSections())
            ranges.push_back({"blockset " + t, m_config.TilesetsIni.ReadInteger(t, "Start offset", 0),
                              16 * m_config.TilesetsIni.ReadInteger(t, "Blocks", 0)});
        // A map takes one byte for each block: 10 by 9 blocks are 90 bytes. The product is made in
        // 64 bits, so large sizes cannot overflow it.
        for (const QString& map : m_config.MapsIni.ReadSections())
            ranges.push_back({map, m_config.MapsIni.ReadInteger(map, "Start offset", 0),
                              qint64(m_config.MapsIni.ReadInteger(map, "X size", 0)) *
                                  m_config.MapsIni.ReadInteger(map, "Y size", 0)});
        const IniFile& events = m_config.EventsIni;
        for (const QString& map : events.ReadSections()) {
            ranges.push_back({map + " warps", events.ReadInteger(map, "Warp offset", 0),
                              5 * events.ReadInteger(map, "Warps", 0)});
            // The key is looked up in exactly this spelling; a different one would quietly read
            // the default 0.
            ranges.push_back({map + " signposts", events.ReadInteger(map, "Singpost offset", 0),
                              5 * events.ReadInteger(map, "Singposts", 0)});
            ranges.push_back({map + " people", events.ReadInteger(map, "People offset", 0),
                              13 * events.ReadInteger(map, "Peoples", 0)});
        }
        // The Settings section holds options such as Grid and has no wild slots.
        for (const QString& map : m_config.PokemonsIni.ReadSections())
            if (map.compare("Settings", Qt::CaseInsensitive) != 0)
                ranges.push_back({map + " wild slots",
                                  m_config.PokemonsIni.ReadInteger(map, "Start offset", 0), kWildBytes});
        // A tweak covers as many bytes as its default data. An unreadable list counts as empty
        // here and is reported by tweaksStartSwitchedOff instead.
        for (const QString& tweak : m_tweaks.ReadSections())
            ranges.push_back(
                {tweak, m_tweaks.ReadInteger(tweak, "Offset", 0),
                 byteList(m_tweaks.ReadString(tweak, "DefaultData", QString())).value_or("").size()});
        return ranges;
    }

private slots:
    // The files must be on disk before ConfigFiles and IniFile open them. If a check fails here,
    // QtTest runs none of the other tests.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        demo::writeDemoFiles(m_world, m_dir.path());
        QFile rom(m_dir.filePath("demo.gb"));
        QVERIFY(rom.open(QIODevice::ReadOnly));
        m_rom = rom.readAll();
        QVERIFY(!m_rom.isEmpty());
        m_config = ConfigFiles::open(folder());
        m_tweaks = IniFile(tweaksIniPath(folder()));
    }

    void theEditorFindsEveryFileUnderItsName() {
        for (const QString& name : allDemoFiles())
            QVERIFY2(QFileInfo::exists(m_dir.filePath(name)), qPrintable(name));
        // The test asks the program's own path function as well, so that its spelling of the
        // accented name is tried and not just the one in allDemoFiles.
        QVERIFY(std::filesystem::exists(pokemonsIniPath(folder())));
        QVERIFY(m_config.MainIni.ReadSections().size() >= 2);
        // The default passed is true, so false can only come from the file.
        QCOMPARE(m_config.PokemonsIni.ReadBool("Settings", "Grid", true), false);
    }

    // A map listed in several areas gets a row for each, named after both.
    void everyAreaMapIsDefined_data() {
        QTest::addColumn<QString>("map");
        for (const QString& area : m_config.MainIni.ReadSections())
            for (const QString& map : mapsOfArea(area))
                QTest::newRow(qPrintable(area + " / " + map)) << map;
    }
    void everyAreaMapIsDefined() {
        QFETCH(QString, map);
        QVERIFY(!map.isEmpty());
        QVERIFY(containsName(m_config.MapsIni.ReadSections(), map));
        const int width = m_config.MapsIni.ReadInteger(map, "X size", 0);
        const int height = m_config.MapsIni.ReadInteger(map, "Y size", 0);
        QVERIFY(width >= 1 && width <= kMaxMapSide);
        QVERIFY(height >= 1 && height <= kMaxMapSide);
        const qint64 offset = m_config.MapsIni.ReadInteger(map, "Start offset", 0);
        QVERIFY2(insideRom(offset, qint64(width) * height), "the map's blocks must lie inside the ROM");

        const QString tileset = tilesetSection(map);
        QVERIFY2(containsName(m_config.TilesetsIni.ReadSections(), tileset),
                 qPrintable("tileset " + tileset));
        const int blocks = m_config.TilesetsIni.ReadInteger(tileset, "Blocks", 0);
        // A map stores each block number in one byte and numbering starts at 1, which leaves at
        // most 255 blocks.
        QVERIFY(blocks >= 1 && blocks <= 255);
        QVERIFY(insideRom(m_config.TilesetsIni.ReadInteger(tileset, "Start offset", 0), 16 * blocks));
        // With 20 blocks in the tileset, bytes 1 to 20 are legal, while 0 and 21 fail.
        for (qint64 i = 0; i < qint64(width) * height; ++i) {
            const int block = romByte(offset + i);
            if (block < 1 || block > blocks)
                QFAIL(qPrintable(QString("illegal block %1 at cell %2").arg(block).arg(i)));
        }
    }

    // The counterpart of everyAreaMapIsDefined: together they make the areas and Maps.ini name the
    // same maps.
    void everyDefinedMapBelongsToAnArea() {
        const QStringList listed = allAreaMaps();
        for (const QString& map : m_config.MapsIni.ReadSections())
            QVERIFY2(containsName(listed, map), qPrintable(map));
    }

    void tilesPicturesAreFullAndDrawn_data() {
        QTest::addColumn<QString>("tileset");
        for (const QString& t : m_config.TilesetsIni.ReadSections())
            QTest::newRow(qPrintable("tileset " + t)) << t;
    }
    void tilesPicturesAreFullAndDrawn() {
        QFETCH(QString, tileset);
        const QString path = m_dir.filePath(m_config.TilesetsIni.ReadString(tileset, "Tiles", QString()));
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QByteArray bmp = file.readAll();
        QVERIFY(bmp.startsWith("BM"));
        // Read from the raw header, because QImage would load other colour depths just as well.
        QCOMPARE(int(static_cast<unsigned char>(bmp.at(28))), 24); // bits a pixel
        const QImage tiles(path);
        // That is 16 by 16 tiles of 16 pixels, exactly one slot for each value of a tile byte.
        QCOMPARE(tiles.size(), QSize(256, 256));

        // A block must never show a slot of the picture that was left undrawn, like the last one.
        const QImage unused = tiles.copy(240, 240, 16, 16);
        const int offset = m_config.TilesetsIni.ReadInteger(tileset, "Start offset", 0);
        const int blocks = m_config.TilesetsIni.ReadInteger(tileset, "Blocks", 0);
        // Tile 37 is in column 5 of row 2, so its pixels start at 80,32. Tile 255 is the compared
        // slot itself and is let through. Blocks are counted from 1 in the message: byte 16
        // belongs to block 2.
        for (int i = 0; i < 16 * blocks; ++i) {
            const int t = romByte(offset + i);
            if (t != 255 && tiles.copy(16 * (t % 16), 16 * (t / 16), 16, 16) == unused)
                QFAIL(qPrintable(QString("block %1 uses the undrawn tile %2").arg(i / 16 + 1).arg(t)));
        }
    }

    void eventsStayOnTheirMaps_data() {
        QTest::addColumn<QString>("map");
        for (const QString& map : m_config.EventsIni.ReadSections())
            QTest::newRow(qPrintable(map)) << map;
    }
    void eventsStayOnTheirMaps() {
        QFETCH(QString, map);
        QVERIFY(containsName(m_config.MapsIni.ReadSections(), map));
        // A block spans two event cells each way, so a map 10 blocks wide has columns 0 to 19.
        const int columns = 2 * m_config.MapsIni.ReadInteger(map, "X size", 0);
        const int rows = 2 * m_config.MapsIni.ReadInteger(map, "Y size", 0);
        const IniFile& events = m_config.EventsIni;
        // Record layout of each kind: y comes before x, and people have one other byte in front of
        // both.
        const struct {
            const char* count;
            const char* offset;
            int size;
            int yByte, xByte, bias;
        } kinds[] = {{"Warps", "Warp offset", 5, 0, 1, 0},
                     {"Singposts", "Singpost offset", 5, 0, 1, 0},
                     {"Peoples", "People offset", 13, 1, 2, kPersonBias}};
        for (const auto& kind : kinds) {
            const int count = events.ReadInteger(map, kind.count, 0);
            const qint64 offset = events.ReadInteger(map, kind.offset, 0);
            // A map with a section in Events.ini needs at least one record of each kind; a count
            // of 0 fails.
            QVERIFY2(count >= 1 && count <= kMaxEventRecords, kind.count);
            QVERIFY2(insideRom(offset, qint64(kind.size) * count), kind.offset);
            for (int i = 0; i < count; ++i) {
                const qint64 record = offset + qint64(kind.size) * i;
                // A person stored at 3 comes out as -1, which fails below as off the map.
                const int y = romByte(record + kind.yByte) - kind.bias;
                const int x = romByte(record + kind.xByte) - kind.bias;
                if (x < 0 || y < 0 || x >= columns || y >= rows)
                    QFAIL(qPrintable(
                        QString("%1 %2 lies off the map at %3,%4").arg(kind.count).arg(i).arg(x).arg(y)));
            }
        }
    }

    void triggeredPeopleNameTheirHideShowFlag() {
        const IniFile& events = m_config.EventsIni;
        int triggered = 0;
        for (const QString& map : events.ReadSections()) {
            const qint64 offset = events.ReadInteger(map, "People offset", 0);
            for (int i = 0; i < events.ReadInteger(map, "Peoples", 0); ++i) {
                const qint64 record = offset + 13 * i;
                // Only records whose byte 12 is 6 are looked at; for these, byte 11 is the flag
                // number, looked up in decimal.
                if (romByte(record + 12) != 6) continue;
                ++triggered;
                const QString flag = QString::number(romByte(record + 11));
                QVERIFY2(!m_config.HideShowIni.ReadString("Hidden/shown", flag, QString()).isEmpty(),
                         qPrintable(map + ": hide/show flag " + flag + " has no name"));
            }
        }
        // Without this the test would pass when no record had been looked at.
        QVERIFY(triggered > 0);
    }

    void wildSlotsHoldRealSpecies_data() {
        QTest::addColumn<QString>("map");
        for (const QString& map : m_config.PokemonsIni.ReadSections())
            if (map.compare("Settings", Qt::CaseInsensitive) != 0) QTest::newRow(qPrintable(map)) << map;
    }
    void wildSlotsHoldRealSpecies() {
        QFETCH(QString, map);
        QVERIFY(containsName(m_config.MapsIni.ReadSections(), map));
        const qint64 offset = m_config.PokemonsIni.ReadInteger(map, "Start offset", 0);
        QVERIFY(insideRom(offset, kWildBytes));
        // Slot 0 uses bytes 0 and 1, and the last one, slot 20, uses bytes 40 and 41.
        for (int slot = 0; slot < kWildBytes / 2; ++slot) {
            const int level = romByte(offset + 2 * slot);
            const int species = romByte(offset + 2 * slot + 1);
            QVERIFY2(level >= 1 && level <= 100, qPrintable(QString("slot %1").arg(slot)));
            QVERIFY2(species >= 1 && species <= 251, qPrintable(QString("slot %1").arg(slot)));
        }
    }

    void tablesDoNotOverlap() {
        const std::vector<Range> ranges = allTables();
        // Keeps a nearly empty list, which could hardly overlap, from passing.
        QVERIFY(ranges.size() > 10);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // Empty tables are checked too, so even they need an offset other than 0.
            QVERIFY2(insideRom(ranges[i].offset, ranges[i].size), qPrintable(ranges[i].what));
            for (std::size_t j = i + 1; j < ranges.size(); ++j) {
                const Range& a = ranges[i];
                const Range& b = ranges[j];
                // The end is exclusive, so neighbours may touch: 16 bytes at 0x100 and a table at
                // 0x110 do not overlap.
                const bool overlap =
                    a.size > 0 && b.size > 0 && a.offset < b.offset + b.size && b.offset < a.offset + a.size;
                QVERIFY2(!overlap, qPrintable(a.what + " overlaps " + b.what));
            }
        }
    }

    void tweaksStartSwitchedOff_data() {
        QTest::addColumn<QString>("tweak");
        for (const QString& tweak : m_tweaks.ReadSections())
            QTest::newRow(qPrintable(tweak)) << tweak;
    }
    void tweaksStartSwitchedOff() {
        QFETCH(QString, tweak);
        const qint64 offset = m_tweaks.ReadInteger(tweak, "Offset", 0);
        const std::optional<QByteArray> defaults =
            byteList(m_tweaks.ReadString(tweak, "DefaultData", QString()));
        const std::optional<QByteArray> changed =
            byteList(m_tweaks.ReadString(tweak, "ChangedData", QString()));
        QVERIFY(defaults && changed);
        QVERIFY(!defaults->isEmpty());
        // Checked before the comparison, since mid() returns fewer bytes without complaint at the
        // end of the ROM.
        QVERIFY(insideRom(offset, defaults->size()));
        QCOMPARE(m_rom.mid(offset, defaults->size()), *defaults);
        // A changed list of another length counts as different too.
        QVERIFY(*changed != *defaults);
    }

    void configurationFilesArePlainAsciiWithCrLf_data() {
        QTest::addColumn<QString>("file");
        for (const QString& name : allDemoFiles())
            if (name.endsWith(".ini", Qt::CaseInsensitive)) QTest::newRow(qPrintable(name)) << name;
    }
    void configurationFilesArePlainAsciiWithCrLf() {
        QFETCH(QString, file);
        QFile f(m_dir.filePath(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.endsWith("\r\n"));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text.at(i);
            // A CR needs an LF after it, an LF needs a CR before it, and other bytes must be
            // printable ASCII, so a tab fails. For a CR at the very end, mid() returns just that
            // byte and the comparison fails without reading past the text.
            QVERIFY2(c == '\r'   ? text.mid(i, 2) == "\r\n"
                     : c == '\n' ? i > 0 && text.at(i - 1) == '\r'
                                 : c >= 0x20 && c < 0x7F,
                     qPrintable(QString("byte %1").arg(i)));
        }
    }

    void generatorGivesTheSameBytesEveryRun() {
        const demo::DemoWorld again = demo::buildDemoWorld();
        // Equal sizes make the shared index below valid for both lists.
        QCOMPARE(again.files.size(), m_world.files.size());
        for (std::size_t i = 0; i < again.files.size(); ++i) {
            QCOMPARE(again.files[i].name, m_world.files[i].name);
            QVERIFY2(again.files[i].bytes == m_world.files[i].bytes, qPrintable(again.files[i].name));
        }
    }

    // Only presence is checked: the user may already have edited the demo there with the editor.
    void buildPutTheDemoIntoTheProgramFolder() {
        const QDir program(QStringLiteral(TOLVANE_PROGRAM_DIR));
        for (const demo::DemoFile& file : m_world.files) {
            const QFileInfo built(program.filePath(file.name));
            QVERIFY2(built.isFile() && built.size() > 0, qPrintable(built.filePath()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
