// The event page through the map engine: choosing a map loads its events, a click on an event
// makes the map changed, and the events reach the ROM file with the map.
#include "EventFixture.h"
#include "gui/events/TWarpForm.h"
#include "gui/widgets/SpinEdit.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QtTest>

using Answer = Prompts::Answer;

namespace {
// "Town" (4 x 3 at 0x400) with the town's events at 0x100, 0x200 and 0x300; "Cave" (2 x 2 at
// 0x500) without event tables; "Lost", not in the ROM. All in area "Valley".
void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    // Copies one stretch from the first warp to the end of the third person: 0x200 bytes up to the
    // people table, then 3 records of 13 bytes, 551 in all. The addresses stay the same, so the
    // layout written below fits this ROM too.
    world.setRomBytes(0x100, townRom().mid(0x100, 0x300 - 0x100 + 3 * 13));
    // The block list must match the map's size: 4 x 3 needs 12 entries, and the 2 x 2 cave needs
    // 4.
    world.addMap("Town", 0x400, 4, 3, filled(12, 2), "Town comment");
    world.addMap("Cave", 0x500, 2, 2, filled(4, 3), "Cave comment");
    world.defineMap("Lost", 1, 0, 2, 2, "Lost comment");
    world.defineArea("Valley", {"Town", "Cave", "Lost"});
    writeEventsIni(world.files(), "Town", townLayout());
}
} // namespace

class TestEventMapLoad : public QObject, private MainWindowTest {
    Q_OBJECT

    EventPage& page() { return form->eventPage(); }
    EditorState& state() { return form->document().stateForEdit(); }
    void choose(const char* list, const QString& entry) {
        auto* box = form->findChild<QComboBox*>(QLatin1String(list));
        box->setCurrentIndex(box->findText(entry));
    }
    void clickEvent(int column, int row) {
        const QPoint at = page().EventBox->mapTo(form.get(), cellCentre(column, row));
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
    }

private slots:
    void init() {
        QVERIFY(startWindow({.build = buildWorld}, {.propertyWindows = true, .page = "TabSheet2"}));
        choose("MainBox", "Valley");
        choose("SubBox", "Town");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }
    void cleanup() { QVERIFY(finishWindow()); }

    void choosingAMapShowsItsEvents() {
        QVERIFY(!page().EventScrollBox->isHidden());
        QCOMPARE(page().EventBox->size(), ui(form).MapBox()->size());
        QCOMPARE(page().EventBox->statusTip(), QStringLiteral("Town comment"));
        QCOMPARE(state().events.WarpCount, 2);
        QCOMPARE(int(state().events.PeopleTable[1].bytes[2]), 7);
        QCOMPARE(ui(form).PageControl1()->currentIndex(), 1);

        choose("SubBox", "Cave");
        QVERIFY(page().EventScrollBox->isHidden());
        QVERIFY(!page().NoEventsLabel->isHidden());
        QVERIFY(!ui(form).ReBuildEvents1()->isEnabled());
    }

    void clickOnAnEventMakesTheMapChanged_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("savedColumn");
        // The value is the column of the first warp, moved from 1 to 2 by the drag. It is expected
        // in the ROM bytes at 0x101, as the warp table starts at 0x100 and byte 1 holds the
        // column.
        QTest::newRow("No drops the move") << int(Answer::No) << 1;
        QTest::newRow("Yes writes the move") << int(Answer::Yes) << 2;
    }
    void clickOnAnEventMakesTheMapChanged() {
        QFETCH(int, answer);
        QFETCH(int, savedColumn);
        const QPoint from = page().EventBox->mapTo(form.get(), cellCentre(1, 2));
        const QPoint to = page().EventBox->mapTo(form.get(), cellCentre(2, 2));
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(form->windowHandle(), to);
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, to);
        QVERIFY(state().MapChanged);
        QVERIFY(page().WarpForm->isVisible());

        // The answer is set up before the choice, because the question comes up while the new map
        // is being chosen.
        prompts->answerConfirm(Answer(answer));
        choose("SubBox", "Cave");
        QCOMPARE(prompts->last(), QStringLiteral("Accept changes?"));
        // The map load hides the windows.
        QVERIFY(!page().WarpForm->isVisible());
        QCOMPARE(int(quint8(state().rom.bytes()[0x101])), savedColumn);
    }

    void aClickWithoutMovingAsksToo() {
        // Press and release happen in the same cell, so no record moves, yet the press alone marks
        // the map as changed.
        clickEvent(0, 5);
        QVERIFY(state().MapChanged);
        prompts->answerConfirm(Answer::Cancel);
        choose("SubBox", "Cave");
        QCOMPARE(prompts->last(), QStringLiteral("Accept changes?"));
    }

    void eventsReachTheRomFile() {
        clickEvent(1, 2);
        auto* window = page().WarpForm.data();
        window->MapSpin->setValue(300);
        ui(form).SaveRom1()->trigger();
        const QByteArray file = world->files().readBytes("rom.gb");
        QCOMPARE(int(quint8(file[0x104])), 44);
        // The people keep their bias on disk.
        QCOMPARE(file.mid(0x300, 3 * 13), townRom().mid(0x300, 3 * 13));
        QVERIFY(!state().MapChanged);
    }

    void aFailedLoadKeepsThePreviousEvents() {
        page().EventBoxMouseDown(Qt::LeftButton, 40, 70);
        page().EventBoxMouseMove(72, 70);
        page().EventBoxMouseUp(Qt::LeftButton, 72, 70);
        // A load that will be refused asks nothing and changes nothing.
        choose("SubBox", "Lost");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Warning).size(), 1);
        QVERIFY(prompts->texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QVERIFY(!page().EventScrollBox->isHidden());
        QCOMPARE(int(state().events.WarpTable[0].bytes[1]), 2);
        QVERIFY(state().MapChanged);
        // Saving the ROM writes the event tables of the map still loaded.
        ui(form).SaveRom1()->trigger();
        QCOMPARE(int(quint8(world->files().readBytes("rom.gb")[0x101])), 2);
    }
};

QTEST_MAIN(TestEventMapLoad)
#include "tst_eventmapload.moc"
