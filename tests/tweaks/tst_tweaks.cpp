// The ROM tweaker: byte lists, check marks from the ROM, applying every tweak as one undo step.
#include "core/common/TolvaneError.h"
#include "core/config/IniFile.h"
#include "core/tweaks/ByteList.h"
#include "core/tweaks/Tweaks.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/tweaks/TTweaksForm.h"
#include "support/MainFormControls.h"
#include "support/ScriptedPrompts.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

namespace {
// Each value goes through an unsigned byte before it becomes a char, so expected lists can be
// written as 0 to 255. 255 is stored as the single byte 0xFF whether or not char is signed.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(std::uint8_t(v)));
    return out;
}

// A ROM of 64 bytes, byte i holding i + 0x40, unless a test places other bytes.
QByteArray smallRom() {
    QByteArray rom(64, '\0');
    // Since a byte follows from its offset, the ini texts below can name matching DefaultData
    // directly: offset $10 holds $50 and the last offset, 63, holds $7F. No two bytes are equal,
    // so data written at a wrong place shows up in a comparison.
    for (int i = 0; i < rom.size(); ++i)
        rom[i] = char(i + 0x40);
    return rom;
}

// Reads the marks in row order, so a result can be compared with the order of the ini sections.
QList<bool> marks(const QListWidget* list) {
    QList<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->checkState() == Qt::Checked);
    return out;
}
} // namespace

// Each test calls start() with its own Tweaks.ini text, builds a TTweaksForm on the main form,
// sets marks with check() and clicks a button: Button1 applies, Button2 cancels. Results are read
// from the ROM in memory, the undo stack and the prompts recorded on the way.
class TestTweaks : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;
    // Declared before form, which is constructed with a reference to it. Members are destroyed in
    // reverse order, so the prompts outlive the form even when cleanup() has not run.
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;

    // The main window with rom in memory and Tweaks.ini holding text.
    void start(const QString& tweaksIni, const QByteArray& rom = smallRom()) {
        world = std::make_unique<TestWorld>();
        prompts = std::make_unique<ScriptedPrompts>();
        // A null string means that no Tweaks.ini is written at all, which missingTweaksIni()
        // relies on. An empty but non-null text would still create the file.
        if (!tweaksIni.isNull()) world->writeText(QStringLiteral("Tweaks.ini"), tweaksIni);
        form = std::make_unique<TMainForm>(world->folderPath(), *prompts);
        // The bytes and the open flag are set directly in the state, so no ROM file is needed.
        // RomChanged is not touched here, and tests such as cancelWritesNothing() count on it
        // being false at this point.
        form->document().stateForEdit().rom.setBytes(rom);
        form->document().stateForEdit().romOpen = true;
    }
    // Gives the live bytes, not a snapshot. Tests that need the earlier content copy it into a
    // QByteArray first.
    const QByteArray& rom() { return form->state().rom.bytes(); }
    IniFile tweaksIni() { return IniFile(world->folderPath() / "Tweaks.ini"); }
    static void check(TTweaksForm& tweaks, int item, bool on) {
        tweaks.TweakList->item(item)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one. The
    // form goes first because it was built on the prompts and on the folder, and the folder goes
    // last.
    void cleanup() {
        form.reset();
        prompts.reset();
        world.reset();
    }

    void byteLists_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << "" << QByteArray();
        // One comma at the end closes the last item and starts no new one. A second one would
        // leave an empty item, which byteListErrors() expects to be refused.
        QTest::newRow("comma after the last item") << "1,2," << bytes({1, 2});
        QTest::newRow("hexadecimal, leading blank") << "$FF,0x10, 7" << bytes({255, 16, 7});
        // Only the low eight bits are kept: -1 gives 255, 256 gives 0. The prefix x is read as
        // hexadecimal, as $ and 0x are.
        QTest::newRow("modulo 256") << "-1,256,x0A" << bytes({255, 0, 10});
        // The sign stands before the prefix: -$10 is -16, which as a byte is 0xF0, and -0x1 is
        // 0xFF. Blanks before an item are skipped, and the case of prefix and digits does not
        // matter.
        QTest::newRow("signs and prefixes")
            << "+5,X1f,0XfF,-$10,  -0x1" << bytes({5, 0x1F, 0xFF, 0xF0, 0xFF});
        // These are the outermost accepted values. 2147483647 is $7FFFFFFF and leaves $FF,
        // -2147483648 is $80000000 and leaves $00, and $FFFFFFFF is accepted although it is larger
        // than the decimal limit.
        QTest::newRow("32-bit limits") << "2147483647,-2147483648,$FFFFFFFF" << bytes({0xFF, 0x00, 0xFF});
        QTest::newRow("one item") << "0" << bytes({0});
        QTest::newRow("eight hex digits") << "$0000000A,-0x00000001" << bytes({10, 0xFF});
        // Thirteen decimal digits pass because the value is small. Hexadecimal is stricter: nine
        // digits are refused below even where the value is only 1.
        QTest::newRow("long decimal") << "0000000000001" << bytes({1});
    }
    void byteLists() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(StrToByteArray(text), expected);
    }

    // The message quotes the item exactly as it was cut between the commas, blanks included, so
    // the user can find it in the ini text.
    void byteListErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        // Blanks are allowed before an item but not after it. The leading blank of ' 2 ' alone
        // would be accepted, as in the hexadecimal row of byteLists_data().
        QTest::newRow("blank after an item") << "1, 2 "
                                             << "' 2 ' is not a valid integer value";
        QTest::newRow("blank before a comma") << "1 ,2"
                                              << "'1 ' is not a valid integer value";
        QTest::newRow("leading comma") << ",1"
                                       << "'' is not a valid integer value";
        QTest::newRow("two commas") << "1,,2"
                                    << "'' is not a valid integer value";
        QTest::newRow("two trailing commas") << "1,2,,"
                                             << "'' is not a valid integer value";
        QTest::newRow("blanks only") << "1,   ,2"
                                     << "'   ' is not a valid integer value";
        QTest::newRow("lone comma") << ","
                                    << "'' is not a valid integer value";
        QTest::newRow("dollar only") << "7,$"
                                     << "'$' is not a valid integer value";
        QTest::newRow("0x only") << "0x"
                                 << "'0x' is not a valid integer value";
        QTest::newRow("past 32 bits decimal") << "2147483648"
                                              << "'2147483648' is not a valid integer value";
        QTest::newRow("past 32 bits hex") << "$100000000"
                                          << "'$100000000' is not a valid integer value";
        // The value is 1, so this row fails on the number of digits and not on the size of the
        // number.
        QTest::newRow("nine hex digits") << "$000000001"
                                         << "'$000000001' is not a valid integer value";
        QTest::newRow("letters") << "1,zz"
                                 << "'zz' is not a valid integer value";
        QTest::newRow("300 items") << QStringList(300, QStringLiteral("1")).join(QLatin1Char(','))
                                   << "Byte list has 300 items; at most 255 are allowed";
        // The first count over the limit. longestList() holds the other side with 255 items, so
        // the two together fix the boundary.
        QTest::newRow("256 items") << QStringList(256, QStringLiteral("1")).join(QLatin1Char(','))
                                   << "Byte list has 256 items; at most 255 are allowed";
    }
    void byteListErrors() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        try {
            StrToByteArray(text);
            // Reached only if no exception was thrown; QFAIL records the failure and returns. Just
            // TolvaneError is caught, so an exception of another type fails the test too.
            QFAIL("no error");
        } catch (const TolvaneError& e) {
            QCOMPARE(e.text(), error);
        }
    }

    void longestList() {
        const QString list = QStringList(255, QStringLiteral("$AB")).join(QLatin1Char(','));
        QCOMPARE(StrToByteArray(list), QByteArray(255, char(0xAB)));
        // The closing comma must not count as item 256, otherwise a full list written with it
        // would be refused.
        QCOMPARE(StrToByteArray(list + QLatin1Char(',')), QByteArray(255, char(0xAB)));
    }

    // The check mark says only whether the ROM holds DefaultData; ChangedData plays no part.
    void checkMarks_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("checked");
        // Offset $10 holds $50,$51, which equals DefaultData, so the tweak counts as off. The next
        // row swaps the two lists and is on, and the third is on although the ROM matches neither
        // list.
        QTest::newRow("default bytes") << "Offset=$10\nDefaultData=$50,$51\nChangedData=1,2" << false;
        QTest::newRow("changed bytes") << "Offset=16\nDefaultData=1,2\nChangedData=$50,$51" << true;
        QTest::newRow("neither") << "Offset=16\nDefaultData=1,2\nChangedData=3,4" << true;
        // With no default bytes there is nothing that could differ from the ROM, so the tweak
        // stays unchecked.
        QTest::newRow("empty default") << "Offset=16\nChangedData=3,4" << false;
        QTest::newRow("no offset reads at 0") << "DefaultData=$40,$41,$42" << false;
        QTest::newRow("no offset differs at 0") << "DefaultData=$41" << true;
        QTest::newRow("ends at the last byte") << "Offset=62\nDefaultData=$7E,$7F" << false;
        // Two bytes from offset 63 would end at 65, past the 64 bytes of the ROM. Such a tweak is
        // shown as off, without an error, as are the rows that lie wholly outside.
        QTest::newRow("straddles the end") << "Offset=63\nDefaultData=1,2" << false;
        QTest::newRow("past the end") << "Offset=200\nDefaultData=1" << false;
        QTest::newRow("negative offset") << "Offset=-1\nDefaultData=1" << false;
    }
    void checkMarks() {
        QFETCH(QString, section);
        QFETCH(bool, checked);
        start(QStringLiteral("[T]\n") + section + QLatin1Char('\n'));
        // Asks the core function directly, without opening the tweaker. The error must stay empty
        // even for offsets outside the ROM, because error is for values that cannot be parsed.
        const TweakStates states = tweakStates(tweaksIni(), {QStringLiteral("T")}, form->state().rom);
        QCOMPARE(states.checked, QList<bool>{checked});
        QVERIFY(states.error.isEmpty());
    }

    void listsTweaksInFileOrder() {
        // The names are chosen so that sorting, with or without regard to case, would change their
        // order. Only alpha is checked: offset 2 holds $42 and not 9, while Zeta matches and Mid
        // has no DefaultData.
        start(QStringLiteral("[Zeta]\nOffset=1\nDefaultData=$41\n[alpha]\nOffset=2\nDefaultData=9\n"
                             "[Mid]\nOffset=3\n"));
        TTweaksForm tweaks(*form);
        QCOMPARE(tweaks.windowTitle(), QStringLiteral("ROM Tweaker"));
        QStringList names;
        for (int i = 0; i < tweaks.TweakList->count(); ++i)
            names << tweaks.TweakList->item(i)->text();
        QCOMPARE(names, QStringList({"Zeta", "alpha", "Mid"}));
        QCOMPARE(marks(tweaks.TweakList), QList<bool>({false, true, false}));
        QVERIFY(prompts->shown().isEmpty());
    }

    void switchOnAndOff() {
        // ChangedData is two bytes longer than DefaultData on purpose. Switching on writes five
        // bytes from $20 to $24, switching off writes back only three.
        start(QStringLiteral("[Fast text]\nOffset=$20\nDefaultData=$60,$61,$62\nChangedData=1,2,3,4,5\n"));
        const QByteArray before = rom();
        {
            TTweaksForm tweaks(*form);
            QCOMPARE(marks(tweaks.TweakList), QList<bool>{false});
            check(tweaks, 0, true);
            tweaks.Button1->click();
            QCOMPARE(tweaks.result(), int(QDialog::Accepted));
        }
        QCOMPARE(rom().mid(0x20, 5), bytes({1, 2, 3, 4, 5}));
        QCOMPARE(rom().size(), before.size());
        QVERIFY(form->state().RomChanged);
        // Cleared so that the check further down proves that the second apply sets the flag
        // itself.
        form->document().stateForEdit().RomChanged = false;
        {
            // A new window takes its marks from the ROM again: offset $20 now holds 1 instead of
            // $60, so the tweak shows as on.
            TTweaksForm tweaks(*form);
            QCOMPARE(marks(tweaks.TweakList), QList<bool>{true});
            check(tweaks, 0, false);
            tweaks.Button1->click();
        }
        // DefaultData is written with its own length: the two bytes after it keep the patch.
        QCOMPARE(rom().mid(0x20, 5), bytes({0x60, 0x61, 0x62, 4, 5}));
        QCOMPARE(rom().left(0x20), before.left(0x20));
        QCOMPARE(rom().mid(0x25), before.mid(0x25));
        QVERIFY(form->state().RomChanged);
        // Offsets $23 and $24 still hold 4 and 5 from the patch, yet the mark is off, because only
        // the three bytes of DefaultData are compared.
        TTweaksForm again(*form);
        QCOMPARE(marks(again.TweakList), QList<bool>{false});
    }

    // Every tweak is written as its mark selects, also the ones nobody touched.
    void applyWritesEveryTweak() {
        start(QStringLiteral("[Off]\nOffset=4\nDefaultData=9,9\nChangedData=7,7\n"
                             "[On]\nOffset=8\nDefaultData=1\nChangedData=$AA\n"
                             "[At zero]\nDefaultData=$40\nChangedData=0\n"));
        QByteArray image = smallRom();
        // Offsets 4 and 5 get the default bytes of the first tweak, so it opens unchecked and
        // applying writes 9,9 over 9,9. The second opens checked because offset 8 holds $48 and
        // not 1. The third has no Offset key and matches $40 at offset 0.
        image[4] = 9;
        image[5] = 9;
        form->document().stateForEdit().rom.setBytes(image);
        TTweaksForm tweaks(*form);
        QCOMPARE(marks(tweaks.TweakList), QList<bool>({false, true, false}));
        tweaks.Button1->click();
        QByteArray expected = image;
        expected[8] = char(0xAA);
        QCOMPARE(rom(), expected);
        QVERIFY(form->state().RomChanged);
        QCOMPARE(form->document().romHistory().count(), 1);
    }

    // The first tweak replaces $42,$43,$44 by 1,2,3, then the second replaces the 2 at offset 3 by
    // $EE. Undo has to put back the 2 first and $42,$43,$44 after it; in the other order offset 3
    // would end as 2.
    void undoRestoresTheReplacedBytes() {
        start(QStringLiteral("[A]\nOffset=2\nDefaultData=$42\nChangedData=1,2,3\n"
                             "[B]\nOffset=3\nDefaultData=$43\nChangedData=$EE\n"));
        const QByteArray before = rom();
        TTweaksForm tweaks(*form);
        check(tweaks, 0, true);
        check(tweaks, 1, true);
        tweaks.Button1->click();
        // B wrote over A's second byte: the undo must restore in reverse order.
        QCOMPARE(rom().mid(2, 3), bytes({1, 0xEE, 3}));
        const QUndoStack& history = form->document().romHistory();
        QCOMPARE(history.count(), 1);
        form->document().stateForEdit().RomChanged = false;
        form->document().undo();
        QCOMPARE(rom(), before);
        QVERIFY(form->state().RomChanged);
        form->document().redo();
        QCOMPARE(rom().mid(2, 3), bytes({1, 0xEE, 3}));
    }

    // A checked tweak whose bytes do not lie inside the ROM is not written, and the user is told
    // which and why before the window closes.
    void neverWritesPastTheEnd_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("named");
        // 62 + 3 is 65, one byte more than the ROM has. The message gives offsets in hexadecimal
        // without a prefix, so 62 appears as 3E.
        QTest::newRow("straddles the end") << "Offset=62\nDefaultData=1\nChangedData=1,2,3"
                                           << "\"T\": 3 bytes at offset 3E";
        QTest::newRow("past the end") << "Offset=64\nDefaultData=1\nChangedData=5"
                                      << "\"T\": 1 byte at offset 40";
        // Adding the length to this offset would pass the largest 32-bit int, so the range check
        // has to hold without such a sum wrapping round.
        QTest::newRow("far past the end") << "Offset=$7FFFFFFF\nDefaultData=1\nChangedData=5"
                                          << "\"T\": 1 byte at offset 7FFFFFFF";
        QTest::newRow("negative offset") << "Offset=-2\nDefaultData=1\nChangedData=5,6,7"
                                         << "\"T\": 3 bytes at offset -2";
    }
    void neverWritesPastTheEnd() {
        QFETCH(QString, section);
        QFETCH(QString, named);
        start(QStringLiteral("[T]\n") + section + QLatin1Char('\n'));
        TTweaksForm tweaks(*form);
        // The rows that start outside the ROM open unchecked, so the mark has to be set here. The
        // straddling row is checked already, as offset 62 holds $7E and not 1.
        check(tweaks, 0, true);
        tweaks.Button1->click();
        QCOMPARE(rom(), smallRom());
        QCOMPARE(
            prompts->texts(Kind::Warning),
            QStringList{QStringLiteral("These checked tweaks were not written: their bytes do not lie inside "
                                       "the ROM, which holds offsets 0 to 3F.\n") +
                        named});
        // The warning is the only prompt, and the window still closes as accepted.
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(tweaks.result(), int(QDialog::Accepted));
    }

    // The tweaks that fit are written; only the checked ones that do not are named.
    void writesTheOthersAndNamesTheCheckedOnesOutside() {
        // Beyond starts inside the ROM, but 60 + 5 is 65, so none of its five bytes may be
        // written. The third tweak is outside too but stays unchecked, so the warning must leave
        // it out.
        start(QStringLiteral("[Inside]\nOffset=4\nDefaultData=$44\nChangedData=$AA,$BB\n"
                             "[Beyond]\nOffset=60\nDefaultData=$7C\nChangedData=1,2,3,4,5\n"
                             "[Off and beyond]\nOffset=100\nDefaultData=1\nChangedData=2\n"
                             "[Far]\nOffset=$10000\nDefaultData=1\nChangedData=9\n"));
        TTweaksForm tweaks(*form);
        check(tweaks, 0, true);
        check(tweaks, 1, true);
        check(tweaks, 3, true);
        tweaks.Button1->click();
        QByteArray expected = smallRom();
        expected[4] = char(0xAA);
        expected[5] = char(0xBB);
        QCOMPARE(rom(), expected);
        QCOMPARE(form->document().romHistory().count(), 1);
        QCOMPARE(
            prompts->texts(Kind::Warning),
            QStringList{QStringLiteral("These checked tweaks were not written: their bytes do not lie inside "
                                       "the ROM, which holds offsets 0 to 3F.\n"
                                       "\"Beyond\": 5 bytes at offset 3C\n"
                                       "\"Far\": 1 byte at offset 10000")});
        QCOMPARE(tweaks.result(), int(QDialog::Accepted));
    }

    void badValueWhileOpening() {
        // Offset 3 holds $43 and not 0, so the third tweak would be checked if it were compared.
        // It stays unchecked because working out the marks stops at the bad list of the second,
        // though all three names are listed.
        start(QStringLiteral("[A]\nOffset=1\nDefaultData=0\n[B]\nOffset=2\nDefaultData=1, 2 ,3\n"
                             "[C]\nOffset=3\nDefaultData=0\n"));
        TTweaksForm tweaks(*form);
        QCOMPARE(tweaks.TweakList->count(), 3);
        QCOMPARE(marks(tweaks.TweakList), QList<bool>({true, false, false}));
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{"' 2 ' is not a valid integer value."});
    }

    // Opening does not report the bad ChangedData; the error comes on apply. By then the first
    // tweak is written, and it stays written as an undo step of its own, while the second and
    // third keep $42 and $43.
    void badValueWhileApplying() {
        start(QStringLiteral("[A]\nOffset=1\nDefaultData=$41\nChangedData=$11\n"
                             "[B]\nOffset=2\nDefaultData=$42\nChangedData=1,,2\n"
                             "[C]\nOffset=3\nDefaultData=$43\nChangedData=$33\n"));
        TTweaksForm tweaks(*form);
        // The window must really be shown, or the isVisible() check at the end could not tell that
        // it stayed open after the error.
        tweaks.show();
        for (int i = 0; i < 3; ++i)
            check(tweaks, i, true);
        tweaks.Button1->click();
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{"'' is not a valid integer value."});
        QCOMPARE(rom().mid(1, 3), bytes({0x11, 0x42, 0x43}));
        QVERIFY(form->state().RomChanged);
        QVERIFY(tweaks.isVisible());
        QCOMPARE(form->document().romHistory().count(), 1);
    }

    // Both lists are parsed for every tweak: a bad DefaultData of a checked tweak stops too.
    void badFirstTweakChangesNothing() {
        start(QStringLiteral("[A]\nOffset=1\nDefaultData=$\nChangedData=1\n[B]\nOffset=2\nChangedData=5\n"));
        prompts->clear();
        TTweaksForm tweaks(*form);
        // Opening has already reported the same bad DefaultData. Dropping that message leaves only
        // the one from applying to be compared.
        prompts->clear();
        check(tweaks, 0, true);
        check(tweaks, 1, true);
        tweaks.Button1->click();
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{"'$' is not a valid integer value."});
        QCOMPARE(rom(), smallRom());
        QVERIFY(!form->state().RomChanged);
        QCOMPARE(form->document().romHistory().count(), 0);
    }

    void cancelWritesNothing() {
        start(QStringLiteral("[A]\nOffset=1\nDefaultData=$41\nChangedData=$11\n"));
        TTweaksForm tweaks(*form);
        check(tweaks, 0, true);
        tweaks.Button2->click();
        QCOMPARE(tweaks.result(), int(QDialog::Rejected));
        QCOMPARE(rom(), smallRom());
        QVERIFY(!form->state().RomChanged);
    }

    void missingTweaksIni() {
        start(QString());
        TTweaksForm tweaks(*form);
        QCOMPARE(tweaks.TweakList->count(), 0);
        tweaks.Button1->click();
        QCOMPARE(tweaks.result(), int(QDialog::Accepted));
        // Applying sets the flag even with no tweak to write and no byte changed. This differs
        // from badFirstTweakChangesNothing(), where the error comes first and the flag stays
        // false.
        QVERIFY(form->state().RomChanged);
        QCOMPARE(rom(), smallRom());
        QVERIFY(!QFileInfo::exists(world->filePath(QStringLiteral("Tweaks.ini"))));
    }

    // Ctrl+T opens the tweaker once a ROM is open (the map tester has no shortcut).
    void ctrlTOpensTheTweaker() {
        start(QStringLiteral("[A]\nOffset=1\nDefaultData=$41\n"));
        const QString romPath = world->writeRom(QStringLiteral("game.gb"), 256);
        // Opens a real file through the form instead of relying on the bytes from start(), so that
        // the menu action is enabled the way it is for a user.
        form->openRomPath(romPath);
        QVERIFY(ui(form).GameTweaks1()->isEnabled());
        QVERIFY(ui(form).TryMap1()->shortcut().isEmpty());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QString seen;
        int items = -1;
        // Queued before the key press because keyClick() does not return while the modal window is
        // open. The timer fires inside that window's own event loop, reads what it shows and
        // cancels it.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            if (auto* list = modal->findChild<QListWidget*>(QStringLiteral("TweakList")))
                items = list->count();
            modal->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
        });
        // Keeps the test from hanging if the first timer did not close the window: after five
        // seconds whatever is modal is closed, and the comparisons below can run.
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(seen, QStringLiteral("TweaksForm"));
        QCOMPARE(items, 1);
    }
};

QTEST_MAIN(TestTweaks)
#include "tst_tweaks.moc"
