/*
 * Checks the wild data code without windows: names and slot lines, reading and writing the three
 * tables in a ROM, single edits, and the randomizer. ROM tests write an ini file, build an
 * EditorState on the folder, then load and save through that one state. WildOffset ties the two
 * together: loading sets it, saving writes there, and 0 means that nothing is written. Randomizer
 * tests compare the slots with a generator of their own, which works only because init() resets
 * the program's shared generator before each test.
 */
#include "WildFixture.h"
#include "core/common/NextRandom.h"
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/document/EditorDocument.h"
#include "core/document/EditorState.h"
#include "core/document/WildEditing.h"
#include "core/rom/RomImage.h"
#include "core/wild/Randomizer.h"
#include "core/wild/SpeciesNames.h"
#include "core/wild/WildIo.h"
#include "support/TestWorld.h"

#include <QSet>
#include <QtTest>

using namespace wildfixture;

namespace {
// Compares the tables by their bytes and leaves WildOffset out, so tests that care about the
// offset check it separately.
bool sameTables(const WildSlots& a, const WildSlots& b) {
    for (TimeOfDay time : kTimesOfDay)
        if (tableBytes(a.table(time)) != tableBytes(b.table(time))) return false;
    return true;
}

// Fills the 21 slots with level 238 and species 221. romWithSlots() goes no higher than level 30
// and species 61, so a single slot taken from the ROM by mistake is noticed.
WildSlots markedSlots() {
    WildSlots wild;
    for (TimeOfDay time : kTimesOfDay)
        for (WildSlot& slot : wild.table(time))
            slot = WildSlot{0xEE, 0xDD};
    return wild;
}
} // namespace

class TestWildCore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;

    // The ini file is written first so that it is in the folder when the state is built there. The
    // ROM exists only in memory; the test that needs a file on disk saves one itself.
    std::unique_ptr<EditorState> stateWith(const QByteArray& rom,
                                           const QList<std::pair<QString, QString>>& maps) {
        writePokemonsIni(*world, maps);
        auto state = std::make_unique<EditorState>(world->folderPath());
        state->rom.setBytes(rom);
        return state;
    }

private slots:
    void init() {
        world = std::make_unique<TestWorld>();
        // The generator is shared by the whole program, so draws made by one test would shift the
        // numbers of the next. After the reset it stands where a newly made RandomGenerator
        // stands.
        programRandom().reset();
    }

    // --- Species names ---

    void speciesNamesAreAllThereOnce() {
        const QStringList& names = SpeciesNames();
        QCOMPARE(names.size(), 251);
        // A set drops duplicates, so a name that occurs twice would make it smaller than 251.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 251);
        for (const QString& name : names)
            QVERIFY2(!name.isEmpty() && name.trimmed() == name, qPrintable(name));
    }

    void speciesNameOf_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << "Bulbasaur";
        QTest::newRow("16") << 16 << "Pidgey";
        QTest::newRow("25") << 25 << "Pikachu";
        QTest::newRow("female Nidoran") << 29 << "Nidoran (f)";
        QTest::newRow("male Nidoran") << 32 << "Nidoran (m)";
        QTest::newRow("plain apostrophe") << 83 << "Farfetch'd";
        QTest::newRow("no blank after the dot") << 122 << "Mr.Mime";
        QTest::newRow("125") << 125 << "Electrabuzz";
        QTest::newRow("last of the first 151") << 151 << "Mew";
        QTest::newRow("first of the second hundred") << 152 << "Chikorita";
        QTest::newRow("160") << 160 << "Feraligator";
        QTest::newRow("digit") << 233 << "Porygon2";
        QTest::newRow("242") << 242 << "Bilssey";
        QTest::newRow("hyphen") << 250 << "Ho-Oh";
        QTest::newRow("last") << 251 << "Celebi";
        // A ROM byte can hold 0 and 252 to 255 as well, so numbers without a name have to give an
        // empty text and not an error.
        QTest::newRow("none for 0") << 0 << "";
        QTest::newRow("none for 252") << 252 << "";
        QTest::newRow("none for 255") << 255 << "";
        QTest::newRow("none below 0") << -1 << "";
    }
    void speciesNameOf() {
        QFETCH(int, species);
        QFETCH(QString, name);
        QCOMPARE(speciesName(species), name);
        // Species count from 1 and the list from 0: species 25 is entry 24. The guard keeps the
        // rows without a name from reading outside the list.
        if (species >= 1 && species <= 251) QCOMPARE(SpeciesNames().at(species - 1), name);
    }

    void slotLine_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("species");
        QTest::addColumn<QString>("line");
        QTest::newRow("named") << 5 << 16 << "Pidgey - 5";
        QTest::newRow("three digits") << 255 << 251 << "Celebi - 255";
        QTest::newRow("level 0 stays 0") << 0 << 25 << "Pikachu - 0";
        // Without a name the separator stays, so the level can still be read and the line is not
        // empty.
        QTest::newRow("species 0") << 7 << 0 << " - 7";
        QTest::newRow("species 252") << 9 << 252 << " - 9";
        QTest::newRow("species 255") << 40 << 255 << " - 40";
    }
    void slotLine() {
        QFETCH(int, level);
        QFETCH(int, species);
        QFETCH(QString, line);
        QCOMPARE(slotLineText(WildSlot{std::uint8_t(level), std::uint8_t(species)}), line);
    }

    // --- Loading and saving ---

    void wildOffsetFromIni_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("offset");
        // 288 and $120 are the same offset in two notations, and both are accepted. A key that is
        // missing gives 0, just as an explicit 0 does, and loading treats the two alike.
        QTest::newRow("decimal") << "288" << 288;
        QTest::newRow("hexadecimal") << "$120" << 0x120;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("no key") << "" << 0;
    }
    void wildOffsetFromIni() {
        QFETCH(QString, entry);
        QFETCH(int, offset);
        writePokemonsIni(*world, {{"Route 1", entry}});
        const ConfigFiles config = ConfigFiles::open(world->folderPath());
        QCOMPARE(wildOffsetOf(config.PokemonsIni, "Route 1"), offset);
        // The section is found whatever the case of its letters; a map without a section gives 0.
        QCOMPARE(wildOffsetOf(config.PokemonsIni, "route 1"), offset);
        QCOMPARE(wildOffsetOf(config.PokemonsIni, "Route 2"), 0);
    }

    void loadReadsMorningDayNightInOrder() {
        auto state = stateWith(romWithSlots(), {{"Route 1", "$120"}});
        QCOMPARE(LoadPokemon(state->wild, state->config.PokemonsIni, state->rom, "Route 1"),
                 WildLoad::Loaded);
        QCOMPARE(state->wild.WildOffset, kWildOffset);
        const QByteArray rom = state->rom.bytes();
        // A table takes 14 bytes, seven slots of two, so the three start at 0, 14 and 28 after the
        // offset.
        QCOMPARE(tableBytes(state->wild.MorningSlots), rom.mid(kWildOffset, 14));
        QCOMPARE(tableBytes(state->wild.DaySlots), rom.mid(kWildOffset + 14, 14));
        QCOMPARE(tableBytes(state->wild.NightSlots), rom.mid(kWildOffset + 28, 14));
        QCOMPARE(state->wild.MorningSlots[0].level, 10);
        QCOMPARE(state->wild.MorningSlots[0].species, 1);
        // The last night slot is number 14 + 6 = 20 of the run, so its level is 10 + 20 = 30 and
        // its species 1 + 3 * 20 = 61. A table read from a wrong place would miss these numbers.
        QCOMPARE(state->wild.NightSlots[6].level, 30);
        QCOMPARE(state->wild.NightSlots[6].species, 61);
    }

    void loadThenSaveLeavesRomAsItWas_data() {
        QTest::addColumn<int>("offset");
        QTest::newRow("inside") << kWildOffset;
        // 1024 - 42 is 982, the highest offset at which the three tables still fit; they end
        // exactly at the end of the ROM.
        QTest::newRow("last 42 bytes") << kRomSize - 42;
    }
    void loadThenSaveLeavesRomAsItWas() {
        QFETCH(int, offset);
        QByteArray rom = romWithSlots(offset);
        // Species without a name and level 0 go back as they came.
        putTables(rom, offset, tableOf({{0, 0}, {5, 252}, {6, 253}, {7, 254}, {8, 255}, {0, 16}, {255, 251}}),
                  tableOf({{1, 1}}), tableOf({{9, 0}, {9, 0}}));
        auto state = stateWith(rom, {{"Cave", QString::number(offset)}});
        QCOMPARE(LoadPokemon(state->wild, state->config.PokemonsIni, state->rom, "Cave"), WildLoad::Loaded);
        // The ROM is overwritten with other bytes first, because saving into the original would
        // also pass if nothing were written. Here the 42 bytes can only come from the loaded
        // tables.
        state->rom.setBytes(QByteArray(kRomSize, '\x55'));
        SavePokemon(state->wild, state->rom);
        QCOMPARE(state->rom.bytes().mid(offset, 42), rom.mid(offset, 42));

        state->rom.setBytes(rom);
        // Now the same tables go into the original ROM, and the comparison of all its bytes shows
        // that nothing around the 42 was touched.
        SavePokemon(state->wild, state->rom);
        QCOMPARE(state->rom.bytes(), rom);
    }

    void mapWithoutWildDataKeepsTablesAndWritesNothing_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("entry");
        QTest::newRow("no section") << "Other map"
                                    << "$120";
        QTest::newRow("no key") << "Town"
                                << "";
        QTest::newRow("offset 0") << "Town"
                                  << "0";
    }
    void mapWithoutWildDataKeepsTablesAndWritesNothing() {
        QFETCH(QString, section);
        QFETCH(QString, entry);
        const QByteArray rom = romWithSlots();
        auto state = stateWith(rom, {{section, entry}});
        state->wild = markedSlots();
        // Stands for the offset left by a map loaded earlier. It lies inside the ROM, so if
        // loading did not set it to 0, the save below would write the marked slots over $200.
        state->wild.WildOffset = kOtherOffset;
        QCOMPARE(LoadPokemon(state->wild, state->config.PokemonsIni, state->rom, "Town"),
                 WildLoad::NoWildData);
        QCOMPARE(state->wild.WildOffset, 0);
        QVERIFY(sameTables(state->wild, markedSlots()));
        SavePokemon(state->wild, state->rom);
        QCOMPARE(state->rom.bytes(), rom);
    }

    void readPastTheEndFailsAndIsNeverWrittenBack_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("message");
        const QString past =
            QStringLiteral("Stream read error: the wild data of \"Route 9\" at %1 (\"Start offset\" in "
                           "Pok\u00e9mons.ini) runs "
                           "past the end of the ROM (1024 bytes): its %2 table at %3 cannot be read");
        // 1024 - 41 is 983, or $03D7. Morning and day fit, but night starts at 983 + 28 = 1011, or
        // $03F3, and would end at 1025, one byte past the end. The message names the first table
        // that does not fit.
        QTest::newRow("one byte short") << kRomSize - 41 << past.arg("$03D7", "night", "$03F3");
        QTest::newRow("night table short") << kRomSize - 30 << past.arg("$03E2", "night", "$03FE");
        // Start 1004 leaves room for morning, which ends at 1018, or $03FA. Day begins there and
        // would need bytes up to 1032.
        QTest::newRow("day table short") << kRomSize - 20 << past.arg("$03EC", "day", "$03FA");
        QTest::newRow("last byte") << kRomSize - 1 << past.arg("$03FF", "morning", "$03FF");
        QTest::newRow("at the end") << kRomSize << past.arg("$0400", "morning", "$0400");
        // Adding a table's length to this offset would pass the largest 32-bit int, so the check
        // must not depend on such a sum.
        QTest::newRow("far beyond") << 0x7FFFFFFF << past.arg("$7FFFFFFF", "morning", "$7FFFFFFF");
        // A negative offset has its own wording, and the minus sign stands before the dollar.
        QTest::newRow("negative")
            << -16
            << QStringLiteral(
                   "Stream read error: the wild data of \"Route 9\" at -$0010 (\"Start offset\" in "
                   "Pok\u00e9mons.ini) lies before the start of the ROM: its morning table at -$0010 "
                   "cannot be read");
    }
    void readPastTheEndFailsAndIsNeverWrittenBack() {
        QFETCH(int, offset);
        QFETCH(QString, message);
        const QByteArray rom = romWithSlots();
        auto state = stateWith(rom, {{"Route 9", QString::number(offset)}});
        // Old tables and a valid old offset are put in place, so that a failed load which left the
        // offset alone would show as damage to the ROM when saving.
        state->wild = markedSlots();
        state->wild.WildOffset = kWildOffset;
        try {
            LoadPokemon(state->wild, state->config.PokemonsIni, state->rom, "Route 9");
            QFAIL("the read did not fail");
        } catch (const TolvaneError& e) {
            QCOMPARE(e.text(), message);
        }
        QCOMPARE(state->wild.WildOffset, 0);
        // In the first rows morning and day could have been read, yet they too keep the marks. A
        // failed load must not leave new and old tables mixed.
        QVERIFY(sameTables(state->wild, markedSlots()));
        SavePokemon(state->wild, state->rom);
        // Saving the whole ROM to a file is checked as well as SavePokemon() alone, since both
        // must leave the bytes alone after a failed load.
        SaveRom(*state, world->filePath("saved.gb"));
        QCOMPARE(state->rom.bytes(), rom);
        QCOMPARE(world->readBytes("saved.gb"), rom);
    }

    // --- Edits ---

    void editsAndTheChangeFlag_data() {
        QTest::addColumn<bool>("species");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("changed");
        QTest::newRow("species pick") << true << 3 << true << true;
        QTest::newRow("level edit") << false << 3 << true << true;
        // Slot -1 stands for no selected line and slot 7 is one past the last, as a table has
        // slots 0 to 6. Both are refused without setting the change flag.
        QTest::newRow("species pick, no line") << true << -1 << false << false;
        QTest::newRow("level edit, no line") << false << -1 << false << false;
        QTest::newRow("species pick, line 8") << true << 7 << false << false;
    }
    void editsAndTheChangeFlag() {
        QFETCH(bool, species);
        QFETCH(int, slot);
        QFETCH(bool, written);
        QFETCH(bool, changed);
        EditorDocument doc(world->folderPath());
        EditorState& state = doc.stateForEdit();
        const WildSlots before = markedSlots();
        state.wild = before;
        const bool stored =
            species ? pickSpecies(doc, TimeOfDay::Day, slot, 25) : changeLevel(doc, TimeOfDay::Day, slot, 42);
        QCOMPARE(stored, written);
        QCOMPARE(state.MapChanged, changed);
        QCOMPARE(tableBytes(state.wild.MorningSlots), tableBytes(before.MorningSlots));
        QCOMPARE(tableBytes(state.wild.NightSlots), tableBytes(before.NightSlots));
        for (int k = 0; k < 7; ++k) {
            const WildSlot& s = state.wild.DaySlots[std::size_t(k)];
            const bool target = written && k == slot;
            // An edit touches one field of one slot: picking species 25 leaves the level at 0xEE,
            // and setting level 42 leaves the species at 0xDD.
            QCOMPARE(s.species, target && species ? 25 : 0xDD);
            QCOMPARE(s.level, target && !species ? 42 : 0xEE);
        }
    }

    // --- Randomizer ---

    void randomInRangeCoversBothEnds() {
        // Both ends have to turn up, so a range that is one too short fails here. With 400 draws
        // over five values a miss is very unlikely, and after the reset in init() the draws are
        // the same in each run.
        QSet<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = RandomInRange(7, 3);
            QVERIFY(v >= 3 && v <= 7);
            seen << v;
        }
        QCOMPARE(seen, QSet<int>({3, 4, 5, 6, 7}));
        QCOMPARE(RandomInRange(9, 9), 9);
    }

    void randomizerDrawsLevelThenSpeciesFortyTwoTimes_data() {
        QTest::addColumn<int>("minPoke");
        QTest::addColumn<int>("maxPoke");
        QTest::addColumn<int>("minLev");
        QTest::addColumn<int>("maxLev");
        QTest::newRow("start values") << 1 << 250 << 20 << 70;
        // The span is 5 - 5 + 1 = 1, so the expected sequence still asks next(1) for each level
        // before it draws the species.
        QTest::newRow("one level") << 1 << 250 << 5 << 5;
        QTest::newRow("one species") << 16 << 16 << 1 << 255;
        QTest::newRow("species without names") << 252 << 255 << 2 << 3;
    }
    void randomizerDrawsLevelThenSpeciesFortyTwoTimes() {
        QFETCH(int, minPoke);
        QFETCH(int, maxPoke);
        QFETCH(int, minLev);
        QFETCH(int, maxLev);
        EditorDocument doc(world->folderPath());
        const EditorState& state = doc.state();
        // The function returns a text only when it refuses the ranges, so an empty result means
        // that the slots were filled.
        QVERIFY(!randomizeAsStep(doc, RandomizerRanges{minPoke, maxPoke, minLev, maxLev}));
        QVERIFY(state.MapChanged);

        // Replays the draws beside the result. With the start values a level is 20 + next(51) and
        // a species 1 + next(250), in that order for each slot, through the tables as kTimesOfDay
        // lists them. Drawing in another order would give other slots from the same generator.
        RandomGenerator expected;
        for (TimeOfDay time : kTimesOfDay) {
            for (const WildSlot& slot : state.wild.table(time)) {
                QCOMPARE(int(slot.level), minLev + expected.next(maxLev - minLev + 1));
                QCOMPARE(int(slot.species), minPoke + expected.next(maxPoke - minPoke + 1));
                QVERIFY(slot.level >= minLev && slot.level <= maxLev);
                QVERIFY(slot.species >= minPoke && slot.species <= maxPoke);
            }
        }
        // The generator went on by exactly the 42 draws.
        QCOMPARE(NextRandom(1 << 30), expected.next(1 << 30));
    }

    void sameDrawsBeforeGiveTheSameSlots() {
        // Starts from the reset generator, throws away the given number of draws and then fills
        // the slots, so the result depends only on how many draws came before.
        const auto run = [this](int drawsBefore) {
            programRandom().reset();
            for (int i = 0; i < drawsBefore; ++i)
                NextRandom(640);
            WildSlots wild;
            randomizeSlots(wild, RandomizerRanges{});
            return wild;
        };
        QVERIFY(sameTables(run(0), run(0)));
        QVERIFY(sameTables(run(3), run(3)));
        QVERIFY(!sameTables(run(0), run(3)));
    }

    void refusalChangesNothing_data() {
        QTest::addColumn<int>("minPoke");
        QTest::addColumn<int>("maxPoke");
        QTest::addColumn<int>("minLev");
        QTest::addColumn<int>("maxLev");
        // One below the minimum is enough for a refusal. Equal bounds are allowed, as the row with
        // species 16 to 16 of the randomizer test shows.
        QTest::newRow("species range") << 200 << 199 << 20 << 70;
        QTest::newRow("level range") << 1 << 250 << 71 << 70;
        QTest::newRow("both") << 255 << 1 << 255 << 1;
    }
    void refusalChangesNothing() {
        QFETCH(int, minPoke);
        QFETCH(int, maxPoke);
        QFETCH(int, minLev);
        QFETCH(int, maxLev);
        EditorDocument doc(world->folderPath());
        EditorState& state = doc.stateForEdit();
        state.wild = markedSlots();
        const auto refusal = randomizeAsStep(doc, RandomizerRanges{minPoke, maxPoke, minLev, maxLev});
        QVERIFY(refusal);
        QCOMPARE(*refusal, QStringLiteral("Minmum value must be smaller than maximum value."));
        QVERIFY(sameTables(state.wild, markedSlots()));
        QVERIFY(!state.MapChanged);
        // The program's next number is still the first of a new generator, so the ranges are
        // checked before anything is drawn. Otherwise a refused attempt would change the result of
        // the next one.
        QCOMPARE(NextRandom(1 << 30), RandomGenerator().next(1 << 30));
    }
};

// Runs without a GUI application, so tests that need widgets cannot be added to this class.
QTEST_GUILESS_MAIN(TestWildCore)
#include "tst_wild_core.moc"
