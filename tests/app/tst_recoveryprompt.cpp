// Unsaved edits left by an editor that died, as the next start offers them.
#include "core/document/Recovery.h"
#include "core/document/RecoveryKeeper.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/MainFormControls.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <utility>

namespace {
// Where Town's cells lie in the ROM, one byte each, so cell n is the byte at kTown + n: cell 0 at
// 0x400, cell 1 at 0x401. The tests work out the expected ROM bytes from it.
constexpr int kTown = 0x400;

// Runs a step, as another program would, while the next question is open.
class PromptsWithAStepMeanwhile : public ScriptedPrompts {
public:
    // Set this before the form asks its question. Left empty, the prompts behave as plain scripted
    // ones.
    std::function<void()> meanwhile;
    Answer confirm(const QString& text, const QString& informative = QString()) override {
        // The exchange empties the member before the step runs, so it happens once and a later
        // question does not repeat it. The step is over before the scripted answer is returned, so
        // the form acts on that answer with the world already changed.
        if (meanwhile) std::exchange(meanwhile, nullptr)();
        return ScriptedPrompts::confirm(text, informative);
    }
};
} // namespace

// Each test prepares the ROM and perhaps a leftover recovery file, starts a form, queues the
// answer and then calls startRecovery on the folder that holds the leftover. In these tests it
// returns true only when the edits were applied; a refusal, a file that cannot be used and an
// empty folder all give false.
class TestRecoveryPrompt : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<QTemporaryDir> folder;
    // The form is built on a reference to this object, so it has to be in place before startForm
    // and outlive the form.
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;
    // Path of the recovery file the test left behind, empty in a test that leaves none.
    QString leftFile;

    QStringList recoveryFiles() const {
        return QDir(folder->path()).entryList({QStringLiteral("*.tolvane-recovery")}, QDir::Files);
    }
    QAction* action(const char* name) { return form->findChild<QAction*>(name); }

    // An earlier run that edited Town's first cell and died with the edit unsaved.
    void leaveRecoveryFile() {
        EditorDocument doc(world->files().folderPath());
        RecoveryKeeper keeper(doc, folder->path());
        doc.openRom(world->romPath());
        QVERIFY(doc.loadMap("Town").ok());
        doc.push(new SetMapByte(doc.stateForEdit(), 0, 5));
        // Writes the recovery file at once instead of waiting for the keeper to do it in its own
        // time. The document and keeper then go out of scope without a save, and the file stays
        // behind for the next form to find.
        keeper.update();
        leftFile = keeper.filePath();
    }
    void startForm() {
        form = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        form->createPropertyWindows();
    }

private slots:
    // No form is made here: a test first adds maps, leaves a recovery file or alters the ROM, and
    // calls startForm when the disk is as the next start should find it.
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", kTown, 4, 3, filled(12, 1));
        folder = std::make_unique<QTemporaryDir>();
        prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup() {
        // An answer still queued means that a question the test expected was never asked.
        QVERIFY(prompts->allAnswersUsed());
        form.reset();
        prompts.reset();
        folder.reset();
        world.reset();
    }

    void yesOpensTheRomWithTheEditsAsOneStep() {
        leaveRecoveryFile();
        startForm();
        prompts->answerConfirm(Prompts::Answer::Yes);
        QVERIFY(form->startRecovery(folder->path()));
        const QString rom = QFileInfo(world->romPath()).absoluteFilePath();
        // The path is escaped because its dots would otherwise match any character: "rom.gb" would
        // accept "romxgb" too. The time is checked by its shape alone, since it differs with each
        // run.
        const QRegularExpression question(
            QStringLiteral(
                "^Recover the unsaved edits of %1 from \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\?$")
                .arg(QRegularExpression::escape(rom)));
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Confirm).size(), 1);
        QVERIFY2(question.match(prompts->texts(ScriptedPrompts::Kind::Confirm)[0]).hasMatch(),
                 qPrintable(prompts->texts(ScriptedPrompts::Kind::Confirm)[0]));
        const QUndoStack& history = form->document().romHistory();
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.undoText(), QStringLiteral("Recovered edits"));
        QVERIFY(action("SaveRom1")->isEnabled());
        // This run's own file holds the edits now; the old one is gone.
        QVERIFY(!QFile::exists(leftFile));
        QCOMPARE(recoveryFiles().size(), 1);

        form->Save1Click();
        // The world's copy does not follow the form's save, so the one edited byte is put in by
        // hand: 0x400 goes from 1 to 5 and the rest must be as built.
        QByteArray expected = world->rom();
        expected[kTown] = 5;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
        QVERIFY(recoveryFiles().isEmpty());
    }

    // The map the edits were made on is shown with them, chosen in the lists; undoing the step
    // shows the map as the file holds it, and Save writes what came back.
    void yesShowsTheMapTheEditsWereMadeOn() {
        // The maps are added before the edits are left, because a ROM altered afterwards would no
        // longer match the recovery file. Cave stands before Town in the area, so a list merely
        // left on its first entry would fail the checks below.
        world->addMap("Cave", 0x500, 2, 2, filled(4, 2));
        world->defineArea("Valley", {"Cave", "Town"});
        leaveRecoveryFile();
        startForm();
        prompts->answerConfirm(Prompts::Answer::Yes);
        QVERIFY(form->startRecovery(folder->path()));
        // Qt keeps the "[*]" placeholder in the title it returns and draws an asterisk there while
        // the window is marked modified.
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town[*]"));
        QVERIFY(form->isWindowModified());
        QCOMPARE(ui(form).MainBox()->currentText(), QStringLiteral("Valley"));
        QCOMPARE(ui(form).SubBox()->currentText(), QStringLiteral("Town"));
        QCOMPARE(form->state().map.MapData.at(0), char(5));
        // The recovered byte is in the ROM's bytes already, as a step of its history, and is not a
        // pending edit of the open map. That is why the undo below has to bring back both the map
        // and the ROM.
        QVERIFY(!form->state().MapChanged);

        form->document().undo();
        QCOMPARE(form->state().map.MapData, filled(12, 1));
        QCOMPARE(form->state().rom.bytes(), world->rom());
        form->document().redo();
        QCOMPARE(form->state().map.MapData.at(0), char(5));
        form->Save1Click();
        QByteArray expected = world->rom();
        expected[kTown] = 5;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }

    void noDiscardsTheEdits() {
        leaveRecoveryFile();
        startForm();
        prompts->answerConfirm(Prompts::Answer::No);
        QVERIFY(!form->startRecovery(folder->path()));
        QVERIFY(recoveryFiles().isEmpty());
        QVERIFY(!form->state().romOpen);
        QVERIFY(!action("SaveRom1")->isEnabled());
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    // A file that cannot be recovered is named, never applied, and kept unless the user lets it go:
    // otherwise it would warn at every start.
    void unrecoverableFileIsNamedAndDeletedOnlyWhenAsked_data() {
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("remove");
        // Three reasons, each with the file kept and deleted, make six rows. The reason is also
        // the wording looked for in the question.
        for (const char* why : {"has changed since", "cannot be read", "not a recovery file"}) {
            QTest::addRow("%s, kept", why) << why << false;
            QTest::addRow("%s, deleted", why) << why << true;
        }
    }
    void unrecoverableFileIsNamedAndDeletedOnlyWhenAsked() {
        QFETCH(QString, why);
        QFETCH(bool, remove);
        if (why == "not a recovery file") {
            leftFile = folder->filePath("x.tolvane-recovery");
            writeRecoveryFile(leftFile, "not a recovery file");
        } else {
            leaveRecoveryFile();
        }
        // Byte 0x10 lies well outside Town's cells at 0x400 to 0x40B: a change anywhere in the ROM
        // rules the edits out, not just one where they would land.
        if (why == "has changed since") world->setRomBytes(0x10, "\x42");
        if (why == "cannot be read") QVERIFY(QFile::remove(world->romPath()));
        const QByteArray rom = world->files().readBytes("rom.gb");
        startForm();
        // Yes here agrees to delete the file, not to recover it, so startRecovery returns false
        // for both answers.
        prompts->answerConfirm(remove ? Prompts::Answer::Yes : Prompts::Answer::No);
        QVERIFY(!form->startRecovery(folder->path()));
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Warning), QStringList());
        const QStringList questions = prompts->texts(ScriptedPrompts::Kind::Confirm);
        QCOMPARE(questions.size(), 1);
        const QString& question = questions[0];
        // Plain text names no ROM, so for that row only the recovery file's own path can be
        // expected in the question.
        if (why != "not a recovery file") {
            QVERIFY2(question.contains(QFileInfo(world->romPath()).absoluteFilePath()), qPrintable(question));
            QVERIFY2(question.contains("the file " + why), qPrintable(question));
        }
        QVERIFY2(question.contains(leftFile) && question.endsWith('?'), qPrintable(question));
        QCOMPARE(QFile::exists(leftFile), !remove);
        QVERIFY(!form->state().romOpen);
        QCOMPARE(world->files().readBytes("rom.gb"), rom);
    }

    // Checked when offered and again when the ROM is read for the edits: a file changed while the
    // question was open gets none of them, and the recovery file stays.
    void romChangedWhileAskedIsNeverApplied() {
        leaveRecoveryFile();
        auto meanwhile = std::make_unique<PromptsWithAStepMeanwhile>();
        meanwhile->meanwhile = [this] { world->setRomBytes(0x10, "\x42"); };
        // Swapped in before startForm, since the form keeps to the prompts it was built with.
        prompts = std::move(meanwhile);
        startForm();
        prompts->answerConfirm(Prompts::Answer::Yes);
        QVERIFY(!form->startRecovery(folder->path()));
        const QStringList errors = prompts->texts(ScriptedPrompts::Kind::PlatformError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("has changed since the edits were made"), qPrintable(errors[0]));
        QVERIFY(QFile::exists(leftFile));
        QVERIFY(!form->document().canUndo());
        QCOMPARE(form->state().rom.bytes(), world->rom());
        // The ROM held is the file as it is now: saving it asks nothing and changes nothing.
        form->Save1Click();
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    // Killed between Save's rename and the removal of its recovery file: the ROM holds the edits.
    // Nothing to recover and nothing to warn about: said once, and the file goes.
    void fileWhoseEditsWereSavedIsRemovedWithANote() {
        leaveRecoveryFile();
        // The ROM differs from the one the edits were made on, but by exactly the edit itself:
        // cell 0 holds 5. That sets this case apart from a ROM that has changed in some other way.
        world->setRomBytes(kTown, "\x05");
        const QByteArray rom = world->files().readBytes("rom.gb");
        startForm();
        QVERIFY(!form->startRecovery(folder->path()));
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Warning), QStringList());
        const QStringList notes = prompts->texts(ScriptedPrompts::Kind::Information);
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains("are in the file already") && notes[0].contains(leftFile),
                 qPrintable(notes[0]));
        QVERIFY(!QFile::exists(leftFile));
        QVERIFY(recoveryFiles().isEmpty());
        QCOMPARE(world->files().readBytes("rom.gb"), rom);
        // The next start is quiet.
        form.reset();
        startForm();
        // The prompts outlive the first form and still hold its note, which would be counted
        // against the second start.
        prompts->clear();
        QVERIFY(!form->startRecovery(folder->path()));
        QCOMPARE(prompts->shown().size(), 0);
    }

    void quit_data() {
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("kept");
        QTest::newRow("edits dropped") << Prompts::Answer::No << true << false;
        QTest::newRow("edits saved") << Prompts::Answer::Yes << true << false;
        QTest::newRow("quit cancelled") << Prompts::Answer::Cancel << false << true;
    }
    void quit() {
        QFETCH(Prompts::Answer, answer);
        QFETCH(bool, closed);
        QFETCH(bool, kept);
        startForm();
        // There is nothing to recover, but the call is still needed: it gives the form the folder
        // in which it keeps its own recovery file.
        QVERIFY(!form->startRecovery(folder->path()));
        form->openRomPath(world->romPath());
        form->LoadMap("Town");
        form->show();
        form->document().push(new SetMapByte(form->document().stateForEdit(), 1, 6));
        // The form writes its file some time after the edit, so the check is retried until the
        // file appears.
        QTRY_COMPARE(recoveryFiles().size(), 1);
        prompts->answerConfirm(answer);
        QCOMPARE(form->close(), closed);
        QCOMPARE(recoveryFiles().size(), kept ? 1 : 0);
        QByteArray expected = world->rom();
        // Only Yes writes the edit, turning 0x401 from 1 to 6; after No or Cancel the ROM on disk
        // is as built.
        if (answer == Prompts::Answer::Yes) expected[kTown + 1] = 6;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }
};

QTEST_MAIN(TestRecoveryPrompt)
#include "tst_recoveryprompt.moc"
