// The main window's file commands when the write fails part-way: the error box names the file and
// the system's reason, the old file stays byte for byte with nothing beside it, the edits stay
// unsaved, and the same command then succeeds.
#include "core/common/SafeFile.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

using Kind = ScriptedPrompts::Kind;
using Step = SafeFileFaults::Step;

namespace {} // namespace

// Each data row edits a map, arms one write fault, triggers a menu command and checks what the
// failure left behind, then triggers the same command again and expects it to succeed. The fault
// settings are shared by the whole process rather than owned by the window, so they are reset on
// both sides of every row.
class TestSaveFailures : public QObject, private MainWindowTest {
    Q_OBJECT

    // One paint stroke on cell (1, 0) with block 3.
    void paint() {
        // The press at x = 64 + 32 = 96, y = 32 is the middle of cell (1, 0), as cells are 64
        // pixels wide. That cell holds 1 until now, so block 3 really changes a byte.
        form->document().stateForEdit().paint.CurrentBlock = 3;
        form->MapBoxMouseDown(Qt::LeftButton, 64 + 32, 32);
        form->MapBoxMouseUp(Qt::LeftButton, 0, 0);
        QVERIFY(form->state().MapChanged);
    }

private slots:
    void init() {
        SafeFileFaults::reset();
        QVERIFY(startWindow({.build =
                                 [](MapWorld& made) {
                                     made.addStandardTileset();
                                     // 6 x 4 cells need exactly the 24 bytes given, and the first
                                     // of them lies at 0x400 in the ROM.
                                     made.addMap("Town", 0x400, 6, 4, filled(24, 1));
                                     made.defineArea("Harbor", {"Town"});
                                 }},
                            {.propertyWindows = true}));
        form->LoadMap("Town");
        QCOMPARE(form->state().map.CurrentMapName, QStringLiteral("Town"));
    }
    // Runs even when a check ended the test early, so an armed fault can't reach the window's
    // closing or the next row.
    void cleanup() {
        SafeFileFaults::reset();
        QVERIFY(finishWindow());
    }

    void commandFailingPartWayKeepsTheOldFile_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("step");
        QTest::newRow("Save, disk full") << "SaveRom1"
                                         << "rom.gb" << int(Step::Write);
        QTest::newRow("Save, sync fails") << "SaveRom1"
                                          << "rom.gb" << int(Step::Sync);
        QTest::newRow("Save As, disk full") << "SaveRomAs1"
                                            << "rom.gb" << int(Step::Write);
        QTest::newRow("Save Map, disk full") << "SaveMap1"
                                             << "town.map" << int(Step::Write);
        QTest::newRow("Export Map Picture, disk full") << "SaveMapPic1"
                                                       << "town.png" << int(Step::Write);
        QTest::newRow("Export Map Picture, close fails") << "SaveMapPic1"
                                                         << "town.png" << int(Step::Close);
    }
    void commandFailingPartWayKeepsTheOldFile() {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(int, step);
        // A failed write reports a full disk; the sync and close rows report an I/O error.
        const int error = step == int(Step::Write) ? ENOSPC : EIO;
        const QString path = world->files().filePath(file);
        // The map and picture files would not exist yet, so they get placeholder bytes that a
        // failed command could damage.
        const QByteArray old = file == "rom.gb" ? world->rom() : QByteArray("the old file");
        world->files().writeBytes(file, old);
        // Listed after the target is written, so any difference later is a file the command added
        // or removed.
        const QStringList before = entries(world->files().folder());
        paint();
        QAction* command = form->findChild<QAction*>(action);
        QVERIFY(command);
        auto answerDialog = [&] {
            // Save asks for no path. The other commands use up one answer per run, so this is
            // called before each trigger.
            if (action != "SaveRom1") prompts->answerFile(path);
        };

        answerDialog();
        // Armed only now, after the test's own file is written.
        SafeFileFaults::failAt(Step(step), 1, error);
        command->trigger();
        const QString reason = QString::fromLocal8Bit(std::strerror(error));
        QCOMPARE(prompts->texts(Kind::PlatformError),
                 QStringList{QStringLiteral("Cannot write file \"%1\". %2.").arg(path, reason)});
        QCOMPARE(world->files().readBytes(file), old);
        QCOMPARE(entries(world->files().folder()), before);
        if (file == "rom.gb") QVERIFY(form->state().RomChanged);
        // Drops the expected error, so the check after the second run sees only new ones.
        prompts->clear();

        // Nothing was lost: the same command, once the disk allows it, writes the edit.
        answerDialog();
        command->trigger();
        QVERIFY2(prompts->texts(Kind::PlatformError).isEmpty(),
                 qPrintable(prompts->texts(Kind::PlatformError).join("\n")));
        QVERIFY(world->files().readBytes(file) != old);
        if (file == "rom.gb") {
            // Cell (1, 0) is byte 0 * 6 + 1 of the map, hence 0x400 + 1.
            QCOMPARE(world->files().readBytes(file).at(0x401), char(3));
            QVERIFY(!form->state().RomChanged);
        }
        QCOMPARE(entries(world->files().folder()), before);
        QVERIFY(prompts->allAnswersUsed());
    }
};

QTEST_MAIN(TestSaveFailures)
#include "tst_savefailures.moc"
