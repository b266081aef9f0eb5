#include "app/TMainForm.h"
#include "support/ScriptedPrompts.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

namespace {
const char* const kAlwaysEnabled[] = {"LoadRom1", "LoadMap1", "SaveMap1", "Exit1", "Grid1", "Inieditor1", "About1"};
const char* const kEnabledByOpen[] = {"SaveRom1", "SaveRomAs1", "GameTweaks1", "TryMap1"};
const char* const kStillDisabled[] = {"BlockEditor1", "ReBuildEvents1", "SaveMapPic1", "SaveTilesetPic1"};

QAction* action(TMainForm& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;

    std::unique_ptr<TMainForm> makeForm()
    {
        return std::make_unique<TMainForm>(world->folderPath(), *prompts);
    }
    void openRom(TMainForm& form, const QString& path)
    {
        prompts->answerFile(path);
        form.Load1Click();
    }

private slots:
    void init()
    {
        world = std::make_unique<TestWorld>();
        prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup() { QVERIFY(prompts->allAnswersUsed()); }

    void startsAsDesigned()
    {
        auto form = makeForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane 1.0"));
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
        QCOMPARE(form->statusText(1), QStringLiteral("Open a Yellow ROM.                            "));
        QVERIFY(!form->MainBox->isEnabled());
        QVERIFY(!form->SubBox->isEnabled());
        QCOMPARE(form->PageControl1->currentIndex(), 0);
        QStringList menus;
        for (QAction* a : form->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"File", "Grid", "Utils", "Help"}));
        QCOMPARE(action(*form, "LoadRom1")->text(), QStringLiteral("Open   "));
        QCOMPARE(action(*form, "LoadRom1")->statusTip(), QStringLiteral("Open a ROM to edit.          "));
        QCOMPARE(action(*form, "LoadRom1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(action(*form, "Grid1")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
        QVERIFY(action(*form, "TryMap1")->shortcut().isEmpty());
        QCOMPARE(action(*form, "GameTweaks1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    }

    void enabledStatesBeforeAndAfterOpen()
    {
        auto form = makeForm();
        for (const char* name : kAlwaysEnabled)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kEnabledByOpen)
            QVERIFY2(!action(*form, name)->isEnabled(), name);
        for (const char* name : kStillDisabled)
            QVERIFY2(!action(*form, name)->isEnabled(), name);

        openRom(*form, world->writeRom("a.gb", 256));
        QCOMPARE(form->statusText(0), QStringLiteral("Select map."));
        QVERIFY(form->MainBox->isEnabled());
        QVERIFY(!form->SubBox->isEnabled());
        for (const char* name : kAlwaysEnabled)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kEnabledByOpen)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kStillDisabled)
            QVERIFY2(!action(*form, name)->isEnabled(), name);
    }

    void openDialogTitleAndFilter()
    {
        auto form = makeForm();
        prompts->answerFile(std::nullopt);
        form->Load1Click();
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(prompts->shown()[0].text, QStringLiteral("Select Yellow ROM                 "));
        QCOMPARE(prompts->shown()[0].filter,
                 QStringLiteral("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*"));
        QVERIFY(!form->MainBox->isEnabled());
    }

    void ctrlTGoesToTheTweakerOnly()
    {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QSignalSpy tweaker(action(*form, "GameTweaks1"), &QAction::triggered);
        QSignalSpy tester(action(*form, "TryMap1"), &QAction::triggered);
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tweaker.count(), 0);
        QCOMPARE(tester.count(), 0);

        openRom(*form, world->writeRom("a.gb", 64));
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tweaker.count(), 1);
        QCOMPARE(tester.count(), 0);
        prompts->clear();
    }

    void saveRightAfterOpenWritesIdenticalFile()
    {
        auto form = makeForm();
        const QString path = world->writeRom("a.gb", 4096);
        const QByteArray before = world->readBytes("a.gb");
        openRom(*form, path);
        form->state().RomChanged = true;
        form->Save1Click();
        QCOMPARE(world->readBytes("a.gb"), before);
        QVERIFY(!form->state().RomChanged);
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
    }

    void saveAsWritesNewFileAndSaveFollowsIt()
    {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 300));
        prompts->answerFile(world->filePath("copy"));
        form->SaveAs1Click();
        QCOMPARE(prompts->shown().last().text, QStringLiteral("Save ROM"));
        QCOMPARE(world->readBytes("copy.gb"), world->readBytes("a.gb"));
        QCOMPARE(form->state().RomFileName, world->filePath("copy.gb"));
        form->state().rom.setCursor(0);
        form->state().rom.write("Z", 1);
        form->state().RomChanged = true;
        prompts->answerConfirm(Prompts::Answer::Cancel);
        QVERIFY(!form->close());
        QCOMPARE(prompts->last(), QStringLiteral("Save changes to file \"%1\"?").arg(world->filePath("copy.gb")));
    }

    void failedSaveShowsErrorKeepsFileAndFlag()
    {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 100));
        world->writeBytes("blocker", "not a folder");
        form->state().RomChanged = true;
        prompts->answerFile(world->filePath("blocker/out.gb"));
        form->SaveRomAs1->trigger();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("blocker/out.gb") && errors[0].endsWith('.'), qPrintable(errors[0]));
        QVERIFY(form->state().RomChanged);
        QCOMPARE(form->state().RomFileName, world->filePath("a.gb"));
        QCOMPARE(world->readBytes("blocker"), QByteArray("not a folder"));
    }

    void openOfUnreadableFileShowsError()
    {
        auto form = makeForm();
        prompts->answerFile(world->filePath("missing.gb"));
        form->LoadRom1->trigger();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("missing.gb"), qPrintable(errors[0]));
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
        QVERIFY(!form->MainBox->isEnabled());
        QVERIFY(!action(*form, "SaveRom1")->isEnabled());
    }

    void flagsAfterOpenAndSave()
    {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 100));
        form->state().MapChanged = true;
        form->state().RomChanged = true;
        openRom(*form, world->writeRom("b.gb", 100));
        QVERIFY(!form->state().MapChanged);
        QVERIFY(!form->state().RomChanged);
        QVERIFY(form->close()); // nothing to ask
    }

    void closeQuery_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes saves and closes") << int(Prompts::Answer::Yes) << true << true;
        QTest::newRow("No closes without saving") << int(Prompts::Answer::No) << true << false;
        QTest::newRow("Cancel keeps the program running") << int(Prompts::Answer::Cancel) << false << false;
    }
    void closeQuery()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        auto form = makeForm();
        form->show();
        const QString path = world->writeRom("a.gb", 64);
        const QByteArray before = world->readBytes("a.gb");
        openRom(*form, path);
        form->state().rom.setCursor(0);
        form->state().rom.write("\xFF", 1);
        form->state().RomChanged = true;
        prompts->answerConfirm(Prompts::Answer(answer));
        QCOMPARE(form->close(), closes);
        QCOMPARE(prompts->last(), QStringLiteral("Save changes to file \"%1\"?").arg(path));
        QCOMPARE(world->readBytes("a.gb") != before, written);
        QCOMPARE(form->state().RomChanged, !written);
    }

    void closeWithoutChangesAsksNothing()
    {
        auto form = makeForm();
        QVERIFY(form->close());
        QVERIFY(prompts->shown().isEmpty());
    }

    void yesWhoseSaveFailsKeepsWindowOpen()
    {
        auto form = makeForm();
        world->writeBytes("blocker", "x");
        prompts->answerFile(world->filePath("blocker/rom.gb"));
        form->Load1Click(); // the read fails, but the name is taken
        prompts->clear();
        form->state().RomChanged = true;
        form->SaveRom1->setEnabled(true);
        prompts->answerConfirm(Prompts::Answer::Yes);
        QVERIFY(!form->close());
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(form->state().RomChanged);
    }

    void gridPersistsWithoutConfigurationFiles()
    {
        {
            auto form = makeForm();
            QVERIFY(!action(*form, "Grid1")->isChecked());
            QVERIFY(form->MainBox->count() == 0);
            form->Grid1->trigger();
            QVERIFY(action(*form, "Grid1")->isChecked());
        }
        const QDir dir(world->folder());
        const QStringList files = dir.entryList(QDir::Files);
        QCOMPARE(files, QStringList({QStringLiteral("Pok\u00e9mons.ini")}));
        const QString text = QString::fromLatin1(world->readBytes(QStringLiteral("Pok\u00e9mons.ini")));
        QVERIFY2(text.contains("[Settings]") && text.contains("Grid=1"), qPrintable(text));
        {
            auto form = makeForm();
            QVERIFY(action(*form, "Grid1")->isChecked());
            form->Grid1->trigger();
        }
        auto form = makeForm();
        QVERIFY(!action(*form, "Grid1")->isChecked());
    }

    void areaListIsSortedWithoutRegardToCase()
    {
        world->writeText("Main.Ini", "[zeta]\r\n1=a\r\n[Alpha]\r\n1=b\r\n[beta]\r\n1=c\r\n");
        auto form = makeForm();
        QStringList items;
        for (int i = 0; i < form->MainBox->count(); ++i)
            items << form->MainBox->itemText(i);
        QCOMPARE(items, QStringList({"Alpha", "beta", "zeta"}));
        QCOMPARE(form->MainBox->currentIndex(), -1);
    }

    void mapFileItemsNeedALoadedMap_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("Load Map") << "LoadMap1" << "Please select a map where you want the file to be loaded.";
        QTest::newRow("Save Map") << "SaveMap1" << "Please load a map first, which you want to write to file.";
    }
    void mapFileItemsNeedALoadedMap()
    {
        QFETCH(QString, item);
        QFETCH(QString, message);
        auto form = makeForm();
        action(*form, qPrintable(item))->trigger();
        QCOMPARE(prompts->texts(Kind::Information), QStringList{message});
    }

    void hintsGoToTheSecondPanel()
    {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QAction* save = action(*form, "SaveRom1");
        save->showStatusText(form.get());
        QCOMPARE(form->statusText(1), save->statusTip());
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
