// The map tester driven as a user drives it: opened from the menu, filled from the map shown,
// trying addresses and showing the test map in the main window.
#include "gui/events/EventPage.h"
#include "gui/events/TWarpForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/map/TTryForm.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
// Large enough for the 90 test bytes at kTest, which end at 0x4A6A. The tests of maps that are too
// big count on the exact end, 0x5000.
constexpr int kRomSize = 0x5000;
constexpr int kTown = 0x400;
constexpr int kWild = 0x600;
constexpr int kTest = 0x4A10;

QRgb tile(int t) {
    // The alpha byte is set to opaque so that the value can be compared directly with a pixel of a
    // grabbed image.
    return TestWorld::tileColor(t & 0xFF) | 0xFF000000u;
}

// The bytes at 0x4A10: blocks 1 to 8 in turn.
QByteArray testBytes() {
    QByteArray bytes;
    // 90 bytes fill a map of 10 x 9. The pattern repeats after 8 and the rows are 10 long, so
    // neighbouring rows differ and a wrong width would show in the picture.
    for (int i = 0; i < 90; ++i)
        bytes.append(char(1 + i % 8));
    return bytes;
}

// "Town" (4 x 3 of tileset 1 at 0x400) with event tables and wild slots, in area "Valley";
// tileset 5 is a second blockset whose block v starts with tile 0x80 + 16 (v - 1).
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    QByteArray blockset5;
    // Eight blocks of 16 tiles each, numbered 0x80 to 0xFF. Each tile number occurs once, so a
    // drawn tile tells which block it came from.
    for (int i = 0; i < 16 * 8; ++i)
        blockset5.append(char(0x80 + i));
    world.setRomBytes(0x900, blockset5);
    world.defineTileset(5, "$900", "8", "tiles.bmp");
    world.addMap("Town", kTown, 4, 3, filled(12, 1), "Town comment");
    world.setRomBytes(0x500, QByteArray::fromHex("0102030405"));
    world.setRomBytes(0x510, QByteArray::fromHex("0203040506"));
    world.setRomBytes(0x520, QByteArray::fromHex("11060712131415161718191A1B"));
    // The offsets are in decimal here: 1280, 1296 and 1312 are 0x500, 0x510 and 0x520, where the
    // three records were just written.
    world.addSection("Events.ini", "Town",
                     {{"Warps", "1"},
                      {"Warp offset", "1280"},
                      {"Singposts", "1"},
                      {"Singpost offset", "1296"},
                      {"Peoples", "1"},
                      {"People offset", "1312"}});
    QByteArray wild;
    // 42 different bytes, 0x40 to 0x69, so that a save that writes wild slots where it should not
    // would show up in a comparison.
    for (int i = 0; i < 42; ++i)
        wild.append(char(0x40 + i));
    world.setRomBytes(kWild, wild);
    world.addSection("Pokémons.ini", "Town", {{"Start offset", QString::number(kWild)}});
    world.defineArea("Valley", {"Town"});
    world.setRomBytes(kTest, testBytes());
}
} // namespace

class TestMapTester : public QObject, private MainWindowTest {
    Q_OBJECT

    EditorState& state() { return form->document().stateForEdit(); }
    PaintSurface* mapBox() { return form->findChild<PaintSurface*>("MapBox"); }
    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    template <typename T> T* control(const char* name) { return form->findChild<T*>(name); }

    // A tester has no parent widget, so it cannot be found through the form and is looked up among
    // the application's top-level windows. Hidden ones are left out, because a closed window may
    // exist a little longer until it is deleted.
    static QList<TTryForm*> testers() {
        QList<TTryForm*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* tester = qobject_cast<TTryForm*>(widget); tester && tester->isVisible())
                found << tester;
        return found;
    }
    // Chooses "Map Tester" in the Utils menu and returns the window that opened.
    TTryForm* openTester() {
        // Several testers can be open at once and the order of the top-level widgets is not fixed,
        // so the new one is found by comparing the lists. The result is null unless exactly one
        // window was added.
        const QList<TTryForm*> before = testers();
        action("TryMap1")->trigger();
        const QList<TTryForm*> after = testers();
        if (after.size() != before.size() + 1) return nullptr;
        for (TTryForm* tester : after)
            if (!before.contains(tester)) return tester;
        return nullptr;
    }
    void openTown() {
        QComboBox* main = control<QComboBox>("MainBox");
        // The area is chosen before the map is looked up in SubBox. A name that is not found gives
        // index -1, no map is shown, and the caption check below fails.
        main->setCurrentIndex(main->findText("Valley"));
        QComboBox* sub = control<QComboBox>("SubBox");
        sub->setCurrentIndex(sub->findText("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }
    // Sets the values from code, without focus or key presses. The tests of clamping have to type
    // into the field instead.
    static void fill(TTryForm* tester, const QString& offset, int width, int height, int tileset) {
        tester->Edit1->setText(offset);
        tester->SpinEdit1->setValue(width);
        tester->SpinEdit2->setValue(height);
        tester->SpinEdit3->setValue(tileset);
    }
    static void clickTry(TTryForm* tester) { QTest::mouseClick(tester->Button1, Qt::LeftButton); }
    // Reads one pixel just inside the top left corner of a cell, so it shows the first tile of the
    // block drawn there.
    QRgb shown(int c, int r) { return mapBox()->grab().toImage().pixel(64 * c + 1, 64 * r + 1); }

private slots:
    void init() {
        QVERIFY(startWindow({.build = buildWorld, .romSize = kRomSize}, {.propertyWindows = true}));
    }
    void cleanup() {
        // A tester without a parent is not deleted by Qt along with the main window, so its
        // closing has to be arranged and is checked after each test.
        QVERIFY(finishWindow());
        // The testers go with the main window.
        QVERIFY(testers().isEmpty());
    }

    void theMenuItemNeedsARomAndHasNoShortcut() {
        // A separate window that has opened no ROM, with prompts of its own. The prompts are
        // declared first, so they outlive the form that refers to them.
        ScriptedPrompts quiet;
        TMainForm fresh(world->files().folderPath(), quiet);
        QAction* item = fresh.findChild<QAction*>("TryMap1");
        QVERIFY(!item->isEnabled());
        QVERIFY(item->shortcut().isEmpty());
        QCOMPARE(item->text(), QStringLiteral("Map Tester"));
        QCOMPARE(fresh.findChild<QAction*>("GameTweaks1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        // The fixture's window has a ROM open, which makes the same item available.
        QVERIFY(action("TryMap1")->isEnabled());
    }

    void beforeAnyMapTheWindowShowsTheMinimum() {
        TTryForm* tester = openTester();
        QVERIFY(tester);
        QCOMPARE(tester->windowTitle(), QStringLiteral("Try Map"));
        QCOMPARE(tester->Edit1->text(), QStringLiteral("000000"));
        QCOMPARE(tester->SpinEdit1->value(), 1);
        QCOMPARE(tester->SpinEdit2->value(), 1);
        QCOMPARE(tester->SpinEdit3->value(), 1);
        // The tester must not block the main window, since the map is shown and painted there
        // while the tester stays open. It stays on top so that a click on the main window does not
        // cover it.
        QVERIFY(!tester->isModal());
        QVERIFY(tester->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!tester->parentWidget());
        // Being the default button lets Enter start a try from any of the fields.
        QVERIFY(tester->Button1->isDefault());
        QCOMPARE(tester->SpinEdit1->maximum(), 105000);
        QCOMPARE(tester->SpinEdit3->maximum(), 50);
    }

    void afterAMapTheWindowShowsThatMap() {
        openTown();
        TTryForm* tester = openTester();
        QVERIFY(tester);
        // The field shows six hexadecimal digits without a prefix, the form in which an address is
        // also typed.
        QCOMPARE(tester->Edit1->text(), QStringLiteral("000400"));
        QCOMPARE(tester->SpinEdit1->value(), 4);
        QCOMPARE(tester->SpinEdit2->value(), 3);
        QCOMPARE(tester->SpinEdit3->value(), 1);
    }

    void trying4A10ShowsTheTestMap() {
        openTown();
        TTryForm* tester = openTester();
        fill(tester, "4A10", 10, 9, 5);
        clickTry(tester);
        QVERIFY2(prompts->shown().isEmpty(), qPrintable(prompts->last()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Querrel - Testing map"));
        QCOMPARE(mapBox()->statusTip(), QStringLiteral("This test map was loaded from 4A10"));
        // 10 x 9 cells of 64 pixels give 640 x 576.
        QCOMPARE(mapBox()->size(), QSize(640, 576));
        QVERIFY(control<QScrollArea>("MapScrollBox")->isVisible());
        // A test map belongs to no entry of the list, so none stays selected.
        QCOMPARE(control<QComboBox>("SubBox")->currentIndex(), -1);
        const QByteArray bytes = testBytes();
        for (int r : {0, 4, 8})
            for (int c : {0, 3, 9}) {
                // For example, row 4, column 3 is byte 43, which holds 1 + 43 % 8 = 4. Block 4 of
                // tileset 5 starts with tile 0x80 + 16 * 3 = 0xB0.
                const int v = bytes[r * 10 + c];
                QCOMPARE(shown(c, r), tile(0x80 + 16 * (v - 1)));
            }
        // The hint survives the drawing: every byte is a block of tileset 5.
        QCOMPARE(mapBox()->statusTip(), QStringLiteral("This test map was loaded from 4A10"));
        // The window stays open for another try.
        QVERIFY(tester->isVisible());
    }

    void afterATestThePagesShowOnlyTheirNotes() {
        openTown();
        // Town has wild slots, so its note starts out not shown. Without this check, the one after
        // the test would prove nothing.
        QVERIFY(!control<QLabel>("NoWildPokemonLabel")->isVisibleTo(form.get()));
        TTryForm* tester = openTester();
        fill(tester, "4A10", 3, 2, 1);
        clickTry(tester);
        // isHidden() looks at the widget's own state, so the check works although its tab page is
        // not in front. isVisible() would be false there in either case.
        QVERIFY(control<QScrollArea>("EventScrollBox")->isHidden());
        QVERIFY(!control<QLabel>("NoEventsLabel")->isHidden());
        for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox4"}) {
            // Searched for under TabSheet3, so that a group of the same name elsewhere in the form
            // cannot be taken for it.
            auto* group = ui(form).TabSheet3()->findChild<QGroupBox*>(name);
            QVERIFY(group);
            QVERIFY(group->isHidden());
        }
        QVERIFY(!control<QLabel>("NoWildPokemonLabel")->isHidden());
        QCOMPARE(state().wild.WildOffset, 0);
        // Painting the test map and saving writes it at its offset, and no wild slots.
        state().wild.MorningSlots[0].level = 0x55;
        // (69, 5) is column 1, row 0, so the byte painted belongs at kTest + 1 in the file.
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, QPoint(64 + 5, 5));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, QPoint(64 + 5, 5));
        QVERIFY(state().MapChanged);
        action("SaveRom1")->trigger();
        const QByteArray saved = world->files().readBytes("rom.gb");
        QCOMPARE(saved.mid(kWild, 42), world->rom().mid(kWild, 42));
        QCOMPARE(quint8(saved[kTest + 1]), quint8(state().paint.CurrentBlock));
        // Town was shown before the test, and its bytes must not receive anything painted on the
        // test map.
        QCOMPARE(saved.mid(kTown, 12), filled(12, 1));
    }

    void refusedAddresses_data() {
        QTest::addColumn<QString>("offset");
        // The field takes bare digits. A "$" is accepted in the definition files, but not here.
        QTest::newRow("dollar") << "$4A10";
        QTest::newRow("0x") << "0x4A10";
        QTest::newRow("empty") << "";
    }
    void refusedAddresses() {
        QFETCH(QString, offset);
        openTown();
        TTryForm* tester = openTester();
        fill(tester, offset, 10, 9, 5);
        clickTry(tester);
        QCOMPARE(prompts->texts(Kind::Warning),
                 QStringList{"Please enter valid map starting address, in hexadecimal."});
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.MapOffset, kTown);
        // The picture still has Town's size: 4 x 3 cells of 64 pixels.
        QCOMPARE(mapBox()->size(), QSize(256, 192));
        QVERIFY(!control<QScrollArea>("EventScrollBox")->isHidden());
    }

    void tooBigAndExactFit() {
        openTown();
        TTryForm* tester = openTester();
        // 6 * 4 = 24 = 0x18 bytes from 0x4FE9 end at 0x5001, one past the ROM. From 0x4FE8 they
        // end at 0x5000 exactly.
        fill(tester, "4FE9", 6, 4, 1);
        clickTry(tester);
        QCOMPARE(prompts->texts(Kind::Warning), QStringList{"Map is too big to be read from file."});
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.MapOffset, kTown);
        // Forgets the first warning, so that the next check speaks for the second try alone.
        prompts->clear();
        tester->Edit1->setText("4FE8");
        clickTry(tester);
        QVERIFY(prompts->shown().isEmpty());
        QCOMPARE(state().map.MapOffset, 0x4FE8);
        // The last 24 bytes of the ROM, read to the very end.
        QCOMPARE(state().map.MapData, world->rom().right(24));
    }

    void anUndefinedTilesetShowsItsErrorBox() {
        openTown();
        TTryForm* tester = openTester();
        // The address and size would fit, so the missing tileset 9 is the one reason to refuse.
        fill(tester, "4A10", 10, 9, 9);
        clickTry(tester);
        QCOMPARE(prompts->texts(Kind::Error),
                 QStringList{"Tileset 9 was not found in \"Tilesets.ini\". Loading will be cancelled."});
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.MapWidth, 4);
    }

    void theTilesetFieldClampsWhenLeft_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("51") << "51" << 50;
        // Text that is no number falls back to the lowest value when the field is left.
        QTest::newRow("not a number") << "x" << 1;
    }
    void theTilesetFieldClampsWhenLeft() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        TTryForm* tester = openTester();
        tester->activateWindow();
        // Keyboard focus goes to a widget of the active window, and activation can take a moment,
        // so the test waits for it before it types.
        QVERIFY(QTest::qWaitForWindowActive(tester));
        SpinEdit* field = tester->SpinEdit3;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        // Moving the focus away makes the field correct its text. The value is read once the focus
        // has really gone.
        tester->Edit1->setFocus();
        QTRY_VERIFY(!field->hasFocus());
        QCOMPARE(field->value(), value);
    }

    // Enter while a typed value is still in its field tries the value clamped.
    void enterTriesTheClampedValues() {
        TTryForm* tester = openTester();
        tester->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(tester));
        tester->Edit1->setText("4A10");
        SpinEdit* field = tester->SpinEdit3;
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        field->selectAll();
        // Typed over the selected text and then tried with Enter, without leaving the field first.
        // The correction made on leaving has not happened yet, so the try itself has to turn 0
        // into 1.
        QTest::keyClicks(field, "0");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(prompts->shown().isEmpty(), qPrintable(prompts->last()));
        QCOMPARE(form->windowTitle(), QStringLiteral("Querrel - Testing map"));
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
    }

    void twoTestersAtOnce() {
        TTryForm* first = openTester();
        TTryForm* second = openTester();
        QVERIFY(first && second && first != second);
        QCOMPARE(testers().size(), 2);
        fill(first, "4A10", 2, 2, 1);
        clickTry(first);
        QCOMPARE(state().map.MapOffset, kTest);
        // Town's own bytes tried as a test map with another tileset. The offset equals that of the
        // named map, but what is shown is still a test.
        fill(second, "400", 4, 3, 5);
        clickTry(second);
        QCOMPARE(state().map.MapOffset, kTown);
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(5));
        QCOMPARE(mapBox()->size(), QSize(256, 192));
        // A window opened now starts from the test map on screen.
        TTryForm* third = openTester();
        QCOMPARE(third->Edit1->text(), QStringLiteral("000400"));
        QCOMPARE(third->SpinEdit3->value(), 5);
        // Close destroys its window only.
        QPointer<TTryForm> closed = first;
        QTest::mouseClick(first->Button2, Qt::LeftButton);
        QTRY_VERIFY(!closed);
        QCOMPARE(testers().size(), 2);
        closed = second;
        // Escape has to destroy the window just as the Close button does, which leaves the third
        // tester alone.
        QTest::keyClick(second, Qt::Key_Escape);
        QTRY_VERIFY(!closed);
        QCOMPARE(testers().size(), 1);
    }

    // The unsaved edits of the map shown before are never dropped without a question.
    void unsavedEditsAreAskedFor_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("written");
        QTest::newRow("yes") << int(Answer::Yes) << true << true;
        QTest::newRow("no") << int(Answer::No) << true << false;
        QTest::newRow("cancel") << int(Answer::Cancel) << false << false;
    }
    void unsavedEditsAreAskedFor() {
        QFETCH(int, answer);
        QFETCH(bool, shown);
        QFETCH(bool, written);
        openTown();
        // Block 3 differs from Town's block 1, so the click makes a real edit and the byte in the
        // ROM tells whether it was accepted.
        state().paint.CurrentBlock = 3;
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(state().MapChanged);
        TTryForm* tester = openTester();
        fill(tester, "4A10", 2, 2, 1);
        // The answer has to be set before the click, because the question appears while the click
        // is being handled.
        prompts->answerConfirm(Answer(answer));
        clickTry(tester);
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{"Accept changes?"});
        QCOMPARE(state().map.MapOffset, shown ? kTest : kTown);
        // Yes writes the painted 3 into the ROM in memory. No and Cancel leave the 1 there.
        QCOMPARE(quint8(state().rom.bytes()[kTown]), quint8(written ? 3 : 1));
        // No keeps the flag set, so the next load asks again.
        QCOMPARE(state().MapChanged, !written);
        // Undo survives a Cancel alone, since the edited map is then still shown. After No the
        // edits are gone and cannot be undone, though the changed mark stays.
        QCOMPARE(action("Undo1")->isEnabled(), !shown);
    }

    void aRefusedTestAsksNothing() {
        openTown();
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, QPoint(5, 5));
        TTryForm* tester = openTester();
        // 0x4FFF + 2 * 2 = 0x5003 is past the end. The map is checked before the question, so the
        // user is not asked to decide about edits for a test that cannot be shown.
        fill(tester, "4FFF", 2, 2, 1);
        clickTry(tester);
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{});
        QCOMPARE(prompts->texts(Kind::Warning), QStringList{"Map is too big to be read from file."});
    }

    void loadingAMapAfterATestReplacesTheTestState() {
        openTown();
        TTryForm* tester = openTester();
        fill(tester, "4A10", 2, 2, 5);
        clickTry(tester);
        QComboBox* sub = control<QComboBox>("SubBox");
        // The test left SubBox without a selection, so choosing Town is a change again. Had the
        // list stayed on Town, Qt would send no currentIndexChanged for the same index and nothing
        // would load.
        sub->setCurrentIndex(sub->findText("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(mapBox()->statusTip(), QStringLiteral("Town comment"));
        QVERIFY(!control<QScrollArea>("EventScrollBox")->isHidden());
        QVERIFY(control<QLabel>("NoWildPokemonLabel")->isHidden());
        QCOMPARE(state().wild.WildOffset, kWild);
    }

    // An open property window shows a record of the map shown before: a test shown closes it, as
    // a map load does; a refused test leaves everything as it was.
    void aTestShownClosesThePropertyWindows_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("test shown") << "4A10" << false;
        QTest::newRow("test refused") << "4FFF" << true;
    }
    void aTestShownClosesThePropertyWindows() {
        QFETCH(QString, offset);
        QFETCH(bool, shownAfter);
        openTown();
        // The event page has to be in front before it can be clicked.
        ui(form).PageControl1()->setCurrentWidget(ui(form).TabSheet2());
        EventPage& page = form->eventPage();
        // Town's warp lies on event cell (2, 1).
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          page.EventBox->mapTo(form.get(), QPoint(2 * 32 + 16, 32 + 16)));
        QVERIFY(page.WarpForm->isVisible());
        TTryForm* tester = openTester();
        fill(tester, offset, 2, 2, 1);
        // A test that goes ahead asks first if the click counted as an edit.
        if (!shownAfter && state().MapChanged) prompts->answerConfirm(Answer::No);
        clickTry(tester);
        // The refused case gets its warning and no question, which is why no answer is prepared
        // for it above.
        QCOMPARE(prompts->texts(Kind::Warning).size(), shownAfter ? 1 : 0);
        QCOMPARE(page.WarpForm->isVisible(), shownAfter);
        QCOMPARE(state().map.MapOffset == kTest, !shownAfter);
    }

    // A test that does not go ahead leaves the map shown, and the lists go on naming it.
    void aTestNotShownKeepsTheListsNamingTheMap_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<int>("tileset");
        QTest::newRow("not hexadecimal") << "XYZ" << 1;
        QTest::newRow("too big") << "4FFF" << 1;
        QTest::newRow("tileset not defined") << "4A10" << 9;
    }
    // The rows of data fail in different checks: reading the address, comparing the size with the
    // ROM, and finding the tileset. None of them may have touched the lists by then.
    void aTestNotShownKeepsTheListsNamingTheMap() {
        QFETCH(QString, offset);
        QFETCH(int, tileset);
        openTown();
        TTryForm* tester = openTester();
        fill(tester, offset, 2, 2, tileset);
        clickTry(tester);
        // The first two rows give a warning and the third an error, so the sum is 1 in each case.
        QCOMPARE(prompts->texts(Kind::Warning).size() + prompts->texts(Kind::Error).size(), 1);
        QCOMPARE(control<QComboBox>("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(control<QComboBox>("SubBox")->currentText(), QStringLiteral("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
        prompts->clear();
    }

    void theWindowFitsItsTextsAndTheScreen() {
        TTryForm* tester = openTester();
        for (QWidget* child : tester->findChildren<QWidget*>()) {
            // A label narrower than its size hint would cut off its text, which can happen with
            // another font or style.
            if (auto* label = qobject_cast<QLabel*>(child))
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->objectName()));
            if (auto* button = qobject_cast<QPushButton*>(child))
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
            // A child's geometry is relative to its own parent, which may be a group inside the
            // window, so it is moved into the tester's coordinates before the comparison.
            QVERIFY2(tester->rect().contains(
                         child->geometry().translated(child->parentWidget()->mapTo(tester, QPoint()))),
                     qPrintable(child->objectName()));
        }
        const QRect screen = tester->screen()->availableGeometry();
        // The frame counts too: the title bar must lie within the part of the screen left free by
        // the desktop's own bars.
        QVERIFY(screen.contains(tester->frameGeometry()));
    }
};

// Widgets need a QApplication, which this macro provides and the guiless one does not.
QTEST_MAIN(TestMapTester)
#include "tst_maptester.moc"
