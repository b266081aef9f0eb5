/*
 * Tests the wild page control by control: what it shows before and after a map load, how selecting
 * a slot fills the species box and level field, and how picks, typed levels, undo and the
 * randomizer change the slots. A test builds a ROM, starts the window on it with startEditor() and
 * in most cases loads a map with loadMap(). It then compares the lists, the fields, the slots in
 * the editor state and often the saved file. An edit has an effect only when a line is selected.
 * Random slots are checked against a second generator started from the same state.
 */
#include "WildFixture.h"
#include "WildUi.h"
#include "core/common/NextRandom.h"
#include "core/document/MapTest.h"
#include "core/wild/SpeciesNames.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QtTest>

using namespace wildfixture;
using namespace wildui;
using Kind = ScriptedPrompts::Kind;

namespace {
// Indexed by int(TimeOfDay), so the order has to match the enum. With "Box", "Combo" or "Level"
// added they give the object names, such as "DayCombo".
const char* const kTimes[] = {"Morning", "Day", "Night"};
// The maps are one block each, read where the ROM's pattern holds block 1, outside the slots.
constexpr int kMapOffset = 0x92;
// All five are defined alike and put in one area; what sets them apart is their entry in the ini
// file that startEditor() writes.
const QStringList kMaps = {"Route 1", "Cave", "Town", "Nowhere", "Broken"};
} // namespace

// These tests call the window's LoadMap() directly instead of choosing in the map boxes, so a
// failure points at the page or the load and not at the choice of a map.
class TestWildPage : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    // Declared after prompts and world, so it is destroyed before them.
    std::unique_ptr<TMainForm> form;
    // The bytes the editor was started on. No test changes them, so a save that should write
    // nothing can be compared with them.
    QByteArray rom;

    EditorState& state() { return form->document().stateForEdit(); }
    // A control that is missing or of another type ends the program here, so the callers need no
    // null check.
    template <typename T> T* control(const QString& name) {
        T* found = form->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QListWidget* list(TimeOfDay t) { return control<QListWidget>(QLatin1String(kTimes[int(t)]) + "Box"); }
    QComboBox* combo(TimeOfDay t) { return control<QComboBox>(QLatin1String(kTimes[int(t)]) + "Combo"); }
    SpinEdit* level(TimeOfDay t) { return control<SpinEdit>(QLatin1String(kTimes[int(t)]) + "Level"); }
    QGroupBox* group(int n) { return control<QGroupBox>(QStringLiteral("GroupBox%1").arg(n)); }
    QLabel* note() { return control<QLabel>("NoWildPokemonLabel"); }

    // A fresh editor on a ROM whose 42 bytes at kWildOffset are rom's, with "Route 1" and
    // "Cave" having wild data there and at kOtherOffset, "Town" and "Nowhere" none, and
    // "Broken" past the end.
    void startEditor(const QByteArray& romBytes) {
        rom = romBytes;
        world->setRomBytes(0, rom);
        // Route 1's offset is hexadecimal with a $ and Cave's is decimal, so both notations are
        // read. Town gets an empty offset and Nowhere no entry. Broken starts 20 bytes before the
        // end, which is room for the morning table alone.
        writePokemonsIni(world->files(), {{"Route 1", "$120"},
                                          {"Cave", QString::number(kOtherOffset)},
                                          {"Town", ""},
                                          {"Broken", QString::number(kRomSize - 20)}});
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath(),
                               {.page = "TabSheet3", .waitActive = true});
        QVERIFY(form);
    }
    // The main window's map load; the edits held are dropped when it asks.
    void loadMap(const QString& name) {
        const qsizetype shownBefore = prompts->shown().size();
        // Read before the load, because the load clears the flag. The queued No keeps a held edit
        // out of the ROM, so a later save shows whether anything else wrote it.
        const bool asks = state().MapChanged;
        if (asks) prompts->answerConfirm(ScriptedPrompts::Answer::No);
        // guarded() gives false when the load fails. This helper demands success, so a test of a
        // refused load calls guarded() itself.
        QVERIFY(form->guarded([&] { form->LoadMap(name); }));
        // "Accept changes?" is the only box a load shows.
        QCOMPARE(prompts->shown().size(), shownBefore + (asks ? 1 : 0));
        QCOMPARE(state().map.CurrentMapName, name);
        QVERIFY(!state().MapChanged);
    }
    // Saves the state directly, without the menu, and reads the file back, so the tests compare
    // what is on disk.
    QByteArray saveRom() {
        SaveRom(state(), world->romPath());
        return world->files().readBytes("rom.gb");
    }
    QList<QStringList> allLines() {
        QList<QStringList> result;
        for (TimeOfDay t : kTimesOfDay)
            result << lines(list(t));
        return result;
    }
    // Joined in ROM order: the morning table is at 0, the day table at 14 and the night table at
    // 28. Slot n of a table is 2 * n further on, with the level first and the species after it.
    QByteArray allTables() {
        return tableBytes(state().wild.MorningSlots) + tableBytes(state().wild.DaySlots) +
               tableBytes(state().wild.NightSlots);
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>(kRomSize);
        // The maps of area "Valley" share one block of tileset 1.
        world->files().writeTiles("tiles.bmp");
        world->defineTileset(1, "$10", "1", "tiles.bmp");
        for (const QString& map : kMaps)
            world->defineMap(map, 1, kMapOffset, 1, 1);
        world->defineArea("Valley", kMaps);
        prompts = std::make_unique<ScriptedPrompts>();
        // The tests predict slots with a new RandomGenerator, which works only if the program's
        // generator is at its start as well.
        programRandom().reset();
    }
    void cleanup() { QVERIFY(finishMainWindow(form, *prompts)); }

    void startsHiddenAndEmpty() {
        startEditor(romWithSlots());
        // Until a map is loaded it is not known whether there is wild data, so neither the group
        // boxes nor the note may show.
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isHidden());
        QVERIFY(note()->isHidden());
        QVERIFY(note()->wordWrap());
        // The note names what is missing in the configuration's terms and where it is set.
        for (const char* words : {"Pokémons.ini", "\"Start offset\"", "Ini Editor", "Utils menu"})
            QVERIFY2(note()->text().contains(QString::fromUtf8(words)), words);
        QVERIFY(!note()->text().contains("src/"));
        QVERIFY(!note()->text().contains("source"));
        for (TimeOfDay t : kTimesOfDay) {
            // The seven lines exist from the start, with empty texts; a load fills them.
            QCOMPARE(lines(list(t)), QStringList(7, QString()));
            QCOMPARE(selectedRow(list(t)), -1);
            // The box holds the named species 1 to 251 in order, so index 0 is species 1 and index
            // 250 is species 251. Index -1 means that no named species is shown.
            QCOMPARE(combo(t)->count(), 251);
            QCOMPARE(combo(t)->itemText(0), QStringLiteral("Bulbasaur"));
            QCOMPARE(combo(t)->itemText(250), QStringLiteral("Celebi"));
            QCOMPARE(combo(t)->currentIndex(), -1);
            QVERIFY(!combo(t)->isEditable());
            QCOMPARE(level(t)->value(), 1);
            // The field cannot hold 0 although a slot's level can be 0, so such a level shows as
            // 1.
            QCOMPARE(level(t)->minimum(), 1);
            QCOMPARE(level(t)->maximum(), 255);
            QCOMPARE(level(t)->statusTip(), QStringLiteral("Pokémon's level"));
        }
        QCOMPARE(list(TimeOfDay::Morning)->statusTip(), QStringLiteral("Wild Pokémon in morning"));
        QCOMPARE(list(TimeOfDay::Day)->statusTip(), QStringLiteral("Wild Pokémon in day"));
        QCOMPARE(list(TimeOfDay::Night)->statusTip(), QStringLiteral("Wild Pokémon in night"));
        // The randomizer's limits reach 255, past the 251 named species, so a range of species
        // without a name can be typed.
        const QList<std::pair<const char*, int>> ranges = {
            {"MinPoke", 1}, {"MaxPoke", 250}, {"MinLev", 20}, {"MaxLev", 70}};
        for (const auto& [name, value] : ranges) {
            QCOMPARE(control<SpinEdit>(name)->value(), value);
            QCOMPARE(control<SpinEdit>(name)->minimum(), 1);
            QCOMPARE(control<SpinEdit>(name)->maximum(), 255);
        }
        QCOMPARE(control<QPushButton>("RandomizeButton")->text(), QStringLiteral("Randomize"));
    }

    // Each rectangle is relative to the named parent, so a control inside a group box keeps its
    // numbers when the box itself moves. The caption is compared for group boxes only.
    void controlsWherePlaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("morning") << "GroupBox1"
                                 << "TabSheet3" << QRect(8, 8, 305, 89) << "Morning";
        QTest::newRow("day") << "GroupBox2"
                             << "TabSheet3" << QRect(8, 104, 305, 89) << "Day";
        QTest::newRow("night") << "GroupBox3"
                               << "TabSheet3" << QRect(8, 200, 305, 89) << "Night";
        QTest::newRow("randomizer") << "GroupBox4"
                                    << "TabSheet3" << QRect(320, 8, 153, 281) << "Randomizer";
        QTest::newRow("note") << "NoWildPokemonLabel"
                              << "TabSheet3" << QRect(16, 16, 477, 26) << "";
        QTest::newRow("morning list") << "MorningBox"
                                      << "GroupBox1" << QRect(16, 24, 105, 49) << "";
        QTest::newRow("day species") << "DayCombo"
                                     << "GroupBox2" << QRect(184, 24, 105, 21) << "";
        QTest::newRow("night level") << "NightLevel"
                                     << "GroupBox3" << QRect(184, 48, 57, 22) << "";
        QTest::newRow("min species") << "MinPoke"
                                     << "GroupBox4" << QRect(16, 40, 49, 22) << "";
        QTest::newRow("max species") << "MaxPoke"
                                     << "GroupBox4" << QRect(88, 40, 49, 22) << "";
        QTest::newRow("min level") << "MinLev"
                                   << "GroupBox4" << QRect(16, 88, 49, 22) << "";
        QTest::newRow("max level") << "MaxLev"
                                   << "GroupBox4" << QRect(88, 88, 49, 22) << "";
        QTest::newRow("button") << "RandomizeButton"
                                << "GroupBox4" << QRect(16, 240, 121, 23) << "";
    }
    void controlsWherePlaced() {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        startEditor(romWithSlots());
        // Looked up as a plain QWidget, because the rows name controls of different classes.
        QWidget* widget = control<QWidget>(name);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
        // The designed place and size, moved right or down and grown only where texts need it.
        const QRect placed = widget->geometry();
        QVERIFY2(placed.x() >= geometry.x() && placed.y() >= geometry.y(), qPrintable(name));
        QVERIFY2(placed.width() >= geometry.width() && placed.height() >= geometry.height(),
                 qPrintable(name));
        // The upper bounds catch a control that has drifted too far: the day species box, designed
        // at x 184, may stand from 184 to 247.
        QVERIFY2(placed.x() - geometry.x() < 64 && placed.y() - geometry.y() < 256, qPrintable(name));
        if (auto* box = qobject_cast<QGroupBox*>(widget)) QCOMPARE(box->title(), caption);
    }

    void listsShowAllSevenLinesWhole() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        // The widest line a slot can have: the longest species name with a three-digit level.
        QString widest;
        // Measured in pixels and not in letters, since letters differ in width. The search starts
        // from an empty text of width 0.
        for (const QString& species : SpeciesNames())
            if (QFontMetrics(list(TimeOfDay::Morning)->font()).horizontalAdvance(species) >
                QFontMetrics(list(TimeOfDay::Morning)->font()).horizontalAdvance(widest))
                widest = species;
        for (TimeOfDay t : kTimesOfDay) {
            QListWidget* box = list(t);
            QCOMPARE(box->count(), 7);
            QCOMPARE(box->selectionMode(), QAbstractItemView::SingleSelection);
            const QFontMetrics metrics(box->font());
            // This changes the text in the list and not the slot behind it, so that the last line
            // is as wide as a slot's line can get.
            box->item(6)->setText(widest + " - 255");
            for (int i = 0; i < 7; ++i) {
                const QRect line = box->visualItemRect(box->item(i));
                QVERIFY(line.height() >= metrics.height());
                // The whole rectangle has to lie inside the viewport, so a line cut off at the
                // bottom fails too.
                QVERIFY2(box->viewport()->rect().contains(line), qPrintable(QString::number(i)));
            }
            // The text needs its own width and 2 pixels to spare.
            QVERIFY(box->viewport()->width() >= metrics.horizontalAdvance(widest + " - 255") + 2);
            QVERIFY(!box->verticalScrollBar()->isVisible());
        }
    }

    // Every species name fits the closed species box whole, and the box lies inside its group.
    void speciesBoxesShowEveryNameWhole() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        for (TimeOfDay t : kTimesOfDay) {
            QComboBox* box = combo(t);
            QStyleOptionComboBox option;
            // initFrom() fills only what all widgets have in common. The frame and the
            // sub-controls are set by hand, because the style needs them to work out the text
            // field of this very box.
            option.initFrom(box);
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_All;
            // The style keeps a pixel free on each side of the text field.
            const int room =
                box->style()
                    ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
                    .width() -
                2;
            for (const QString& species : SpeciesNames())
                QVERIFY2(QFontMetrics(box->font()).horizontalAdvance(species) <= room, qPrintable(species));
            QVERIFY(box->parentWidget()->rect().contains(box->geometry()));
            // right() is the last pixel inside the box, x + width - 1, so it has to be less than
            // the width of the group.
            QVERIFY(box->geometry().right() < level(t)->parentWidget()->width());
        }
    }

    void arrowKeysStepTheLevel_data() {
        QTest::addColumn<int>("slotLevel");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("stored");
        // The last two rows press a key at the limits 255 and 1: the level has to stay there and
        // not wrap round.
        QTest::newRow("up") << 40 << int(Qt::Key_Up) << 41;
        QTest::newRow("down") << 40 << int(Qt::Key_Down) << 39;
        QTest::newRow("up at 255") << 255 << int(Qt::Key_Up) << 255;
        QTest::newRow("down at 1") << 1 << int(Qt::Key_Down) << 1;
    }
    void arrowKeysStepTheLevel() {
        QFETCH(int, slotLevel);
        QFETCH(int, key);
        QFETCH(int, stored);
        QByteArray bytes = romWithSlots();
        // tableOf() leaves the slots not listed at level 0, species 0. The slot under test is the
        // second of the night table; species 77 is Ponyta.
        putTables(bytes, kWildOffset, tableOf({{1, 1}}), tableOf({{1, 1}}),
                  tableOf({{1, 1}, {slotLevel, 77}}));
        startEditor(bytes);
        loadMap("Route 1");
        // The line has to be selected first, or the key would change the field and no slot.
        clickLine(list(TimeOfDay::Night), 1);
        SpinEdit* field = level(TimeOfDay::Night);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClick(field, Qt::Key(key));
        QCOMPARE(field->value(), stored);
        QCOMPARE(int(state().wild.NightSlots[1].level), stored);
        QCOMPARE(list(TimeOfDay::Night)->item(1)->text(), QStringLiteral("Ponyta - %1").arg(stored));
        // A changed level is an edit; a key that changes nothing is none.
        QCOMPARE(state().MapChanged, stored != slotLevel);
    }

    void labelsInTheBoxes() {
        startEditor(romWithSlots());
        const auto label = [](QGroupBox* box, const QString& text) -> QLabel* {
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == text) return l;
            qFatal("no label %s", qPrintable(text));
        };
        const auto texts = [](QGroupBox* box) {
            QStringList result;
            for (QLabel* l : box->findChildren<QLabel*>())
                result << l->text();
            // Sorted, so that the comparison does not depend on the order in which the labels were
            // created.
            result.sort();
            return result;
        };
        // Each caption in its designed row, beside or above its field, whole in the font in use.
        for (int n = 1; n <= 3; ++n) {
            // The group boxes count from 1 and the times of day from 0: GroupBox2 goes with Day.
            const TimeOfDay t = kTimesOfDay[n - 1];
            QCOMPARE(texts(group(n)), QStringList({"Level:", "Pokémon:"}));
            QLabel* species = label(group(n), "Pokémon:");
            QLabel* levelLabel = label(group(n), "Level:");
            QCOMPARE(species->y(), combo(t)->y());
            QCOMPARE(levelLabel->y(), level(t)->y());
            QCOMPARE(species->x(), levelLabel->x());
            QVERIFY(species->x() > list(t)->geometry().right());
            QVERIFY(species->geometry().right() < combo(t)->x());
            QVERIFY(levelLabel->geometry().right() < level(t)->x());
        }
        QCOMPARE(texts(group(4)), QStringList({"-", "-", "Level Range:", "Pokémon Range:"}));
        // In this group the captions stand above their fields, so the bottom of a caption is
        // compared with the top of a field.
        QVERIFY(label(group(4), "Pokémon Range:")->geometry().bottom() <= control<SpinEdit>("MinPoke")->y());
        QVERIFY(label(group(4), "Level Range:")->geometry().bottom() <= control<SpinEdit>("MinLev")->y());
        QCOMPARE(label(group(4), "Level Range:")->x(), control<SpinEdit>("MinLev")->x());
    }

    void mapWithWildDataListsItsSlots() {
        QByteArray bytes = romWithSlots();
        // Each pair is {level, species}, while the line shows the name first: {5, 16} becomes
        // "Pidgey - 5". A species without a name leaves the front empty, so {9, 252} becomes " -
        // 9". The list shows a level 0 as it is, unlike the level field.
        putTables(bytes, kWildOffset,
                  tableOf({{5, 16}, {0, 25}, {7, 0}, {9, 252}, {3, 255}, {255, 251}, {2, 122}}),
                  tableOf({{11, 1}}), tableOf({{4, 29}, {4, 32}}));
        startEditor(bytes);
        loadMap("Route 1");
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isVisible());
        QVERIFY(note()->isHidden());
        QCOMPARE(lines(list(TimeOfDay::Morning)), QStringList({"Pidgey - 5", "Pikachu - 0", " - 7", " - 9",
                                                               " - 3", "Celebi - 255", "Mr.Mime - 2"}));
        // Only the first day slot was given; the other six are level 0, species 0.
        QCOMPARE(lines(list(TimeOfDay::Day)),
                 QStringList({"Bulbasaur - 11", " - 0", " - 0", " - 0", " - 0", " - 0", " - 0"}));
        QCOMPARE(lines(list(TimeOfDay::Night)).mid(0, 3),
                 QStringList({"Nidoran (f) - 4", "Nidoran (m) - 4", " - 0"}));
        QVERIFY(!state().MapChanged);
    }

    void loadingAndSavingUnchangedKeepsTheRom() {
        QByteArray bytes = romWithSlots();
        // The tables hold species 0 and 252 to 255 on purpose: a load or save that forced them
        // into the named range would change these bytes.
        putTables(bytes, kWildOffset,
                  tableOf({{5, 0}, {6, 252}, {7, 253}, {8, 254}, {9, 255}, {1, 1}, {255, 251}}),
                  tableOf({{200, 0}}), tableOf({{1, 255}}));
        startEditor(bytes);
        loadMap("Route 1");
        // Showing slots whose level is already in range writes nothing.
        for (TimeOfDay t : kTimesOfDay)
            clickLine(list(t), 0);
        clickLine(list(TimeOfDay::Morning), 1);
        // Species 252 leaves the box without a choice. That -1 must not come back as a pick, or
        // the slot would get species 0.
        QCOMPARE(combo(TimeOfDay::Morning)->currentIndex(), -1);
        QCOMPARE(saveRom(), bytes);
    }

    void mapWithoutWildDataShowsOnlyTheNote_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("no key") << "Town";
        QTest::newRow("no section") << "Nowhere";
    }
    // Leaves a pick held on Route 1, loads a map without wild data, saves, and then loads Cave to
    // see that the group boxes and the highlighted line come back.
    void mapWithoutWildDataShowsOnlyTheNote() {
        QFETCH(QString, map);
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Day), 4);
        const QStringList shown = lines(list(TimeOfDay::Day));
        // The pick makes the slots in memory differ from the ROM, so a save that wrote them
        // anywhere would show.
        pickSpecies(combo(TimeOfDay::Day), 150);
        loadMap(map);
        QVERIFY(note()->isVisible());
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isHidden());
        QCOMPARE(state().wild.WildOffset, 0);
        // The tables keep the last map's bytes but are written nowhere.
        QCOMPARE(state().wild.DaySlots[4].species, 150);
        // Offset 0 stands for "no wild data" and not for the address 0, so the save skips the
        // slots.
        QCOMPARE(saveRom(), rom);

        loadMap("Cave");
        QVERIFY(note()->isHidden());
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isVisible());
        // The line selected on Route 1 is still selected after the stay on a map whose lists were
        // hidden.
        QCOMPARE(selectedRow(list(TimeOfDay::Day)), 4);
        QCOMPARE(lines(list(TimeOfDay::Day)), expectedLines(state().wild.DaySlots));
    }

    // A map under test comes from an address and has no section in the ini file. It must end up
    // like a map without wild data, even with a pick still held from the map before.
    void testedMapShowsOnlyTheNote() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Morning), 0);
        pickSpecies(combo(TimeOfDay::Morning), 9);
        QCOMPARE(state().wild.MorningSlots[0].species, 9);
        const QList<QStringList> shown = allLines();
        // A map shown from a typed address, on a tileset of one block at the ROM's start.
        world->files().writeText("Tilesets.ini",
                                 "[1]\r\nStart offset=$10\r\nBlocks=1\r\nTiles=tiles.bmp\r\n");
        world->files().writeTiles("tiles.bmp");
        // Queued for the question about the held pick, which testMap() asks before it replaces the
        // map.
        prompts->answerConfirm(ScriptedPrompts::Answer::No);
        QVERIFY(form->guarded([this] { form->testMap(MapTestRequest{QStringLiteral("10"), 1, 1, 1}); }));
        // The slot picked before is still not saved.
        QCOMPARE(shownCaption(*form), QString::fromLatin1(kTestMapCaption) + QLatin1Char('*'));
        QCOMPARE(state().wild.WildOffset, 0);
        QVERIFY(note()->isVisible());
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isHidden());
        // The hidden lists still show the pick, but with offset 0 it has no place in the ROM, as
        // the save below confirms.
        QCOMPARE(allLines(), shown);
        QCOMPARE(saveRom(), rom);
    }

    void showingASlot_data() {
        QTest::addColumn<int>("species");
        QTest::addColumn<int>("slotLevel");
        QTest::addColumn<int>("levelShownBefore");
        QTest::addColumn<int>("comboIndex");
        QTest::addColumn<int>("levelShown");
        QTest::addColumn<int>("levelStored");
        // The expected index is the species less one, 25 giving 24, or -1 for a species without a
        // name.
        QTest::newRow("named") << 25 << 12 << 1 << 24 << 12 << 12;
        QTest::newRow("last named") << 251 << 255 << 1 << 250 << 255 << 255;
        QTest::newRow("species 0") << 0 << 7 << 1 << -1 << 7 << 7;
        QTest::newRow("species 252") << 252 << 9 << 1 << -1 << 9 << 9;
        QTest::newRow("species 255") << 255 << 9 << 1 << -1 << 9 << 9;
        // A level 0 shows as 1 and stays 0: showing a slot never writes it.
        QTest::newRow("level 0 after another level") << 16 << 0 << 5 << 15 << 1 << 0;
        // This row and the one above differ in what the field does: there it goes from 5 to 1,
        // here it stays at 1. Only the first changes the field's value, and that change must not
        // pass for typing.
        QTest::newRow("level 0 after level 1") << 16 << 0 << 1 << 15 << 1 << 0;
    }
    void showingASlot() {
        QFETCH(int, species);
        QFETCH(int, slotLevel);
        QFETCH(int, levelShownBefore);
        QFETCH(int, comboIndex);
        QFETCH(int, levelShown);
        QFETCH(int, levelStored);
        QByteArray bytes = romWithSlots();
        // Slot 0 gives the field its earlier level and slot 3 is the one under test.
        putTables(bytes, kWildOffset, tableOf({{1, 1}}),
                  tableOf({{levelShownBefore, 100}, {2, 2}, {3, 3}, {slotLevel, species}}),
                  tableOf({{1, 1}}));
        startEditor(bytes);
        loadMap("Route 1");
        // Puts the earlier level into the field, so the next click has something to replace.
        clickLine(list(TimeOfDay::Day), 0);
        QCOMPARE(level(TimeOfDay::Day)->value(), levelShownBefore);

        clickLine(list(TimeOfDay::Day), 3);
        QCOMPARE(combo(TimeOfDay::Day)->currentIndex(), comboIndex);
        QCOMPARE(level(TimeOfDay::Day)->text(), QString::number(levelShown));
        QCOMPARE(int(state().wild.DaySlots[3].level), levelStored);
        QCOMPARE(int(state().wild.DaySlots[3].species), species);
        QCOMPARE(list(TimeOfDay::Day)->item(3)->text(), slotLineText(state().wild.DaySlots[3]));
        QVERIFY(!state().MapChanged);
        // The history is checked besides the flag, because showing a slot must not add an undo
        // step either.
        QCOMPARE(form->document().mapHistory().count(), 0);
        QCOMPARE(saveRom(), bytes);
        // The other times of day are not touched.
        QCOMPARE(combo(TimeOfDay::Morning)->currentIndex(), -1);
        QCOMPARE(selectedRow(list(TimeOfDay::Night)), -1);
    }

    // A text that is no number counts as 1 and is stored; showing a level 0 as "1" stores nothing.
    void levelTextAndShownLevelZero() {
        QByteArray bytes = romWithSlots();
        putTables(bytes, kWildOffset, tableOf({{5, 16}, {0, 19}}), tableOf({{1, 1}}), tableOf({{1, 1}}));
        startEditor(bytes);
        loadMap("Route 1");
        QListWidget* morning = list(TimeOfDay::Morning);
        clickLine(morning, 0);
        // Letters count as level 1, so the stored level goes from 5 to 1 while the text is still
        // "abc".
        typeInto(level(TimeOfDay::Morning), "abc");
        QCOMPARE(int(state().wild.MorningSlots[0].level), 1);
        clickLine(morning, 1);
        QCOMPARE(level(TimeOfDay::Morning)->text(), QStringLiteral("1"));
        QCOMPARE(int(state().wild.MorningSlots[1].level), 0);
        QCOMPARE(morning->item(1)->text(), QStringLiteral("Rattata - 0"));
        // "abc" was typed: an edit (5 became 1). Showing level 0 as "1" is none of the user's.
        QVERIFY(state().MapChanged);
        QCOMPARE(form->document().mapHistory().count(), 1);
        QByteArray expected = bytes;
        // Only the first byte differs, the level of slot 0. The level 0 of slot 1, at +2, has to
        // reach the file as 0 although the field showed 1.
        expected[kWildOffset] = char(1);
        QCOMPARE(saveRom(), expected);
    }

    // Clicking and arrowing through every line of every list shows each slot and changes no byte.
    void showingSlotsWritesNothing() {
        QByteArray bytes = romWithSlots();
        // The tables mix level 0 with species that have a name and species that have none, the
        // cases where the fields cannot show what the slot holds.
        putTables(bytes, kWildOffset, tableOf({{0, 16}, {255, 0}, {0, 252}, {9, 251}}),
                  tableOf({{7, 1}, {0, 19}}), tableOf({{0, 0}, {0, 255}}));
        startEditor(bytes);
        loadMap("Route 1");
        const QByteArray before = allTables();
        const QList<QStringList> shown = allLines();
        for (TimeOfDay t : kTimesOfDay) {
            for (int row = 0; row < kSlotsPerTable; ++row) {
                clickLine(list(t), row);
                const WildSlot slot = state().wild.table(t)[std::size_t(row)];
                // A level 0 is compared as 1, the lowest value the field can show.
                QCOMPARE(level(t)->value(), std::max(1, int(slot.level)));
            }
            // The clicks end on row 6, so six presses of Up lead back to row 0 and pass every slot
            // once more.
            for (int row = kSlotsPerTable - 1; row > 0; --row)
                QTest::keyClick(list(t), Qt::Key_Up);
            QCOMPARE(selectedRow(list(t)), 0);
        }
        QCOMPARE(allTables(), before);
        QCOMPARE(allLines(), shown);
        QVERIFY(!state().MapChanged);
        QCOMPARE(form->document().mapHistory().count(), 0);
        QCOMPARE(saveRom(), bytes);
    }

    // Undo gives back exactly the level byte the typing changed, also a 0 the field shows as 1.
    void undoRestoresTheTypedLevelsByte_data() {
        QTest::addColumn<int>("slotLevel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("typedLevel");
        QTest::newRow("level 0, 5 typed") << 0 << "5" << 5;
        // 300 is stored as 255, the highest level. In the next row the field is emptied first, and
        // an empty field counts as 1, so the undo has to go back past that 1 to the original 0.
        QTest::newRow("level 0, 300 typed") << 0 << "300" << 255;
        QTest::newRow("level 0, 12 typed after emptying") << 0 << "12" << 12;
        QTest::newRow("level 7, 42 typed") << 7 << "42" << 42;
    }
    void undoRestoresTheTypedLevelsByte() {
        QFETCH(int, slotLevel);
        QFETCH(QString, typed);
        QFETCH(int, typedLevel);
        QByteArray bytes = romWithSlots();
        putTables(bytes, kWildOffset, tableOf({{1, 1}}), tableOf({{3, 3}, {slotLevel, 16}}),
                  tableOf({{1, 1}}));
        startEditor(bytes);
        loadMap("Route 1");
        QListWidget* day = list(TimeOfDay::Day);
        SpinEdit* field = level(TimeOfDay::Day);
        // Showing slot 0 first puts its level 3 into the field, so the click on slot 1 really
        // changes the field before anything is typed.
        clickLine(day, 0);
        clickLine(day, 1);
        QCOMPARE(day->item(1)->text(), QStringLiteral("Pidgey - %1").arg(slotLevel));
        typeInto(field, typed);
        QCOMPARE(int(state().wild.DaySlots[1].level), typedLevel);
        QVERIFY(state().MapChanged);

        // The key goes to the field and not to the menu: Ctrl+Z in the field has to undo the edit
        // of the map, and one press has to take back the whole typing.
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(state().wild.DaySlots[1].level), slotLevel);
        QCOMPARE(day->item(1)->text(), QStringLiteral("Pidgey - %1").arg(slotLevel));
        // After the undo of a level 0 the field shows 1 again while the slot holds 0. Setting the
        // field here must not count as a new edit.
        QCOMPARE(field->value(), std::max(1, slotLevel));
        QVERIFY(!state().MapChanged);
        // Leaving the field and showing the slot again keeps the byte the undo gave back.
        leaveField(field);
        clickLine(day, 0);
        clickLine(day, 1);
        QCOMPARE(int(state().wild.DaySlots[1].level), slotLevel);
        QVERIFY(!state().MapChanged);
        QCOMPARE(saveRom(), bytes);

        // The redo step has to outlive the clicks on other lines and the save above.
        form->Redo1Click();
        QCOMPARE(int(state().wild.DaySlots[1].level), typedLevel);
        QCOMPARE(field->value(), typedLevel);
        QByteArray expected = bytes;
        // The day table starts at +14 and slot 1 is 2 further on, with its level first.
        expected[kWildOffset + 14 + 2] = char(typedLevel);
        QCOMPARE(saveRom(), expected);
    }

    void keysSelectLinesToo() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        QListWidget* night = list(TimeOfDay::Night);
        clickLine(night, 0);
        // The Down key has to fill the fields in the same way as a click does.
        QTest::keyClick(night, Qt::Key_Down);
        QCOMPARE(selectedRow(night), 1);
        QCOMPARE(combo(TimeOfDay::Night)->currentIndex(), state().wild.NightSlots[1].species - 1);
        QCOMPARE(level(TimeOfDay::Night)->value(), int(state().wild.NightSlots[1].level));
    }

    void pickingASpeciesMarksTheMapChanged() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        const QByteArray before = allTables();
        clickLine(list(TimeOfDay::Night), 2);
        QVERIFY(!state().MapChanged);
        pickSpecies(combo(TimeOfDay::Night), 25);
        QVERIFY(state().MapChanged);
        QCOMPARE(state().wild.NightSlots[2].species, 25);
        QCOMPARE(list(TimeOfDay::Night)->item(2)->text(),
                 QStringLiteral("Pikachu - %1").arg(state().wild.NightSlots[2].level));
        QCOMPARE(selectedRow(list(TimeOfDay::Night)), 2);
        QByteArray expected = before;
        // The night table is at 28 and slot 2 is 4 further on; the species is its second byte, so
        // 28 + 4 + 1 = 33. The level before it has to stay.
        expected[28 + 5] = char(25);
        QCOMPARE(allTables(), expected);

        const QByteArray saved = saveRom();
        // The file is compared in three pieces, to show that the bytes before and after the 42 are
        // the old ones.
        QCOMPARE(saved.mid(kWildOffset, 42), expected);
        QCOMPARE(saved.left(kWildOffset), rom.left(kWildOffset));
        QCOMPARE(saved.mid(kWildOffset + 42), rom.mid(kWildOffset + 42));
    }

    void typingALevelMarksTheMapChanged() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Morning), 5);
        typeInto(level(TimeOfDay::Morning), "42");
        QCOMPARE(state().wild.MorningSlots[5].level, 42);
        QCOMPARE(list(TimeOfDay::Morning)->item(5)->text(),
                 speciesName(state().wild.MorningSlots[5].species) + " - 42");
        QVERIFY(state().MapChanged);
        // Leaving the field must neither lose the typed level nor take the edit back.
        leaveField(level(TimeOfDay::Morning));
        QCOMPARE(state().wild.MorningSlots[5].level, 42);
        QVERIFY(state().MapChanged);
        // Level edits still reach the ROM when it is saved with the map loaded.
        QCOMPARE(saveRom().at(kWildOffset + 10), char(42));
    }

    void levelFieldWithBadText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("storedWhileTyping");
        QTest::addColumn<QString>("shownAfterLeaving");
        QTest::addColumn<int>("storedAfterLeaving");
        // A text that is no number stays in the field when it is left, while a number outside 1 to
        // 255 is replaced by the nearest limit. The slot holds a level from 1 to 255 in both
        // cases.
        QTest::newRow("letters") << "abc" << 1 << "abc" << 1;
        QTest::newRow("empty") << "" << 1 << "" << 1;
        QTest::newRow("above 255") << "300" << 255 << "255" << 255;
        QTest::newRow("zero") << "0" << 1 << "1" << 1;
        QTest::newRow("negative") << "-4" << 1 << "1" << 1;
    }
    // The text must stay as typed while the field is in use, although the slot already holds the
    // level it counts as. Only leaving the field may rewrite the text.
    void levelFieldWithBadText() {
        QFETCH(QString, typed);
        QFETCH(int, storedWhileTyping);
        QFETCH(QString, shownAfterLeaving);
        QFETCH(int, storedAfterLeaving);
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Day), 1);
        SpinEdit* field = level(TimeOfDay::Day);
        const int levelBefore = state().wild.DaySlots[1].level;
        typeInto(field, typed);
        QCOMPARE(field->text(), typed);
        QCOMPARE(int(state().wild.DaySlots[1].level), storedWhileTyping);
        leaveField(field);
        QCOMPARE(field->text(), shownAfterLeaving);
        QCOMPARE(int(state().wild.DaySlots[1].level), storedAfterLeaving);
        QCOMPARE(list(TimeOfDay::Day)->item(1)->text(), slotLineText(state().wild.DaySlots[1]));
        // Compared with the level loaded from the ROM, because a text that leads to the same level
        // is no edit.
        QCOMPARE(state().MapChanged, storedAfterLeaving != levelBefore);
    }

    void editsWithoutASelectedLineWriteNothing() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        const QByteArray before = allTables();
        const QList<QStringList> shown = allLines();
        for (TimeOfDay t : kTimesOfDay) {
            // Giving the list the focus makes a line current, but selects none.
            list(t)->setFocus(Qt::TabFocusReason);
            // The box and the field accept the input, but without a selected line there is no slot
            // to take it.
            pickSpecies(combo(t), 7);
            typeInto(level(t), "99");
            leaveField(level(t));
        }
        QCOMPARE(allTables(), before);
        QCOMPARE(allLines(), shown);
        QVERIFY(!state().MapChanged);
    }

    void randomizeFillsAllSlots() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Morning), 1);
        const int comboBefore = combo(TimeOfDay::Morning)->currentIndex();
        const QString levelBefore = level(TimeOfDay::Morning)->text();
        QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
        QVERIFY(prompts->shown().isEmpty());
        QVERIFY(state().MapChanged);

        RandomGenerator expected;
        for (TimeOfDay t : kTimesOfDay) {
            // Repeats the draws in the page's order: level before species, slots from first to
            // last, morning to night. The default limits 20 to 70 give 51 levels, and 1 to 250
            // give 250 species.
            for (const WildSlot& slot : state().wild.table(t)) {
                QCOMPARE(int(slot.level), 20 + expected.next(51));
                QCOMPARE(int(slot.species), 1 + expected.next(250));
            }
            QCOMPARE(lines(list(t)), expectedLines(state().wild.table(t)));
            QCOMPARE(selectedRow(list(t)), 6);
        }
        // 21 slots with two draws each make 42. If the page had drawn one number more or fewer,
        // the two generators would be out of step here.
        QCOMPARE(NextRandom(1 << 30), expected.next(1 << 30));
        // Each species box and level field shows the slot its list highlights: the last one.
        for (TimeOfDay t : kTimesOfDay) {
            const WildSlot last = state().wild.table(t)[6];
            QCOMPARE(combo(t)->currentIndex(), last.species - 1);
            QCOMPARE(level(t)->value(), int(last.level));
        }
        QVERIFY(combo(TimeOfDay::Morning)->currentIndex() != comboBefore ||
                level(TimeOfDay::Morning)->text() != levelBefore);
        // Clicking the selected line shows the same slot.
        clickLine(list(TimeOfDay::Day), 6);
        QCOMPARE(combo(TimeOfDay::Day)->currentIndex(), state().wild.DaySlots[6].species - 1);
        QCOMPARE(level(TimeOfDay::Day)->value(), int(state().wild.DaySlots[6].level));

        QCOMPARE(saveRom().mid(kWildOffset, 42), allTables());
    }

    // After Randomize an edit in the fields lands on the highlighted slot; undoing the randomizer
    // shows the highlighted slot's old values.
    void editsAfterRandomizeChangeTheHighlightedSlot() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Night), 2);
        const QByteArray before = allTables();
        QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
        const QByteArray randomized = allTables();
        QCOMPARE(selectedRow(list(TimeOfDay::Night)), 6);

        typeInto(level(TimeOfDay::Night), "3");
        QCOMPARE(int(state().wild.NightSlots[6].level), 3);
        QCOMPARE(list(TimeOfDay::Night)->item(6)->text(),
                 slotLineText({3, state().wild.NightSlots[6].species}));
        QByteArray expected = randomized;
        // The level of slot 6 in the night table: 28 + 6 * 2 = 40.
        expected[28 + 12] = char(3);
        QCOMPARE(allTables(), expected);
        leaveField(level(TimeOfDay::Night));

        // The first undo takes back the typed level and the second the whole randomizer, all 21
        // slots at once. Leaving the field has added no step in between.
        form->Undo1Click();
        QCOMPARE(allTables(), randomized);
        form->Undo1Click();
        QCOMPARE(allTables(), before);
        for (TimeOfDay t : kTimesOfDay) {
            QCOMPARE(selectedRow(list(t)), 6);
            const WildSlot last = state().wild.table(t)[6];
            QCOMPARE(combo(t)->currentIndex(), last.species - 1);
            QCOMPARE(level(t)->value(), int(last.level));
        }
        QVERIFY(!state().MapChanged);
        QCOMPARE(saveRom(), rom);
    }

    void randomizeWithTypedRanges_data() {
        QTest::addColumn<QString>("minPoke");
        QTest::addColumn<QString>("maxPoke");
        QTest::addColumn<QString>("minLev");
        QTest::addColumn<QString>("maxLev");
        QTest::addColumn<int>("lowSpecies");
        QTest::addColumn<int>("highSpecies");
        QTest::addColumn<int>("lowLevel");
        QTest::addColumn<int>("highLevel");
        // Equal limits are a valid range with one value: 5 + next(1) is 5 for every slot.
        QTest::newRow("level 5 only") << "1"
                                      << "250"
                                      << "5"
                                      << "5" << 1 << 250 << 5 << 5;
        // Four species, 252 + next(4), none of which has a name.
        QTest::newRow("unnamed species") << "252"
                                         << "255"
                                         << "20"
                                         << "70" << 252 << 255 << 20 << 70;
        // 300 and 999 count as 255, so the species come from 1 + next(255) and the levels from 254
        // + next(2).
        QTest::newRow("typed above 255") << "1"
                                         << "300"
                                         << "254"
                                         << "999" << 1 << 255 << 254 << 255;
    }
    void randomizeWithTypedRanges() {
        QFETCH(QString, minPoke);
        QFETCH(QString, maxPoke);
        QFETCH(QString, minLev);
        QFETCH(QString, maxLev);
        QFETCH(int, lowSpecies);
        QFETCH(int, highSpecies);
        QFETCH(int, lowLevel);
        QFETCH(int, highLevel);
        startEditor(romWithSlots());
        loadMap("Cave");
        typeInto(control<SpinEdit>("MinPoke"), minPoke);
        typeInto(control<SpinEdit>("MaxPoke"), maxPoke);
        typeInto(control<SpinEdit>("MinLev"), minLev);
        typeInto(control<SpinEdit>("MaxLev"), maxLev);
        QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
        // The typed 999 must have turned into the value 255 by the time the button has done its
        // work.
        QCOMPARE(control<SpinEdit>("MaxLev")->value(), highLevel);

        RandomGenerator expected;
        for (TimeOfDay t : kTimesOfDay) {
            for (const WildSlot& slot : state().wild.table(t)) {
                // next(n) gives 0 to n - 1 and both limits belong to the range, hence the + 1: for
                // 20 to 70 that is 20 + next(51).
                QCOMPARE(int(slot.level), lowLevel + expected.next(highLevel - lowLevel + 1));
                QCOMPARE(int(slot.species), lowSpecies + expected.next(highSpecies - lowSpecies + 1));
            }
            QCOMPARE(lines(list(t)), expectedLines(state().wild.table(t)));
        }
        QCOMPARE(NextRandom(1 << 30), expected.next(1 << 30));
        // All species above 251 are without a name, so each line has to start with the dash.
        if (lowSpecies > 251)
            for (const QString& line : lines(list(TimeOfDay::Night)))
                QVERIFY2(line.startsWith(" - "), qPrintable(line));
    }

    void sameDrawsBeforeGiveTheSameSlots_data() {
        QTest::addColumn<int>("drawsBefore");
        QTest::newRow("first click of the run") << 0;
        QTest::newRow("after three property windows") << 3;
    }
    void sameDrawsBeforeGiveTheSameSlots() {
        QFETCH(int, drawsBefore);
        QList<QList<QStringList>> runs;
        for (int run = 0; run < 2; ++run) {
            // A new run of the program: a new main window and the generator as it starts.
            programRandom().reset();
            startEditor(romWithSlots());
            // The results are thrown away. They only move the generator on, so the randomizer
            // starts from a later number, the same one in both runs.
            for (int i = 0; i < drawsBefore; ++i)
                NextRandom(600);
            loadMap("Route 1");
            QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
            runs << allLines();
            // The window of one run has to be gone before the next run begins.
            form.reset();
        }
        QCOMPARE(runs[0], runs[1]);
        // Two runs that both left the slots empty would be equal as well, so the lines are also
        // compared with those of empty tables.
        QVERIFY(runs[0] != QList<QStringList>({expectedLines({}), expectedLines({}), expectedLines({})}));
    }

    void refusedRangesChangeNothing_data() {
        QTest::addColumn<QString>("minPoke");
        QTest::addColumn<QString>("maxPoke");
        QTest::addColumn<QString>("minLev");
        QTest::addColumn<QString>("maxLev");
        QTest::newRow("species") << "100"
                                 << "99"
                                 << "20"
                                 << "70";
        QTest::newRow("levels") << "1"
                                << "250"
                                << "71"
                                << "70";
        QTest::newRow("both") << "200"
                              << "2"
                              << "255"
                              << "1";
        // The minimum 2 is above the 1 that the empty field counts as, so the range is refused.
        QTest::newRow("empty maximum counts as 1") << "2"
                                                   << ""
                                                   << "20"
                                                   << "70";
    }
    // A minimum above its maximum has to be found before the first draw and the first write, so a
    // refusal leaves the slots, the selection and the generator as they were.
    void refusedRangesChangeNothing() {
        QFETCH(QString, minPoke);
        QFETCH(QString, maxPoke);
        QFETCH(QString, minLev);
        QFETCH(QString, maxLev);
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Morning), 3);
        const QByteArray before = allTables();
        const QList<QStringList> shown = allLines();
        typeInto(control<SpinEdit>("MinPoke"), minPoke);
        typeInto(control<SpinEdit>("MaxPoke"), maxPoke);
        typeInto(control<SpinEdit>("MinLev"), minLev);
        typeInto(control<SpinEdit>("MaxLev"), maxLev);
        QTest::mouseClick(control<QPushButton>("RandomizeButton"), Qt::LeftButton);
        QCOMPARE(prompts->texts(Kind::Warning),
                 QStringList({"Minmum value must be smaller than maximum value."}));
        // One warning is enough, also in the row where both ranges are wrong.
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(allTables(), before);
        QCOMPARE(allLines(), shown);
        QCOMPARE(selectedRow(list(TimeOfDay::Morning)), 3);
        // A randomizer run selects the last line of each list, so a list still without a selection
        // shows that none took place.
        QCOMPARE(selectedRow(list(TimeOfDay::Day)), -1);
        QVERIFY(!state().MapChanged);
        // The next number is the first one of a new generator, so the refused click has drawn
        // none.
        QCOMPARE(NextRandom(1 << 30), RandomGenerator().next(1 << 30));
    }

    void readPastTheEndStopsAndIsNeverWrittenBack() {
        startEditor(romWithSlots());
        loadMap("Route 1");
        clickLine(list(TimeOfDay::Morning), 0);
        // Holds an edit before the load that fails, to show that a refused load neither drops it
        // nor writes it.
        pickSpecies(combo(TimeOfDay::Morning), 3);
        const QByteArray tables = allTables();
        const QList<QStringList> shown = allLines();

        // Calls LoadMap() itself, because loadMap() demands that the load succeeds and queues an
        // answer for the held edit.
        QVERIFY(!form->guarded([this] { form->LoadMap("Broken"); }));
        // The offset is 1024 - 20 = 1004 = $03EC. The morning table fills 14 bytes, and at $03FA
        // only 6 of the 14 bytes of the day table are left.
        QCOMPARE(
            prompts->texts(Kind::PlatformError),
            QStringList({"Stream read error: the wild data of \"Broken\" at $03EC (\"Start offset\" in "
                         "Pok\u00e9mons.ini) runs past the end of the ROM (1024 bytes): its day table at "
                         "$03FA cannot be read."}));
        // The refused load adopts nothing: the map shown keeps its slots and its held edit.
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Route 1"));
        QCOMPARE(state().wild.WildOffset, kWildOffset);
        QVERIFY(state().MapChanged);
        QVERIFY(note()->isHidden());
        for (int n = 1; n <= 4; ++n)
            QVERIFY(group(n)->isVisible());
        QCOMPARE(allTables(), tables);
        QCOMPARE(allLines(), shown);
        // Only that edit reaches the file; nothing of the broken map's read does.
        QByteArray expected = rom;
        // The species is the second byte of a slot, so for the first morning slot it is at +1.
        expected[kWildOffset + 1] = char(3);
        const QByteArray saved = saveRom();
        // Slots written at the refused offset would run past the end of the ROM, so the size is
        // compared as well.
        QCOMPARE(saved.size(), rom.size());
        QCOMPARE(saved, expected);
    }
};

// The .moc goes after the class, because a class with Q_OBJECT in a .cpp needs its generated code
// in the same source.
QTEST_MAIN(TestWildPage)
#include "tst_wild_page.moc"
