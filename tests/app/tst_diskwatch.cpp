// The ROM file changed by another program while the editor holds it: the reload offer, and the
// questions before a save writes over the change or where the file went away.
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/FileBytes.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
const QString kSaveQuestion = QStringLiteral("rom.gb changed on disk since it was opened. Overwrite it with "
                                             "the editor's copy, or save under another name?");
const QString kGoneQuestion = QStringLiteral("rom.gb is no longer on disk: it was removed or renamed since "
                                             "it was opened. Save it under another name?");
const QString kReload = QStringLiteral("rom.gb changed on disk. Reload?");
const QString kReloadDropping =
    QStringLiteral("rom.gb changed on disk. Reload it and drop the unsaved edits?");

// The map's cell (1, 0) lies at this offset; a paint stroke puts block 3 there.
constexpr int kPaintedOffset = 0x401;
// Another program's change lies outside the map.
constexpr int kOtherOffset = 0x20;

// As most tools save: a new file renamed over the old one.
void replaceByRename(const QString& path, const QByteArray& bytes) {
    writeFile(path + QStringLiteral(".tmp"), bytes);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(path + QStringLiteral(".tmp"), path));
}
} // namespace

class TestDiskWatch : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;

    EditorState& state() { return form->document().stateForEdit(); }
    QString romPath() const { return world->romPath(); }

    void paint() {
        state().paint.CurrentBlock = 3;
        form->MapBoxMouseDown(Qt::LeftButton, 64 + 32, 32);
        form->MapBoxMouseUp(Qt::LeftButton, 0, 0);
        QVERIFY(state().MapChanged);
    }

    // What another program writes: the ROM as opened with one byte of its own.
    QByteArray othersBytes(char mark = 'Z') const {
        QByteArray bytes = world->rom();
        bytes[kOtherOffset] = mark;
        return bytes;
    }

    void trigger(const char* action) {
        QAction* command = form->findChild<QAction*>(QLatin1String(action));
        QVERIFY(command);
        command->trigger();
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", 0x400, 6, 4, filled(24, 1));
        world->defineArea("Harbor", {"Town"});
        prompts = std::make_unique<ScriptedPrompts>();
        // Not shown: the watch asks only in the active window, so these tests ask when they say.
        form = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        form->openRomPath(romPath());
        // Chosen in the lists, as a user does: a reload shows the map chosen there again.
        ui(form).MainBox()->setCurrentIndex(ui(form).MainBox()->findText("Harbor"));
        ui(form).SubBox()->setCurrentIndex(ui(form).SubBox()->findText("Town"));
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
    }
    void cleanup() {
        form.reset();
        prompts.reset();
        world.reset();
    }

    void saveAfterAnotherProgramWrote_data() {
        QTest::addColumn<bool>("edits");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("edits, overwrite") << true << Answer::Yes;
        QTest::newRow("edits, save as") << true << Answer::No;
        QTest::newRow("edits, cancel") << true << Answer::Cancel;
        QTest::newRow("no edits, overwrite") << false << Answer::Yes;
        QTest::newRow("no edits, cancel") << false << Answer::Cancel;
    }
    void saveAfterAnotherProgramWrote() {
        QFETCH(bool, edits);
        QFETCH(Answer, answer);
        if (edits) paint();
        replaceByRename(romPath(), othersBytes());
        const QString elsewhere = world->files().filePath("copy.gb");
        prompts->answerConfirm(answer);
        if (answer == Answer::No) prompts->answerFile(elsewhere);

        trigger("SaveRom1");

        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{kSaveQuestion});
        QVERIFY(prompts->allAnswersUsed());
        QVERIFY2(prompts->texts(Kind::PlatformError).isEmpty(),
                 qPrintable(prompts->texts(Kind::PlatformError).join('\n')));
        const QByteArray onDisk = readFile(romPath());
        switch (answer) {
        case Answer::Yes:
            // The editor's copy, the other program's byte gone.
            QCOMPARE(onDisk.at(kOtherOffset), world->rom().at(kOtherOffset));
            QCOMPARE(onDisk.at(kPaintedOffset), edits ? char(3) : char(1));
            QVERIFY(!state().MapChanged && !state().RomChanged);
            break;
        case Answer::No:
            QCOMPARE(onDisk, othersBytes());
            QCOMPARE(readFile(elsewhere).at(kPaintedOffset), char(3));
            QCOMPARE(state().RomFileName, elsewhere);
            break;
        case Answer::Cancel:
            QCOMPARE(onDisk, othersBytes());
            QCOMPARE(state().MapChanged, edits);
            QVERIFY(!QFileInfo::exists(elsewhere));
            break;
        }
    }

    // Once written over at the user's word, the file is the editor's again: the next Save asks
    // nothing, until another program writes again.
    void overwrittenFileIsTheEditorsAgain() {
        paint();
        replaceByRename(romPath(), othersBytes());
        prompts->answerConfirm(Answer::Yes);
        trigger("SaveRom1");
        QCOMPARE(prompts->texts(Kind::Confirm).size(), 1);
        paint();
        trigger("SaveRom1");
        QCOMPARE(prompts->texts(Kind::Confirm).size(), 1);
        replaceByRename(romPath(), othersBytes('Y'));
        prompts->answerConfirm(Answer::Cancel);
        trigger("SaveRom1");
        QCOMPARE(prompts->texts(Kind::Confirm).size(), 2);
        QCOMPARE(readFile(romPath()), othersBytes('Y'));
    }

    // After Save As, the file saved to is the one watched: the old one may change freely.
    void saveAsMovesTheStampToTheNewFile() {
        paint();
        const QString elsewhere = world->files().filePath("copy.gb");
        prompts->answerFile(elsewhere);
        trigger("SaveRomAs1");
        replaceByRename(romPath(), othersBytes());
        paint();
        trigger("SaveRom1");
        QVERIFY(prompts->texts(Kind::Confirm).isEmpty());
        QCOMPARE(readFile(romPath()), othersBytes());
        QCOMPARE(readFile(elsewhere).at(kPaintedOffset), char(3));
        replaceByRename(elsewhere, othersBytes());
        prompts->answerConfirm(Answer::Cancel);
        trigger("SaveRom1");
        QCOMPARE(prompts->texts(Kind::Confirm),
                 QStringList{QString(kSaveQuestion).replace("rom.gb", "copy.gb")});
    }

    void saveAfterTheFileWentAway_data() {
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("removed, save as") << false << true;
        QTest::newRow("removed, no") << false << false;
        QTest::newRow("renamed, save as") << true << true;
        QTest::newRow("renamed, no") << true << false;
    }
    void saveAfterTheFileWentAway() {
        QFETCH(bool, renamed);
        QFETCH(bool, saveAs);
        paint();
        const QString moved = world->files().filePath("moved.gb");
        if (renamed)
            QVERIFY(QFile::rename(romPath(), moved));
        else
            QVERIFY(QFile::remove(romPath()));
        const QString chosen = world->files().filePath("chosen.gb");
        prompts->answerConfirm(saveAs ? Answer::Yes : Answer::No);
        if (saveAs) prompts->answerFile(chosen);

        trigger("SaveRom1");

        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{kGoneQuestion});
        QVERIFY(prompts->allAnswersUsed());
        QVERIFY(!QFileInfo::exists(romPath()));
        if (renamed) QCOMPARE(readFile(moved), world->rom());
        if (saveAs) {
            QCOMPARE(readFile(chosen).at(kPaintedOffset), char(3));
            QVERIFY(!state().MapChanged && !state().RomChanged);
        } else {
            QVERIFY(!QFileInfo::exists(chosen));
            QVERIFY(state().MapChanged);
        }
    }

    // Save As onto the ROM's own name, where the file went away, is a plain new file; onto the
    // name where another program wrote, Save's question comes.
    void saveAsOntoTheRomsOwnName() {
        paint();
        QVERIFY(QFile::remove(romPath()));
        prompts->answerFile(romPath());
        trigger("SaveRomAs1");
        QVERIFY(prompts->texts(Kind::Confirm).isEmpty());
        QCOMPARE(readFile(romPath()).at(kPaintedOffset), char(3));
        replaceByRename(romPath(), othersBytes());
        paint();
        prompts->answerFile(romPath());
        prompts->answerConfirm(Answer::Cancel);
        trigger("SaveRomAs1");
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{kSaveQuestion});
        QCOMPARE(readFile(romPath()), othersBytes());
    }

    void reloadOffer_data() {
        QTest::addColumn<bool>("edits");
        QTest::addColumn<bool>("reload");
        QTest::newRow("no edits, reload") << false << true;
        QTest::newRow("no edits, keep") << false << false;
        QTest::newRow("edits, reload") << true << true;
        QTest::newRow("edits, keep") << true << false;
    }
    void reloadOffer() {
        QFETCH(bool, edits);
        QFETCH(bool, reload);
        if (edits) paint();
        const QByteArray held = state().rom.bytes();
        replaceByRename(romPath(), othersBytes());
        prompts->answerConfirm(reload ? Answer::Yes : Answer::No);

        form->checkRomOnDisk();

        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{edits ? kReloadDropping : kReload});
        QVERIFY(prompts->allAnswersUsed());
        if (reload) {
            QCOMPARE(state().rom.bytes(), othersBytes());
            QVERIFY(!state().MapChanged && !state().RomChanged);
            // The map shown is read again from the file as it is now.
            QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
            QCOMPARE(state().map.MapData.at(1), char(1));
        } else {
            QCOMPARE(state().rom.bytes(), held);
            QCOMPARE(state().MapChanged, edits);
            if (edits) QCOMPARE(state().map.MapData.at(1), char(3));
            QCOMPARE(readFile(romPath()), othersBytes());
            QCOMPARE(form->statusText(1), QStringLiteral("rom.gb changed on disk; Save asks first."));
            // Declined: not asked again for the same file, but for the next change.
            form->checkRomOnDisk();
            QCOMPARE(prompts->texts(Kind::Confirm).size(), 1);
            replaceByRename(romPath(), othersBytes('Y'));
            prompts->answerConfirm(Answer::No);
            form->checkRomOnDisk();
            QCOMPARE(prompts->texts(Kind::Confirm).size(), 2);
        }
    }

    // A file gone is noted, with nothing to reload; one put back as it was is no change.
    void goneFileIsNotedNotAsked() {
        paint();
        QVERIFY(QFile::rename(romPath(), romPath() + ".away"));
        form->checkRomOnDisk();
        QCOMPARE(form->statusText(1), QStringLiteral("rom.gb is gone from disk; Save offers another name."));
        QVERIFY(QFile::rename(romPath() + ".away", romPath()));
        form->checkRomOnDisk();
        trigger("SaveRom1");
        QVERIFY(prompts->shown().isEmpty());
        QCOMPARE(readFile(romPath()).at(kPaintedOffset), char(3));
    }

    // A file put back as the editor read it ends the note about it: Save no longer asks.
    void noteEndsWhenTheFileIsBack_data() {
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("note");
        QTest::newRow("changed") << false << "rom.gb changed on disk; Save asks first.";
        QTest::newRow("removed") << true << "rom.gb is gone from disk; Save offers another name.";
    }
    void noteEndsWhenTheFileIsBack() {
        QFETCH(bool, removed);
        QFETCH(QString, note);
        paint();
        const QByteArray read = readFile(romPath());
        if (removed) {
            QVERIFY(QFile::rename(romPath(), romPath() + ".away"));
        } else {
            replaceByRename(romPath(), othersBytes());
            prompts->answerConfirm(Answer::No);
        }
        form->checkRomOnDisk();
        QCOMPARE(form->statusText(1), note);

        if (removed)
            QVERIFY(QFile::rename(romPath() + ".away", romPath()));
        else
            replaceByRename(romPath(), read);
        form->checkRomOnDisk();
        QVERIFY(form->statusText(1) != note);
        trigger("SaveRom1");
        QCOMPARE(prompts->texts(Kind::Confirm).size(), removed ? 0 : 1);
        QCOMPARE(readFile(romPath()).at(kPaintedOffset), char(3));
    }

    // The editor's own saves and a file only touched are no change.
    void ownSaveAndTouchAskNothing() {
        paint();
        trigger("SaveRom1");
        form->checkRomOnDisk();
        QFile file(romPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        file.close();
        form->checkRomOnDisk();
        paint();
        trigger("SaveRom1");
        QVERIFY(prompts->shown().isEmpty());
        QCOMPARE(readFile(romPath()).at(kPaintedOffset), char(3));
    }

    // Quitting with Yes to "Save changes", then Cancel to the question about the file on disk:
    // the window stays open with the edits.
    void quitCancelledAtTheDiskQuestion() {
        paint();
        replaceByRename(romPath(), othersBytes());
        prompts->answerConfirm(Answer::Yes);
        prompts->answerConfirm(Answer::Cancel);
        QVERIFY(!form->close());
        QCOMPARE(prompts->texts(Kind::Confirm).last(), kSaveQuestion);
        QVERIFY(state().MapChanged);
        QCOMPARE(readFile(romPath()), othersBytes());
    }

    // Opening another ROM with Yes to "Accept changes?" saves first, with Save's question.
    void openAnotherAfterTheFileChanged() {
        paint();
        replaceByRename(romPath(), othersBytes());
        const QString other = world->files().filePath("other.gb");
        writeFile(other, world->rom());
        prompts->answerConfirm(Answer::Yes);
        prompts->answerConfirm(Answer::Cancel);
        form->openRomPath(other);
        QCOMPARE(prompts->texts(Kind::Confirm), (QStringList{"Accept changes?", kSaveQuestion}));
        QCOMPARE(state().RomFileName, romPath());
        QVERIFY(state().MapChanged);
        QCOMPARE(readFile(romPath()), othersBytes());
    }

    // The window shown and active, as a user has it: a change is asked about without any
    // command, also the next one after a tool replaced the file (the watch follows the name).
    void watchAsksInTheActiveWindow() {
        form.reset();
        MainWindowStart how;
        how.waitActive = true;
        form = startMainWindow(world->files().folderPath(), *prompts, romPath(), how);
        QVERIFY(form);
        prompts->answerConfirm(Answer::No);
        replaceByRename(romPath(), othersBytes());
        QTRY_COMPARE(prompts->texts(Kind::Confirm), QStringList{kReload});
        prompts->answerConfirm(Answer::Yes);
        replaceByRename(romPath(), othersBytes('Y'));
        QTRY_COMPARE(prompts->texts(Kind::Confirm).size(), 2);
        QCOMPARE(state().rom.bytes(), othersBytes('Y'));
        QVERIFY(finishMainWindow(form, *prompts));
    }

    // A modal window of the editor works on the image a reload would replace: a change seen while
    // it is open is asked about once the main window is active again.
    void noQuestionWhileAModalWindowIsOpen() {
        form.reset();
        MainWindowStart how;
        how.waitActive = true;
        form = startMainWindow(world->files().folderPath(), *prompts, romPath(), how);
        QVERIFY(form);
        bool askedWhileOpen = true;
        QTimer::singleShot(50, form.get(), [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            replaceByRename(romPath(), othersBytes());
            QTest::qWait(600);
            askedWhileOpen = !prompts->shown().isEmpty();
            prompts->answerConfirm(Answer::No);
            modal->close();
        });
        form->About1Click();
        QVERIFY(!askedWhileOpen);
        // The desktop gives the focus back to the main window.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTRY_COMPARE(prompts->texts(Kind::Confirm), QStringList{kReload});
        QVERIFY(finishMainWindow(form, *prompts));
    }

    // A change seen in the middle of a paint stroke is asked about once the button is let go,
    // never under the user's hand.
    void noQuestionInTheMiddleOfAStroke() {
        form.reset();
        MainWindowStart how;
        how.waitActive = true;
        form = startMainWindow(world->files().folderPath(), *prompts, romPath(), how);
        QVERIFY(form);
        ui(form).MainBox()->setCurrentIndex(ui(form).MainBox()->findText("Harbor"));
        ui(form).SubBox()->setCurrentIndex(ui(form).SubBox()->findText("Town"));
        state().paint.CurrentBlock = 3;
        QTest::mousePress(ui(form).MapBox(), Qt::LeftButton, {}, QPoint(64 + 32, 32));
        replaceByRename(romPath(), othersBytes());
        QTest::qWait(600);
        QVERIFY(prompts->shown().isEmpty());
        prompts->answerConfirm(Answer::No);
        QTest::mouseRelease(ui(form).MapBox(), Qt::LeftButton, {}, QPoint(64 + 32, 32));
        QTRY_COMPARE(prompts->texts(Kind::Confirm), QStringList{kReloadDropping});
        QCOMPARE(state().map.MapData.at(1), char(3));
        QVERIFY(finishMainWindow(form, *prompts));
    }
};

QTEST_MAIN(TestDiskWatch)
#include "tst_diskwatch.moc"
