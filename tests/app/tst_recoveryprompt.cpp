// Unsaved edits left by an editor that died, as the next start offers them.
#include "gui/mainwindow/TMainForm.h"
#include "core/document/Recovery.h"
#include "core/document/RecoveryKeeper.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {
constexpr int kTown = 0x400;
}

class TestRecoveryPrompt : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;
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
        keeper.update();
        leftFile = keeper.filePath();
    }
    void startForm() {
        form = std::make_unique<TMainForm>(world->files().folderPath(), *prompts);
        form->createPropertyWindows();
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", kTown, 4, 3, filled(12, 1));
        folder = std::make_unique<QTemporaryDir>();
        prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup() {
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
        QByteArray expected = world->rom();
        expected[kTown] = 5;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
        QVERIFY(recoveryFiles().isEmpty());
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

    void changedRomIsNamedAndKeptNeverApplied() {
        leaveRecoveryFile();
        world->setRomBytes(0x10, "\x42");
        startForm();
        QVERIFY(!form->startRecovery(folder->path()));
        const QStringList warnings = prompts->texts(ScriptedPrompts::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(QFileInfo(world->romPath()).absoluteFilePath()),
                 qPrintable(warnings[0]));
        QVERIFY2(warnings[0].contains("has changed since"), qPrintable(warnings[0]));
        QVERIFY2(warnings[0].contains(leftFile), qPrintable(warnings[0]));
        QVERIFY(QFile::exists(leftFile));
        QVERIFY(!form->state().romOpen);
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    void unreadableFileIsNamedAndKept() {
        const QString path = folder->filePath("x.tolvane-recovery");
        writeRecoveryFile(path, "not a recovery file");
        startForm();
        QVERIFY(!form->startRecovery(folder->path()));
        const QStringList warnings = prompts->texts(ScriptedPrompts::Kind::Warning);
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(path), qPrintable(warnings[0]));
        QVERIFY(QFile::exists(path));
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
        QVERIFY(!form->startRecovery(folder->path()));
        form->openRomPath(world->romPath());
        form->LoadMap("Town");
        form->show();
        form->document().push(new SetMapByte(form->document().stateForEdit(), 1, 6));
        QTRY_COMPARE(recoveryFiles().size(), 1);
        prompts->answerConfirm(answer);
        QCOMPARE(form->close(), closed);
        QCOMPARE(recoveryFiles().size(), kept ? 1 : 0);
        QByteArray expected = world->rom();
        if (answer == Prompts::Answer::Yes) expected[kTown + 1] = 6;
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }
};

QTEST_MAIN(TestRecoveryPrompt)
#include "tst_recoveryprompt.moc"
