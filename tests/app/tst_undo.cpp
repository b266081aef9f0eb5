// Undo and redo as a user meets them: every kind of edit is one step, undone and redone exactly,
// and what Save writes follows the history.
#include "core/common/TolvaneError.h"
#include "core/document/commands/PaintCommand.h"
#include "core/document/commands/RomWritesCommand.h"
#include "gui/events/EventPage.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TWarpForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/SpinEdit.h"
#include "gui/wild/WildPage.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

namespace {
constexpr int kTown = 0x400;
constexpr int kWarps = 0x500, kSignposts = 0x510, kPeople = 0x520;
constexpr int kWild = 0x600;

void buildWorld(MapWorld& world) {
    world.addStandardTileset();
    world.addMap("Town", kTown, 6, 4, filled(24, 1), "Town comment");
    world.addMap("Cave", 0x480, 2, 2, filled(4, 2), "Cave comment");
    // Warp and signpost records hold y, then x.
    world.addEvents("Town", kWarps, QByteArray::fromHex("0201030405"), kSignposts,
                    QByteArray::fromHex("0605040506"), kPeople,
                    QByteArray::fromHex("11060712131415161718191A1B"));
    QByteArray wild;
    for (int i = 0; i < 42; ++i)
        wild.append(char(i % 2 ? 10 + i : 5 + i)); // level, species
    world.addWild("Town", kWild, wild);
}

QPoint mapCell(int column, int row) {
    return {64 * column + 32, 64 * row + 32};
}
QPoint eventCell(int column, int row) {
    return {32 * column + 16, 32 * row + 16};
}
} // namespace

class TestUndo : public QObject, private MainWindowTest {
    Q_OBJECT

    EditorState& state() { return form->document().stateForEdit(); }
    const QUndoStack& history() { return form->document().mapHistory(); }

    // Everything an edit may change: the map's bytes, the event records, the wild slots.
    QByteArray snapshot() {
        const EventTables& ev = state().events;
        QByteArray bytes = state().map.MapData;
        bytes += QByteArray(reinterpret_cast<const char*>(ev.WarpTable.data()), sizeof ev.WarpTable);
        bytes += QByteArray(reinterpret_cast<const char*>(ev.SignpostTable.data()), sizeof ev.SignpostTable);
        bytes += QByteArray(reinterpret_cast<const char*>(ev.PeopleTable.data()), sizeof ev.PeopleTable);
        const WildSlots& w = state().wild;
        for (const WildTable* t : {&w.MorningSlots, &w.DaySlots, &w.NightSlots})
            bytes += QByteArray(reinterpret_cast<const char*>(t->data()), sizeof *t);
        return bytes;
    }
    QByteArray saveAs(const QString& name) {
        form->document().saveRom(world->files().filePath(name));
        return world->files().readBytes(name);
    }

    void stroke(QList<QPoint> cells) {
        form->MapBoxMouseDown(Qt::LeftButton, mapCell(cells[0].x(), cells[0].y()).x(),
                              mapCell(cells[0].x(), cells[0].y()).y());
        for (QPoint c : cells.mid(1))
            form->MapBoxMouseMove(mapCell(c.x(), c.y()).x(), mapCell(c.x(), c.y()).y());
        form->MapBoxMouseUp(Qt::LeftButton, 0, 0);
    }
    void dragEvent(QPoint from, QList<QPoint> path) {
        EventPage& page = form->eventPage();
        page.EventBoxMouseDown(Qt::LeftButton, eventCell(from.x(), from.y()).x(),
                               eventCell(from.x(), from.y()).y());
        for (QPoint c : path)
            page.EventBoxMouseMove(eventCell(c.x(), c.y()).x(), eventCell(c.x(), c.y()).y());
        page.EventBoxMouseUp(Qt::LeftButton, 0, 0);
    }
    // Selects the warp or person at the cell, opening its window, without moving it: a click
    // marks the map changed but changes no byte, so it is no step.
    void openEvent(QPoint cell) {
        const auto before = history().count();
        dragEvent(cell, {});
        QCOMPARE(history().count(), before);
        QVERIFY(state().MapChanged);
    }
    static void typeInto(SpinEdit* field, const QString& text) {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // What the field gets when the user moves on to another control.
    static void leave(SpinEdit* field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    void doEdit(const QString& kind) {
        WildPage& wild = form->wildPage();
        if (kind == "paint") {
            state().paint.CurrentBlock = 3;
            stroke({{0, 0}, {1, 0}, {2, 0}, {2, 1}});
        } else if (kind == "drag") {
            dragEvent({1, 2}, {{2, 2}, {3, 3}, {4, 3}});
        } else if (kind == "field") {
            openEvent({1, 2});
            typeInto(form->eventPage().WarpForm->MapSpin, "77");
        } else if (kind == "check") {
            openEvent({3, 2});
            QVERIFY(form->eventPage().PeopleForm->HiddenCheck->isEnabled());
            form->eventPage().PeopleForm->HiddenCheck->click();
        } else if (kind == "species") {
            wild.DayBox->setCurrentRow(2);
            wild.DayCombo->setCurrentIndex(24);
            emit wild.DayCombo->activated(24);
        } else if (kind == "level") {
            wild.NightBox->setCurrentRow(4);
            typeInto(wild.NightLevel, "99");
        } else if (kind == "randomize") {
            QTest::mouseClick(wild.RandomizeButton, Qt::LeftButton);
        }
    }

private slots:
    void init() {
        QVERIFY(startWindow({.build = buildWorld}, {.propertyWindows = true}));
        form->LoadMap("Town");
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
        QCOMPARE(history().count(), 0);
    }
    void cleanup() { QVERIFY(finishWindow()); }

    void eachEditIsOneStepUndoneAndRedoneExactly_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("paint stroke") << "paint"
                                      << "Undo Paint";
        QTest::newRow("event drag") << "drag"
                                    << "Undo Move Warp 1";
        QTest::newRow("warp field") << "field"
                                    << "Undo Change Warp 1";
        QTest::newRow("person check box") << "check"
                                          << "Undo Change Person 1";
        QTest::newRow("species pick") << "species"
                                      << "Undo Pick Species";
        QTest::newRow("level typed") << "level"
                                     << "Undo Change Level";
        QTest::newRow("randomize") << "randomize"
                                   << "Undo Randomize";
    }
    void eachEditIsOneStepUndoneAndRedoneExactly() {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        const QByteArray loaded = snapshot();
        const QByteArray original = world->rom();
        const int base = history().count();

        doEdit(kind);
        QCOMPARE(history().count(), base + 1);
        QVERIFY(state().MapChanged);
        QCOMPARE(ui(form).Undo1()->text(), caption);
        QVERIFY(ui(form).Undo1()->isEnabled());
        QVERIFY(!ui(form).Redo1()->isEnabled());
        const QByteArray edited = snapshot();
        QVERIFY(edited != loaded);
        const QByteArray savedEdited = saveAs("edited.gb");
        QVERIFY(savedEdited != original);
        QVERIFY(!state().MapChanged);

        ui(form).Undo1()->trigger();
        QCOMPARE(snapshot(), loaded);
        QVERIFY(state().MapChanged); // away from the point just written
        QCOMPARE(ui(form).Redo1()->text(), QStringLiteral("Redo") + caption.mid(4));
        QCOMPARE(saveAs("undone.gb"), original);

        ui(form).Redo1()->trigger();
        QCOMPARE(snapshot(), edited);
        QVERIFY(state().MapChanged);
        QCOMPARE(saveAs("redone.gb"), savedEdited);
    }

    void aStrokeOverManyCellsIsOneStepStoringOnlyItsCells() {
        state().paint.CurrentBlock = 4;
        QList<QPoint> cells;
        for (int c = 0; c < 6; ++c)
            cells << QPoint(c, 1);
        cells << QPoint(5, 2) << QPoint(4, 2) << QPoint(3, 2) << QPoint(3, 2) << QPoint(2, 2);
        stroke(cells);
        QCOMPARE(history().count(), 1);
        const auto* step = static_cast<const PaintCommand*>(history().command(0));
        QCOMPARE(step->cellCount(), 10); // the cell met twice is stored once

        state().paint.CurrentBlock = 5;
        stroke({{0, 0}});
        QCOMPARE(history().count(), 2);

        QSignalSpy repainted(&form->document(), &EditorDocument::cellsChanged);
        form->document().undo();
        QCOMPARE(repainted.count(), 1);
        QCOMPARE(repainted.at(0).at(0).toRect(), QRect(0, 0, 1, 1));
        QCOMPARE(state().map.MapData.at(0), char(1));
        QCOMPARE(state().map.MapData.at(6), char(4));
        repainted.clear();
        form->document().undo();
        // One announcement for the whole stroke: the rectangle around its cells.
        QCOMPARE(repainted.count(), 1);
        QCOMPARE(repainted.at(0).at(0).toRect(), QRect(0, 1, 6, 2));
        QCOMPARE(state().map.MapData, filled(24, 1));
    }

    void aPickIsNoStep() {
        form->MapBoxMouseDown(Qt::RightButton, 32, 32);
        form->BlockPaletteMouseDown(Qt::LeftButton, 0, 100);
        QCOMPARE(history().count(), 0);
        QVERIFY(!state().MapChanged);
    }

    void keystrokesInOneFieldMergeIntoOneStep() {
        openEvent({1, 2});
        TWarpForm* warp = form->eventPage().WarpForm;
        typeInto(warp->MapSpin, "123");
        QCOMPARE(history().count(), 1);
        typeInto(warp->MapBankSpin, "45");
        QCOMPARE(history().count(), 2);
        typeInto(warp->MapSpin, "9");
        QCOMPARE(history().count(), 3);
        form->document().undo();
        QCOMPARE(int(state().events.WarpTable[0].bytes[4]), 123);
        QCOMPARE(warp->MapSpin->value(), 123); // the window shows the undone value
        form->document().undo();
        form->document().undo();
        QCOMPARE(int(state().events.WarpTable[0].bytes[4]), 5);
        QCOMPARE(int(state().events.WarpTable[0].bytes[3]), 4);
        QCOMPARE(warp->MapSpin->value(), 5);
    }

    void editMenuSitsBetweenFileAndGridWithItsShortcuts() {
        QStringList menus;
        for (QAction* a : form->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus.mid(0, 3), QStringList({"File", "Edit", "Grid"}));
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo"));
        QVERIFY(!ui(form).Undo1()->isEnabled());
        QVERIFY(!ui(form).Redo1()->isEnabled());
        QCOMPARE(ui(form).Undo1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(ui(form).Redo1()->shortcuts(),
                 QList<QKeySequence>(
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        // A disabled item does nothing, also by its shortcut.
        ui(form).Undo1()->trigger();
        QCOMPARE(history().count(), 0);
    }

    void undoingBackToTheLoadedMapClearsMapChanged() {
        state().paint.CurrentBlock = 2;
        stroke({{0, 0}});
        dragEvent({1, 2}, {{1, 3}});
        QVERIFY(state().MapChanged);
        ui(form).Undo1()->trigger();
        QVERIFY(state().MapChanged);
        ui(form).Undo1()->trigger();
        QVERIFY(!state().MapChanged);
        // Loading another map asks nothing now.
        form->LoadMap("Cave");
        QVERIFY(prompts->texts(ScriptedPrompts::Kind::Confirm).isEmpty());
    }

    void theWindowIsMarkedModifiedWhileEditsAreUnsaved() {
        QVERIFY(!form->isWindowModified());
        state().paint.CurrentBlock = 2;
        stroke({{0, 0}});
        QVERIFY(form->isWindowModified());
        ui(form).Undo1()->trigger();
        QVERIFY(!form->isWindowModified());
        ui(form).Redo1()->trigger();
        QVERIFY(form->isWindowModified());
    }

    // Ctrl+Z typed in a number field undoes the last step, not the field's last keystroke.
    void undoKeysInANumberFieldStepTheHistory() {
        ui(form).PageControl1()->setCurrentIndex(2);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        WildPage& wild = form->wildPage();
        wild.NightBox->setCurrentRow(4);
        const int before = state().wild.NightSlots[4].level;
        typeInto(wild.NightLevel, "99");
        QVERIFY(wild.NightLevel->hasFocus());
        QTest::keyClick(wild.NightLevel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(history().index(), 0);
        QCOMPARE(int(state().wild.NightSlots[4].level), before);
        QCOMPARE(wild.NightLevel->value(), before);
        QTest::keyClick(wild.NightLevel, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(history().index(), 1);
        QCOMPARE(int(state().wild.NightSlots[4].level), 99);
        QTest::keyClick(wild.NightLevel, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(history().index(), 1); // nothing left to redo
        QCOMPARE(history().count(), 1);
    }

    // Typing in a field again after leaving it is a step of its own; the clamp on leaving is not.
    void leavingAFieldEndsItsStep() {
        ui(form).PageControl1()->setCurrentIndex(1);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        openEvent({1, 2});
        TWarpForm* warp = form->eventPage().WarpForm;
        warp->show();
        warp->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(warp));
        const std::uint8_t* warp0 = state().events.WarpTable[0].bytes;
        const int before = warp0[2];
        typeInto(warp->WarpToSpin, "300");
        leave(warp->WarpToSpin);
        QCOMPARE(int(warp0[2]), 255);
        typeInto(warp->WarpToSpin, "12");
        leave(warp->WarpToSpin);
        QCOMPARE(int(warp0[2]), 12);
        QCOMPARE(history().count(), 2);
        form->document().undo();
        QCOMPARE(int(warp0[2]), 255);
        form->document().undo();
        QCOMPARE(int(warp0[2]), before);
    }

    void leavingALevelFieldEndsItsStep() {
        WildPage& wild = form->wildPage();
        wild.NightBox->setCurrentRow(4);
        const int before = state().wild.NightSlots[4].level;
        typeInto(wild.NightLevel, "300");
        leave(wild.NightLevel);
        typeInto(wild.NightLevel, "12");
        leave(wild.NightLevel);
        QCOMPARE(history().count(), 2);
        form->document().undo();
        QCOMPARE(int(state().wild.NightSlots[4].level), 255);
        form->document().undo();
        QCOMPARE(int(state().wild.NightSlots[4].level), before);
    }

    // The property windows are windows of their own; the history's keys work in them too.
    void undoKeysInAPropertyWindowStepTheHistory() {
        ui(form).PageControl1()->setCurrentIndex(1);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        openEvent({1, 2});
        TWarpForm* warp = form->eventPage().WarpForm;
        warp->show();
        warp->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(warp));
        const QByteArray before =
            QByteArray(reinterpret_cast<const char*>(state().events.WarpTable[0].bytes), 5);
        typeInto(warp->MapSpin, "77");
        QCOMPARE(history().count(), 1);
        QTest::keyClick(warp->MapSpin, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(history().index(), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(state().events.WarpTable[0].bytes), 5), before);
        QTest::keyClick(warp, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(history().index(), 1);
    }

    // A press on an event that does not move it changes no byte: no step, whether a click, a
    // double-click or a drag that comes back to its cell; the press still marks the map
    // changed. A click leaves the step that could be redone; a drag moved the event on its way,
    // an edit after which there is nothing to redo.
    void aClickOnAnEventIsNoStep_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("redoKept");
        QTest::newRow("click") << "click" << true;
        QTest::newRow("double-click") << "double-click" << true;
        QTest::newRow("drag back to its cell") << "drag back" << false;
    }
    void aClickOnAnEventIsNoStep() {
        QFETCH(QString, gesture);
        QFETCH(bool, redoKept);
        ui(form).PageControl1()->setCurrentIndex(1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        doEdit("paint");
        ui(form).Undo1()->trigger();
        QVERIFY(!state().MapChanged);
        const QByteArray before = snapshot();
        QWidget* view = form->eventPage().EventBox;
        const QPoint warp = eventCell(1, 2);
        if (gesture == "click") {
            QTest::mouseClick(view, Qt::LeftButton, {}, warp);
        } else if (gesture == "double-click") {
            QTest::mouseDClick(view, Qt::LeftButton, {}, warp);
        } else {
            QTest::mousePress(view, Qt::LeftButton, {}, warp);
            QTest::mouseMove(view, eventCell(2, 2));
            QTest::mouseMove(view, eventCell(3, 3));
            QTest::mouseMove(view, warp);
            QTest::mouseRelease(view, Qt::LeftButton, {}, warp);
        }
        QCOMPARE(snapshot(), before);
        QCOMPARE(history().count(), redoKept ? 1 : 0);
        QCOMPARE(history().index(), 0);
        QVERIFY(!ui(form).Undo1()->isEnabled());
        QCOMPARE(ui(form).Redo1()->text(), redoKept ? QStringLiteral("Redo Paint") : QStringLiteral("Redo"));
        QVERIFY(state().MapChanged);
        prompts->answerConfirm(Prompts::Answer::Cancel);
        form->LoadMap("Cave");
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Confirm), QStringList{"Accept changes?"});
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
    }

    // A drag that moves the event is one step, and undoing it reaches the loaded map again.
    void aDragIsOneStepFromItsFirstMove() {
        dragEvent({1, 2}, {{1, 2}, {2, 2}, {2, 3}});
        QCOMPARE(history().count(), 1);
        QCOMPARE(int(state().events.WarpTable[0].bytes[1]), 2);
        QCOMPARE(int(state().events.WarpTable[0].bytes[0]), 3);
        ui(form).Undo1()->trigger();
        QCOMPARE(int(state().events.WarpTable[0].bytes[1]), 1);
        QCOMPARE(int(state().events.WarpTable[0].bytes[0]), 2);
        QVERIFY(!state().MapChanged);
    }

    // Typing the value a field holds already, or stepping up and back down, changes no byte.
    void aFieldBackToItsByteIsNoStep() {
        openEvent({1, 2});
        TWarpForm* warp = form->eventPage().WarpForm;
        ui(form).Undo1()->trigger(); // nothing to undo
        typeInto(warp->MapSpin, "5");
        warp->MapBankSpin->setFocus();
        warp->MapBankSpin->stepBy(1);
        warp->MapBankSpin->stepBy(-1);
        QCOMPARE(int(state().events.WarpTable[0].bytes[4]), 5);
        QCOMPARE(int(state().events.WarpTable[0].bytes[3]), 4);
        QCOMPARE(history().count(), 0);
    }

    // Typing after an undo or a redo starts a step of its own: undoing it gives back the value
    // the undo or redo had shown.
    void typingAfterAnUndoOrRedoIsANewStep_data() {
        QTest::addColumn<bool>("redone");
        QTest::newRow("after a redo") << true;
        QTest::newRow("after an undo") << false;
    }
    void typingAfterAnUndoOrRedoIsANewStep() {
        QFETCH(bool, redone);
        openEvent({1, 2});
        TWarpForm* warp = form->eventPage().WarpForm;
        typeInto(warp->MapSpin, "12");
        typeInto(warp->MapBankSpin, "40");
        typeInto(warp->MapSpin, "23"); // a run of its own
        QCOMPARE(history().count(), 3);
        ui(form).Undo1()->trigger();
        if (redone) ui(form).Redo1()->trigger();
        const int shown = redone ? 23 : 12;
        QCOMPARE(warp->MapSpin->value(), shown);
        QTest::keyClick(warp->MapSpin, Qt::Key_End);
        QTest::keyClick(warp->MapSpin, Qt::Key_7);
        QCOMPARE(int(state().events.WarpTable[0].bytes[4]), (shown * 10 + 7) & 0xFF);
        ui(form).Undo1()->trigger();
        QCOMPARE(int(state().events.WarpTable[0].bytes[4]), shown);
        QCOMPARE(warp->MapSpin->value(), shown);
    }

    // After an undo or redo the status text over the map tells the cell's byte as it is now,
    // without waiting for the pointer to move; a text of another view is left alone.
    void statusTextOverTheMapFollowsUndoAndRedo() {
        state().paint.CurrentBlock = 3;
        stroke({{2, 1}});
        form->MapBoxMouseMove(mapCell(2, 1).x(), mapCell(2, 1).y());
        QCOMPARE(form->statusText(0), QStringLiteral("X: 2 Y: 1 Block: 03 Offset: 408"));
        ui(form).Undo1()->trigger();
        QCOMPARE(form->statusText(0), QStringLiteral("X: 2 Y: 1 Block: 01 Offset: 408"));
        ui(form).Redo1()->trigger();
        QCOMPARE(form->statusText(0), QStringLiteral("X: 2 Y: 1 Block: 03 Offset: 408"));
        form->BlockPaletteMouseMove(10, 130);
        ui(form).Undo1()->trigger();
        QCOMPARE(form->statusText(0), QStringLiteral("Block: 03 Offset: 820"));
    }

    void statusTextOverTheEventsFollowsUndoAndRedo() {
        dragEvent({1, 2}, {{2, 2}});
        EventPage& page = form->eventPage();
        page.EventBoxMouseMove(eventCell(1, 2).x(), eventCell(1, 2).y());
        QCOMPARE(form->statusText(0), QStringLiteral("Y: 2 X: 1 No event"));
        ui(form).Undo1()->trigger();
        QCOMPARE(form->statusText(0), QStringLiteral("Y: 2 X: 1 Warp1 Offset: 500"));
        ui(form).Redo1()->trigger();
        QCOMPARE(form->statusText(0), QStringLiteral("Y: 2 X: 1 No event"));
    }

    // Picking the species a slot holds changes no byte: no step, though it marks the map changed.
    void pickingTheSameSpeciesIsNoStep() {
        WildPage& wild = form->wildPage();
        doEdit("level");
        ui(form).Undo1()->trigger();
        QVERIFY(!state().MapChanged);
        wild.DayBox->setCurrentRow(2);
        const int shown = wild.DayCombo->currentIndex();
        QVERIFY(shown >= 0);
        emit wild.DayCombo->activated(shown);
        QCOMPARE(history().count(), 1);
        QVERIFY(history().canRedo());
        QVERIFY(state().MapChanged);
    }

    // A level typed back to what the slot held is no step; typing after a redo is a new one.
    void levelStepsEndWithTheUsersTyping() {
        WildPage& wild = form->wildPage();
        wild.NightBox->setCurrentRow(4);
        const int before = state().wild.NightSlots[4].level;
        typeInto(wild.NightLevel, QString::number(before));
        QCOMPARE(history().count(), 0);
        typeInto(wild.NightLevel, "42");
        QCOMPARE(history().count(), 1);
        ui(form).Undo1()->trigger();
        ui(form).Redo1()->trigger();
        QCOMPARE(wild.NightLevel->value(), 42);
        QTest::keyClick(wild.NightLevel, Qt::Key_End);
        QTest::keyClick(wild.NightLevel, Qt::Key_Backspace);
        QCOMPARE(int(state().wild.NightSlots[4].level), 4);
        QCOMPARE(history().count(), 2);
        ui(form).Undo1()->trigger();
        QCOMPARE(int(state().wild.NightSlots[4].level), 42);
    }

    // Each drag is a step of its own, also a second drag of the same event with no step between.
    void twoDragsOfOneEventAreTwoSteps() {
        dragEvent({1, 2}, {{2, 2}});
        dragEvent({2, 2}, {{3, 2}});
        QCOMPARE(history().count(), 2);
        ui(form).Undo1()->trigger();
        QCOMPARE(int(state().events.WarpTable[0].bytes[1]), 2);
        QCOMPARE(int(state().events.WarpTable[0].bytes[0]), 2);
        QVERIFY(state().MapChanged);
    }

    // A species pick is a step of its own, also the next pick of the same slot.
    void twoPicksOfOneSlotAreTwoSteps() {
        WildPage& wild = form->wildPage();
        const int before = state().wild.DaySlots[2].species;
        wild.DayBox->setCurrentRow(2);
        for (int species : {24, 25}) {
            wild.DayCombo->setCurrentIndex(species);
            emit wild.DayCombo->activated(species);
        }
        QCOMPARE(history().count(), 2);
        const int second = state().wild.DaySlots[2].species;
        ui(form).Undo1()->trigger();
        const int first = state().wild.DaySlots[2].species;
        QVERIFY(first != second);
        QVERIFY(first != before);
        ui(form).Undo1()->trigger();
        QCOMPARE(int(state().wild.DaySlots[2].species), before);
        QVERIFY(!state().MapChanged);
    }

    // A ROM file that cannot be written still got the held edits into the image: the map counts
    // as written, the ROM as unsaved, and undoing the edit makes the map differ again.
    void aFailedSaveRomStillWritesTheEditsIntoTheImage() {
        state().paint.CurrentBlock = 3;
        stroke({{0, 0}});
        QVERIFY(state().MapChanged);
        const QString path = world->files().filePath(QStringLiteral("missing/folder/Out.gb"));
        QVERIFY_THROWS_EXCEPTION(TolvaneError, form->document().saveRom(path));
        QVERIFY(!state().MapChanged);
        QVERIFY(state().RomChanged);
        QCOMPARE(std::uint8_t(state().rom.bytes().at(kTown)), std::uint8_t(3));
        ui(form).Undo1()->trigger();
        QVERIFY(state().MapChanged);
    }

    void aMapLoadStartsANewHistory() {
        state().paint.CurrentBlock = 2;
        stroke({{0, 0}});
        QCOMPARE(history().count(), 1);
        prompts->answerConfirm(Prompts::Answer::No);
        form->LoadMap("Cave");
        QCOMPARE(history().count(), 0);
        QVERIFY(!ui(form).Undo1()->isEnabled());
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo"));
    }

    // Edits accepted into the image before a map switch are still unsaved: coming back to the
    // map brings Undo back for them.
    void aMapComesBackWithItsUndo() {
        state().paint.CurrentBlock = 2;
        stroke({{0, 0}});
        prompts->answerConfirm(Prompts::Answer::Yes);
        form->LoadMap("Cave");
        QVERIFY(!ui(form).Undo1()->isEnabled());
        form->LoadMap("Town");
        QVERIFY(ui(form).Undo1()->isEnabled());
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo Paint"));
        QVERIFY(state().RomChanged);
        ui(form).Undo1()->trigger();
        QCOMPARE(state().map.MapData.at(0), char(1));
        QVERIFY(state().MapChanged);
        QCOMPARE(ui(form).Redo1()->text(), QStringLiteral("Redo Paint"));
    }

    // Bytes of the map changed while it was away: its steps are dropped, and the status bar says so.
    void aMapWhoseBytesChangedComesBackWithoutItsSteps() {
        state().paint.CurrentBlock = 2;
        stroke({{0, 0}});
        prompts->answerConfirm(Prompts::Answer::Yes);
        form->LoadMap("Cave");
        RomWrites writes;
        writes.add(kTown + 1, QByteArray(1, char(3)));
        form->document().push(
            new RomWritesCommand(form->document(), QStringLiteral("Apply tweaks"), std::move(writes)));
        form->LoadMap("Town");
        QCOMPARE(form->statusText(1), historyDroppedText(QStringLiteral("Town")));
        QCOMPARE(history().count(), 0);
        // The tweak is still the ROM's step to undo.
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo Apply tweaks"));
    }

    // Undo refused for recovered edits that a map not shown wrote over since: the status bar
    // says so, and Undo has nothing left of the ROM's steps.
    void anUndoRefusedForAMapsLaterEditSaysSo() {
        RomWrites writes;
        writes.add(0x480 + 3, QByteArray(1, char(0x0E)));
        form->LoadMap("Cave");
        form->document().push(new RomWritesCommand(form->document(), QStringLiteral("Recovered edits"),
                                                   std::move(writes), RomWritesCommand::ShownMap::Reread));
        state().paint.CurrentBlock = 5;
        stroke({{1, 1}});
        prompts->answerConfirm(Prompts::Answer::Yes);
        form->LoadMap("Town");
        QCOMPARE(ui(form).Undo1()->text(), QStringLiteral("Undo Recovered edits"));
        ui(form).Undo1()->trigger();
        QCOMPARE(form->statusText(1), romStepDroppedText(QStringLiteral("Recovered edits")));
        QVERIFY(!ui(form).Undo1()->isEnabled());
        QCOMPARE(state().rom.bytes().at(0x480 + 3), char(5));
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
