/*
 * Checks the maps, tilesets and areas of the configuration against each other and against the ROM,
 * and returns the findings as a list. A Checker works on an EditorState of its own, so loading one
 * map after another leaves the caller's state alone. The checks of single maps run first and
 * gather two things on the way: the byte range of each map that fits the ROM, and which maps use
 * which tileset. The checks of overlaps and tilesets then work from these, so they cannot be moved
 * ahead of the map loop. Bad data ends up as a finding and the run goes on to the next item.
 */
#include "core/document/ConfigCheck.h"

#include "core/common/HexText.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorState.h"
#include "core/document/MapLoadSteps.h"
#include "core/document/PeopleBias.h"
#include "core/events/EventIo.h"
#include "core/map/AreaMaps.h"
#include "core/map/MapLoader.h"
#include "core/map/TilesFromRom.h"
#include "core/map/TilesetLoader.h"
#include "core/wild/WildIo.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
using Severity = ConfigFinding::Severity;
// A map with the wrong tileset can have hundreds of illegal cells; past this many they are only
// counted, in one closing finding.
constexpr int kIllegalCellsShown = 10;
// A block is 16 tile numbers of one byte each. The size of a tileset's block table and the buffer
// that reads it both rest on this.
constexpr int kTileBytesPerBlock = 16;
constexpr int kTilePixels = TilesetState::kTileSize;

// Offsets as the configuration files write them in hexadecimal.
QString offsetText(std::int64_t offset) {
    return QLatin1Char('$') + hexText(offset, 4);
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The bytes of one map in the ROM, with end one past the last byte: a map of 10 x 9 blocks at
// $4000 has end $405A. Ranges are not empty, since checkMap returns on a size of 0 before it
// stores one.
struct MapBytes {
    QString name;
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// Serves for one run: findings, ranges and tileset users pile up in the members and are not
// cleared, so a second run() on the same object would report things twice.
class Checker {
public:
    // Takes the program folder and the ROM bytes from the caller's state and nothing else. The
    // caller's loaded map and its own configuration objects are not consulted.
    explicit Checker(const EditorState& state) : m_state(state.programFolder) {
        m_state.rom.setBytes(state.rom.bytes());
        ConfigFiles& config = m_state.config;
        for (IniFile* file : {&config.MainIni, &config.MapsIni, &config.TilesetsIni, &config.PokemonsIni,
                              &config.EventsIni, &config.HideShowIni})
            file->holdContents();
        m_mapNames = m_state.config.MapsIni.ReadSections();
    }

    QList<ConfigFinding> run() {
        checkFileExists(m_state.config.MainIni);
        checkFileExists(m_state.config.MapsIni);
        // The three checks are independent: a map that checkMap gives up on still has its events
        // and wild data checked, and the findings of one map stand together in the list.
        for (const QString& name : std::as_const(m_mapNames)) {
            checkMap(name);
            checkEvents(name);
            checkWild(name);
        }
        // Needs the ranges of all maps, so it waits for the end of the loop.
        checkOverlaps();
        checkTilesets();
        checkAreas();
        return m_findings;
    }

private:
    // An empty map name marks a finding that belongs to no single map, such as a missing file or a
    // fault in a tileset.
    void add(Severity severity, const QString& map, const QString& text) {
        m_findings.append({severity, map, text});
    }
    std::int64_t romSize() const { return m_state.rom.size(); }
    QString romEndText() const { return QStringLiteral("the end of the ROM (%1 bytes)").arg(romSize()); }

    // A missing file reads as empty, which would make a wrong folder look clean.
    void checkFileExists(const IniFile& file) {
        // The error_code overload does not throw; a path that cannot be examined counts as not
        // found.
        std::error_code ec;
        if (std::filesystem::exists(file.path(), ec)) return;
        add(Severity::Problem, {},
            QStringLiteral("%1 was not found in the configuration folder \"%2\".")
                .arg(QString::fromStdString(file.path().filename().string()),
                     QString::fromStdString(m_state.programFolder.string())));
    }

    // Goes from the most basic fault to the finest and returns at the first that makes the later
    // steps pointless. A map therefore gets one finding about its numbers, its offset or its size,
    // or else findings about its block bytes.
    void checkMap(const QString& name) {
        if (const MapReadResult refusal = checkMapNumbers(m_state, name); !refusal.ok()) {
            add(Severity::Problem, name, refusal.warning);
            return;
        }
        // Loads the map into m_state.map, replacing the one before it; the reference below is what
        // checkBlockBytes reads.
        const MapReadResult read = readMap(m_state, name);
        const MapState& map = m_state.map;
        if (read.outcome == MapReadResult::Outcome::NotFound) {
            add(Severity::Problem, name,
                QStringLiteral(
                    "\"Start offset\" is missing or 0 in Maps.Ini, so the editor cannot load this map."));
            return;
        }
        const std::uint8_t tileset = mapTileset(m_state, name);
        // Noted before the size checks, so a tileset used only by a map without blocks or by one
        // too big is still reported with its users.
        m_tilesetUsers[tileset].append(name);
        const IniFile& maps = m_state.config.MapsIni;
        const std::int64_t start = maps.ReadInteger(name, QStringLiteral("Start offset"), 0);
        const int width = maps.ReadInteger(name, QStringLiteral("X size"), 0);
        const int height = maps.ReadInteger(name, QStringLiteral("Y size"), 0);
        // Widened before the multiplication, because the product of two ints may not fit in an
        // int.
        const std::int64_t size = std::int64_t(width) * height;
        // The editor loads such a map, but shows nothing, and its picture cannot be exported.
        if (size == 0) {
            const QString keys = width == 0 && height == 0 ? QStringLiteral("\"X size\" and \"Y size\" are")
                                 : width == 0              ? QStringLiteral("\"X size\" is")
                                                           : QStringLiteral("\"Y size\" is");
            add(Severity::Problem, name,
                QStringLiteral("%1 missing or 0 in Maps.Ini, so the map has no blocks to show or export.")
                    .arg(keys));
            return;
        }
        if (read.outcome == MapReadResult::Outcome::TooBig) {
            add(Severity::Problem, name,
                QStringLiteral("Its %1 bytes at offset %2 run past %3: fix \"Start offset\", \"X size\" or "
                               "\"Y size\" in Maps.Ini.")
                    .arg(size)
                    .arg(offsetText(start), romEndText()));
            return;
        }
        // Only maps that lie within the ROM get here, so the overlap check never compares ranges
        // that run past its end.
        m_mapBytes.push_back({name, start, start + size});
        checkBlockBytes(name, readTilesetDefinition(m_state.config.TilesetsIni, tileset), tileset, map);
    }

    // Cells are stored row by row: in a map 10 blocks wide, index 23 is cell (3, 2).
    void checkBlockBytes(const QString& name, const TilesetDefinition& tileset, std::uint8_t number,
                         const MapState& map) {
        if (tileset.startOffset == 0) return; // reported once for the tileset
        int illegal = 0;
        for (qsizetype i = 0; i < map.MapData.size(); ++i) {
            // Without the cast, bytes from $80 up would turn negative where char is signed and be
            // reported as wrong values.
            const int value = quint8(map.MapData.at(i));
            // Block numbers start at 1, so a byte of 0 is illegal in any tileset.
            if (value >= 1 && value <= tileset.blocks) continue;
            // Counts on past the limit without adding findings: 13 illegal cells give ten
            // findings, then one that says 3 more.
            if (++illegal > kIllegalCellsShown) continue;
            add(Severity::Problem, name,
                QStringLiteral("Illegal block byte %1 at cell (%2, %3): tileset %4 has blocks 1 to %5.")
                    .arg(hexText(value, 2))
                    .arg(i % map.MapWidth)
                    .arg(i / map.MapWidth)
                    .arg(number)
                    .arg(tileset.blocks));
        }
        if (illegal > kIllegalCellsShown)
            add(Severity::Problem, name,
                QStringLiteral("%1 more cells hold illegal block bytes.").arg(illegal - kIllegalCellsShown));
    }

    void checkEvents(const QString& name) {
        auto tables = std::make_unique<EventTables>();
        const bool intact = ReadEvents(*tables, m_state.config.EventsIni, m_state.rom, name);
        struct Table {
            EventKind kind;
            const char* countKey;
            const char* offsetKey;
            std::int32_t count, offset;
        };
        // The key names serve the messages alone; the counts and offsets are those ReadEvents has
        // put into the tables.
        const Table kinds[] = {
            {EventKind::Warp, "Warps", "Warp offset", tables->WarpCount, tables->WarpOffset},
            {EventKind::Signpost, "Singposts", "Singpost offset", tables->SignpostCount,
             tables->SignpostOffset},
            {EventKind::Person, "Peoples", "People offset", tables->PeopleCount, tables->PeopleOffset},
        };
        bool peopleInRom = true;
        for (const Table& t : kinds) {
            // An offset of 0 means the map has no table of this kind, so its count is not judged
            // either.
            if (t.offset == 0) continue;
            if (t.count < 0 || t.count > EventTables::kCapacity)
                add(Severity::Problem, name,
                    QStringLiteral("\"%1\" in Events.ini is %2; a table holds 0 to %3 events.")
                        .arg(QLatin1String(t.countKey))
                        .arg(t.count)
                        .arg(EventTables::kCapacity));
            // Uses the tables' own record count, not the raw count from the file, which may just
            // have been reported as out of range. The end is exclusive: a table whose last record
            // ends with the ROM's last byte still fits.
            const std::int64_t end =
                std::int64_t(t.offset) + std::int64_t(recordSize(t.kind)) * tables->recordCount(t.kind);
            if (t.offset >= 0 && end <= romSize()) continue;
            if (t.kind == EventKind::Person) peopleInRom = false;
            add(Severity::Problem, name,
                QStringLiteral(
                    "The table at \"%1\" %2 runs past %3: saving this map would grow the ROM file.")
                    .arg(QLatin1String(t.offsetKey), offsetText(t.offset), romEndText()));
        }
        // Records beyond the end read as zeros: that says nothing about the bias.
        if (!intact && peopleInRom) add(Severity::Problem, name, peopleBelowBiasText(tables->PeopleOffset));
    }

    void checkWild(const QString& name) {
        // Read first, outside the catch: a Pokémons.ini that cannot be read stops the check.
        const std::int32_t offset = wildOffsetOf(m_state.config.PokemonsIni, name);
        // No wild data is set for this map, so there is nothing to read.
        if (offset == 0) return;
        WildSlots wild;
        try {
            // The loaded slots are thrown away; the call is made to see whether it throws.
            LoadPokemon(wild, m_state.config.PokemonsIni, m_state.rom, name);
        } catch (const TolvaneError&) {
            add(Severity::Problem, name,
                QStringLiteral(
                    "Its wild data at \"Start offset\" %1 in Pok\u00e9mons.ini runs past %2: saving this "
                    "map would grow the ROM file.")
                    .arg(offsetText(offset), romEndText()));
        }
    }

    // Each map that shares bytes with maps before it in the order of their bytes gets one
    // finding for those it matches exactly and one for those it overlaps in part, each naming
    // the first such map and counting the others: sorted once, counted by binary search, so
    // thousands of copies of one map cost n log n, not a note for every pair.
    void checkOverlaps() {
        // Sorting by start, then end, puts equal ranges side by side. The sort is stable, so among
        // equal ranges the map that was checked first stays first and is the one the others are
        // compared with.
        std::stable_sort(m_mapBytes.begin(), m_mapBytes.end(), [](const MapBytes& a, const MapBytes& b) {
            return a.start != b.start ? a.start < b.start : a.end < b.end;
        });
        // The ends need a sorted list of their own, as the order by start leaves them unsorted: a
        // long map may end after several that start later.
        std::vector<std::int64_t> ends;
        ends.reserve(m_mapBytes.size());
        for (const MapBytes& m : m_mapBytes)
            ends.push_back(m.end);
        std::sort(ends.begin(), ends.end());
        // The map of the largest end among those before each group of equal ranges.
        size_t widest = 0;
        bool anyBefore = false;
        // Example: A 0-100, B and C 50-150, D 120-130, ends exclusive. B and C form one group: C
        // shares all its bytes with B, and both overlap A in part. For D, three maps come before
        // it and one end (A's 100) is at or before 120, which leaves two partial overlaps. D's
        // finding names B, the widest so far, and counts 1 other map.
        for (size_t group = 0; group < m_mapBytes.size();) {
            size_t groupEnd = group + 1;
            while (groupEnd < m_mapBytes.size() && m_mapBytes[groupEnd].start == m_mapBytes[group].start &&
                   m_mapBytes[groupEnd].end == m_mapBytes[group].end)
                ++groupEnd;
            const MapBytes& first = m_mapBytes[group];
            // Maps that end at or before this start all lie before it in the sorted order.
            const size_t endedBefore =
                size_t(std::upper_bound(ends.begin(), ends.end(), first.start) - ends.begin());
            // The earlier maps that have not ended by this start. The minimum keeps the unsigned
            // subtraction from wrapping below 0.
            const size_t partial = group - std::min(group, endedBefore);
            for (size_t i = group; i < groupEnd; ++i) {
                const MapBytes& m = m_mapBytes[i];
                // The first of the group is named and the map itself is left out: the third copy
                // has 1 other before it.
                if (i > group) addSameBytes(m, first, i - group - 1);
                // If any earlier map reaches past this start, the one with the largest end does
                // too, so naming the widest is correct.
                if (partial > 0) addPartialOverlap(m, m_mapBytes[widest], partial - 1);
            }
            // Updated only after the whole group is reported, or a map could be named as a partial
            // overlap of its own exact copy. The strict comparison keeps the earliest of equal
            // ends.
            for (size_t i = group; i < groupEnd; ++i)
                if (!anyBefore || m_mapBytes[i].end > m_mapBytes[widest].end) {
                    widest = i;
                    anyBefore = true;
                }
            group = groupEnd;
        }
    }

    static QString andOthers(size_t others) {
        if (others == 0) return {};
        return others == 1 ? QStringLiteral(" and 1 other map")
                           : QStringLiteral(" and %1 other maps").arg(others);
    }

    // Repeats "of" because the sentence it continues speaks of the bytes "of" a map, unlike the
    // wording in andOthers.
    static QString othersInPart(size_t others) {
        if (others == 0) return {};
        return others == 1 ? QStringLiteral(" and of 1 other map")
                           : QStringLiteral(" and of %1 other maps").arg(others);
    }

    // The one finding that is a note: maps may share a whole block table on purpose, so it does
    // not count as a problem.
    void addSameBytes(const MapBytes& m, const MapBytes& first, size_t others) {
        add(Severity::Note, m.name,
            QStringLiteral("Shares all its bytes with %1%2 (same offset and size).")
                .arg(quoted(first.name), andOthers(others)));
    }

    // Shows the last byte rather than the exclusive end: the range from $4000 to $405A reads
    // "$4000 to $4059".
    void addPartialOverlap(const MapBytes& m, const MapBytes& other, size_t others) {
        add(Severity::Problem, m.name,
            QStringLiteral(
                "Its bytes %1 to %2 partly overlap those of %3 (%4 to %5)%6: painting one changes the "
                "other.")
                .arg(offsetText(m.start), offsetText(m.end - 1), quoted(other.name), offsetText(other.start),
                     offsetText(other.end - 1), othersInPart(others)));
    }

    // Joins the tilesets that maps use with those that merely have a section, which get an empty
    // list of users. The map's order makes the findings come by rising tileset number.
    void checkTilesets() {
        QMap<int, QStringList> tilesets = m_tilesetUsers;
        for (const QString& section : m_state.config.TilesetsIni.ReadSections()) {
            bool isNumber = false;
            const int n = section.toInt(&isNumber);
            // Only the spelling the editor reads: section "01" is not tileset 1.
            if (isNumber && n >= 0 && n < 256 && section == QString::number(n) && !tilesets.contains(n))
                tilesets.insert(n, {});
        }
        for (auto it = tilesets.cbegin(); it != tilesets.cend(); ++it)
            checkTileset(std::uint8_t(it.key()), it.value());
    }

    void checkTileset(std::uint8_t n, const QStringList& users) {
        const TilesetDefinition tileset = readTilesetDefinition(m_state.config.TilesetsIni, n);
        const QString usedBy =
            users.isEmpty() ? QString() : QStringLiteral(" (used by %1)").arg(users.join(", "));
        const QString subject = QStringLiteral("Tileset %1%2").arg(n).arg(usedBy);
        // Comes before the test of "Start offset", so bad tile graphics keys are reported even for
        // a tileset without one.
        checkTilesKeys(n, subject);
        // A tileset that no map uses may lack its offset without a finding. Without an offset
        // there are no blocks to compare with a picture.
        if (tileset.startOffset == 0) {
            if (!users.isEmpty())
                add(Severity::Problem, {},
                    QStringLiteral(
                        "%1 has no \"Start offset\" in Tilesets.ini, so its maps cannot be loaded.")
                        .arg(subject));
            return;
        }
        // Running past the ROM does not end the check: the picture is still compared with the
        // blocks that can be read.
        const std::int64_t end =
            std::int64_t(tileset.startOffset) + std::int64_t(kTileBytesPerBlock) * tileset.blocks;
        if (tileset.startOffset < 0 || end > romSize())
            add(Severity::Problem, {},
                QStringLiteral("%1: its %2 blocks at \"Start offset\" %3 run past %4.")
                    .arg(subject)
                    .arg(tileset.blocks)
                    .arg(offsetText(tileset.startOffset), romEndText()));
        QImage picture;
        try {
            picture = readTilesPicture(m_state.programFolder, tileset.tiles);
        } catch (const TolvaneError& e) {
            add(Severity::Problem, {},
                QStringLiteral("%1: %2. Check \"Tiles\" in Tilesets.ini.").arg(subject, e.text()));
            return;
        }
        checkPictureSize(subject, tileset, picture.size());
    }

    // Make would refuse a tileset whose tile graphics keys cannot be read or lead nowhere.
    void checkTilesKeys(std::uint8_t n, const QString& subject) {
        const TilesKeys keys = readTilesKeys(m_state.config.TilesetsIni, n);
        if (!keys.defined) return;
        // The picture is made only to learn its error and is then dropped. Keys that cannot be
        // read give their own error instead, as there is no source to make a picture from.
        const QString problem =
            keys.ok() ? makeTilesPicture(m_state.rom.bytes(), keys.source).error() : keys.error();
        if (problem.isEmpty()) return;
        add(Severity::Problem, {},
            QStringLiteral(
                "%1: its tiles picture cannot be made from the ROM: %2. Check that key in Tilesets.ini.")
                .arg(subject, problem));
    }

    // The tiles picture must hold every tile a block names: tile t is the square at
    // (16 * (t mod 16), 16 * (t div 16)).
    void checkPictureSize(const QString& subject, const TilesetDefinition& tileset, const QSize& size) {
        std::vector<quint8> bytes(size_t(tileset.blocks) * kTileBytesPerBlock, 0);
        m_state.rom.setCursor(tileset.startOffset);
        // Only the bytes really read are looked at below. The zeros that fill the rest of the
        // buffer are not tile numbers from the ROM.
        const std::int64_t got = m_state.rom.read(bytes.data(), std::int64_t(bytes.size()));
        int width = 0, height = 0;
        for (std::int64_t i = 0; i < got; ++i) {
            // The low four bits give the tile's column and the high four its row. With tiles of 16
            // pixels, byte $23 is column 3, row 2 and needs a picture of at least 64 x 48.
            width = std::max(width, kTilePixels * (bytes[size_t(i)] % 16 + 1));
            height = std::max(height, kTilePixels * (bytes[size_t(i)] / 16 + 1));
        }
        if (size.width() >= width && size.height() >= height) return;
        // Each side asked for is at least the present one, so the advice never shrinks a picture:
        // one of 128 x 32 whose blocks need 64 x 48 is told 128 x 48.
        add(Severity::Problem, {},
            QStringLiteral(
                "%1: the tiles picture \"%2\" is %3 x %4 pixels, but its blocks use tiles that need "
                "%5 x %6.")
                .arg(subject, tileset.tiles)
                .arg(size.width())
                .arg(size.height())
                .arg(std::max(width, size.width()))
                .arg(std::max(height, size.height())));
    }

    // Compares names without regard to letter case. The set of folded names is built at the first
    // call, so each later lookup avoids a walk through all map names.
    bool mapDefined(const QString& name) {
        if (m_foldedMapNames.isEmpty())
            for (const QString& m : std::as_const(m_mapNames))
                m_foldedMapNames.insert(m.toCaseFolded());
        return m_foldedMapNames.contains(name.toCaseFolded());
    }

    void checkAreas() {
        const IniFile& main = m_state.config.MainIni;
        for (const QString& area : main.ReadSections()) {
            const QStringList maps = mapsOfArea(main, area);
            // The keys of an area count from 1, so the map at index 0 is reported as key "1".
            for (qsizetype i = 0; i < maps.size(); ++i) {
                if (maps[i].isEmpty())
                    add(Severity::Problem, {},
                        QStringLiteral("Area %1 in Main.Ini has no map for key \"%2\".")
                            .arg(quoted(area))
                            .arg(i + 1));
                else if (!mapDefined(maps[i]))
                    add(Severity::Problem, maps[i],
                        QStringLiteral("Area %1 in Main.Ini lists this map, but Maps.Ini does not define it.")
                            .arg(quoted(area)));
            }
        }
    }

    // The working copy; its map is whichever one checkMap read last.
    EditorState m_state;
    QStringList m_mapNames;
    QSet<QString> m_foldedMapNames;
    // Filled by checkMap: tileset number to the names of the maps that use it.
    QMap<int, QStringList> m_tilesetUsers;
    // Filled by checkMap in the order of the maps, then sorted in place by checkOverlaps.
    std::vector<MapBytes> m_mapBytes;
    QList<ConfigFinding> m_findings;
};
} // namespace

QList<ConfigFinding> checkConfiguration(const EditorState& state) {
    return Checker(state).run();
}

// Leaves notes out, so a configuration whose maps merely share all their bytes counts 0 problems.
int problemCount(const QList<ConfigFinding>& findings) {
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [](const ConfigFinding& f) { return f.severity == Severity::Problem; }));
}
