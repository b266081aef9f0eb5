// The configuration editor driven as a user would: clicks, keys and scripted answers, checked
// against the INI text on disk.
#include "IniEditorFixture.h"
#include "core/common/SafeFile.h"
#include "core/config/IniFile.h"
#include "core/map/AreaMaps.h"
#include "gui/events/EventPage.h"
#include "gui/events/TPeopleForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cerrno>
#include <cstring>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
// The refusal of an address field whose text, with "$" put in front, is not a number.
QString notHex(const QString& field, const QString& dollarText) {
    // The caller passes the text with the "$" already in front. A field holding $5000 therefore
    // needs "$$5000" here: the editor adds its own "$" to what was typed, and the refusal quotes
    // the result.
    return field + QStringLiteral(": '") + dollarText +
           QStringLiteral(
               "' is not a valid integer value; type the address in hexadecimal digits, without a prefix.");
}

// The rows come in the order shown, so a comparison with this list checks the sorting as well as
// the content.
QStringList items(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}
} // namespace

// Each test works on the folder that init() fills, and may add to it before open(). It then drives
// the controls by object name through click(), clickEntry() and type(), and compares the INI
// files, the lists and the recorded prompts. A test has to use up the answers it queued and clear
// the platform errors it expected, because cleanup() fails it otherwise.
class TestIniEditor : public IniEditorFixture {
    Q_OBJECT

    QListWidget* list(const char* name) { return control<QListWidget>(name); }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    SpinEdit* spin(const char* name) { return control<SpinEdit>(name); }

    // A misspelt name ends the program through qFatal in control(), so it cannot pass for a click
    // that had no effect.
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // A missing entry marks the test as failed, but QVERIFY2 returns from this helper alone and
    // the calling test runs on. The failure reported here is then the one to look at first, not
    // those that follow from it.
    void clickEntry(const char* listName, const QString& text) {
        QListWidget* l = list(listName);
        const auto found = l->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        // visualItemRect() gives a place in the viewport as it is scrolled at that moment. Without
        // scrolling first, an entry further down, as in the list of 256 hide/show names, would be
        // clicked outside the visible part.
        l->scrollToItem(found.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    }
    // Replaces the text by keys: focus, select all, erase, then one key per character. Unlike
    // QLineEdit::setText() this counts as editing by the user and raises textEdited. An empty text
    // leaves the field erased.
    void type(QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // A number field's text set as it is, unclamped, as while it is typed.
    static void setText(SpinEdit* field, const QString& text) {
        field->findChild<QLineEdit*>()->setText(text);
    }
    // Finds an entry as clickEntry() does but has to return a point, so a missing entry ends the
    // program instead of failing the test.
    QPoint entryCentre(QListWidget* l, const QString& text) {
        const auto found = l->findItems(text, Qt::MatchExactly);
        if (found.isEmpty()) qFatal("no entry %s", qPrintable(text));
        l->scrollToItem(found.first());
        return l->visualItemRect(found.first()).center();
    }
    // A press on one entry, dragged to another and released there.
    void pressDragRelease(const char* listName, const QString& from, const QString& to) {
        QListWidget* l = list(listName);
        // Each position is worked out right before its own event, because entryCentre() may scroll
        // the list and so move the entries under an earlier result.
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, entryCentre(l, from));
        QTest::mouseMove(l->viewport(), entryCentre(l, to));
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, entryCentre(l, to));
    }
    // Needed by tests that depend on a field gaining or losing the focus: in a window that is not
    // active, hasFocus() stays false and leaving a field goes unnoticed.
    void activate() {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    QByteArray file(const QString& name) { return world->files().readBytes(name); }
    // Every section and key with its value, in file order; blank lines do not count.
    QStringList iniContent(const QString& name) {
        const IniFile f = ini(name);
        QStringList lines;
        for (const QString& section : f.ReadSections()) {
            lines << u'[' + section + u']';
            for (const QString& key : f.ReadSection(section))
                lines << key + u'=' + f.ReadString(section, key, {});
        }
        return lines;
    }
    // Lets bytes kept from an earlier state be compared with iniContent(): they are written to
    // scratch.ini in the test's folder and read back by the same route. Each call overwrites that
    // file.
    QStringList iniContentOf(const QByteArray& bytes) {
        world->files().writeBytes("scratch.ini", bytes);
        return iniContent("scratch.ini");
    }
    // Builds an IniFile of its own on the file in the test's folder, so a check does not rest on
    // what the editor holds in memory. Call it again after a later click instead of keeping the
    // old object.
    IniFile ini(const QString& name) { return IniFile(world->files().folderPath() / name.toStdString()); }
    // Passes when this is the one platform error on record. The record is then cleared, since
    // cleanup() fails a test that leaves an error behind. On a mismatch QCOMPARE returns before
    // the clearing, so cleanup() reports the same error once more.
    void expectPlatformError(const QString& text) {
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{text});
        prompts->clear();
    }

private slots:
    void init() {
        startWorld();
        // The arguments are name, tileset, start offset, width, height and comment. 18960 is 4A10
        // in hexadecimal, the form the fields show. The maps are defined out of alphabetical
        // order, so the order in the file (Town, Cave, Route) differs from the one in the sorted
        // lists (Cave, Route, Town).
        world->defineMap(QStringLiteral("Town"), 1, 18960, 10, 9, QStringLiteral("home"));
        world->defineMap(QStringLiteral("Cave"), 0, 0x100, 80, 61);
        world->defineMap(QStringLiteral("Route"), 2, 0x200, 4, 4);
        // The small letter in "east" matters: by character code "West" would come first, while the
        // lists are expected to sort without regard to case and put east on top.
        world->defineArea(QStringLiteral("West"), {QStringLiteral("Town"), QStringLiteral("Route")});
        world->defineArea(QStringLiteral("east"),
                          {QStringLiteral("Route"), QStringLiteral("Cave"), QStringLiteral("Town")});
        // This entry holds what tells a rewritten entry from an untouched one: 300 signposts where
        // the count field stops at 255, a decimal 4096 beside offsets with "$", and a key the
        // editor does not know. A rewrite turns them into 255 and $1000 and drops Extra.
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Town"),
                          {{"Warps", "3"},
                           {"Singposts", "300"},
                           {"Peoples", "1"},
                           {"Warp Offset", "4096"},
                           {"Singpost Offset", "$2000"},
                           {"People Offset", "$3000"},
                           {"Extra", "x"}});
        // Settings stands in the same file as the wild data of the maps and holds no start offset,
        // so the wild data list has one entry that is not a map.
        world->addSection(QStringLiteral("Pokémons.ini"), QStringLiteral("Settings"), {{"Grid", "1"}});
        world->addSection(QStringLiteral("Pokémons.ini"), QStringLiteral("Town"), {{"Start Offset", "$500"}});
        // Only entry 0 gets a name; the other 255 have none in the file.
        world->addSection(QStringLiteral("HideShow.ini"), QStringLiteral("Hidden/Shown"), {{"0", "ball"}});
    }
    void cleanup() {
        // finish() destroys the editor before its main window. The prompts outlive both, so the
        // errors recorded while the windows closed are still there for the next check.
        QVERIFY2(finish(), "a queued answer was not asked for");
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
    }

    void opensOnFirstAreaWithItsMaps() {
        open();
        QCOMPARE(items(list("CategoryList")), (QStringList{"east", "West"}));
        QCOMPARE(list("CategoryList")->currentRow(), 0);
        QCOMPARE(edit("CategoryNameEdit")->text(), QStringLiteral("east"));
        QCOMPARE(items(list("ContentsList")), (QStringList{"Cave", "Route", "Town"}));
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));
        QCOMPARE(items(list("PokemonList")), (QStringList{"Settings", "Town"}));
        // The list has 256 rows whatever the file holds. A row without a stored name shows its own
        // number, as row 5 does.
        QCOMPARE(list("ShowHideList")->count(), 256);
        QCOMPARE(list("ShowHideList")->item(0)->text(), QStringLiteral("ball"));
        QCOMPARE(list("ShowHideList")->item(5)->text(), QStringLiteral("5"));
        // An area is selected on opening but no map, so the map fields still show their starting
        // values: address 0, size 1 and a caption without an offset.
        QVERIFY(list("MapList")->selectedItems().isEmpty());
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("0"));
        QCOMPARE(spin("XSizeSpin")->value(), 1);
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), QStringLiteral("End Address:"));
    }

    // Every caption fits its control in the font in use, and every control lies inside its group.
    void windowWholeAndReadable() {
        open();
        for (QWidget* w : form->findChildren<QWidget*>()) {
            // isVisibleTo() asks whether a control would be seen within the form, so parts hidden
            // on purpose are skipped. A widget without a parent has no rectangle to be measured
            // against.
            if (!w->isVisibleTo(form.get()) || !w->parentWidget()) continue;
            const QRect inParent = w->parentWidget()->rect();
            // The position is checked for these kinds only, which leaves out the inner parts of
            // other widgets, such as scroll bars and viewports.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QListWidget*>(w) ||
                qobject_cast<QLineEdit*>(w) || qobject_cast<SpinEdit*>(w) || qobject_cast<QGroupBox*>(w))
                QVERIFY2(inParent.contains(w->geometry()), qPrintable(w->objectName()));
            const QFontMetrics fm(w->font());
            if (auto* label = qobject_cast<QLabel*>(w))
                QVERIFY2(fm.horizontalAdvance(label->text()) <= label->width(), qPrintable(w->objectName()));
            // A button's caption has to leave 8 pixels to spare, while labels and group titles may
            // fill their width exactly.
            if (auto* button = qobject_cast<QPushButton*>(w))
                QVERIFY2(fm.horizontalAdvance(button->text()) + 8 <= button->width(),
                         qPrintable(w->objectName()));
            if (auto* group = qobject_cast<QGroupBox*>(w))
                QVERIFY2(fm.horizontalAdvance(group->title()) <= group->width(), qPrintable(w->objectName()));
        }
        // Labels end before the field beside them.
        for (const auto& [label, field] :
             {std::pair{"Label3", "StartAddressEdit"}, std::pair{"Label6", "TilesetNumberSpin"},
              std::pair{"Label7", "CommentEdit"}, std::pair{"Label17", "CategoryNameEdit"},
              std::pair{"Label19", "PokemonAddress"}, std::pair{"Label2", "NameEdit"}})
            QVERIFY2(control<QLabel>(label)->geometry().right() < control<QWidget>(field)->x(), label);
        // The hide/show list shows at least the eight lines it was made for.
        QListWidget* hideShow = list("ShowHideList");
        // The viewport is measured, not the list, so the frame around it does not count towards
        // the eight rows.
        QVERIFY(hideShow->viewport()->height() >= 8 * hideShow->visualItemRect(hideShow->item(0)).height());
    }

    void menuOpensEditorModally() {
        main = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        QStringList mapsShown;
        bool modal = false;
        // The timer is set before trigger(), which does not return while the modal editor is open.
        // It fires inside the editor's own event loop, takes down what the checks need and closes
        // the editor, which lets trigger() return. The map names have to be copied there, because
        // the editor no longer exists afterwards.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* editor = qobject_cast<TIniForm*>(w);
                if (!editor || !editor->isVisible()) continue;
                modal = editor->isModal() && !editor->parentWidget();
                mapsShown = items(editor->MapList);
                editor->close();
            }
        });
        main->findChild<QAction*>("Inieditor1")->trigger();
        // If the timer found no visible editor, modal still has its starting value and the test
        // fails here.
        QVERIFY(modal);
        QCOMPARE(mapsShown, (QStringList{"Cave", "Route", "Town"}));
        // Destroyed on closing.
        QVERIFY(main->findChildren<TIniForm*>().isEmpty());
    }

    void opensWithoutAreas() {
        // Main.Ini holds the areas alone. With it emptied, the map list is still complete, since
        // that comes from Maps.Ini.
        world->files().writeText("Main.Ini", "");
        open();
        QCOMPARE(list("CategoryList")->count(), 0);
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));
        QCOMPARE(list("ShowHideList")->count(), 256);
    }

    // Refused once; the field goes back to what it held before the character, so the next keys
    // are taken as usual.
    void hideShowNameOutsideLatin1Refused_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("after");
        QTest::newRow("at the end") << 4 << "ballx";
        QTest::newRow("in the middle") << 2 << "baxll";
        QTest::newRow("at the start") << 0 << "xball";
    }
    void hideShowNameOutsideLatin1Refused() {
        QFETCH(int, cursor);
        QFETCH(QString, after);
        open();
        // This window exists because open() creates the property windows unless told otherwise;
        // with openExposed() it would not have been made.
        QComboBox* when = main->eventPage().PeopleForm->WhenBox;
        clickEntry("ShowHideList", "ball");
        const QByteArray before = file("HideShow.ini");
        QLineEdit* field = edit("ShowHideDescriptionEdit");
        field->setFocus();
        field->setCursorPosition(cursor);
        // No key produces the euro sign on its own, so the event carries Key_unknown and the sign
        // as its text. The sign is U+20AC, beyond U+00FF, where Latin-1 ends.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString::fromUtf8("€"), Qt::NoModifier);
        QCOMPARE(field->text(), QStringLiteral("ball"));
        // The text alone is not enough: with the cursor moved to the end, the x typed next would
        // give ballx instead of baxll in the middle row.
        QCOMPARE(field->cursorPosition(), cursor);
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(prompts->texts(Kind::PlatformError).last().contains("U+20AC"));
        prompts->clear();
        // A name shows up in four places: the field, HideShow.ini, the editor's list and the box
        // in the person window. A refusal has to leave all four alone, and the accepted key
        // further down has to change all four.
        QCOMPARE(file("HideShow.ini"), before);
        QCOMPARE(list("ShowHideList")->item(0)->text(), QStringLiteral("ball"));
        QCOMPARE(when->itemText(0), QStringLiteral("ball"));

        QTest::keyClick(field, Qt::Key_X);
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{});
        QCOMPARE(field->text(), after);
        QCOMPARE(ini("HideShow.ini").ReadString("Hidden/Shown", "0", {}), after);
        QCOMPARE(list("ShowHideList")->item(0)->text(), after);
        QCOMPARE(when->itemText(0), after);
    }

    // A paste holding such a character is refused whole.
    void hideShowPasteOutsideLatin1Refused() {
        open();
        clickEntry("ShowHideList", "ball");
        QLineEdit* field = edit("ShowHideDescriptionEdit");
        field->setFocus();
        field->selectAll();
        prompts->clear();
        // insert() replaces the selection in one step, as a paste does. The ü exists in Latin-1
        // and the arrow does not, so taking over only the storable characters would leave SüdNord
        // in place of ball.
        field->insert(QString::fromUtf8("Süd→Nord"));
        QCOMPARE(field->text(), QStringLiteral("ball"));
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        prompts->clear();
        QCOMPARE(ini("HideShow.ini").ReadString("Hidden/Shown", "0", {}), QStringLiteral("ball"));
        field->selectAll();
        // The same word without the arrow is stored, which shows that the arrow and not the ü was
        // the reason for the refusal.
        field->insert(QString::fromUtf8("Süd"));
        QCOMPARE(ini("HideShow.ini").ReadString("Hidden/Shown", "0", {}), QString::fromUtf8("Süd"));
    }

    void mapShownInHexSavedWithDollar() {
        open();
        clickEntry("MapList", "Town");
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("4A10"));
        // The end is the offset of the last square, start + width x height - 1: 18960 + 10 x 9 - 1
        // = 19049, which is 4A69.
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), QStringLiteral("End Offset: 4A69"));
        click("SaveMapButton");
        // The string shows the spelling in the file, hexadecimal with "$", and the integer that
        // this spelling reads back as the same number.
        QCOMPARE(ini("Maps.Ini").ReadString("Town", "Start Offset", {}), QStringLiteral("$4A10"));
        QCOMPARE(ini("Maps.Ini").ReadInteger("Town", "Start Offset", 0), 18960);
        QCOMPARE(ini("Maps.Ini").ReadString("Town", "Comment", {}), QStringLiteral("home"));
        // The event entry is rewritten too, under the editor's spellings and without unknown keys.
        QCOMPARE(ini("Events.ini").ReadString("Town", "Warp Offset", {}), QStringLiteral("$1000"));
        QVERIFY(!ini("Events.ini").ReadSection("Town").contains("Extra"));
    }

    // After a Save the caption gives the end of the map as stored, not as it was when clicked;
    // a refused Save stores nothing and leaves it as it was.
    void endOffsetFollowsTheSavedMap_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("caption");
        // Counted from 4A10: 10 x 72 - 1 = 719 is 2CF and gives 4CDF. In the next row 200 x 9 - 1
        // = 1799 is 707 and gives 5117. The moved map keeps its 90 squares, so 5000 + 59 gives
        // 5059.
        QTest::newRow("72 rows") << "4A10" << 10 << 72 << "End Offset: 4CDF";
        QTest::newRow("wider") << "4A10" << 200 << 9 << "End Offset: 5117";
        QTest::newRow("moved") << "5000" << 10 << 9 << "End Offset: 5059";
        // The height of 72 would change the caption if the Save went through. The "$" makes the
        // address unreadable, so the caption stays at the 4A69 of the stored map.
        QTest::newRow("refused") << "$5000" << 10 << 72 << "End Offset: 4A69";
    }
    void endOffsetFollowsTheSavedMap() {
        QFETCH(QString, start);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, caption);
        open();
        clickEntry("MapList", "Town");
        edit("StartAddressEdit")->setText(start);
        spin("XSizeSpin")->setValue(width);
        spin("YSizeSpin")->setValue(height);
        click("SaveMapButton");
        // The leading "$" marks the one row whose Save is refused; its error is cleared here so
        // that cleanup() finds none.
        if (start.startsWith(u'$')) {
            QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
            prompts->clear();
        } else {
            QCOMPARE(ini("Maps.Ini").ReadInteger("Town", "Y Size", 0), height);
        }
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), caption);
    }

    void areaListingUndefinedMap() {
        // The area names a map that Maps.Ini does not define. It has to be added before open(),
        // which reads the areas.
        world->defineArea(QStringLiteral("Attic"), {QStringLiteral("Ghost")});
        open();
        clickEntry("CategoryList", "Attic");
        clickEntry("ContentsList", "Ghost");
        // Ghost is listed in the area but has no row in the map list, and the position -1 for "not
        // found" is what the error reports. No map may end up selected instead.
        expectPlatformError(QStringLiteral("List index out of bounds (-1)"));
        QVERIFY(list("MapList")->selectedItems().isEmpty());
    }

    void deleteAreaWithoutAsking() {
        open();
        clickEntry("CategoryList", "West");
        click("DeleteCategoryButton");
        // No answer was queued before the click, unlike in the tests that delete a map: an area
        // goes without a question.
        QCOMPARE(ini("Main.Ini").ReadSections(), QStringList{"east"});
        QCOMPARE(items(list("CategoryList")), QStringList{"east"});
        // The name and the contents go on showing the deleted area, though no entry is selected
        // any more. deleteThenSaveInEveryGroup() checks that a Save in this state writes nothing.
        QCOMPARE(edit("CategoryNameEdit")->text(), QStringLiteral("West"));
        QCOMPARE(items(list("ContentsList")), (QStringList{"Route", "Town"}));
    }

    // The fields hold every size and tileset the map loader takes, shown and saved as stored; a
    // stored value beyond them is refused by Save by name, never changed.
    void storedSizesAndTilesetsKept_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tileset");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("wide, tileset 0") << 80 << 61 << 0 << "";
        QTest::newRow("72 rows") << 10 << 72 << 17 << "";
        QTest::newRow("largest") << 255 << 255 << 255 << "";
        // 300 comes from the file, so the field has to show it as it is. Only a value typed by the
        // user is brought back into the range, as typedSizesClampedOrRefused() checks.
        QTest::newRow("too wide") << 300 << 9 << 1
                                  << "X Size: 300 is out of range, it must be from 1 to 255.";
        QTest::newRow("no rows") << 10 << 0 << 1 << "Y Size: 0 is out of range, it must be from 1 to 255.";
        QTest::newRow("tileset past a byte")
            << 10 << 9 << 256 << "Tileset Number: 256 is out of range, it must be from 0 to 255.";
    }
    void storedSizesAndTilesetsKept() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, tileset);
        QFETCH(QString, refusal);
        world->defineMap(QStringLiteral("Hall"), tileset, 0x100, width, height);
        open();
        clickEntry("MapList", "Hall");
        QCOMPARE(spin("XSizeSpin")->value(), width);
        QCOMPARE(spin("YSizeSpin")->value(), height);
        QCOMPARE(spin("TilesetNumberSpin")->value(), tileset);
        // The caption is worked out even for sizes that Save refuses. With 0 rows it is 256 + 0 -
        // 1 = 255, shown as FF, one below the start at 100; with 255 x 255 it is 65280, shown as
        // FF00.
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(),
                 QStringLiteral("End Offset: ") + QString::number(0x100 + width * height - 1, 16).toUpper());
        // Joining the two files lets one comparison cover both, since a map Save can write to
        // either.
        const QByteArray before = file("Maps.Ini") + file("Events.ini");
        click("SaveMapButton");
        if (!refusal.isEmpty()) {
            expectPlatformError(refusal);
            QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
            return;
        }
        const IniFile maps = ini("Maps.Ini");
        // A default of -1 lies outside every field's range, so a missing key cannot pass for a
        // stored tileset 0.
        QCOMPARE(maps.ReadInteger("Hall", "X Size", -1), width);
        QCOMPARE(maps.ReadInteger("Hall", "Y Size", -1), height);
        QCOMPARE(maps.ReadInteger("Hall", "Tileset", -1), tileset);
    }

    // A value typed beyond a field's range is clamped, visibly, as the field is left; one still
    // being typed when Save is pressed is refused by name, not changed.
    void typedSizesClampedOrRefused() {
        open();
        // The clamping below depends on the field losing the focus, and that needs an active
        // window.
        activate();
        clickEntry("MapList", "Route");
        type(spin("XSizeSpin"), "300");
        type(spin("TilesetNumberSpin"), "0");
        // Moving the focus on is what makes the size field correct itself: 300 becomes 255, the
        // upper end of its range. The Save after it then stores a value the user has seen.
        edit("CommentEdit")->setFocus();
        QCOMPARE(spin("XSizeSpin")->text(), QStringLiteral("255"));
        click("SaveMapButton");
        QCOMPARE(ini("Maps.Ini").ReadInteger("Route", "X Size", -1), 255);
        QCOMPARE(ini("Maps.Ini").ReadInteger("Route", "Tileset", -1), 0);

        const QByteArray before = file("Maps.Ini");
        // The text is put in without giving the field the focus, so nothing is left when the
        // button is clicked and no clamping takes place. Save meets the 256 itself and has to
        // refuse it.
        setText(spin("YSizeSpin"), "256");
        click("SaveMapButton");
        expectPlatformError(QStringLiteral("Y Size: 256 is out of range, it must be from 1 to 255."));
        QCOMPARE(file("Maps.Ini"), before);
    }

    // Save checks every field as New does, and refuses naming the field before anything is written.
    void saveRefusesAFieldItCannotStore_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("start with $") << "StartAddressEdit"
                                      << "$5000" << notHex("Start Address", "$$5000");
        QTest::newRow("start empty") << "StartAddressEdit"
                                     << "" << notHex("Start Address", "$");
        QTest::newRow("start with 0x") << "StartAddressEdit"
                                       << "0x4A10" << notHex("Start Address", "$0x4A10");
        QTest::newRow("warps with $") << "WarpsAddressEdit"
                                      << "$1000" << notHex("Warp offset", "$$1000");
        QTest::newRow("signposts not hex") << "SingpostsAddressEdit"
                                           << "20G0" << notHex("Signpost offset", "$20G0");
        QTest::newRow("people empty") << "PeopleAddressEdit"
                                      << "" << notHex("People offset", "$");
    }
    void saveRefusesAFieldItCannotStore() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        open();
        clickEntry("MapList", "Town");
        // The two files are kept apart here because the event group's Save, tried at the end, is
        // held against Events.ini alone.
        const QByteArray mapsBefore = file("Maps.Ini");
        const QByteArray eventsBefore = file("Events.ini");
        type(edit(qPrintable(field)), text);
        click("SaveMapButton");
        expectPlatformError(refusal);
        QCOMPARE(file("Maps.Ini"), mapsBefore);
        QCOMPARE(file("Events.ini"), eventsBefore);
        // The lists are compared as well as the files: a refused Save must not rename, move or add
        // a row.
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));
        QCOMPARE(items(list("EventList")), QStringList{"Town"});
        // The event group's own Save refuses its fields the same way.
        if (field != "StartAddressEdit") {
            // Reached in the rows for the warp, signpost and people offsets; the start address is
            // not a field of the event group. The refused map Save left the typed text in place,
            // so the same refusal is due a second time.
            click("SaveEventButton");
            expectPlatformError(refusal);
            QCOMPARE(file("Events.ini"), eventsBefore);
        }
    }

    void wildSaveRefusesAnAddressItCannotStore() {
        open();
        clickEntry("PokemonList", "Town");
        const QByteArray before = file("Pokémons.ini");
        type(edit("PokemonAddress"), "$500");
        click("SavePokemonButton");
        expectPlatformError(notHex("Pokémon Address", "$$500"));
        QCOMPARE(file("Pokémons.ini"), before);
        // Without a prefix the digits are taken as hexadecimal: 6A0 is 1696. The same field and
        // button now succeed, so the refusal before came from the text alone.
        type(edit("PokemonAddress"), "6A0");
        click("SavePokemonButton");
        QCOMPARE(ini("Pokémons.ini").ReadInteger("Town", "Start Offset", 0), 0x6A0);
    }

    // After a delete the fields show the entry now highlighted, so Save rewrites that map alone:
    // the deleted map is not re-created, and no event entry moves to another name.
    void deleteThenSaveWritesTheHighlightedMap() {
        // Cave gets an event entry that differs from Town's, 2 warps against 3. If Save wrote
        // fields left over from the deleted Town, the numbers would show it.
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Cave"),
                          {{"Warps", "2"}, {"Warp Offset", "$700"}});
        open();
        clickEntry("MapList", "Town");
        // The answer has to be queued before the click, since the question comes up and is
        // answered while the click is being handled.
        prompts->answerConfirm(Answer::Yes);
        click("DeleteMapButton");
        // Town was the last of Cave, Route and Town. The highlight goes to the first row and not
        // to Route, its neighbour, and the fields have to go with it.
        QCOMPARE(list("MapList")->currentItem()->text(), QStringLiteral("Cave"));
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Cave"));
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("100"));
        QCOMPARE(spin("XSizeSpin")->value(), 80);
        QCOMPARE(spin("NumberOfWarpsSpin")->value(), 2);
        click("SaveMapButton");
        const IniFile maps = ini("Maps.Ini");
        // The file had Town, Cave, Route. Town is gone, and Cave stands last because saving writes
        // its section anew at the end.
        QCOMPARE(maps.ReadSections(), (QStringList{"Route", "Cave"}));
        QCOMPARE(maps.ReadInteger("Cave", "Start Offset", 0), 0x100);
        QCOMPARE(maps.ReadInteger("Cave", "X Size", 0), 80);
        QCOMPARE(maps.ReadInteger("Cave", "Y Size", 0), 61);
        const IniFile events = ini("Events.ini");
        QCOMPARE(events.ReadInteger("Cave", "Warps", 0), 2);
        QCOMPARE(events.ReadInteger("Cave", "Warp Offset", 0), 0x700);
        // The deleted map's entry stays as it was stored, unknown key and all.
        QCOMPARE(events.ReadInteger("Town", "Singposts", 0), 300);
        QCOMPARE(events.ReadString("Town", "Extra", {}), QStringLiteral("x"));
    }

    // Delete then Save in each group: the deleted entry is not written back, and no other entry
    // takes the fields that still show it.
    void deleteThenSaveInEveryGroup_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("deleteButton");
        QTest::addColumn<QString>("saveButton");
        QTest::newRow("areas") << "CategoryList"
                               << "West"
                               << "DeleteCategoryButton"
                               << "SaveCategotyButton";
        QTest::newRow("events") << "EventList"
                                << "Town"
                                << "DeleteEventButton"
                                << "SaveEventButton";
        QTest::newRow("wild data") << "PokemonList"
                                   << "Town"
                                   << "DeletePokemonButton"
                                   << "SavePokemonButton";
    }
    void deleteThenSaveInEveryGroup() {
        QFETCH(QString, listName);
        QFETCH(QString, entry);
        QFETCH(QString, deleteButton);
        QFETCH(QString, saveButton);
        // Every group gets another entry besides the one to be deleted. The list is then not empty
        // afterwards, so the -1 in the error comes from the missing selection, and a Save that
        // fell back on a neighbour would change a file.
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Cave"), {{"Warps", "2"}});
        world->addSection(QStringLiteral("Pokémons.ini"), QStringLiteral("Cave"), {{"Start Offset", "$600"}});
        world->defineArea(QStringLiteral("Zeta"), {QStringLiteral("Cave")});
        open();
        clickEntry(listName.toLatin1().constData(), entry);
        click(deleteButton.toLatin1().constData());
        // Taken after the delete, which changes a file itself. From here on nothing may change, in
        // the group's own file or in the other three.
        const QByteArray afterDelete =
            file("Main.Ini") + file("Maps.Ini") + file("Events.ini") + file("Pokémons.ini");
        click(saveButton.toLatin1().constData());
        expectPlatformError(QStringLiteral("List index out of bounds (-1)"));
        QCOMPARE(file("Main.Ini") + file("Maps.Ini") + file("Events.ini") + file("Pokémons.ini"),
                 afterDelete);
    }

    void deletingTheLastMapClearsTheFields() {
        // Replaces the folder and the prompts that init() prepared by empty ones, so that a single
        // map can be deleted down to none. This has to come before open(), because the main window
        // refers to both.
        startWorld();
        world->defineMap(QStringLiteral("Lone"), 3, 0x300, 7, 8, QStringLiteral("only"));
        open();
        clickEntry("MapList", "Lone");
        prompts->answerConfirm(Answer::Yes);
        click("DeleteMapButton");
        QCOMPARE(list("MapList")->count(), 0);
        // With no entry left to show, the fields go back to the values they have when the editor
        // opens without a selected map. What was typed or shown for Lone must not remain, or it
        // would look like a map still there.
        QCOMPARE(edit("NameEdit")->text(), QString());
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("0"));
        QCOMPARE(spin("XSizeSpin")->value(), 1);
        QCOMPARE(spin("YSizeSpin")->value(), 1);
        QCOMPARE(spin("TilesetNumberSpin")->value(), 1);
        QCOMPARE(edit("CommentEdit")->text(), QString());
        QCOMPARE(control<QLabel>("EndAddressLabel")->text(), QStringLiteral("End Address:"));
        const QByteArray before = file("Maps.Ini");
        click("SaveMapButton");
        // The cleared fields hold values that Save would accept, apart from the name; it is the
        // missing selection that stops it.
        expectPlatformError(QStringLiteral("List index out of bounds (-1)"));
        QCOMPARE(file("Maps.Ini"), before);
    }

    // A rename onto a name the files already hold (letter case and blanks aside) is refused, as
    // New refuses it, and changes nothing.
    void renameOntoAnExistingName_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("saveButton");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("area") << "CategoryList"
                              << "West"
                              << "CategoryNameEdit"
                              << "SaveCategotyButton"
                              << "east"
                              << "Category \"east\" already exists.";
        // The blanks are cut off before the comparison, which ignores case, so " WEST " meets
        // West. The message quotes the trimmed name in the case the user typed.
        QTest::newRow("area, other case and blanks") << "CategoryList"
                                                     << "east"
                                                     << "CategoryNameEdit"
                                                     << "SaveCategotyButton"
                                                     << " WEST "
                                                     << "Category \"WEST\" already exists.";
        QTest::newRow("map") << "MapList"
                             << "Route"
                             << "NameEdit"
                             << "SaveMapButton"
                             << "Town"
                             << "Map \"Town\" already exists.";
        QTest::newRow("map, other case") << "MapList"
                                         << "Town"
                                         << "NameEdit"
                                         << "SaveMapButton"
                                         << "cave "
                                         << "Map \"cave\" already exists.";
        // Ghost has events but no map. The name is free in Maps.Ini, yet Town's event entry would
        // move with the rename and land on the one already stored, so Events.ini has to be checked
        // too.
        QTest::newRow("map onto another event entry") << "MapList"
                                                      << "Town"
                                                      << "NameEdit"
                                                      << "SaveMapButton"
                                                      << "Ghost"
                                                      << "Events for \"Ghost\" already exist.";
    }
    void renameOntoAnExistingName() {
        QFETCH(QString, list);
        QFETCH(QString, entry);
        QFETCH(QString, nameField);
        QFETCH(QString, saveButton);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Ghost"), {{"Warps", "1"}});
        open();
        const auto allFiles = [this] { return file("Main.Ini") + file("Maps.Ini") + file("Events.ini"); };
        const QByteArray before = allFiles();
        // The fetched column named list hides the helper of the same name, so the helper is called
        // through this.
        const QStringList listed = items(this->list(qPrintable(list)));
        clickEntry(qPrintable(list), entry);
        edit(qPrintable(nameField))->setText(typed);
        click(qPrintable(saveButton));
        // A name that is taken comes as an Error, a value that cannot be stored as a
        // PlatformError. Only the second kind has to be cleared before cleanup().
        QCOMPARE(prompts->texts(Kind::Error), QStringList{refusal});
        QCOMPARE(allFiles(), before);
        QCOMPARE(items(this->list(qPrintable(list))), listed);
    }

    // A rename that only changes the letter case is no clash with the entry itself.
    void renameToOtherLetterCaseOfItself() {
        open();
        clickEntry("CategoryList", "West");
        edit("CategoryNameEdit")->setText("WEST");
        click("SaveCategotyButton");
        // West stood before east in the file. The renamed section is written anew and so comes
        // last.
        QCOMPARE(ini("Main.Ini").ReadSections(), (QStringList{"east", "WEST"}));
        clickEntry("MapList", "Route");
        edit("NameEdit")->setText("ROUTE");
        click("SaveMapButton");
        QVERIFY(prompts->texts(Kind::Error).isEmpty());
        QCOMPARE(ini("Maps.Ini").ReadInteger("ROUTE", "Start Offset", 0), 0x200);
        // Section names are found in either letter case, so the lookup before this would also
        // succeed on the old spelling. The list shows that the new one took effect.
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "ROUTE", "Town"}));
    }

    // A renamed map's definition is written under its new name before the old one goes: a
    // write failing at any point of the rename leaves the map defined under its old name.
    void aFailedRenameKeepsTheMapDefined_data() {
        QTest::addColumn<int>("failingWrite");
        // The five keys under the new name, then the erase of the old section.
        for (int nth = 1; nth <= 6; ++nth)
            QTest::addRow("file write %d fails", nth) << nth;
    }
    void aFailedRenameKeepsTheMapDefined() {
        QFETCH(int, failingWrite);
        open();
        clickEntry("MapList", "Route");
        edit("NameEdit")->setText("Path");
        // From here on the given write of a file fails at its last step with "no space left on
        // device". It is armed right before the click, so that writes made earlier do not count.
        SafeFileFaults::failAt(SafeFileFaults::Step::Commit, failingWrite, ENOSPC);
        click("SaveMapButton");
        // Disarmed before the first check: a failing check returns from the test, and the fault
        // would then hit whichever test writes next.
        SafeFileFaults::reset();
        // The errors are copied and cleared before they are examined, so that a failed check here
        // does not make cleanup() report them as well.
        const QStringList errors = prompts->texts(Kind::PlatformError);
        prompts->clear();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("Maps.Ini")), qPrintable(errors.first()));
        // Rows 1 to 5 stop while Path is being written and row 6 stops at the erasing of Route. In
        // all of them Route must still read as defined, whatever there is of Path.
        const IniFile maps = ini("Maps.Ini");
        QCOMPARE(maps.ReadInteger("Route", "Start Offset", 0), 0x200);
        QCOMPARE(maps.ReadInteger("Route", "X Size", 0), 4);
        QCOMPARE(maps.ReadInteger("Route", "Y Size", 0), 4);
        QCOMPARE(maps.ReadInteger("Route", "Tileset", -1), 2);
    }

    // The map's event entry, shown in the fields, goes with a rename the same way: a failed
    // write leaves it whole under one name or the other.
    void aFailedRenameKeepsTheEventEntry_data() {
        QTest::addColumn<int>("failingWrite");
        // The six keys under the new name, then the erase of the old entry.
        for (int nth = 1; nth <= 7; ++nth)
            QTest::addRow("file write %d fails", nth) << nth;
    }
    void aFailedRenameKeepsTheEventEntry() {
        QFETCH(int, failingWrite);
        open();
        clickEntry("MapList", "Town");
        edit("NameEdit")->setText("Village");
        SafeFileFaults::failAt(SafeFileFaults::Step::Commit, failingWrite, ENOSPC);
        click("SaveMapButton");
        SafeFileFaults::reset();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        prompts->clear();
        QCOMPARE(errors.size(), 1);
        // The failing write is counted over all files. That even the first one belongs to
        // Events.ini shows the order of the Save: the event entry moves before the map's own
        // section. The Route test above meets Maps.Ini at once because Route has no event entry.
        QVERIFY2(errors.first().contains(QStringLiteral("Events.ini")), qPrintable(errors.first()));
        const IniFile events = ini("Events.ini");
        // Tells whether a section holds the complete entry. The signpost count is left out on
        // purpose: it is 300 under the old name and 255 under the new one, as the field cannot
        // hold more, so no single number fits both.
        const auto whole = [&](const char* section) {
            return events.ReadInteger(section, "Warps", 0) == 3 &&
                   events.ReadInteger(section, "Peoples", 0) == 1 &&
                   events.ReadInteger(section, "Warp Offset", 0) == 4096 &&
                   events.ReadInteger(section, "Singpost Offset", 0) == 0x2000 &&
                   events.ReadInteger(section, "People Offset", 0) == 0x3000;
        };
        // A partly written Village passes as long as Town is still complete. In the last row
        // Village is complete and only the erasing of Town failed.
        QVERIFY2(whole("Town") || whole("Village"), qPrintable(file("Events.ini")));
    }

    // A renamed area, too, is written under its new name before the old one goes.
    void aFailedRenameKeepsTheArea_data() {
        QTest::addColumn<int>("failingWrite");
        // The two maps under the new name, then the erase of the old section.
        for (int nth = 1; nth <= 3; ++nth)
            QTest::addRow("file write %d fails", nth) << nth;
    }
    void aFailedRenameKeepsTheArea() {
        QFETCH(int, failingWrite);
        open();
        clickEntry("CategoryList", "West");
        edit("CategoryNameEdit")->setText("North");
        SafeFileFaults::failAt(SafeFileFaults::Step::Commit, failingWrite, ENOSPC);
        click("SaveCategotyButton");
        SafeFileFaults::reset();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        prompts->clear();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("Main.Ini")), qPrintable(errors.first()));
        // West has to keep both maps in their stored order, even when North already holds one or
        // both of them.
        QCOMPARE(mapsOfArea(ini("Main.Ini"), QStringLiteral("West")), (QStringList{"Town", "Route"}));
    }

    void removingAndSavingRenumbers() {
        open();
        clickEntry("ContentsList", "Route");
        click("RemoveContentButton");
        click("SaveCategotyButton");
        const IniFile mainIni = ini("Main.Ini");
        // The keys of an area are its map numbers, from 1 and without gaps. With Route taken out,
        // Cave and Town have to move up to 1 and 2 instead of keeping the numbers they had among
        // three.
        QCOMPARE(mainIni.ReadSection("east"), (QStringList{"1", "2"}));
        QCOMPARE(mainIni.ReadString("east", "1", {}), QStringLiteral("Cave"));
        QCOMPARE(mainIni.ReadString("east", "2", {}), QStringLiteral("Town"));
        // Every map removed: the area leaves the file but stays listed.
        for (const char* name : {"Cave", "Town"}) {
            clickEntry("ContentsList", name);
            click("RemoveContentButton");
        }
        click("SaveCategotyButton");
        QVERIFY(!ini("Main.Ini").ReadSections().contains("east"));
        // The file cannot hold an area without maps, but the list still offers it, so maps can be
        // added to it again.
        QVERIFY(items(list("CategoryList")).contains("east"));
    }

    void renamingAnAreaMovesItToItsSortedPlace() {
        open();
        // The editor opens with the first area, east, selected and shown, so no entry has to be
        // clicked before the name is typed over.
        type(edit("CategoryNameEdit"), "Zulu");
        click("SaveCategotyButton");
        QCOMPARE(ini("Main.Ini").ReadSections(), (QStringList{"West", "Zulu"}));
        // Town was the third map of east and is the third of Zulu, so the maps went along with the
        // new name.
        QCOMPARE(ini("Main.Ini").ReadString("Zulu", "3", {}), QStringLiteral("Town"));
        QCOMPARE(items(list("CategoryList")), (QStringList{"West", "Zulu"}));
        // The entry moved from the first row to the last, and the highlight has to move with it.
        // If it stayed on row 0, the next Save would write the fields over West.
        QCOMPARE(list("CategoryList")->currentItem()->text(), QStringLiteral("Zulu"));
    }

    void newAreaSavedWithMaps() {
        open();
        type(edit("CategoryNameEdit"), "North");
        click("NewCategoryButton");
        // North sorts between east and West without regard to case.
        QCOMPARE(items(list("CategoryList")), (QStringList{"east", "North", "West"}));
        clickEntry("CategoryList", "North");
        // The new area starts empty, though the three maps of east were on show when it was made.
        QVERIFY(items(list("ContentsList")).isEmpty());
        clickEntry("MapList", "Route");
        // Adding takes the map selected in the map list and puts it into the area that is shown.
        // The file changes only with the Save that follows.
        click("AddContentButton");
        click("SaveCategotyButton");
        QCOMPARE(ini("Main.Ini").ReadString("North", "1", {}), QStringLiteral("Route"));
        // A second "New" with a name listed in another letter case is refused.
        type(edit("CategoryNameEdit"), "WEST");
        click("NewCategoryButton");
        QCOMPARE(prompts->texts(Kind::Error), QStringList{"Category \"WEST\" already exists."});
    }

    void renamingMovesMapAndEventSections() {
        open();
        const QByteArray mainBefore = file("Main.Ini");
        clickEntry("MapList", "Town");
        type(edit("NameEdit"), "City");
        click("SaveMapButton");
        const IniFile maps = ini("Maps.Ini");
        QVERIFY(!maps.ReadSections().contains("Town"));
        QCOMPARE(maps.ReadInteger("City", "Start Offset", 0), 0x4A10);
        const IniFile events = ini("Events.ini");
        QVERIFY(!events.ReadSections().contains("Town"));
        // The list is compared in full and in order: the six keys as the editor writes them, and
        // Extra gone.
        QCOMPARE(events.ReadSection("City"), (QStringList{"Warps", "Singposts", "Peoples", "Warp Offset",
                                                          "Singpost Offset", "People Offset"}));
        QCOMPARE(events.ReadString("City", "Warp Offset", {}), QStringLiteral("$1000"));
        // The stored 300 was shown as 255, the most the count field holds, and the Save took it
        // from the field.
        QCOMPARE(events.ReadInteger("City", "Singposts", 0), 255);
        // Areas name their maps, and renaming a map does not follow it there: Main.Ini stays the
        // same byte for byte and goes on listing Town.
        QCOMPARE(file("Main.Ini"), mainBefore);
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "City", "Route"}));
        QCOMPARE(list("MapList")->currentItem()->text(), QStringLiteral("City"));
    }

    void mapWithoutEventsKeepsEventFields() {
        open();
        clickEntry("MapList", "Town");
        QCOMPARE(spin("NumberOfWarpsSpin")->value(), 3);
        QCOMPARE(spin("NumberOfSingpostsSpin")->value(), 255);
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("1000"));
        QVERIFY(!control<QPushButton>("NewEventButton")->isEnabled());
        QVERIFY(control<QPushButton>("SaveEventButton")->isEnabled());
        clickEntry("MapList", "Route");
        // Route has no event entry, so the event fields go on showing Town's numbers. The buttons
        // make the difference: New is offered, while Save and Delete are off, so Town's numbers
        // cannot be stored or deleted by way of Route.
        QCOMPARE(spin("NumberOfWarpsSpin")->value(), 3);
        QCOMPARE(edit("PeopleAddressEdit")->text(), QStringLiteral("3000"));
        QVERIFY(control<QPushButton>("NewEventButton")->isEnabled());
        QVERIFY(!control<QPushButton>("SaveEventButton")->isEnabled());
        QVERIFY(!control<QPushButton>("DeleteEventButton")->isEnabled());
    }

    // The fields follow the entry highlighted at the release, and Save writes that map.
    void pressDraggedToAnotherMap() {
        open();
        // Starting from a third map makes sure that the fields show neither the pressed nor the
        // released entry beforehand.
        clickEntry("MapList", "Cave");
        pressDragRelease("MapList", "Town", "Route");
        QCOMPARE(list("MapList")->currentItem()->text(), QStringLiteral("Route"));
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Route"));
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("200"));
        // The tileset is 2 for Route and 1 for Town, so this also tells the entry of the release
        // from that of the press.
        QCOMPARE(spin("TilesetNumberSpin")->value(), 2);
        // Route has no event entry: the buttons say so.
        QVERIFY(control<QPushButton>("NewEventButton")->isEnabled());
        QVERIFY(!control<QPushButton>("SaveEventButton")->isEnabled());
        click("SaveMapButton");
        const IniFile maps = ini("Maps.Ini");
        QCOMPARE(maps.ReadSections(), (QStringList{"Town", "Cave", "Route"}));
        QCOMPARE(maps.ReadInteger("Route", "Start Offset", 0), 0x200);
        QCOMPARE(maps.ReadInteger("Route", "Tileset", 0), 2);
        // The press began on Town. If the fields and the highlight went apart, a Save could put
        // one map's values under the other's name, so Town is checked down to its comment.
        QCOMPARE(maps.ReadInteger("Town", "Start Offset", 0), 18960);
        QCOMPARE(maps.ReadString("Town", "Comment", {}), QStringLiteral("home"));
    }

    void pressDragReleaseInEveryList_data() {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("areas") << "CategoryList"
                               << "east"
                               << "West"
                               << "CategoryNameEdit"
                               << "West";
        // Releasing on a map in an area's contents shows that map in the map fields, so the field
        // to look at belongs to another group.
        QTest::newRow("maps of the area") << "ContentsList"
                                          << "Town"
                                          << "Cave"
                                          << "NameEdit"
                                          << "Cave";
        // Route's offset is stored as $10, by the section added in the test, and is shown without
        // the "$".
        QTest::newRow("events") << "EventList"
                                << "Town"
                                << "Route"
                                << "WarpsAddressEdit"
                                << "10";
        // Settings has no start offset, so the field shows 0 instead of keeping Town's 500.
        QTest::newRow("wild data") << "PokemonList"
                                   << "Town"
                                   << "Settings"
                                   << "PokemonAddress"
                                   << "0";
        QTest::newRow("hide/show") << "ShowHideList"
                                   << "ball"
                                   << "2"
                                   << "ShowHideDescriptionEdit"
                                   << "2";
    }
    void pressDragReleaseInEveryList() {
        QFETCH(QString, listName);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Route"),
                          {{"Warps", "1"}, {"Warp Offset", "$10"}});
        open();
        const QByteArray name = listName.toLatin1();
        pressDragRelease(name.constData(), from, to);
        // The highlight and the field are checked together: either alone could be right while the
        // other still belongs to the entry that was pressed.
        QCOMPARE(list(name.constData())->currentItem()->text(), to);
        QCOMPARE(edit(field.toLatin1().constData())->text(), shown);
    }

    void keysMoveTheFields() {
        open();
        clickEntry("MapList", "Cave");
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Cave"));
        QTest::keyClick(list("MapList"), Qt::Key_Down);
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Route"));
        QTest::keyClick(list("MapList"), Qt::Key_End);
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Town"));
        // The event fields follow the keys too. Route, passed on the way, has no event entry, so
        // Town's offset can only come from the row reached last.
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("1000"));
        // Nothing is current in this list yet, so the first Down lands on row 0 and it takes the
        // second to reach row 1.
        QTest::keyClick(list("ShowHideList"), Qt::Key_Down);
        QTest::keyClick(list("ShowHideList"), Qt::Key_Down);
        QCOMPARE(list("ShowHideList")->currentRow(), 1);
        QCOMPARE(edit("ShowHideDescriptionEdit")->text(), QStringLiteral("1"));
    }

    // A click on the entry already selected reads it again: the fields drop what was typed.
    void clickOnTheSelectedMapReadsItAgain() {
        open();
        clickEntry("MapList", "Town");
        type(edit("CommentEdit"), "typed");
        // Clicking the row that is already current changes neither the row nor the selection, so
        // the rereading has to hang on the click itself.
        clickEntry("MapList", "Town");
        QCOMPARE(edit("CommentEdit")->text(), QStringLiteral("home"));
    }

    void tabbingIntoAListWithNothingSelected_data() {
        QTest::addColumn<QString>("listName");
        for (const char* name : {"CategoryList", "MapList", "EventList", "PokemonList", "ShowHideList"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void tabbingIntoAListWithNothingSelected() {
        QFETCH(QString, listName);
        open();
        activate();
        QListWidget* l = list(listName.toLatin1().constData());
        {
            // The list's signals are held back while the selection is removed, so the editor does
            // not react to the removal. What the checks see is then the effect of the focus alone.
            const QSignalBlocker blocker(l);
            l->setCurrentRow(-1);
            l->clearSelection();
        }
        const QByteArray before = file("Main.Ini") + file("Maps.Ini") + file("Events.ini") +
                                  file("Pokémons.ini") + file("HideShow.ini");
        const QStringList fieldsBefore = {
            edit("CategoryNameEdit")->text(), edit("NameEdit")->text(),
            edit("StartAddressEdit")->text(), edit("WarpsAddressEdit")->text(),
            edit("PokemonAddress")->text(),   edit("ShowHideDescriptionEdit")->text()};
        l->setFocus(Qt::TabFocusReason);
        // The focus can arrive with a later event, so the check is repeated for a while instead of
        // being made once.
        QTRY_VERIFY(l->hasFocus());
        // An item view may make an entry current when the focus comes in. Here that must not
        // select an entry, fill a field or write a file: a user passing through with the tab key
        // has chosen nothing.
        QVERIFY(l->selectedItems().isEmpty());
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{});
        // One field of each group is compared, so an entry taken up by any of the five lists would
        // show.
        QCOMPARE((QStringList{edit("CategoryNameEdit")->text(), edit("NameEdit")->text(),
                              edit("StartAddressEdit")->text(), edit("WarpsAddressEdit")->text(),
                              edit("PokemonAddress")->text(), edit("ShowHideDescriptionEdit")->text()}),
                 fieldsBefore);
        QCOMPARE(file("Main.Ini") + file("Maps.Ini") + file("Events.ini") + file("Pokémons.ini") +
                     file("HideShow.ini"),
                 before);
    }

    // The event fields show another map's entry when the map is saved: the map's own entry keeps
    // its own values (under the new name when renamed), the other entry is not touched, and the
    // event group goes on showing the other entry.
    void mapSaveWhileTheEventFieldsShowAnotherEntry_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("same name") << "Route";
        QTest::newRow("renamed") << "Road";
    }
    void mapSaveWhileTheEventFieldsShowAnotherEntry() {
        QFETCH(QString, newName);
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Route"),
                          {{"Warps", "1"}, {"Warp Offset", "$10"}, {"Singposts", "2"}, {"Peoples", "0"}});
        open();
        const QByteArray townBefore = ini("Events.ini").ReadSection("Town").join(',').toLatin1();
        clickEntry("MapList", "Route");
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("10"));
        // Clicking the map filled both groups with Route. This click replaces the event fields
        // only, so the editor now shows the map Route beside the events of Town, the state this
        // test is about.
        clickEntry("EventList", "Town");
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("1000"));
        type(edit("NameEdit"), newName);
        click("SaveMapButton");

        const IniFile events = ini("Events.ini");
        if (newName != "Route") QVERIFY(!events.ReadSections().contains("Route"));
        // The order of the keys is that of a rewritten entry, not the one in which the section was
        // added, where Warp Offset came second.
        QCOMPARE(events.ReadSection(newName), (QStringList{"Warps", "Singposts", "Peoples", "Warp Offset",
                                                           "Singpost Offset", "People Offset"}));
        // The values follow the key order checked above. Counts are plain numbers and offsets
        // hexadecimal with "$". Route's entry had no signpost and no people offset, and these are
        // written as $0, not as the $2000 and $3000 that the fields show for Town.
        const QStringList own = {"1", "2", "0", "$10", "$0", "$0"};
        QStringList values;
        for (const QString& key : events.ReadSection(newName))
            values << events.ReadString(newName, key, {});
        QCOMPARE(values, own);
        // Town's entry as it was, with its unknown key and its count above 255.
        QCOMPARE(events.ReadSection("Town").join(',').toLatin1(), townBefore);
        // The comparison before this covers only the keys. The 300 shows that the values were left
        // alone too, as a rewrite from the fields would have made it 255.
        QCOMPARE(events.ReadString("Town", "Singposts", {}), QStringLiteral("300"));
        QCOMPARE(ini("Maps.Ini").ReadInteger(newName, "Start Offset", 0), 0x200);

        // The event group still shows Town, and its Save writes Town's entry, not the map's.
        QCOMPARE(items(list("EventList")), (QStringList{newName, "Town"}));
        QCOMPARE(list("EventList")->currentItem()->text(), QStringLiteral("Town"));
        // Being current and being selected are separate states of a list. Both must be on Town, or
        // the next Save of the event group would find no entry or the wrong one.
        QVERIFY(list("EventList")->currentItem()->isSelected());
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("1000"));
        type(edit("PeopleAddressEdit"), "3100");
        click("SaveEventButton");
        QCOMPARE(ini("Events.ini").ReadInteger("Town", "People Offset", 0), 0x3100);
        QCOMPARE(ini("Events.ini").ReadString(newName, "Warp Offset", {}), QStringLiteral("$10"));
        QCOMPARE(ini("Events.ini").ReadString(newName, "People Offset", {}), QStringLiteral("$0"));
    }

    // Saving right after clicking the map and saving after clicking another event entry in
    // between give the same files.
    void mapSaveSameFilesWhicheverEntryIsShown_data() { mapSaveWhileTheEventFieldsShowAnotherEntry_data(); }
    void mapSaveSameFilesWhicheverEntryIsShown() {
        QFETCH(QString, newName);
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Route"),
                          {{"Warps", "1"}, {"Warp Offset", "$10"}, {"Extra", "y"}});
        const QByteArray mapsBefore = file("Maps.Ini");
        const QByteArray eventsBefore = file("Events.ini");
        // Runs one Save from the same starting point and returns the content of both files. The
        // files are put back before the editor is opened again, so each run reads the original
        // entries and not the result of the run before.
        const auto save = [&](bool clickOtherEntry) {
            world->files().writeBytes("Maps.Ini", mapsBefore);
            world->files().writeBytes("Events.ini", eventsBefore);
            close();
            open();
            clickEntry("MapList", "Route");
            if (clickOtherEntry) clickEntry("EventList", "Town");
            type(edit("NameEdit"), newName);
            click("SaveMapButton");
            // Both files are read before the next run overwrites them.
            return std::pair{iniContent("Maps.Ini"), iniContent("Events.ini")};
        };
        const auto direct = save(false);
        // Two Saves that wrote nothing would also agree, so the first has to have changed
        // something. It does even under the same name, because Route's Extra key is dropped.
        QVERIFY(direct.second != iniContentOf(eventsBefore));
        QCOMPARE(save(true), direct);
    }

    // The map's own entry, shown and edited in the fields, is saved from the fields.
    void mapSaveWritesItsOwnShownEntryFromTheFields() {
        open();
        // Cave has no event entry. Passing through it first makes sure that Town's entry is shown
        // because of the second click.
        clickEntry("MapList", "Cave");
        clickEntry("MapList", "Town");
        // 7 differs from the stored 3. A Save that copied the stored entry, as it does for an
        // entry not on show, would leave the 3.
        type(spin("NumberOfWarpsSpin"), "7");
        click("SaveMapButton");
        QCOMPARE(ini("Events.ini").ReadInteger("Town", "Warps", 0), 7);
        QCOMPARE(ini("Events.ini").ReadString("Town", "Singpost Offset", {}), QStringLiteral("$2000"));
    }

    // Blanks around a name and its letter case do not make another map: the files store the
    // name trimmed and compare it without regard to case.
    void existingNameWithBlanks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blank after") << "Town "
                                     << "Town";
        QTest::newRow("blank before, other case") << " town"
                                                  << "town";
        // The name is stored without the tab as well as the blanks, so this too is the map Town.
        QTest::newRow("tab and blanks") << "\tTOWN  "
                                        << "TOWN";
    }
    void existingNameWithBlanks() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open();
        const QByteArray before = file("Maps.Ini") + file("Events.ini");
        // Set and not typed, because a tab sent as a key would move the focus on instead of
        // entering the field.
        edit("NameEdit")->setText(typed);
        type(edit("StartAddressEdit"), "ABC");
        click("NewMapButton");
        QCOMPARE(prompts->texts(Kind::Error),
                 QStringList{QStringLiteral("Map \"%1\" already exists.").arg(shown)});
        QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));

        // A pasted definition under that name is the existing map: asked first, No keeps it.
        prompts->setClipboardText(QStringLiteral("Querrel Clipboard Data\r\n%1\r\n100\r\n2\r\n3\r\n4\r\nc\r\n"
                                                 "1\r\n1\r\n1\r\n10\r\n20\r\n30\r\n")
                                      .arg(typed));
        // The pasted text still has the blanks around the name, while the question quotes it
        // without them and finds the existing map.
        prompts->answerConfirm(Answer::No);
        click("PasteMapButton");
        QCOMPARE(
            prompts->texts(Kind::Confirm),
            QStringList{
                QStringLiteral("Map \"%1\" already exits. Do you want to overwrite it's info?").arg(shown)});
        QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));

        // Yes, twice: the one map and its one event entry take the pasted values.
        prompts->answerConfirm(Answer::Yes);
        prompts->answerConfirm(Answer::Yes);
        click("PasteMapButton");
        QCOMPARE(prompts->texts(Kind::Confirm).last(),
                 QStringLiteral("Events for \"%1\" already exits. Do you want to overwrite event info?")
                     .arg(shown));
        const IniFile maps = ini("Maps.Ini");
        // Three sections as before: the pasted values went into the map that was there instead of
        // adding a fourth under another spelling.
        QCOMPARE(maps.ReadSections().size(), 3);
        QCOMPARE(maps.ReadInteger("Town", "Start Offset", 0), 0x100);
        QCOMPARE(maps.ReadInteger("Town", "Tileset", 0), 4);
        QCOMPARE(ini("Events.ini").ReadSections(), QStringList{"Town"});
        QCOMPARE(ini("Events.ini").ReadInteger("Town", "People Offset", 0), 0x30);
        // The map is listed in the spelling of the pasted text, while the event entry keeps the
        // one it was stored under.
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", shown}));
        QCOMPARE(items(list("EventList")), QStringList{"Town"});
    }

    void existingAreaWithBlanks() {
        open();
        // The name differs from the stored one by the blanks alone, so the refusal shows that they
        // are removed before the comparison.
        edit("CategoryNameEdit")->setText(" West ");
        click("NewCategoryButton");
        QCOMPARE(prompts->texts(Kind::Error), QStringList{"Category \"West\" already exists."});
        QCOMPARE(items(list("CategoryList")), (QStringList{"east", "West"}));
    }

    // A new name with blanks around it is listed as the files store it.
    void newNameListedAsStored() {
        open();
        edit("NameEdit")->setText("  Lake ");
        type(edit("StartAddressEdit"), "1F0");
        click("NewMapButton");
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Lake", "Route", "Town"}));
        QCOMPARE(list("MapList")->currentItem()->text(), QStringLiteral("Lake"));
        QCOMPARE(ini("Maps.Ini").ReadInteger("Lake", "Start Offset", 0), 0x1F0);
        // Clicking the new row reads the map back by its listed name. This works only if the list
        // and the file agree on the name without the blanks.
        clickEntry("MapList", "Lake");
        QCOMPARE(edit("NameEdit")->text(), QStringLiteral("Lake"));
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("1F0"));
    }

    void nothingSelected_data() {
        QTest::addColumn<QString>("button");
        // NewPokemonButton stands among the Save and Delete buttons because it makes wild data for
        // the selected map, and so needs a selection too.
        for (const char* b : {"SaveCategotyButton", "DeleteCategoryButton", "AddContentButton",
                              "SaveMapButton", "DeleteMapButton", "SaveEventButton", "DeleteEventButton",
                              "NewPokemonButton", "SavePokemonButton", "DeletePokemonButton"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void nothingSelected() {
        QFETCH(QString, button);
        open();
        // Only the areas start with a selected entry; in the other lists nothing is selected on
        // opening.
        list("CategoryList")->clearSelection();
        const QByteArray before =
            file("Main.Ini") + file("Maps.Ini") + file("Events.ini") + file("Pokémons.ini");
        click(button.toLatin1().constData());
        expectPlatformError(QStringLiteral("List index out of bounds (-1)"));
        QCOMPARE(file("Main.Ini") + file("Maps.Ini") + file("Events.ini") + file("Pokémons.ini"), before);
    }

    void newMapAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("stored"); // empty: refused
        // New stores the address as a decimal number, 496 for 1F0, whereas Save writes it in
        // hexadecimal with "$".
        QTest::newRow("hex") << "1F0"
                             << "496";
        QTest::newRow("dollar typed") << "$1F0"
                                      << "";
        QTest::newRow("0x typed") << "0x1F0"
                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void newMapAddress() {
        QFETCH(QString, address);
        QFETCH(QString, stored);
        open();
        type(edit("NameEdit"), "Lake");
        type(edit("StartAddressEdit"), address);
        click("NewMapButton");
        // The list shows Lake in every row of the table, accepted or refused. The file is what
        // tells the two outcomes apart.
        QVERIFY(items(list("MapList")).contains("Lake"));
        if (stored.isEmpty()) {
            // With an empty address the quoted text is a lone "$".
            expectPlatformError(notHex("Start Address", "$" + address));
            QVERIFY(!ini("Maps.Ini").ReadSections().contains("Lake"));
        } else {
            QCOMPARE(ini("Maps.Ini").ReadString("Lake", "Start Offset", {}), stored);
            QCOMPARE(list("MapList")->currentItem()->text(), QStringLiteral("Lake"));
        }
    }

    void deleteMapAsks() {
        open();
        clickEntry("MapList", "Route");
        const QByteArray before = file("Maps.Ini");
        prompts->answerConfirm(Answer::No);
        click("DeleteMapButton");
        QCOMPARE(file("Maps.Ini"), before);
        prompts->answerConfirm(Answer::Yes);
        click("DeleteMapButton");
        // Both questions are on record, the one answered No and this one; the last belongs to the
        // delete that went through.
        QCOMPARE(prompts->texts(Kind::Confirm).last(),
                 QStringLiteral("Are you sure that you want to delete map \"Route\"?"));
        QVERIFY(!ini("Maps.Ini").ReadSections().contains("Route"));
        // Deleting a map does not touch the areas: West still names Route as its second map, so it
        // lists a map that is no longer defined.
        QVERIFY(ini("Main.Ini").ReadString("West", "2", {}) == "Route");
    }

    void settingsDeletedWithGrid() {
        open();
        clickEntry("PokemonList", "Settings");
        QCOMPARE(edit("PokemonAddress")->text(), QStringLiteral("0"));
        // No answer is queued, because wild data is deleted without a question. Settings goes as a
        // whole section, its Grid key included.
        click("DeletePokemonButton");
        QVERIFY(!ini("Pokémons.ini").ReadSections().contains("Settings"));
        QCOMPARE(items(list("PokemonList")), QStringList{"Town"});
    }

    void wildDataNewAndSave() {
        open();
        clickEntry("MapList", "Town");
        click("NewPokemonButton");
        // Town has wild data from init(), so New only gives this notice. Cave has none, and the
        // same button makes an entry for it below.
        QCOMPARE(prompts->texts(Kind::Information),
                 QStringList{"Wild Pokémon data for selected map already exists."});
        clickEntry("MapList", "Cave");
        click("NewPokemonButton");
        clickEntry("PokemonList", "Cave");
        type(edit("PokemonAddress"), "7F00");
        click("SavePokemonButton");
        QCOMPARE(ini("Pokémons.ini").ReadInteger("Cave", "Start Offset", 0), 0x7F00);
    }

    void hideShowNamesReachPersonWindow() {
        open();
        QComboBox* when = main->eventPage().PeopleForm->WhenBox;
        // No entry selected: typing names nothing.
        type(edit("ShowHideDescriptionEdit"), "x");
        // Key 0 is still the only one in the section, so the typed x was stored under no number.
        QVERIFY(ini("HideShow.ini").ReadSection("Hidden/Shown") == QStringList{"0"});
        clickEntry("ShowHideList", "3");
        // The click alone has stored a name: key 3 was not in the file before, and now it holds
        // the entry's number as its text.
        QCOMPARE(ini("HideShow.ini").ReadString("Hidden/Shown", "3", {}), QStringLiteral("3"));
        QLineEdit* field = edit("ShowHideDescriptionEdit");
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QString typed;
        // There is no Save button for these names, so the file and the person window have to be up
        // to date after each single key: c, ca, cav, cave.
        for (const QChar c : QStringLiteral("cave")) {
            QTest::keyClick(field, c.toLatin1());
            typed += c;
            QCOMPARE(ini("HideShow.ini").ReadString("Hidden/Shown", "3", {}), typed);
            QCOMPARE(when->itemText(3), typed);
        }
        QCOMPARE(list("ShowHideList")->item(3)->text(), QStringLiteral("cave"));
    }

    void closingHandsAreasToMainWindow() {
        open();
        type(edit("CategoryNameEdit"), "North");
        click("NewCategoryButton");
        // This closes the form only. The fixture's own close() would destroy the main window too,
        // and its lists could no longer be checked.
        form->close();
        QComboBox* areas = ui(main).MainBox();
        QCOMPARE(areas->count(), 3);
        QCOMPARE(areas->itemText(1), QStringLiteral("North"));
        // No map is loaded, so there is no area to choose again, and the box is left without a
        // choice.
        QCOMPARE(areas->currentIndex(), -1);
    }

    void copyWithoutEventsGivesEightLines() {
        open();
        clickEntry("MapList", "Route");
        click("CopyMapButton");
        // The lines are a heading, the name, the start in hexadecimal without "$", width, height,
        // tileset, the comment, which is empty here, and "no events" in place of the six event
        // lines. Each line ends in CR and LF, the last one included.
        QCOMPARE(
            prompts->clipboardText(),
            QStringLiteral("Querrel Clipboard Data\r\nRoute\r\n200\r\n4\r\n4\r\n2\r\n\r\nno events\r\n"));
    }

    // The event fields show another map's entry: the copy carries the map's own entry as stored,
    // and the event group goes on showing the other one.
    void copyWhileTheEventFieldsShowAnotherEntry() {
        world->addSection(QStringLiteral("Events.ini"), QStringLiteral("Route"),
                          {{"Warps", "1"}, {"Warp Offset", "$10"}, {"Singposts", "2"}});
        open();
        clickEntry("MapList", "Route");
        clickEntry("EventList", "Town");
        click("CopyMapButton");
        // The six event lines are the counts of warps, signposts and people, then their offsets in
        // hexadecimal. Route stores no people count and only the warp offset, so the other values
        // are 0 and not Town's.
        QCOMPARE(prompts->clipboardText(),
                 QStringLiteral("Querrel Clipboard Data\r\nRoute\r\n200\r\n4\r\n4\r\n2\r\n\r\n"
                                "1\r\n2\r\n0\r\n10\r\n0\r\n0\r\n"));
        QCOMPARE(list("EventList")->currentItem()->text(), QStringLiteral("Town"));
        QVERIFY(list("EventList")->currentItem()->isSelected());
        QCOMPARE(edit("WarpsAddressEdit")->text(), QStringLiteral("1000"));

        // A name not in use yet lets the paste go through without a question. The line ends around
        // it make sure that the whole name line is replaced and nothing else.
        prompts->setClipboardText(prompts->clipboardText().replace("\r\nRoute\r\n", "\r\nRoad\r\n"));
        click("PasteMapButton");
        QCOMPARE(ini("Events.ini").ReadInteger("Road", "Warps", 0), 1);
        QCOMPARE(ini("Events.ini").ReadInteger("Road", "Singposts", 0), 2);
        QCOMPARE(ini("Events.ini").ReadInteger("Road", "Warp Offset", 0), 0x10);
        // Town's entry was on show during the copy and the paste. Its 300 is still there, so it
        // was not written back from the fields.
        QCOMPARE(ini("Events.ini").ReadString("Town", "Singposts", {}), QStringLiteral("300"));
    }

    // The map's own entry, shown in the fields, is copied as the fields stand, edits included.
    void copyTheOwnEntryAsTheFieldsStand() {
        open();
        clickEntry("MapList", "Town");
        type(edit("PeopleAddressEdit"), "3100");
        click("CopyMapButton");
        // 3100 is what was typed and not yet saved. The 255 comes from the field as well, since
        // the file still has 300.
        QVERIFY(prompts->clipboardText().endsWith("\r\n3\r\n255\r\n1\r\n1000\r\n2000\r\n3100\r\n"));
    }

    void pasteNewNameCreatesBothSections() {
        open();
        clickEntry("MapList", "Town");
        click("CopyMapButton");
        // The new name is put in as a whole line, so a match inside another line is left alone.
        prompts->setClipboardText(prompts->clipboardText().replace("\r\nTown\r\n", "\r\nHarbor\r\n"));
        const QByteArray mainBefore = file("Main.Ini");
        click("PasteMapButton");
        QCOMPARE(ini("Maps.Ini").ReadInteger("Harbor", "Start Offset", 0), 0x4A10);
        // The text carries 2000 without a prefix, and it is read as hexadecimal.
        QCOMPARE(ini("Events.ini").ReadInteger("Harbor", "Singpost Offset", 0), 0x2000);
        QCOMPARE(ini("Events.ini").ReadInteger("Harbor", "Warps", 0), 3);
        QVERIFY(items(list("MapList")).contains("Harbor"));
        QVERIFY(items(list("EventList")).contains("Harbor"));
        // A pasted map belongs to no area until it is added to one, so Main.Ini stays as it was.
        QCOMPARE(file("Main.Ini"), mainBefore);
    }

    void pasteOverExistingNo() {
        open();
        prompts->setClipboardText(
            "Querrel Clipboard Data\r\nRoute\r\nABC\r\n80\r\n2\r\n0\r\nnew\r\nno events\r\n");
        const QByteArray before = file("Maps.Ini") + file("Events.ini");
        prompts->answerConfirm(Answer::No);
        click("PasteMapButton");
        QCOMPARE(prompts->texts(Kind::Confirm),
                 QStringList{"Map \"Route\" already exits. Do you want to overwrite it's info?"});
        QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
        // No keeps the files as they were, yet the fields already hold the pasted values.
        QCOMPARE(edit("StartAddressEdit")->text(), QStringLiteral("ABC"));
        // Yes: the values are written as the text gave them, without clamping.
        prompts->answerConfirm(Answer::Yes);
        // The clipboard still has the same text, so the question comes again and takes the second
        // answer.
        click("PasteMapButton");
        QCOMPARE(ini("Maps.Ini").ReadInteger("Route", "X Size", 0), 80);
        QCOMPARE(ini("Maps.Ini").ReadInteger("Route", "Tileset", -1), 0);
    }

    // A pasted value the fields cannot hold is refused by name before any question or write,
    // never changed into one they can.
    void pastedValueOutsideTheFieldsRefused_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("refusal");
        // The rows cover new and existing names, because the values have to be refused in both
        // cases: before a section is created and before the question about overwriting.
        const QString head = QStringLiteral("Querrel Clipboard Data\r\n");
        QTest::newRow("new map, wide") << head + "Harbor\r\n100\r\n256\r\n2\r\n1\r\n\r\nno events\r\n"
                                       << "X Size: 256 is out of range, it must be from 1 to 255.";
        QTest::newRow("new map, size not a number")
            << head + "Harbor\r\n100\r\n4\r\nabc\r\n1\r\n\r\nno events\r\n"
            << "Y Size: 'abc' is not a valid integer value.";
        // A pasted address follows the same rule as a typed one: the "$" is added by the editor,
        // so one in the text makes two.
        QTest::newRow("new map, start with $") << head + "Harbor\r\n$100\r\n4\r\n4\r\n1\r\n\r\nno events\r\n"
                                               << notHex("Start Address", "$$100");
        QTest::newRow("existing map, tileset")
            << head + "Route\r\n200\r\n4\r\n4\r\n300\r\n\r\nno events\r\n"
            << "Tileset Number: 300 is out of range, it must be from 0 to 255.";
        // The map's own lines are in order here and only the events are not. The whole text is
        // still refused, so a map is not written without its events.
        QTest::newRow("existing map, warps")
            << head + "Town\r\n4A10\r\n10\r\n9\r\n1\r\nhome\r\n256\r\n1\r\n1\r\n10\r\n20\r\n30\r\n"
            << "Warps: 256 is out of range, it must be from 0 to 255.";
        QTest::newRow("existing map, people offset")
            << head + "Town\r\n4A10\r\n10\r\n9\r\n1\r\nhome\r\n1\r\n1\r\n1\r\n10\r\n20\r\n$30\r\n"
            << notHex("People offset", "$$30");
    }
    void pastedValueOutsideTheFieldsRefused() {
        QFETCH(QString, clipboard);
        QFETCH(QString, refusal);
        open();
        const QByteArray before = file("Maps.Ini") + file("Events.ini");
        prompts->setClipboardText(clipboard);
        click("PasteMapButton");
        expectPlatformError(refusal);
        QVERIFY(prompts->texts(Kind::Confirm).isEmpty());
        QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
        // Harbor must not be listed either, in contrast to New, which lists a map even when its
        // address is refused.
        QCOMPARE(items(list("MapList")), (QStringList{"Cave", "Route", "Town"}));
    }

    void pasteYesThenNoKeepsOldEvents() {
        open();
        clickEntry("MapList", "Route"); // the event fields show nothing of Town
        const QByteArray eventsBefore = file("Events.ini");
        prompts->setClipboardText(
            "Querrel Clipboard Data\r\nTown\r\n100\r\n2\r\n3\r\n4\r\nc\r\n1\r\n1\r\n1\r\n10\r\n20\r\n30\r\n");
        prompts->answerConfirm(Answer::Yes);
        // The answers are taken in the order they were queued: Yes goes to the question about the
        // map, this No to the one about its events.
        prompts->answerConfirm(Answer::No);
        click("PasteMapButton");
        QCOMPARE(prompts->texts(Kind::Confirm).last(),
                 QStringLiteral("Events for \"Town\" already exits. Do you want to overwrite event info?"));
        // Each answer covers its own file: the map takes the pasted start, while the old event
        // entry stays byte for byte.
        QCOMPARE(ini("Maps.Ini").ReadInteger("Town", "Start Offset", 0), 0x100);
        QCOMPARE(file("Events.ini"), eventsBefore);
    }

    void pasteRefusals_data() {
        QTest::addColumn<QString>("clipboard");
        // One of the two error columns is empty in each row. The first is for text that does not
        // start with the heading in its exact letter case, the second for text that starts well
        // and then lacks a line or cannot be stored.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("platformError");
        QTest::newRow("other case") << "querrel clipboard data\r\nX\r\n1\r\n1\r\n1\r\n1\r\n\r\nno events\r\n"
                                    << "Clipboard does not contain valid map data."
                                    << "";
        QTest::newRow("other text") << "hello"
                                    << "Clipboard does not contain valid map data."
                                    << "";
        // An empty text has no first line to compare with the heading, so it fails at index 0 and
        // not as a wrong heading.
        QTest::newRow("empty") << ""
                               << ""
                               << "List index out of bounds (0)";
        QTest::newRow("short") << "Querrel Clipboard Data\r\nX\r\n1\r\n"
                               << ""
                               << "List index out of bounds (3)";
        QTest::newRow("short events") << "Querrel Clipboard Data\nX\n1\n1\n1\n1\n\n5\n"
                                      << ""
                                      << "List index out of bounds (8)";
        // The lines end in CR alone. The "]" would end the name in a section heading too early.
        QTest::newRow("bracket") << "Querrel Clipboard Data\rX]Y\r1\r1\r1\r1\r\rno events\r"
                                 << ""
                                 << "Cannot write to \"%1\": a section name cannot contain \"]\".";
        // The sign stands in the comment, the line before "no events", so the check has to cover
        // values and not just names.
        QTest::newRow("euro")
            << QString::fromUtf8("Querrel Clipboard Data\nX\n1\n1\n1\n1\n5€\nno events") << ""
            << "Cannot write to \"%1\": the character \"€\" (U+20AC) cannot be stored in this file.";
    }
    void pasteRefusals() {
        QFETCH(QString, clipboard);
        QFETCH(QString, error);
        QFETCH(QString, platformError);
        open();
        const QByteArray before = file("Maps.Ini") + file("Events.ini");
        const QStringList mapsBefore = items(list("MapList"));
        prompts->setClipboardText(clipboard);
        click("PasteMapButton");
        QCOMPARE(prompts->texts(Kind::Error), error.isEmpty() ? QStringList{} : QStringList{error});
        // The %1 stands for the path of Maps.Ini. It is filled in at this point because the folder
        // is a new one for each test.
        if (!platformError.isEmpty())
            expectPlatformError(platformError.contains("%1")
                                    ? platformError.arg(ini("Maps.Ini").displayPath())
                                    : platformError);
        QCOMPARE(file("Maps.Ini") + file("Events.ini"), before);
        QCOMPARE(items(list("MapList")), mapsBefore);
    }

    void unwritableFolder() {
        open();
        clickEntry("MapList", "Route");
        // Root ignores folder permissions; the immutable attribute holds for root too.
        const QString folder = world->files().folder();
        // The folder loses its write permission, not Maps.Ini, so what fails is the creating or
        // replacing of files in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        // The program may be missing, or the account may lack the right to set the attribute. The
        // result is then not 0, and only the permissions protect the folder.
        const bool immutable = QProcess::execute("chattr", {"+i", folder}) == 0;
        QFile probe(world->files().filePath("probe"));
        // Neither protection is certain to work, so a trial file settles whether the folder
        // refuses to be written.
        const bool protectedFolder = !probe.open(QIODevice::WriteOnly);
        const QByteArray before = file("Maps.Ini");
        click("SaveMapButton");
        // The protection is lifted before the first check, since a failed check returns and would
        // leave a folder that cannot be removed. The attribute goes first, because the permissions
        // of an immutable folder cannot be changed.
        if (immutable) QProcess::execute("chattr", {"-i", folder});
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!protectedFolder) QSKIP("the folder cannot be made read-only here");
        // The system's reason follows the file: permission bits or the immutable attribute.
        const QString reason = QString::fromLocal8Bit(std::strerror(immutable ? EPERM : EACCES));
        expectPlatformError(
            QStringLiteral("Unable to write to %1. %2.").arg(ini("Maps.Ini").displayPath(), reason));
        QCOMPARE(file("Maps.Ini"), before);
    }

    // The editor hands its area list over as it closes; the main window's lists then name the
    // loaded map again, as Main.Ini now lists it.
    void closingNamesTheLoadedMapAgain_data() {
        QTest::addColumn<bool>("saveMap");
        QTest::addColumn<bool>("addToArea");
        QTest::newRow("opened and closed") << false << false;
        QTest::newRow("after its map Save") << true << false;
        QTest::newRow("after the area changed") << false << true;
    }
    void closingNamesTheLoadedMapAgain() {
        QFETCH(bool, saveMap);
        QFETCH(bool, addToArea);
        world->addStandardTileset();
        // The map has 2 x 2 squares, hence four entries, all with the value 1, at offset 300 in
        // hexadecimal.
        world->addMap(QStringLiteral("Pond"), 0x300, 2, 2, filled(4, 1));
        world->defineArea(QStringLiteral("Lake"), {QStringLiteral("Pond")});
        open();
        // Closing the first editor hands the areas to the main window, so that Lake can be found
        // and chosen there.
        form->close();
        main->openRomPath(world->romPath());
        // The area is chosen before the map, because the second box offers the maps of the chosen
        // area.
        ui(main).MainBox()->setCurrentIndex(ui(main).MainBox()->findText("Lake"));
        ui(main).SubBox()->setCurrentIndex(ui(main).SubBox()->findText("Pond"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Tolvane - Pond"));

        // The second editor opens over a main window that has a map loaded. The closed one is
        // destroyed by this assignment, once its successor has been built.
        form = std::make_unique<TIniForm>(*main);
        form->show();
        if (saveMap) {
            clickEntry("MapList", "Pond");
            click("SaveMapButton");
        }
        if (addToArea) {
            // Lake is selected before the map, so Route is added to it and not to the area shown
            // on opening.
            clickEntry("CategoryList", "Lake");
            clickEntry("MapList", "Route");
            click("AddContentButton");
            click("SaveCategotyButton");
        }
        form->close();
        QCOMPARE(ui(main).MainBox()->currentText(), QStringLiteral("Lake"));
        QCOMPARE(ui(main).SubBox()->currentText(), QStringLiteral("Pond"));
        // Lake lists Pond alone, or Pond and Route once the area was changed. The box was
        // therefore filled again from Main.Ini, and Pond is chosen in the new list, not left over
        // from the old one.
        QCOMPARE(ui(main).SubBox()->count(), addToArea ? 2 : 1);
        QCOMPARE(main->state().map.CurrentMapName, QStringLiteral("Pond"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Tolvane - Pond"));
    }

    void mapDefinedInEditorCanBeChosen() {
        world->addStandardTileset();
        // The squares are put into the ROM only, without a definition, as the editor is to supply
        // that. Four values fit the size of 2 x 2 typed below.
        world->setRomBytes(0x300, filled(4, 2));
        open();
        main->openRomPath(world->romPath());
        type(edit("NameEdit"), "Pond");
        type(edit("StartAddressEdit"), "300");
        type(spin("XSizeSpin"), "2");
        type(spin("YSizeSpin"), "2");
        click("NewMapButton");
        // A map is chosen through an area, so defining it is not enough: Pond has to be added to
        // West, and West saved, before the editor closes and hands the areas over.
        clickEntry("CategoryList", "West");
        clickEntry("MapList", "Pond");
        click("AddContentButton");
        click("SaveCategotyButton");
        form->close();
        ui(main).MainBox()->setCurrentIndex(ui(main).MainBox()->findText("West"));
        ui(main).SubBox()->setCurrentIndex(ui(main).SubBox()->findText("Pond"));
        QCOMPARE(main->state().map.CurrentMapName, QStringLiteral("Pond"));
        // The 300 typed in the editor was taken as hexadecimal, stored by New and read again by
        // the main window when the map was chosen.
        QCOMPARE(main->state().map.MapOffset, 0x300);
    }
};

QTEST_MAIN(TestIniEditor)
#include "tst_inieditor.moc"
