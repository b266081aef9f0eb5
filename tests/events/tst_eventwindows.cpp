// The warp, signpost and person windows: filled from the record on activation, storing every
// change straight into it, and placed right of the map.
#include "EventFixture.h"
#include "core/common/NextRandom.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TSingpostForm.h"
#include "gui/events/TWarpForm.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

namespace {
// The INI section and the map share this name: loadMap gets it in start(), and writeEventsIni and
// LoadEvents get it again when a test has the tables read anew.
const QString kTown = QStringLiteral("Town");

// Goes through recordBytes, so index must be one the tables still count. A slot past the count is
// read directly from the table's bytes instead, as windowStopsWritingOnceItsRecordIsGone does.
QByteArray recordOf(EventTables& ev, EventKind kind, int index) {
    return bytesOf(ev.recordBytes(kind, index), recordSize(kind));
}
} // namespace

// Runs each test against a fresh main window from start(). A test usually clicks an event on the
// map, which brings up the window for that kind of event, drives the window's controls with key
// and mouse events, and compares the bytes in the event tables with what the edit should have
// stored. QtTest runs the private slots as tests, pairs a slot with the one of the same name plus
// _data, and calls cleanup() after every row. The helpers above the slots are no tests themselves.
class TestEventWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<EventMainWindow> w;

    // Must return void, because QVERIFY leaves the function with a plain return. The INI text is
    // handed over at construction, since the names for WhenBox are read when the window is
    // created.
    void start(const QString& hideShowIni = QString()) {
        w = std::make_unique<EventMainWindow>(hideShowIni);
        // The map with its ROM comes before the event page, so the page has events to show and the
        // cells have something to click.
        w->loadMap(kTown, townLayout(), townRom());
        QVERIFY(w->showEventPage());
    }
    TWarpForm* warpForm() { return w->page().WarpForm; }
    TSingpostForm* signpostForm() { return w->page().SingpostForm; }
    TPeopleForm* peopleForm() { return w->page().PeopleForm; }
    // Finds a window by its object name even while it is hidden, which the design tests need
    // because they never click an event. Gives nullptr if no EventWindow has that name.
    EventWindow* windowNamed(const QString& name) { return w->form->findChild<EventWindow*>(name); }

    // Clicks the event in cell; returns its window once it is shown.
    EventWindow* openShown(QPoint cell) {
        // The click changes SelectedEvent, so the kind must be read only afterwards, in the loop
        // below.
        w->click(cellCentre(cell.x(), cell.y()));
        // One window serves all events of a kind, so matching the kind and being visible is enough
        // to single it out. A window left open from an earlier click matches too and comes back as
        // the same pointer.
        for (auto* candidate : w->form->findChildren<EventWindow*>())
            if (candidate->kind() == w->state().SelectedEvent.kind && candidate->isVisible())
                return candidate;
        // Reports failure through the result, as QVERIFY cannot be used in a function that returns
        // a value. Callers check the pointer before using it.
        return nullptr;
    }
    // The same, once the window is the active one, as the typing needs.
    EventWindow* open(QPoint cell) {
        // Keyboard focus only takes effect in the active window, and activation comes from the
        // window system some time after the show, hence the wait. On a timeout the result is
        // nullptr, just as when no window appeared.
        EventWindow* window = openShown(cell);
        if (window && !QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
            return nullptr;
        return window;
    }
    // Replaces the whole text by key events, so the box handles every intermediate text as well:
    // typing 300 passes through 3 and 30.
    static void typeInto(SpinEdit* spin, const QString& text) {
        spin->setFocus();
        spin->selectAll();
        // Clears the box with a key of its own, not by typing over the selection. For an empty
        // text keyClicks sends nothing, and this Delete is the edit under test.
        QTest::keyClick(spin, Qt::Key_Delete);
        QTest::keyClicks(spin, text);
    }
    // Aims at the left end of the box, at half of its designed height of 17, where the indicator
    // is drawn. The default point would be the centre of the widget, which need not lie on the
    // indicator or the caption.
    static void clickCheck(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, 8)); }

private slots:
    // Called by QtTest after every test function and every data row. No test here expects a
    // message, so one prompt recorded along the way fails the test that caused it.
    void cleanup() {
        if (w) QVERIFY(w->prompts.shown().isEmpty());
        // Destroys the main window and its event windows now, so no row inherits an open window,
        // an undo history or a changed table from the row before.
        w.reset();
    }

    // The captions here are those before any record is shown. Activation replaces them with a
    // numbered title, such as "Warp 2".
    void windowsAsDesigned_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("warp") << "WarpForm"
                              << "Warp" << QSize(184, 100);
        QTest::newRow("signpost") << "SingpostForm"
                                  << "Singpost" << QSize(184, 96);
        QTest::newRow("person") << "PeopleForm"
                                << "People" << QSize(184, 352);
    }
    void windowsAsDesigned() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        start();
        EventWindow* window = windowNamed(name);
        QVERIFY(window);
        // Showing the event page opens none of the property windows. They wait for a click on an
        // event.
        QVERIFY(window->isHidden());
        QCOMPARE(window->windowTitle(), caption);
        // Equal minimum and maximum sizes make the window fixed, which is also why it has a
        // minimize button but no maximize button.
        QCOMPARE(window->minimumSize(), size);
        QCOMPARE(window->maximumSize(), size);
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Asks for a pixmap as well as an icon, since an icon object can exist without any image
        // behind it.
        QVERIFY(!window->windowIcon().pixmap(16, 16).isNull());
    }

    // Rectangles are in window coordinates. The rows follow a pitch of 32 pixels, so a box 22 high
    // leaves a gap of 10 before the next one.
    void controlsWhereDesigned_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("WarpToSpin") << "WarpForm"
                                    << "WarpToSpin" << QRect(120, 8, 57, 22);
        QTest::newRow("MapSpin") << "WarpForm"
                                 << "MapSpin" << QRect(120, 40, 57, 22);
        QTest::newRow("MapBankSpin") << "WarpForm"
                                     << "MapBankSpin" << QRect(120, 72, 57, 22);
        QTest::newRow("signpost HiddenCheck") << "SingpostForm"
                                              << "HiddenCheck" << QRect(8, 72, 81, 17);
        QTest::newRow("FuncSpin") << "PeopleForm"
                                  << "FuncSpin" << QRect(120, 104, 57, 22);
        QTest::newRow("person HiddenCheck") << "PeopleForm"
                                            << "HiddenCheck" << QRect(8, 200, 73, 17);
        QTest::newRow("WhenBox") << "PeopleForm"
                                 << "WhenBox" << QRect(8, 224, 169, 21);
        QTest::newRow("Unk3Spin") << "PeopleForm"
                                  << "Unk3Spin" << QRect(122, 320, 55, 22);
        QTest::newRow("signpost TextBlockSpin") << "SingpostForm"
                                                << "TextBlockSpin" << QRect(120, 8, 57, 22);
        QTest::newRow("signpost TextBankSpin") << "SingpostForm"
                                               << "TextBankSpin" << QRect(120, 40, 57, 22);
        const char* upper[] = {"PictureSpin", "FaceSpin",      "MoveSpin",
                               "FuncSpin",    "TextBlockSpin", "TextBankSpin"};
        // The six upper boxes start at y 8, 40, 72, 104, 136 and 168. The last ends at 190, just
        // above HiddenCheck at 200.
        for (int i = 0; i < 6; ++i)
            QTest::addRow("person %s", upper[i])
                << "PeopleForm" << upper[i] << QRect(120, 8 + 32 * i, 57, 22);
        const char* lower[] = {"Unk1Spin", "Unk2Spin", "Unk3Spin"};
        // The lower group resumes below WhenBox at y 256, 288 and 320, and is 2 pixels narrower on
        // its left side. Its right edge stays in line with the upper boxes: 120 + 57 and 122 + 55
        // both give 177.
        for (int i = 0; i < 3; ++i)
            QTest::addRow("person %s", lower[i])
                << "PeopleForm" << lower[i] << QRect(122, 256 + 32 * i, 55, 22);
    }

    // Which boxes clamp into 0..255 and which take any integer.
    void spinRanges_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("ranged");
        QTest::newRow("WarpToSpin") << "WarpForm"
                                    << "WarpToSpin" << true;
        QTest::newRow("MapSpin") << "WarpForm"
                                 << "MapSpin" << false;
        QTest::newRow("MapBankSpin") << "WarpForm"
                                     << "MapBankSpin" << true;
        QTest::newRow("signpost TextBlockSpin") << "SingpostForm"
                                                << "TextBlockSpin" << false;
        QTest::newRow("signpost TextBankSpin") << "SingpostForm"
                                               << "TextBankSpin" << false;
        // All nine boxes for persons clamp, TextBlockSpin and TextBankSpin included, although the
        // boxes of the same names in the signpost window do not. The window is therefore part of
        // each row.
        for (const char* name : {"PictureSpin", "FaceSpin", "MoveSpin", "FuncSpin", "TextBlockSpin",
                                 "TextBankSpin", "Unk1Spin", "Unk2Spin", "Unk3Spin"})
            QTest::addRow("person %s", name) << "PeopleForm" << name << true;
    }
    // Sets values from code on a window that no event has been opened in, so this tests the boxes
    // alone and not what reaches a record.
    void spinRanges() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(bool, ranged);
        start();
        auto* spin = windowNamed(window)->findChild<SpinEdit*>(control);
        QVERIFY(spin);
        QCOMPARE(spin->isRanged(), ranged);
        // One value below the range and one above it: a ranged box turns -7 into 0 and 300 into
        // 255, the others keep both as they are.
        spin->setValue(-7);
        QCOMPARE(spin->value(), ranged ? 0 : -7);
        spin->setValue(300);
        QCOMPARE(spin->value(), ranged ? 255 : 300);
    }
    void controlsWhereDesigned() {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        start();
        auto* widget = windowNamed(window)->findChild<QWidget*>(control);
        QVERIFY(widget);
        // Maps the corner into the window, because the controls sit inside a container and their
        // own position is relative to that parent.
        QCOMPARE(QRect(widget->mapTo(windowNamed(window), QPoint(0, 0)), widget->size()), geometry);
    }

    // Each label has the same y as the box it describes, so the loops repeat the 8 + 32 * i and
    // 256 + 32 * i of the controls. Moving a row in the design means changing both tables.
    void labelsWhereDesigned_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("Warp To:") << "WarpForm"
                                  << "Warp To:" << QPoint(8, 8);
        QTest::newRow("Map:") << "WarpForm"
                              << "Map:" << QPoint(8, 40);
        QTest::newRow("Map Bank:") << "WarpForm"
                                   << "Map Bank:" << QPoint(8, 72);
        QTest::newRow("signpost Text Block:") << "SingpostForm"
                                              << "Text Block:" << QPoint(8, 8);
        QTest::newRow("signpost Text Bank:") << "SingpostForm"
                                             << "Text Bank:" << QPoint(8, 40);
        const char* upper[] = {
            "Picture Number:", "Facing:", "Movement:", "Function:", "Text Block:", "Text Bank:"};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("person %s", upper[i]) << "PeopleForm" << upper[i] << QPoint(8, 8 + 32 * i);
        const char* lower[] = {"Unknown1:", "Unknown2:", "Unknown3:"};
        for (int i = 0; i < 3; ++i)
            QTest::addRow("person %s", lower[i]) << "PeopleForm" << lower[i] << QPoint(8, 256 + 32 * i);
    }
    void labelsWhereDesigned() {
        QFETCH(QString, window);
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        start();
        QLabel* found = nullptr;
        // Labels are looked up by text and not by object name. The search stays inside one window,
        // because "Text Block:" and "Text Bank:" appear in two of them.
        for (auto* label : windowNamed(window)->findChildren<QLabel*>())
            if (label->text() == text) found = label;
        QVERIFY(found);
        QCOMPARE(found->mapTo(windowNamed(window), QPoint(0, 0)), at);
    }

    // The byte column is the offset within the record. Two results are given per row, because a
    // ranged box stores the typed number's low byte at once and clamps only when the focus leaves
    // it.
    void typingStoresIntoTheRecord_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("whileTyped");
        QTest::addColumn<int>("afterLeaving");
        const QPoint warp(3, 2), signpost(6, 4), person(7, 1);
        // Only the low byte fits the record: 300 - 256 = 44. MapSpin has no range, so leaving the
        // box changes nothing.
        QTest::newRow("300 into MapSpin wraps") << warp << "MapSpin" << 4 << "300" << 44 << 44;
        // The same 300 is stored as 44 while the box has the focus. On leaving, the box clamps to
        // 255, and that change is stored too.
        QTest::newRow("300 into WarpToSpin, then clamped") << warp << "WarpToSpin" << 2 << "300" << 44 << 255;
        QTest::newRow("-1 into MapSpin wraps") << warp << "MapSpin" << 4 << "-1" << 255 << 255;
        QTest::newRow("256 into MapSpin wraps") << warp << "MapSpin" << 4 << "256" << 0 << 0;
        // Shows the clamp at the low end: -1 has the low byte 255, then leaving the box raises the
        // value to 0 and the record goes from 255 to 0.
        QTest::newRow("-1 into MapBankSpin, then clamped") << warp << "MapBankSpin" << 3 << "-1" << 255 << 0;
        QTest::newRow("text into MapSpin counts as 0") << warp << "MapSpin" << 4 << "map" << 0 << 0;
        QTest::newRow("cleared WarpToSpin stores 0") << warp << "WarpToSpin" << 2 << "" << 0 << 0;
        QTest::newRow("-2 into TextBankSpin wraps") << signpost << "TextBankSpin" << 4 << "-2" << 254 << 254;
        QTest::newRow("signpost TextBlockSpin") << signpost << "TextBlockSpin" << 3 << "77" << 77 << 77;
        QTest::newRow("300 into PictureSpin, then clamped")
            << person << "PictureSpin" << 0 << "300" << 44 << 255;
        QTest::newRow("person TextBankSpin") << person << "TextBankSpin" << 10 << "19" << 19 << 19;
        QTest::newRow("FaceSpin") << person << "FaceSpin" << 3 << "8" << 8 << 8;
        QTest::newRow("MoveSpin") << person << "MoveSpin" << 4 << "254" << 254 << 254;
        QTest::newRow("FuncSpin") << person << "FuncSpin" << 7 << "9" << 9 << 9;
        QTest::newRow("Unk1Spin") << person << "Unk1Spin" << 5 << "text" << 0 << 0;
        // 1000 - 3 * 256 = 232 while typing, then 255 after the clamp.
        QTest::newRow("Unk2Spin") << person << "Unk2Spin" << 6 << "1000" << 232 << 255;
        QTest::newRow("Unk3Spin") << person << "Unk3Spin" << 8 << "33" << 33 << 33;
    }
    void typingStoresIntoTheRecord() {
        QFETCH(QPoint, cell);
        QFETCH(QString, spin);
        QFETCH(int, byte);
        QFETCH(QString, typed);
        QFETCH(int, whileTyped);
        QFETCH(int, afterLeaving);
        start();
        EventWindow* window = open(cell);
        QVERIFY(window);
        // Taken after the click, as it tells which record the window now edits. The comparisons
        // below read that same record again.
        const EventHit hit = w->state().SelectedEvent;
        QByteArray expected = recordOf(w->events(), hit.kind, hit.index);
        auto* box = window->findChild<SpinEdit*>(spin);
        QVERIFY(box);
        typeInto(box, typed);
        // Exactly one byte of the expected record changes, so comparing the whole record also
        // proves that no neighbouring field was written.
        expected[byte] = char(whileTyped);
        QCOMPARE(recordOf(w->events(), hit.kind, hit.index), expected);
        // Tab leaves the box.
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        // Leaving the box may store a second time. For a value within 0..255 both columns are
        // equal, and the record must simply stay as it was.
        expected[byte] = char(afterLeaving);
        QCOMPARE(recordOf(w->events(), hit.kind, hit.index), expected);
    }

    void eachArrowClickStores() {
        start();
        // The cast is not checked at run time, so the cell must hold a warp. A nullptr from open()
        // stays nullptr and is caught by the next line.
        TWarpForm* window = static_cast<TWarpForm*>(open({1, 2}));
        QVERIFY(window);
        window->MapSpin->setFocus();
        QTest::keyClick(window->MapSpin, Qt::Key_Down);
        QTest::keyClick(window->MapSpin, Qt::Key_Down);
        // Warp 1 starts with 12 in byte 4, and two steps down leave 10. No Tab is sent first: the
        // arrow keys store without the box being left.
        QCOMPARE(int(w->events().WarpTable[0].bytes[4]), 10);
        window->MapSpin->setValue(0);
        QTest::keyClick(window->MapSpin, Qt::Key_Down);
        // Without a range the box steps below zero and shows -1, while the record gets the low
        // byte, 255. A ranged box would have stopped at 0.
        QCOMPARE(window->MapSpin->value(), -1);
        QCOMPARE(int(w->events().WarpTable[0].bytes[4]), 255);
    }

    // This window's Tab order differs from the order on screen: MapBankSpin at y 72 comes before
    // MapSpin at y 40. The signpost and person windows go from top to bottom and have their own
    // test.
    void warpWindowFocusOrder() {
        start();
        TWarpForm* window = static_cast<TWarpForm*>(open({1, 2}));
        QVERIFY(window);
        window->WarpToSpin->setFocus();
        QTRY_VERIFY(window->WarpToSpin->hasFocus());
        QTest::keyClick(window->WarpToSpin, Qt::Key_Tab);
        QTRY_VERIFY(window->MapBankSpin->hasFocus());
        QTest::keyClick(window->MapBankSpin, Qt::Key_Tab);
        QTRY_VERIFY(window->MapSpin->hasFocus());
    }

    void focusGoesTopToBottom_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("signpost") << QPoint(5, 0)
                                  << QStringList{"TextBlockSpin", "TextBankSpin", "HiddenCheck"};
        QTest::newRow("person") << QPoint(0, 5)
                                << QStringList{"PictureSpin",   "FaceSpin",     "MoveSpin",    "FuncSpin",
                                               "TextBlockSpin", "TextBankSpin", "HiddenCheck", "WhenBox",
                                               "Unk1Spin",      "Unk2Spin",     "Unk3Spin"};
    }
    void focusGoesTopToBottom() {
        QFETCH(QPoint, cell);
        QFETCH(QStringList, order);
        start();
        EventWindow* window = open(cell);
        QVERIFY(window);
        // Works by object name, so one loop can walk windows with quite different controls.
        auto control = [window](const QString& name) { return window->findChild<QWidget*>(name); };
        control(order.first())->setFocus();
        QTRY_VERIFY(control(order.first())->hasFocus());
        for (int i = 1; i < order.size(); ++i) {
            // Sends Tab to whatever has the focus and not to the named control, since an editable
            // combo box may hold it in its inner line edit.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The second condition accepts WhenBox when a child of it has the focus.
            QTRY_VERIFY2(control(order[i])->hasFocus() ||
                             control(order[i])->isAncestorOf(QApplication::focusWidget()),
                         qPrintable(order[i]));
        }
    }

    void fillsFromTheRecordOnActivation() {
        start();
        TWarpForm* warp = static_cast<TWarpForm*>(open({3, 2}));
        QVERIFY(warp);
        // Titles count from 1 while the tables count from 0, so the warp at index 1 is "Warp 2"
        // and the person at index 2 is "People 3".
        QCOMPARE(warp->windowTitle(), QStringLiteral("Warp 2"));
        QCOMPARE(warp->WarpToSpin->value(), 1);
        QCOMPARE(warp->MapBankSpin->value(), 7);
        QCOMPARE(warp->MapSpin->value(), 13);
        TPeopleForm* person = static_cast<TPeopleForm*>(open({2, 3}));
        QVERIFY(person);
        QCOMPARE(person->windowTitle(), QStringLiteral("People 3"));
        // Listed in the order of the record's bytes, not in the order on screen: Unk1Spin and
        // Unk2Spin come before FuncSpin.
        const int values[] = {
            person->PictureSpin->value(), person->FaceSpin->value(),      person->MoveSpin->value(),
            person->Unk1Spin->value(),    person->Unk2Spin->value(),      person->FuncSpin->value(),
            person->Unk3Spin->value(),    person->TextBlockSpin->value(), person->TextBankSpin->value()};
        // Apart from the 12 for PictureSpin the values are all different and ascending, so two
        // fields read from swapped bytes would show up.
        const int bytes[] = {12, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(values[i], bytes[i]);
        // The same window again, for another warp: refilled for that one.
        warp = static_cast<TWarpForm*>(open({1, 2}));
        QCOMPARE(warp->windowTitle(), QStringLiteral("Warp 1"));
        QCOMPARE(warp->MapSpin->value(), 12);
    }

    // Any of the two nonzero values seen here, 3 and 7, shows as checked, but a click can write
    // only 0 or 7. The original 3 is lost to the clicks and comes back only through undo.
    void signpostHiddenItem() {
        start();
        // The first signpost's function byte holds 3: shown checked, kept until clicked.
        w->events().SignpostTable[0].bytes[2] = 3;
        TSingpostForm* window = static_cast<TSingpostForm*>(open({5, 0}));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Signpost 1"));
        QVERIFY(window->HiddenCheck->isChecked());
        // Filling the check box from the record must not count as a click, or the 3 would already
        // have become 7.
        QCOMPARE(int(w->events().SignpostTable[0].bytes[2]), 3);
        clickCheck(window->HiddenCheck);
        QVERIFY(!window->HiddenCheck->isChecked());
        QCOMPARE(int(w->events().SignpostTable[0].bytes[2]), 0);
        clickCheck(window->HiddenCheck);
        QCOMPARE(int(w->events().SignpostTable[0].bytes[2]), 7);
    }

    // The check box and WhenBox share bytes 11 and 12. The index in WhenBox is the value of byte
    // 11, and unchecking overwrites both bytes.
    void personTrigger() {
        start();
        // Person 1 holds 12 and 6 in bytes 11 and 12.
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        QVERIFY(window->HiddenCheck->isChecked());
        QCOMPARE(window->WhenBox->currentIndex(), 12);
        QVERIFY(window->WhenBox->isEnabled());
        // A reference into the live tables, so each check below sees what the last click stored.
        PersonRecord& p = w->events().PeopleTable[0];

        clickCheck(window->HiddenCheck);
        QCOMPARE(int(p.bytes[11]), 255);
        QCOMPARE(int(p.bytes[12]), 255);
        // The disabled list still shows 12 although byte 11 now holds 255. The display is left
        // alone and is no longer a picture of the record.
        QVERIFY(!window->WhenBox->isEnabled());
        QCOMPARE(window->WhenBox->currentIndex(), 12);

        clickCheck(window->HiddenCheck);
        // Checking again writes the fixed pair 64 and 6 and moves the list to 64. It does not
        // bring back the 12 that the list was still showing.
        QCOMPARE(int(p.bytes[11]), 64);
        QCOMPARE(int(p.bytes[12]), 6);
        QCOMPARE(window->WhenBox->currentIndex(), 64);
        QVERIFY(window->WhenBox->isEnabled());
    }

    // Each click of the check box is a step of its own, and the history's keys step through
    // them from the check box itself.
    void eachHiddenItemClickIsAStep() {
        start();
        w->events().SignpostTable[0].bytes[2] = 3;
        TSingpostForm* window = static_cast<TSingpostForm*>(open({5, 0}));
        QVERIFY(window);
        const QUndoStack& history = w->form->document().mapHistory();
        // Refers to the byte in the table itself, so it follows the undo and redo steps without
        // being read anew.
        std::uint8_t& hidden = w->events().SignpostTable[0].bytes[2];
        clickCheck(window->HiddenCheck);
        clickCheck(window->HiddenCheck);
        QCOMPARE(int(hidden), 7);
        QCOMPARE(history.count(), 2);
        // The click has put the focus on the check box, so the keys below go where a user's keys
        // would go.
        QVERIFY(window->HiddenCheck->hasFocus());
        QTest::keyClick(window->HiddenCheck, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(hidden), 0);
        QVERIFY(!window->HiddenCheck->isChecked());
        QTest::keyClick(window->HiddenCheck, Qt::Key_Z, Qt::ControlModifier);
        // The second undo restores 3, a value no click writes, so a step has to keep the old byte
        // and not just the checked state.
        QCOMPARE(int(hidden), 3);
        QVERIFY(window->HiddenCheck->isChecked());
        QTest::keyClick(window->HiddenCheck, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(int(hidden), 0);
        // Ctrl+Shift+Z redoes like Ctrl+Y. Together they lead from 3 over 0 back to 7.
        QTest::keyClick(window->HiddenCheck, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(int(hidden), 7);
        QVERIFY(window->HiddenCheck->isChecked());
        // Moving through the history refreshes the check box each time. Had that refresh counted
        // as a click, there would be more than two steps now.
        QCOMPARE(history.count(), 2);
    }

    // Unchecking, checking and each pick in the list: one step each, undone one by one.
    void eachTriggerClickAndPickIsAStep() {
        start();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        const QUndoStack& history = w->form->document().mapHistory();
        PersonRecord& p = w->events().PeopleTable[0];
        // Bytes 11 and 12, as 256 * byte 11 + byte 12.
        const auto trigger = [&] { return 256 * p.bytes[11] + p.bytes[12]; };
        // All 13 bytes of the record, to prove at the end that four undos restore the whole record
        // and not only the trigger.
        const QByteArray shown = bytesOf(p.bytes, 13);
        clickCheck(window->HiddenCheck);
        clickCheck(window->HiddenCheck);
        window->WhenBox->setFocus();
        QTest::keyClick(window->WhenBox, Qt::Key_Down);
        QTest::keyClick(window->WhenBox, Qt::Key_Down);
        // The four steps set byte 11 to 255, 64, 65 and 66. Byte 12 goes to 255 with the first,
        // returns to 6 with the second and is left alone by the picks.
        QCOMPARE(trigger(), 256 * 66 + 6);
        QCOMPARE(history.count(), 4);

        w->form->document().undo();
        QCOMPARE(trigger(), 256 * 65 + 6);
        QCOMPARE(window->WhenBox->currentIndex(), 65);
        w->form->document().undo();
        QCOMPARE(trigger(), 256 * 64 + 6);
        QCOMPARE(window->WhenBox->currentIndex(), 64);
        w->form->document().undo();
        QCOMPARE(trigger(), 256 * 255 + 255);
        // This undo goes back over the checking, so the controls must return to the unchecked,
        // disabled state along with the two bytes.
        QVERIFY(!window->HiddenCheck->isChecked());
        QVERIFY(!window->WhenBox->isEnabled());
        w->form->document().undo();
        QCOMPARE(trigger(), 256 * 12 + 6);
        QVERIFY(window->HiddenCheck->isChecked());
        QCOMPARE(window->WhenBox->currentIndex(), 12);
        QCOMPARE(bytesOf(p.bytes, 13), shown);
    }

    // What is typed into WhenBox is one step; Ctrl+Z there undoes that step, not the field's
    // text, and leaves no new edit behind.
    void whenBoxTypingIsOneStepAndTheHistoryKeysWorkThere() {
        // Only value 3 gets a name. The other entries show their number, which is why the undo
        // below brings back the text "12".
        start(QStringLiteral("[Hidden/Shown]\r\n3=Rival in the lab\r\n"));
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        const QUndoStack& history = w->form->document().mapHistory();
        PersonRecord& p = w->events().PeopleTable[0];
        window->WhenBox->setFocus();
        window->WhenBox->lineEdit()->selectAll();
        // Sixteen characters arrive one by one, yet the history holds a single step afterwards.
        // The byte is 3 because the finished text equals entry 3.
        QTest::keyClicks(window->WhenBox, QStringLiteral("Rival in the lab"));
        QCOMPARE(int(p.bytes[11]), 3);
        QCOMPARE(history.count(), 1);
        QTest::keyClick(window->WhenBox, Qt::Key_Z, Qt::ControlModifier);
        // The index is the position in the history and the count its length: 0 of 1 means that the
        // step is undone but kept.
        QCOMPARE(history.index(), 0);
        // The step was undone, not the text: it is there to be redone.
        QCOMPARE(history.count(), 1);
        QVERIFY(history.canRedo());
        QCOMPARE(int(p.bytes[11]), 12);
        QCOMPARE(window->WhenBox->currentText(), QStringLiteral("12"));
        QTest::keyClick(window->WhenBox, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(history.index(), 1);
        QCOMPARE(int(p.bytes[11]), 3);
        QCOMPARE(window->WhenBox->currentText(), QStringLiteral("Rival in the lab"));
        QCOMPARE(history.count(), 1);
        // Typing after the redo is a step of its own.
        QTest::keyClicks(window->WhenBox, QStringLiteral("!"));
        // The added character makes a text that no entry has, which stores 255. It must not merge
        // into the redone step, or the undo below would go back to 12 and not to 3.
        QCOMPARE(int(p.bytes[11]), 255);
        QCOMPARE(history.count(), 2);
        w->form->document().undo();
        QCOMPARE(int(p.bytes[11]), 3);
    }

    // The property windows are tool windows of the main window, so the desktop keeps them
    // above it, also after a click in the main window.
    void keptAboveTheMainWindow_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("warp") << QPoint(1, 2);
        QTest::newRow("signpost") << QPoint(5, 0);
        QTest::newRow("person") << QPoint(0, 5);
    }
    // Uses openShown() because nothing is typed here, so the window need not become the active
    // one.
    void keptAboveTheMainWindow() {
        QFETCH(QPoint, cell);
        start();
        EventWindow* window = openShown(cell);
        QVERIFY(window);
        QCOMPARE(window->windowType(), Qt::Tool);
        // Being a child of the main window also ties the property window's lifetime to it.
        QCOMPARE(window->parentWidget(), w->form.get());
        // The native window exists only once the widget has been created on screen, so this has to
        // come after the show. Its transient parent is what the window system goes by when
        // stacking the two.
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), w->form->windowHandle());
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    }

    // Walks through persons 1, 3, 2 and 1 again. Each change of person sets the boxes, the check
    // box and the list from code, and none of that may be stored as an edit.
    void showingPeopleStoresNothing() {
        start();
        // A copy of all the tables, taken before the first window opens, since even the first
        // filling could store something.
        const EventTables before = w->events();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        // Person 3 is not triggered, though its byte 11 holds 40.
        open({2, 3});
        QVERIFY(!window->HiddenCheck->isChecked());
        QVERIFY(!window->WhenBox->isEnabled());
        // No entry is selected for an untriggered person, so the 40 in byte 11 is not shown. The
        // window pointer is still good, as one window serves all persons.
        QCOMPARE(window->WhenBox->currentIndex(), -1);
        open({7, 1});
        open({0, 5});
        QVERIFY(window->HiddenCheck->isChecked());
        // Compares the entire table in memory, slots beyond the count included.
        QVERIFY(memcmp(&before.PeopleTable, &w->events().PeopleTable, sizeof before.PeopleTable) == 0);
    }

    void whenBoxNamesComeFromHideShowIni() {
        start(QStringLiteral("[Hidden/Shown]\r\n3=Rival in the lab\r\n5=\r\n"));
        QComboBox* box = peopleForm()->WhenBox;
        // One entry for each value a byte can hold, so that an entry's index is the byte to store.
        QCOMPARE(box->count(), 256);
        QCOMPARE(box->itemText(0), QStringLiteral("0"));
        QCOMPARE(box->itemText(2), QStringLiteral("2"));
        QCOMPARE(box->itemText(3), QStringLiteral("Rival in the lab"));
        QCOMPARE(box->itemText(4), QStringLiteral("4"));
        // An entry with nothing after the equals sign falls back to its number, just like the
        // entries 2 and 4 that are absent from the INI.
        QCOMPARE(box->itemText(5), QStringLiteral("5"));
        QCOMPARE(box->itemText(255), QStringLiteral("255"));
        // Read at creation only.
        w->world.writeText(QStringLiteral("HideShow.ini"), QStringLiteral("[Hidden/Shown]\r\n3=Other\r\n"));
        open({0, 5});
        QCOMPARE(box->itemText(3), QStringLiteral("Rival in the lab"));
    }

    void whenBoxChoiceStores() {
        start(QStringLiteral("[Hidden/Shown]\r\n3=Rival in the lab\r\n"));
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        PersonRecord& p = w->events().PeopleTable[0];
        window->WhenBox->setFocus();
        QTest::keyClick(window->WhenBox, Qt::Key_Down);
        QCOMPARE(window->WhenBox->currentIndex(), 13);
        // Moving the selection with the arrow key stores at once: from 12 to 13 without opening
        // the list or leaving the box.
        QCOMPARE(int(p.bytes[11]), 13);
        // Typing: an entry's text selects it, any other text selects nothing.
        window->WhenBox->lineEdit()->selectAll();
        QTest::keyClicks(window->WhenBox->lineEdit(), QStringLiteral("Rival in the lab"));
        QCOMPARE(int(p.bytes[11]), 3);
        QTest::keyClicks(window->WhenBox->lineEdit(), QStringLiteral("!"));
        QCOMPARE(int(p.bytes[11]), 255);
        // A text without an entry changes byte 11 only. Unchecking HiddenCheck, by contrast, sets
        // both bytes to 255.
        QCOMPARE(int(p.bytes[12]), 6);
    }

    // Covers a pick that could look like no change: entry 12 was selected before the typing and is
    // picked again after it. The record holds 255 by then, so the pick has to be stored.
    void whenBoxPickAfterTypingStores() {
        start();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        PersonRecord& p = w->events().PeopleTable[0];
        window->WhenBox->setFocus();
        window->WhenBox->lineEdit()->selectAll();
        QTest::keyClicks(window->WhenBox->lineEdit(), QStringLiteral("x"));
        QCOMPARE(int(p.bytes[11]), 255);
        // Picking the entry that was selected before the typing selects it again.
        window->WhenBox->showPopup();
        QAbstractItemView* list = window->WhenBox->view();
        QTRY_VERIFY(list->isVisible());
        const QModelIndex entry = list->model()->index(12, 0);
        // The list has 256 entries and shows only some of them, so entry 12 is brought into view
        // before its rectangle is used as a click target.
        list->scrollTo(entry);
        const QPoint at = list->visualRect(entry).center();
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(window->WhenBox->currentText(), QStringLiteral("12"));
        QCOMPARE(int(p.bytes[11]), 12);
    }

    // Exchanging the names must keep the selection and the record. If the selection were lost on
    // the way and that reached the record, byte 11 would turn into 255.
    void replacedNamesStoreNothing() {
        start();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({0, 5}));
        QVERIFY(window);
        QStringList names;
        for (int n = 0; n < 256; ++n)
            names << QStringLiteral("Flag %1").arg(n);
        // Needs a name for each of the 256 values, as the position in the list is the value
        // stored.
        window->setHideShowNames(names);
        QCOMPARE(window->WhenBox->itemText(12), QStringLiteral("Flag 12"));
        QCOMPARE(window->WhenBox->currentIndex(), 12);
        QCOMPARE(int(w->events().PeopleTable[0].bytes[11]), 12);
    }

    // An open window stays bound to the record it was opened for, whatever is selected on the map.
    // Writing through the current selection would put the 99 into a warp here.
    void windowKeepsItsRecordWhenTheSelectionMoves() {
        start();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({7, 1}));
        QVERIFY(window);
        const EventTables before = w->events();
        // A press on an empty cell, then on a warp: the selection is no person any more.
        w->click(cellCentre(7, 5));
        open({1, 2});
        QCOMPARE(int(w->state().SelectedEvent.kind), int(EventKind::Warp));
        // Brings the window back without a click on the map. Activation refills it, and this has
        // to come from its own record, so the title is still that of person 2.
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(window->windowTitle(), QStringLiteral("People 2"));
        typeInto(window->PictureSpin, QStringLiteral("99"));

        EventTables expected = before;
        // The single expected difference: index 1 is person 2, and byte 0 belongs to PictureSpin.
        // The three comparisons then cover every other byte of the tables.
        expected.PeopleTable[1].bytes[0] = 99;
        QVERIFY(memcmp(&expected.PeopleTable, &w->events().PeopleTable, sizeof expected.PeopleTable) == 0);
        QVERIFY(memcmp(&expected.WarpTable, &w->events().WarpTable, sizeof expected.WarpTable) == 0);
        QVERIFY(memcmp(&expected.SignpostTable, &w->events().SignpostTable, sizeof expected.SignpostTable) ==
                0);
    }

    void windowStopsWritingOnceItsRecordIsGone() {
        start();
        TPeopleForm* window = static_cast<TPeopleForm*>(open({2, 3}));
        QVERIFY(window);
        // The count shrinks under the open window (a map file, the event adjuster).
        w->events().PeopleCount = 2;
        // Holds the last counted record followed by the slot of the lost one, 13 bytes each.
        // Neither may change, so an edit that slipped to the neighbour would be noticed as well.
        const QByteArray third =
            recordOf(w->events(), EventKind::Person, 1) + bytesOf(w->events().PeopleTable[2].bytes, 13);
        typeInto(window->PictureSpin, QStringLiteral("5"));
        QCOMPARE(recordOf(w->events(), EventKind::Person, 1) + bytesOf(w->events().PeopleTable[2].bytes, 13),
                 third);
        // The attempted edit finds the record gone, and the box is disabled instead of storing the
        // 5.
        QVERIFY(!window->PictureSpin->isEnabled());

        // Read anew with one person: the window still edits nothing, even when activated.
        writeEventsIni(w->world, kTown, {2, 0x100, 2, 0x200, 1, 0x300});
        // Reads the tables again while the window stays open on a record that is still not there,
        // now with a count of 1.
        w->page().LoadEvents(kTown);
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QVERIFY(!window->PictureSpin->isEnabled());
        // The window keeps its old index and does not move to a record that exists. The slot
        // itself is unchanged too: mid(13) skips the first record in the saved bytes.
        QCOMPARE(window->boundIndex(), 2);
        QCOMPARE(bytesOf(w->events().PeopleTable[2].bytes, 13), third.mid(13));
        // Its own kind picked again: it edits that record.
        TPeopleForm* again = static_cast<TPeopleForm*>(open({0, 5}));
        QCOMPARE(again, window);
        // A click on a person binds the window to a valid index, here 0, and enables its controls
        // again.
        QVERIFY(window->PictureSpin->isEnabled());
        QCOMPARE(window->windowTitle(), QStringLiteral("People 1"));
    }

    void reloadedTablesRefillAnOpenWindow() {
        start();
        TWarpForm* window = static_cast<TWarpForm*>(open({3, 2}));
        QVERIFY(window);
        QByteArray rom = townRom();
        // The warps start at 0x100 with 5 bytes each, so the second one starts at 0x105 and its
        // byte 4, the one behind MapSpin, is at 0x109.
        rom[0x100 + 5 + 4] = char(99);
        w->state().rom.setBytes(rom);
        w->page().LoadEvents(kTown);
        // No click and no activation happens in between: loading the events must itself refill the
        // windows that are open.
        QCOMPARE(window->MapSpin->value(), 99);
        QCOMPARE(int(w->events().WarpTable[1].bytes[4]), 99);
    }

    // A field changed after the ROM was saved is an unsaved edit again.
    void editsAfterASaveSetTheFlag() {
        start();
        TWarpForm* window = static_cast<TWarpForm*>(open({1, 2}));
        QVERIFY(window);
        // The flag is already set at this point, before any typing. Without the save that clears
        // it, the last check would pass whatever the edit did.
        QVERIFY(w->state().MapChanged);
        SaveRom(w->state(), w->world.filePath(QStringLiteral("town.gb")));
        QVERIFY(!w->state().MapChanged);
        typeInto(window->MapSpin, QStringLiteral("21"));
        QCOMPARE(int(w->events().WarpTable[0].bytes[4]), 21);
        QVERIFY(w->state().MapChanged);
    }

    void placedRightOfTheMap() {
        start();
        // Puts the program's generator back to its start after start() has run, so that it yields
        // the same numbers as the new one created below.
        programRandom().reset();
        RandomGenerator sequence;
        // Drawn in the order in which the program is expected to draw them: one number per
        // placement, each with the limit 32.
        const int first = sequence.next(32);
        const int second = sequence.next(32);
        // The fixed part of the position: the left edge of the main window, plus the width of the
        // map, plus 32. The random number is added on top.
        const int base = w->form->frameGeometry().left() + ui(w->form).MapBox()->width() + 32;
        EventWindow* window = open({1, 2});
        QVERIFY(window);
        QCOMPARE(window->frameGeometry().left(), first + base);
        // Only showing a hidden window places it; the next show draws the next number.
        QVERIFY(open({3, 2}));
        QCOMPARE(window->frameGeometry().left(), first + base);
        window->hide();
        // The window was hidden, so this counts as a new show. As it is the second number that
        // appears now, the click on the visible window above cannot have used one up.
        QVERIFY(openShown({3, 2}));
        QCOMPARE(window->frameGeometry().left(), second + base);
    }

    void keptOnTheScreenNearItsRightEdge() {
        start();
        // A very wide map pushes the computed position past the right edge of the screen, which
        // forces the fallback position.
        ui(w->form).MapBox()->resize(4000, 192);
        EventWindow* window = open({0, 5});
        QVERIFY(window);
        const QRect work = w->form->screen()->availableGeometry();
        // The fallback leaves 16 pixels to the right of the frame. On an area 1920 wide that
        // starts at 0, a frame 200 wide would be placed at 1920 - 200 - 16 = 1704.
        QCOMPARE(window->frameGeometry().left(),
                 work.left() + work.width() - window->frameGeometry().width() - 16);
    }

    // Once shown, every caption and field holds its text whole in the font in use, and the
    // controls keep the design's arrangement: none overlaps another, all inside the window.
    void controlsFitTheirTexts_data() {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("warp") << QPoint(1, 2) << QStringList{"WarpToSpin", "MapSpin", "MapBankSpin"};
        QTest::newRow("signpost") << QPoint(5, 0)
                                  << QStringList{"HiddenCheck", "TextBlockSpin", "TextBankSpin"};
        QTest::newRow("person") << QPoint(0, 5) << QStringList{"HiddenCheck", "WhenBox",  "PictureSpin",
                                                               "FaceSpin",    "MoveSpin", "FuncSpin",
                                                               "Unk1Spin",    "Unk2Spin", "Unk3Spin"};
    }
    void controlsFitTheirTexts() {
        QFETCH(QPoint, cell);
        QFETCH(QStringList, controls);
        start();
        EventWindow* window = openShown(cell);
        QVERIFY(window);
        for (const QString& name : controls) {
            auto* control = window->findChild<QWidget*>(name);
            QVERIFY2(control, qPrintable(name));
            // Measured in the control's own font, so the test holds for whatever font the platform
            // supplies.
            const QFontMetrics metrics(control->font());
            if (auto* check = qobject_cast<QCheckBox*>(control)) {
                const QStyle* style = check->style();
                // A check box needs room for its indicator, the gap after it and the caption. The
                // first two depend on the style, so the style is asked for them.
                const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check) +
                                   metrics.horizontalAdvance(check->text());
                QVERIFY2(check->width() >= needed, qPrintable(check->text()));
                QVERIFY2(check->height() >= metrics.height(), qPrintable(check->text()));
            } else if (auto* spin = qobject_cast<SpinEdit*>(control)) {
                // The arrows take up part of a spin box, so it is the inner line edit that must
                // have room for "255", the highest value a byte holds.
                auto* edit = spin->findChild<QLineEdit*>();
                QVERIFY(edit);
                QVERIFY2(edit->width() >= metrics.horizontalAdvance("255"), qPrintable(name));
                QVERIFY2(edit->height() >= metrics.height(), qPrintable(name));
            } else {
                QVERIFY2(control->height() >= metrics.height(), qPrintable(name));
            }
        }
        // Goes exactly two levels down: the window's direct children are containers, and their
        // direct children are the controls. Going deeper would also collect parts such as a spin
        // box's line edit, which overlap the control they belong to.
        QList<QWidget*> placed;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            placed << child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* a : placed) {
            const QRect inWindow(a->mapTo(window, QPoint(0, 0)), a->size());
            QVERIFY2(window->rect().contains(inWindow), qPrintable(a->objectName()));
            if (auto* label = qobject_cast<QLabel*>(a)) {
                const QFontMetrics metrics(label->font());
                QVERIFY2(label->width() >= metrics.horizontalAdvance(label->text()),
                         qPrintable(label->text()));
            }
            // Checks every pair of controls and skips those not visible in the window, as a hidden
            // control may share its place with another.
            for (QWidget* b : placed)
                if (a != b && a->isVisibleTo(window) && b->isVisibleTo(window))
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName()));
        }
    }

    // The whole frame, title bar included, lies on the available screen area, wherever the main
    // window stands.
    void wholeFrameOnTheScreen_data() {
        QTest::addColumn<QString>("mainWindow");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("maximized, person") << "maximized" << QPoint(0, 5);
        QTest::newRow("maximized, signpost") << "maximized" << QPoint(5, 0);
        QTest::newRow("near the bottom, person") << "bottom" << QPoint(0, 5);
        QTest::newRow("near the bottom, warp") << "bottom" << QPoint(1, 2);
        QTest::newRow("above the top, signpost") << "top" << QPoint(5, 0);
    }
    void wholeFrameOnTheScreen() {
        QFETCH(QString, mainWindow);
        QFETCH(QPoint, cell);
        start();
        const QRect work = w->form->screen()->availableGeometry();
        if (mainWindow == "maximized") {
            // Maximizing is carried out by the window system, so the state is awaited before a
            // window is placed relative to the main window.
            w->form->showMaximized();
            QVERIFY(QTest::qWaitFor([&] { return w->form->isMaximized(); }));
        } else if (mainWindow == "bottom") {
            // Only 120 pixels remain below the main window's top edge, far less than the 352 the
            // person window needs, so it has to be moved up.
            w->form->move(work.left() + 10, work.top() + work.height() - 120);
        } else {
            // Puts the main window's top edge 200 pixels above the usable area. A window placed
            // level with it would have its title bar out of reach.
            w->form->move(work.left() + 10, work.top() - 200);
        }
        EventWindow* window = openShown(cell);
        QVERIFY(window);
        // Uses the frame and not the client area, so a title bar sticking out fails the test. The
        // message gives the frame's position and size, as the result depends on the screen in use.
        QVERIFY2(work.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEventWindows)
#include "tst_eventwindows.moc"
