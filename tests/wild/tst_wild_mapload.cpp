// The wild Pokémon page through the map engine: choosing a map reads its slots, which edits make
// the map load ask before dropping them, how the slots reach the ROM file, and the generator the
// randomizer shares with the event property windows.
#include "WildFixture.h"
#include "WildUi.h"
#include "core/common/NextRandom.h"
#include "gui/events/EventPage.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TSingpostForm.h"
#include "gui/events/TWarpForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace wildfixture;
using namespace wildui;
using Answer = Prompts::Answer;
using Kind = ScriptedPrompts::Kind;

namespace {
// A map's wild data is 42 bytes: three tables of seven slots, two bytes a slot. Route 1's block
// ends at 0x629, so it does not reach Cave's at 0x640.
constexpr int kRouteWild = 0x600;
constexpr int kCaveWild = 0x640;

// Each pair is {level, species}, the order of the two bytes in the ROM. The tables mix in a level
// 0 and the species 0, 252 and 255, which have no name.
const WildTable kRouteMorning = tableOf({{3, 16}, {4, 19}, {0, 0}, {5, 252}, {6, 25}, {7, 10}, {8, 13}});
const WildTable kRouteDay = tableOf({{9, 16}, {10, 19}, {11, 1}, {12, 4}, {13, 7}, {14, 255}, {15, 151}});
const WildTable kRouteNight =
    tableOf({{20, 163}, {21, 19}, {22, 41}, {23, 92}, {24, 0}, {25, 250}, {26, 251}});

// Morning, day, night is the order in the ROM, so the day table starts at +14 and the night table
// at +28.
QByteArray routeTables() {
    return tableBytes(kRouteMorning) + tableBytes(kRouteDay) + tableBytes(kRouteNight);
}

// Area "Valley": "Route 1" with wild data at kRouteWild, "Cave" with wild data at kCaveWild,
// "Town" without, and "Ledge", whose 42 bytes would run past the end of the ROM.
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Route 1", 0x400, 2, 2, filled(4, 1));
    world.addMap("Cave", 0x410, 2, 2, filled(4, 2));
    world.addMap("Town", 0x420, 2, 2, filled(4, 3));
    world.addMap("Ledge", 0x430, 2, 2, filled(4, 4));
    world.defineArea("Valley", {"Route 1", "Cave", "Town", "Ledge"});
    world.setRomBytes(kRouteWild, routeTables());
    const QString ini = QStringLiteral("Pokémons.ini");
    world.addSection(ini, "Route 1", {{"Start offset", QString::number(kRouteWild)}});
    // No bytes are set at kCaveWild: Cave's slots are whatever the world's ROM already holds
    // there, so the tests compare them with world->rom() and not with a table of their own.
    world.addSection(ini, "Cave", {{"Start offset", QString::number(kCaveWild)}});
    // With 20 bytes left the morning table (14 bytes) still fits, but the day table finds only 6,
    // so the read fails at the second table.
    world.addSection(ini, "Ledge", {{"Start offset", QString::number(MapWorld::kRomSize - 20)}});
}
} // namespace

// The tests drive the whole main window through its controls and then check three places: the
// slots in the editor state, the ROM image in memory and the ROM file on disk.
class TestWildMapLoad : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    // Declared last, so it is destroyed before prompts and world, which it was started with.
    std::unique_ptr<TMainForm> form;

    EditorState& state() { return form->document().stateForEdit(); }
    // findChild() searches all levels below the window by type and object name. A miss ends the
    // program at once, so callers use the result without a null check.
    template <typename T> T* control(const QString& name) {
        T* found = form->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QListWidget* list(const char* time) { return control<QListWidget>(QLatin1String(time) + "Box"); }
    QComboBox* combo(const char* time) { return control<QComboBox>(QLatin1String(time) + "Combo"); }
    SpinEdit* level(const char* time) { return control<SpinEdit>(QLatin1String(time) + "Level"); }
    // isVisible() is true only when the parents are shown too, so this also proves that the page
    // holding the group boxes is the current one. isHidden() looks at the label's own flag alone.
    bool slotEditorsShown() {
        for (int n = 1; n <= 4; ++n)
            if (!control<QGroupBox>(QStringLiteral("GroupBox%1").arg(n))->isVisible()) return false;
        return control<QLabel>("NoWildPokemonLabel")->isHidden();
    }
    bool onlyNoteShown() {
        for (int n = 1; n <= 4; ++n)
            if (!control<QGroupBox>(QStringLiteral("GroupBox%1").arg(n))->isHidden()) return false;
        return control<QLabel>("NoWildPokemonLabel")->isVisible();
    }

    // A new run of the program, as main() starts it, on the world's ROM.
    void startProgram() {
        // The window has to open on TabSheet3, the page with the wild controls: on another page
        // isVisible() would be false for them.
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath(),
                               {.propertyWindows = true, .page = "TabSheet3", .waitActive = true});
        QVERIFY(form);
        choose("MainBox", "Valley");
    }
    // Setting the index works like a user's choice only when the index changes: for the entry
    // already shown the box signals nothing, so no load follows. A text that is not found gives -1
    // and clears the box.
    void choose(const char* box, const QString& entry) {
        auto* combo = control<QComboBox>(QLatin1String(box));
        combo->setCurrentIndex(combo->findText(entry));
    }
    QList<QStringList> allLines() {
        return {lines(list("Morning")), lines(list("Day")), lines(list("Night"))};
    }
    // Joined in ROM order, so the result compares directly with 42 bytes cut from a ROM image.
    QByteArray allTables() {
        return tableBytes(state().wild.MorningSlots) + tableBytes(state().wild.DaySlots) +
               tableBytes(state().wild.NightSlots);
    }
    // The editor's copy of the ROM in memory, which can be ahead of the file until the ROM is
    // saved.
    QByteArray romImageAt(int offset) { return state().rom.bytes().mid(offset, 42); }
    QByteArray saveRom() {
        form->guarded([this] { form->Save1Click(); });
        return world->files().readBytes("rom.gb");
    }

private slots:
    // Runs before each test and each data row, so none sees another's files. The random generator
    // belongs to the program and not to a window, so it has to be put back to its start here.
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        prompts = std::make_unique<ScriptedPrompts>();
        programRandom().reset();
    }
    void cleanup() { QVERIFY(finishMainWindow(form, *prompts)); }

    void choosingAMapListsItsSlots() {
        startProgram();
        choose("SubBox", "Route 1");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Route 1"));
        QVERIFY(slotEditorsShown());
        QCOMPARE(allLines(), QList<QStringList>({expectedLines(kRouteMorning), expectedLines(kRouteDay),
                                                 expectedLines(kRouteNight)}));
        // The text is name first, then level, the reverse of the bytes. {5, 252} has no name to
        // show, so its line is " - 5".
        QCOMPARE(lines(list("Morning")).mid(0, 4),
                 QStringList({"Pidgey - 3", "Rattata - 4", " - 0", " - 5"}));
        QVERIFY(!state().MapChanged);

        // Town has no wild data: the note replaces the group boxes, while the hidden lists keep
        // Route 1's lines and the page stays the current one.
        choose("SubBox", "Town");
        QVERIFY(onlyNoteShown());
        QCOMPARE(lines(list("Night")), expectedLines(kRouteNight));
        QCOMPARE(ui(form).PageControl1()->currentWidget(), ui(form).TabSheet3());
    }

    void editsAndTheQuestionBeforeTheNextMap_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("species pick, Yes") << "species" << true << int(Answer::Yes) << true;
        QTest::newRow("species pick, No") << "species" << true << int(Answer::No) << false;
        QTest::newRow("randomizer, Yes") << "randomize" << true << int(Answer::Yes) << true;
        QTest::newRow("randomizer, No") << "randomize" << true << int(Answer::No) << false;
        // A level typed is an edit like the others: it is not dropped without a question.
        QTest::newRow("level typed, Yes") << "level" << true << int(Answer::Yes) << true;
        QTest::newRow("level typed, No") << "level" << true << int(Answer::No) << false;
    }
    // Makes one edit on Route 1, goes on to Cave and answers the question. Yes must put the edited
    // slots into the ROM image and No must leave the old ones there; the return to Route 1 then
    // reads that image again.
    void editsAndTheQuestionBeforeTheNextMap() {
        QFETCH(QString, edit);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(bool, written);
        startProgram();
        choose("SubBox", "Route 1");
        clickLine(list("Day"), 2);
        if (edit == "species") pickSpecies(combo("Day"), 133);
        if (edit == "level") typeInto(level("Day"), "99");
        if (edit == "randomize") QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
        const QByteArray edited = allTables();
        // If the edit changed nothing, the Yes and No rows would expect the same bytes and prove
        // nothing.
        QVERIFY(edited != routeTables());
        QCOMPARE(state().MapChanged, asked);
        // Read after the edit, because Randomize moves the highlight to the last line.
        const int lineBefore = selectedRow(list("Day"));

        // Queued first, because the question comes up inside the choose() below.
        if (asked) prompts->answerConfirm(Answer(answer));
        choose("SubBox", "Cave");
        QCOMPARE(prompts->texts(Kind::Confirm), asked ? QStringList({"Accept changes?"}) : QStringList());
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Cave") + (written ? "*" : ""));
        QVERIFY(!state().MapChanged);
        // Yes accepts the slots into the ROM in memory only; the star in the caption tells that
        // the file is not saved yet.
        QCOMPARE(state().RomChanged, written);
        QCOMPARE(romImageAt(kRouteWild), written ? edited : routeTables());
        QCOMPARE(allTables(), world->rom().mid(kCaveWild, 42));
        // The same line stays highlighted, and the fields show that line's slot of the new map.
        QCOMPARE(selectedRow(list("Day")), lineBefore);
        const WildSlot shown = state().wild.DaySlots[std::size_t(lineBefore)];
        // The species box starts with species 1, so its index is the species less one.
        QCOMPARE(combo("Day")->currentIndex(), shown.species - 1);
        QCOMPARE(level("Day")->value(), int(shown.level));

        choose("SubBox", "Route 1");
        QCOMPARE(allTables(), written ? edited : routeTables());
        QCOMPARE(lines(list("Day")), expectedLines(state().wild.DaySlots));
    }

    // Another ROM opened with a map loaded: the question first, then the map's slots as the new
    // ROM holds them, on the page that was shown.
    void openingARomReadsTheSlotsFromIt() {
        startProgram();
        choose("SubBox", "Route 1");
        clickLine(list("Night"), 1);
        pickSpecies(combo("Night"), 200);
        // With every byte 0x11, each slot reads as level 17, species 17, which no slot of Route 1
        // holds.
        world->files().writeBytes("other.gb", QByteArray(0x1000, '\x11'));
        prompts->answerConfirm(Answer::No);
        form->openRomPath(world->files().filePath("other.gb"));
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList({"Accept changes?"}));
        QCOMPARE(state().rom.size(), 0x1000);
        // The offset comes from the map's section in the ini file and not from the ROM, so it is
        // the same after the switch.
        QCOMPARE(state().wild.WildOffset, kRouteWild);
        QCOMPARE(allTables(), QByteArray(42, '\x11'));
        QCOMPARE(lines(list("Night")), expectedLines(state().wild.NightSlots));
        QVERIFY(slotEditorsShown());
        QCOMPARE(ui(form).PageControl1()->currentWidget(), ui(form).TabSheet3());
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
        QCOMPARE(world->files().readBytes("other.gb"), QByteArray(0x1000, '\x11'));
    }

    void levelEditsReachTheFileWhenSavedWithTheMapLoaded() {
        startProgram();
        choose("SubBox", "Route 1");
        clickLine(list("Night"), 4);
        typeInto(level("Night"), "77");
        leaveField(level("Night"));
        QVERIFY(state().MapChanged);
        QByteArray expected = world->rom();
        // The night table is at +28, slot 4 is 8 bytes into it and the level comes first: 0x600 +
        // 36 = 0x624.
        expected[kRouteWild + 28 + 2 * 4] = char(77);
        QCOMPARE(saveRom(), expected);
    }

    void mapWithoutWildDataWritesNothingAtAnyWildOffset() {
        startProgram();
        choose("SubBox", "Route 1");
        clickLine(list("Morning"), 0);
        pickSpecies(combo("Morning"), 150);
        prompts->answerConfirm(Answer::No);
        choose("SubBox", "Town");
        QVERIFY(onlyNoteShown());
        QCOMPARE(state().wild.WildOffset, 0);
        // The answer No keeps the pick out of the ROM, yet the slot in memory still holds it. A
        // save that took offset 0 for an address would put 150 into byte 1 of the ROM.
        QCOMPARE(state().wild.MorningSlots[0].species, 150);
        // The map and the ROM are saved with Town loaded: its blocks go back, no slots anywhere.
        QCOMPARE(saveRom(), world->rom());
    }

    void wildDataPastTheEndStopsTheMapLoad() {
        startProgram();
        choose("SubBox", "Route 1");
        const QByteArray tables = allTables();
        choose("SubBox", "Ledge");
        // The figures follow from the 20 bytes left: 4096 - 20 = 4076 = $0FEC, and the day table
        // is 14 further on, at $0FFA.
        QCOMPARE(
            prompts->texts(Kind::PlatformError),
            QStringList({"Stream read error: the wild data of \"Ledge\" at $0FEC (\"Start offset\" in "
                         "Pok\u00e9mons.ini) runs past the end of the ROM (4096 bytes): its day table at "
                         "$0FFA cannot be read."}));
        // The load was refused whole: Route 1 stays loaded with its slots.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Route 1"));
        QVERIFY(slotEditorsShown());
        QCOMPARE(state().wild.WildOffset, kRouteWild);
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Route 1"));
        QCOMPARE(allTables(), tables);
        const QByteArray saved = saveRom();
        // 42 bytes written from $0FEC would end 22 past the end of the ROM, so the size is
        // compared before the contents.
        QCOMPARE(saved.size(), world->rom().size());
        QCOMPARE(saved, world->rom());

        // A refused load must not stand in the way of the next one.
        choose("SubBox", "Cave");
        QVERIFY(slotEditorsShown());
        QCOMPARE(allTables(), world->rom().mid(kCaveWild, 42));
    }

    void propertyWindowsDrawFromTheRandomizersGenerator_data() {
        QTest::addColumn<int>("windowsShown");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("four") << 4;
    }
    void propertyWindowsDrawFromTheRandomizersGenerator() {
        QFETCH(int, windowsShown);
        // Each show of a hidden property window draws one number for its place.
        RandomGenerator generator;
        // Takes the draws of the windows first, so that the slots below start from the number the
        // page will start from.
        for (int i = 0; i < windowsShown; ++i)
            generator.next(32);
        WildSlots expected;
        for (TimeOfDay t : kTimesOfDay)
            for (WildSlot& slot : expected.table(t)) {
                // The order of the draws counts: level before species, slot by slot. The page's
                // own limits give 20 to 70, which is 51 values, and 1 to 250.
                slot.level = std::uint8_t(20 + generator.next(51));
                slot.species = std::uint8_t(1 + generator.next(250));
            }

        QList<QList<QStringList>> runs;
        for (int run = 0; run < 2; ++run) {
            // init() runs once for the whole data row, so the second run needs a reset of its own
            // to count as a new start.
            programRandom().reset();
            startProgram();
            EventPage& events = form->eventPage();
            QWidget* windows[] = {events.WarpForm, events.SingpostForm, events.PeopleForm};
            for (int i = 0; i < windowsShown; ++i) {
                // The fourth show comes back to WarpForm. It was hidden in between, so that show
                // draws again.
                windows[i % 3]->show();
                windows[i % 3]->hide();
            }
            choose("SubBox", "Route 1");
            QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
            runs << allLines();
            form.reset();
        }
        QCOMPARE(runs[0], runs[1]);
        QCOMPARE(runs[0],
                 QList<QStringList>({expectedLines(expected.MorningSlots), expectedLines(expected.DaySlots),
                                     expectedLines(expected.NightSlots)}));
    }
};

// Supplies main() and runs the private slots as tests. The class has Q_OBJECT in a .cpp, so the
// .moc has to be included after it or the program does not link.
QTEST_MAIN(TestWildMapLoad)
#include "tst_wild_mapload.moc"
