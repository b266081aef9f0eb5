/*
 * Drives the main window and the about box through their own calls, menu actions, keys and mouse
 * moves, then compares texts, control states and the files on disk. Each test works on a fresh
 * TestWorld folder and a fresh ScriptedPrompts, which stands in for the dialogs. Answers have to
 * be queued before the step that asks for them, and cleanup() fails a test that leaves one unused.
 * Edits are mostly made directly in the document's state through stateForEdit(), with the change
 * flags set by hand. Code that opens a real modal window is preceded by a timer that closes it.
 */
#include "core/events/EventIo.h"
#include "core/wild/WildIo.h"
#include "gui/mainwindow/TAboutForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/QtPrompts.h"
#include "support/MainFormControls.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"
#include "support/TestWorld.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

namespace {
// Object names of the actions that are enabled both before and after a ROM is opened.
const char* const kAlwaysEnabled[] = {"LoadRom1", "LoadMap1",   "SaveMap1", "Exit1",
                                      "Grid1",    "Inieditor1", "About1"};
// Disabled until a ROM has been opened.
const char* const kEnabledByOpen[] = {"SaveRom1", "SaveRomAs1", "GameTweaks1", "TryMap1", "MakeTiles1"};
// Still disabled after a ROM is opened, because no map is loaded yet.
const char* const kStillDisabled[] = {"BlockEditor1", "ReBuildEvents1", "SaveMapPic1", "SaveTilesetPic1"};

// Looks an action up by its object name, not by its caption. An unknown name gives null, and most
// callers use the result without a check.
QAction* action(TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter starts at zero when it is attached, so paints delivered earlier are not counted.
    // Qt drops the filter when the counter is destroyed.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // False lets the event go on to the widget, which paints as usual.
        return false;
    }
};
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestWorld> world;
    // Handed to each form a test makes. Forms are local to their test, so they are gone before
    // init() replaces this object.
    std::unique_ptr<ScriptedPrompts> prompts;

    // Two calls within one test work on the same folder, which is how a test plays a restart of
    // the program.
    std::unique_ptr<TMainForm> makeForm() {
        return std::make_unique<TMainForm>(world->folderPath(), *prompts);
    }
    // The file name is queued first because Load1Click() asks for it at once. A test that expects
    // the question about held changes queues that answer before calling this.
    void openRom(TMainForm& form, const QString& path) {
        prompts->answerFile(path);
        form.Load1Click();
    }

private slots:
    // Runs before each test and before each data row, so no row sees the files or answers of
    // another.
    void init() {
        world = std::make_unique<TestWorld>();
        prompts = std::make_unique<ScriptedPrompts>();
    }
    // An answer left over means that a dialog the test counted on was never shown.
    void cleanup() { QVERIFY(prompts->allAnswersUsed()); }

    void startsAsDesigned() {
        auto form = makeForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane 1.0"));
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
        // Spaces at the end belong to the text and are compared like any other character, here and
        // in the captions and hints below.
        QCOMPARE(form->statusText(1), QStringLiteral("Open a Yellow ROM.                            "));
        QVERIFY(!ui(form).MainBox()->isEnabled());
        QVERIFY(!ui(form).SubBox()->isEnabled());
        QCOMPARE(ui(form).PageControl1()->currentIndex(), 0);
        QStringList menus;
        for (QAction* a : form->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, QStringList({"File", "Edit", "Grid", "View", "Utils", "Help"}));
        QCOMPARE(action(*form, "LoadRom1")->text(), QStringLiteral("Open   "));
        QCOMPARE(action(*form, "LoadRom1")->statusTip(), QStringLiteral("Open a ROM to edit.          "));
        QCOMPARE(action(*form, "LoadRom1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(action(*form, "Grid1")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
        // The map tester has no key of its own; Ctrl+T belongs to the tweaker alone, which
        // ctrlTGoesToTheTweakerOnly() tries with a real key press.
        QVERIFY(action(*form, "TryMap1")->shortcut().isEmpty());
        QCOMPARE(action(*form, "GameTweaks1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    }

    // Each row is named after the action's object name, and the test uses that name to find the
    // action. Renaming a row therefore makes the lookup fail. The enabled column describes a
    // window in which no ROM has been opened.
    void menuItemsAsDesigned_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("LoadRom1") << QStringLiteral("Open   ")
                                  << QStringLiteral("Open a ROM to edit.          ")
                                  << QKeySequence(Qt::CTRL | Qt::Key_O) << true;
        QTest::newRow("SaveRom1") << QStringLiteral("Save")
                                  << QStringLiteral("Save the ROM.                          ")
                                  << QKeySequence(Qt::CTRL | Qt::Key_S) << false;
        QTest::newRow("SaveRomAs1") << QStringLiteral("Save As   ")
                                    << QStringLiteral("Save the ROM to a different file.                ")
                                    << QKeySequence() << false;
        QTest::newRow("CreatePatch1")
            << QStringLiteral("Create Patch…")
            << QStringLiteral("Write a BPS or IPS patch from an original ROM to this one.") << QKeySequence()
            << false;
        QTest::newRow("ApplyPatch1") << QStringLiteral("Apply Patch…")
                                     << QStringLiteral("Apply a BPS or IPS patch to this ROM.")
                                     << QKeySequence() << false;
        // Enabled even though no map is loaded: the item answers with a message, as
        // mapFileItemsNeedALoadedMap() checks.
        QTest::newRow("LoadMap1") << QStringLiteral("Load Map   ") << QStringLiteral("Load map from *.map.")
                                  << QKeySequence() << true;
        QTest::newRow("SaveMap1") << QStringLiteral("Save Map   ")
                                  << QStringLiteral("Save map as *.map file.   ") << QKeySequence() << true;
        QTest::newRow("Exit1") << QStringLiteral("Exit") << QStringLiteral("Quit Tolvane. ") << QKeySequence()
                               << true;
        QTest::newRow("Grid1") << QStringLiteral("Show Grid")
                               << QStringLiteral(
                                      "Show gridlines.                                            ")
                               << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G) << true;
        QTest::newRow("BlockEditor1")
            << QStringLiteral("Block Editor   ") << QStringLiteral("Edit blocks.                  ")
            << QKeySequence(Qt::CTRL | Qt::Key_B) << false;
        QTest::newRow("ReBuildEvents1") << QStringLiteral("^_^ hAVE fUN!    ")
                                        << QStringLiteral("Impossible?                                     ")
                                        << QKeySequence(Qt::CTRL | Qt::Key_R) << false;
        QTest::newRow("GameTweaks1") << QStringLiteral("ROM Tweaker   ")
                                     << QStringLiteral("Edit various tweaks.")
                                     << QKeySequence(Qt::CTRL | Qt::Key_T) << false;
        QTest::newRow("SaveMapPic1") << QStringLiteral("Export Map Picture    ")
                                     << QStringLiteral("Save map as *.png or *.bmp.   ")
                                     << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M) << false;
        QTest::newRow("SaveTilesetPic1") << QStringLiteral("Export Blocks Picture    ")
                                         << QStringLiteral("Save building blocks as *.png or *.bmp.       ")
                                         << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B) << false;
        QTest::newRow("TryMap1")
            << QStringLiteral("Map Tester")
            << QStringLiteral("Manually specify a map size and an address to load it from.         ")
            << QKeySequence() << false;
        QTest::newRow("MakeTiles1")
            << QStringLiteral("Make Tiles Picture\u2026")
            << QStringLiteral("Make a tileset's tiles picture from the tile graphics in the ROM.")
            << QKeySequence() << false;
        QTest::newRow("Inieditor1") << QStringLiteral("Ini Editor   ")
                                    << QStringLiteral("Edit Tolvane's configuration files.")
                                    << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I) << true;
        QTest::newRow("About1") << QStringLiteral("About   ") << QStringLiteral("About Tolvane.")
                                << QKeySequence(Qt::Key_F1) << true;
        QTest::newRow("Shortcuts1") << QStringLiteral("Keyboard Shortcuts")
                                    << QStringLiteral("List the keys of every command.") << QKeySequence()
                                    << true;
    }
    void menuItemsAsDesigned() {
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, enabled);
        auto form = makeForm();
        // The row's name is the object name to look for.
        QAction* item = action(*form, QTest::currentDataTag());
        QVERIFY(item);
        // A key shown in the text but not bound stands after a tab.
        const QString text = item->text();
        QCOMPARE(text.section(QLatin1Char('\t'), 0, 0), caption);
        // With no key bound, the key is read from the text behind the tab: "Name\tF5" gives F5. A
        // text without a tab gives an empty sequence, which equals the QKeySequence() of the rows
        // that have no key.
        const QKeySequence shown =
            item->shortcut().isEmpty() ? QKeySequence(text.section(QLatin1Char('\t'), 1)) : item->shortcut();
        QCOMPARE(shown, shortcut);
        QCOMPARE(item->statusTip(), hint);
        QCOMPARE(item->isEnabled(), enabled);
    }

    void menusHoldTheirItemsInOrder() {
        auto form = makeForm();
        QStringList shown;
        for (QAction* top : form->menuBar()->actions()) {
            // Builds one line for each menu, its own object name followed by those of its entries,
            // such as "Settings1 Grid1". Separators carry names too, so one that is moved or
            // missing changes the line.
            QStringList names{top->menu()->objectName()};
            for (QAction* a : top->menu()->actions())
                names << a->objectName();
            shown << names.join(QLatin1Char(' '));
        }
        QCOMPARE(
            shown,
            QStringList({
                "File1 LoadRom1 SaveRom1 SaveRomAs1 RecentRoms1 PatchSeparator1 CreatePatch1 ApplyPatch1 N1 "
                "LoadMap1 SaveMap1 N2 Exit1",
                "Edit1 Undo1 Redo1 ClipboardSeparator1 CopyBlocks1 PasteBlocks1",
                "Settings1 Grid1",
                "View1 ZoomIn1 ZoomOut1 ZoomReset1",
                "Tools BlockEditor1 ReBuildEvents1 GameTweaks1 N3 SaveMapPic1 SaveTilesetPic1 "
                "TryMap1 MakeTiles1 Inieditor1",
                "Help1 About1 Shortcuts1",
            }));
        QVERIFY(action(*form, "Grid1")->isCheckable());
    }

    // The file dialogs take a size of their own, not the main window's, keep the one the user
    // gave them for the rest of the run, and show the detail columns whole.
    void fileDialogsKeepASizeOfTheirOwn() {
        auto form = makeForm();
        const QRect work = form->screen()->availableGeometry();
        // The window takes 95 percent of the screen's free area in each direction, so a dialog
        // that took over the window's size would be noticed below.
        form->resize(work.size() * 95 / 100);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The real dialogs, not the scripted ones: this local name hides the member of the same
        // name for the rest of the test.
        QtPrompts prompts;
        QList<QSize> seen;
        bool columnsWhole = true;
        // Arranges for the next dialog to be measured and closed. It has to be called before the
        // dialog opens, because openFile() and saveFile() return only when the dialog is done; the
        // timer fires inside the dialog's own event loop. newSize is captured by value since the
        // argument is gone by then.
        const auto closeWith = [&](const QSize& newSize) {
            QTimer::singleShot(0, [&, newSize] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                seen << dialog->size();
                // The loop starts at column 1, leaving out the name column, and demands that the
                // others fit their contents.
                if (auto* details = dialog->findChild<QTreeView*>())
                    for (int column = 1; column < details->header()->count(); ++column)
                        columnsWhole = columnsWhole && details->header()->sectionResizeMode(column) ==
                                                           QHeaderView::ResizeToContents;
                // An invalid size means the dialog is measured and closed without being resized.
                if (newSize.isValid()) dialog->resize(newSize);
                dialog->reject();
            });
        };
        // The first dialog is resized to 500 by 380 before it is rejected, as a user would do by
        // dragging its edge.
        closeWith(QSize(500, 380));
        QVERIFY(!prompts.openFile("Open", "All files (*.*)|*.*", QString()));
        // The second dialog is left as it opens, so its recorded size is the one it was given.
        closeWith(QSize());
        QVERIFY(!prompts.saveFile("Save", "All files (*.*)|*.*", QString(), QString()));
        // Guards the indexing below: if no file dialog became the active modal widget, nothing was
        // recorded.
        QCOMPARE(seen.size(), 2);
        QVERIFY(seen[0] != form->size());
        // Smaller than the main window in at least one direction is enough.
        QVERIFY(seen[0].width() < form->width() || seen[0].height() < form->height());
        QVERIFY(work.size().width() >= seen[0].width() && work.size().height() >= seen[0].height());
        // The size given to the open dialog also reaches the save dialog, so the two share it.
        QCOMPARE(seen[1], QSize(500, 380));
        QVERIFY(columnsWhole);
    }

    void windowLayoutAsDesigned() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->objectName(), QStringLiteral("MainForm"));
        // The designed height, or more where the boxes' text needs it.
        QVERIFY(ui(form).Panel1()->height() >= 21);
        QVERIFY(ui(form).Panel1()->height() >= ui(form).MainBox()->height());
        for (QComboBox* box : {ui(form).MainBox(), ui(form).SubBox()}) {
            QVERIFY(box->height() >= box->sizeHint().height());
            QVERIFY(box->height() >= QFontMetrics(box->font()).height());
        }
        // The designed places and widths, or more where the entries need it; the lists never touch.
        QCOMPARE(ui(form).MainBox()->x(), 8);
        QVERIFY(ui(form).MainBox()->width() >= 200);
        // right() is the last pixel inside the box: at x 8 with a width of 200 it is 207. An x of
        // 208 would touch the first list, so the second has to start at 209 or later.
        QVERIFY(ui(form).SubBox()->x() > ui(form).MainBox()->geometry().right() + 1);
        QCOMPARE(ui(form).SubBox()->y(), ui(form).MainBox()->y());
        QVERIFY(ui(form).SubBox()->width() >= 200);
        QVERIFY(!ui(form).MainBox()->isEditable() && !ui(form).SubBox()->isEditable());
        QStringList pages;
        for (int i = 0; i < ui(form).PageControl1()->count(); ++i)
            pages << ui(form).PageControl1()->widget(i)->objectName() + '=' +
                         ui(form).PageControl1()->tabText(i);
        QCOMPARE(pages, QStringList({"TabSheet1=Map", "TabSheet2=Void  ", "TabSheet3=Void         "}));
        // The designed 20 and 200 pixels, or more where the texts need it.
        QVERIFY(form->findChild<QWidget*>("StatusBar1")->height() >= 20);
        QVERIFY(ui(form).StatusPanel1()->width() >= 200);
        QVERIFY(ui(form).StatusPanel2()->width() > 200);
        for (QScrollArea* area : {ui(form).MapScrollBox(), ui(form).BlockPaletteScrollBox()}) {
            // Without a loaded map both scroll boxes are hidden, even in a visible window.
            QVERIFY2(!area->isVisible(), qPrintable(area->objectName()));
            QCOMPARE(area->frameShape(), QFrame::NoFrame);
        }
        // The box is 81 pixels wide and the palette inside it 64, which leaves 17 pixels beside
        // the palette.
        QCOMPARE(ui(form).BlockPaletteScrollBox()->width(), 81);
        QCOMPARE(ui(form).BlockPalette()->width(), 64);
        QCOMPARE(ui(form).MapBox()->pos(), QPoint(0, 0));
        QCOMPARE(ui(form).BlockPalette()->pos(), QPoint(0, 0));
        QCOMPARE(ui(form).BlockPalette()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(ui(form).MapBox()->cursor().shape(), Qt::DragMoveCursor);
    }

    void enabledStatesBeforeAndAfterOpen() {
        auto form = makeForm();
        for (const char* name : kAlwaysEnabled)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kEnabledByOpen)
            QVERIFY2(!action(*form, name)->isEnabled(), name);
        for (const char* name : kStillDisabled)
            QVERIFY2(!action(*form, name)->isEnabled(), name);

        // Only the ROM is opened. No area is chosen, so the second list stays disabled although
        // the first one is enabled.
        openRom(*form, world->writeRom("a.gb", 256));
        QCOMPARE(form->statusText(0), QStringLiteral("Select map."));
        QVERIFY(ui(form).MainBox()->isEnabled());
        QVERIFY(!ui(form).SubBox()->isEnabled());
        for (const char* name : kAlwaysEnabled)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kEnabledByOpen)
            QVERIFY2(action(*form, name)->isEnabled(), name);
        for (const char* name : kStillDisabled)
            QVERIFY2(!action(*form, name)->isEnabled(), name);
    }

    void openDialogTitleAndFilter() {
        auto form = makeForm();
        // No value stands for a dialog that was cancelled.
        prompts->answerFile(std::nullopt);
        form->Load1Click();
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(prompts->shown()[0].text, QStringLiteral("Select Yellow ROM                 "));
        // Descriptions and patterns take turns, separated by bars, and semicolons separate the
        // patterns within one entry.
        QCOMPARE(prompts->shown()[0].filter,
                 QStringLiteral("GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*"));
        QVERIFY(!ui(form).MainBox()->isEnabled());
    }

    void ctrlTGoesToTheTweakerOnly() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QSignalSpy tweaker(action(*form, "GameTweaks1"), &QAction::triggered);
        QSignalSpy tester(action(*form, "TryMap1"), &QAction::triggered);
        // No ROM is open yet, so the tweaker's action is disabled and its key must not trigger it,
        // nor fall through to the map tester.
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tweaker.count(), 0);
        QCOMPARE(tester.count(), 0);

        openRom(*form, world->writeRom("a.gb", 64));
        // The tweaker opens modal: close it as soon as it is shown.
        QString opened;
        // Set before the key press, because the press does not return until the modal window has
        // been closed.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tweaker.count(), 1);
        QCOMPARE(opened, QStringLiteral("TweaksForm"));
        QCOMPARE(tester.count(), 0);
        // Forgets whatever the tweaker may have shown on this tiny ROM, so that cleanup() judges
        // only what this test set up.
        prompts->clear();
    }

    void saveRightAfterOpenWritesIdenticalFile() {
        auto form = makeForm();
        const QString path = world->writeRom("a.gb", 4096);
        const QByteArray before = world->readBytes("a.gb");
        openRom(*form, path);
        // Nothing was edited, so the flag is set by hand. The save has to write the same bytes
        // back and clear the flag.
        form->document().stateForEdit().RomChanged = true;
        form->Save1Click();
        QCOMPARE(world->readBytes("a.gb"), before);
        QVERIFY(!form->state().RomChanged);
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
    }

    void saveAsWritesNewFileAndSaveFollowsIt() {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 300));
        // The answer has no suffix; the file written, and from then on the name of the open ROM,
        // is "copy.gb".
        prompts->answerFile(world->filePath("copy"));
        form->SaveAs1Click();
        QCOMPARE(prompts->shown().last().text, QStringLiteral("Save ROM"));
        QCOMPARE(world->readBytes("copy.gb"), world->readBytes("a.gb"));
        QCOMPARE(form->state().RomFileName, world->filePath("copy.gb"));
        form->document().stateForEdit().rom.setCursor(0);
        form->document().stateForEdit().rom.write("Z", 1);
        form->document().stateForEdit().RomChanged = true;
        // The question on closing names the file a save would go to, so it shows that the new name
        // is in force. Cancel keeps the window open and writes nothing.
        prompts->answerConfirm(Prompts::Answer::Cancel);
        QVERIFY(!form->close());
        QCOMPARE(prompts->last(),
                 QStringLiteral("Save changes to file \"%1\"?").arg(world->filePath("copy.gb")));
    }

    void failedSaveShowsErrorKeepsFileAndFlag() {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 100));
        // A plain file where the path needs a folder: "blocker/out.gb" cannot be created, whatever
        // rights the test runs with.
        world->writeBytes("blocker", "not a folder");
        form->document().stateForEdit().RomChanged = true;
        prompts->answerFile(world->filePath("blocker/out.gb"));
        ui(form).SaveRomAs1()->trigger();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("blocker/out.gb") && errors[0].endsWith('.'), qPrintable(errors[0]));
        // The edits are still unsaved after the failure, so the flag has to stay, and the ROM
        // keeps the name it was opened with.
        QVERIFY(form->state().RomChanged);
        QCOMPARE(form->state().RomFileName, world->filePath("a.gb"));
        QCOMPARE(world->readBytes("blocker"), QByteArray("not a folder"));
    }

    void failedSaveOverAnExistingRomLeavesItAsItWas() {
        // A name this long leaves no room for the temporary file beside it, so the save fails
        // whoever runs the test, after the file itself was found writable.
        const QString name = QString(248, QLatin1Char('r')) + QStringLiteral(".gb");
        auto form = makeForm();
        // The name has 248 + 3 = 251 characters. Where a file name may take 255 bytes the ROM
        // itself fits, and only 4 are left for anything added to it.
        const QString path = world->writeRom(name, 512);
        const QByteArray before = world->readBytes(name);
        openRom(*form, path);
        form->document().stateForEdit().rom.setCursor(0);
        form->document().stateForEdit().rom.write("\xFF\xFF", 2);
        // Offset 600 lies past the 512 bytes of the file, so the held image differs from it beyond
        // its end as well as at its start.
        form->document().stateForEdit().rom.setCursor(600);
        form->document().stateForEdit().rom.write("\x01", 1);
        form->document().stateForEdit().RomChanged = true;
        ui(form).SaveRom1()->trigger();
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QCOMPARE(world->readBytes(name), before);
        QVERIFY(form->state().RomChanged);
        // Hidden files are listed too, so a temporary file left behind by the failed save would
        // show up.
        QCOMPARE(QDir(world->folder()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void openOfUnreadableFileShowsError() {
        auto form = makeForm();
        prompts->answerFile(world->filePath("missing.gb"));
        ui(form).LoadRom1()->trigger();
        const QStringList errors = prompts->texts(Kind::PlatformError);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("missing.gb"), qPrintable(errors[0]));
        // The failed read leaves the window as it was at the start: the same status text, the area
        // list disabled and nothing to save.
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
        QVERIFY(!ui(form).MainBox()->isEnabled());
        QVERIFY(!action(*form, "SaveRom1")->isEnabled());
    }

    void flagsAfterOpenAndSave() {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 100));
        form->document().stateForEdit().MapChanged = true;
        form->document().stateForEdit().RomChanged = true;
        // Answers the question that the second open asks. Both flags are set, yet the question has
        // to come only once.
        prompts->answerConfirm(Prompts::Answer::No);
        openRom(*form, world->writeRom("b.gb", 100));
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList({"Accept changes?"}));
        QVERIFY(!form->state().MapChanged);
        QVERIFY(!form->state().RomChanged);
        // No answer is queued here, so the window has to close without a question.
        QVERIFY(form->close()); // nothing to ask
    }

    // Closing with unsaved edits has three outcomes. The answer travels as an int and is turned
    // back into the enum in the test.
    void closeQuery_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes saves and closes") << int(Prompts::Answer::Yes) << true << true;
        QTest::newRow("No closes without saving") << int(Prompts::Answer::No) << true << false;
        QTest::newRow("Cancel keeps the program running") << int(Prompts::Answer::Cancel) << false << false;
    }
    void closeQuery() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);
        auto form = makeForm();
        form->show();
        const QString path = world->writeRom("a.gb", 64);
        const QByteArray before = world->readBytes("a.gb");
        openRom(*form, path);
        form->document().stateForEdit().rom.setCursor(0);
        // Changes one byte of the held image, so that a written file can be told from an untouched
        // one.
        form->document().stateForEdit().rom.write("\xFF", 1);
        form->document().stateForEdit().RomChanged = true;
        prompts->answerConfirm(Prompts::Answer(answer));
        QCOMPARE(form->close(), closes);
        QCOMPARE(prompts->last(), QStringLiteral("Save changes to file \"%1\"?").arg(path));
        QCOMPARE(world->readBytes("a.gb") != before, written);
        // Only a save clears the flag. After No the window closes with the flag still set, and
        // after Cancel the edits are still held.
        QCOMPARE(form->state().RomChanged, !written);
    }

    void closeWithoutChangesAsksNothing() {
        auto form = makeForm();
        QVERIFY(form->close());
        QVERIFY(prompts->shown().isEmpty());
    }

    void yesWhoseSaveFailsKeepsWindowOpen() {
        auto form = makeForm();
        world->writeBytes("blocker", "x");
        prompts->answerFile(world->filePath("blocker/rom.gb"));
        form->Load1Click(); // the read fails, but the name is taken
        // Forgets the error of the failed read, so that the single error counted below is the one
        // from the save.
        prompts->clear();
        form->document().stateForEdit().RomChanged = true;
        // The item is disabled because no ROM could be opened, so it is enabled by hand.
        ui(form).SaveRom1()->setEnabled(true);
        prompts->answerConfirm(Prompts::Answer::Yes);
        // Yes asks for a save before closing. When that save fails the window has to stay,
        // otherwise the edits would go with it.
        QVERIFY(!form->close());
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(form->state().RomChanged);
    }

    void gridPersistsWithoutConfigurationFiles() {
        {
            // The inner block ends this form's life before the file is read and before the next
            // form starts on the same folder.
            auto form = makeForm();
            QVERIFY(!action(*form, "Grid1")->isChecked());
            QVERIFY(ui(form).MainBox()->count() == 0);
            ui(form).Grid1()->trigger();
            QVERIFY(action(*form, "Grid1")->isChecked());
        }
        const QDir dir(world->folder());
        const QStringList files = dir.entryList(QDir::Files);
        // Toggling the grid creates just this file; a missing Main.Ini is not made along the way.
        QCOMPARE(files, QStringList({QStringLiteral("Pok\u00e9mons.ini")}));
        const QString text = QString::fromLatin1(world->readBytes(QStringLiteral("Pok\u00e9mons.ini")));
        QVERIFY2(text.contains("[Settings]") && text.contains("Grid=1"), qPrintable(text));
        {
            // A second form on the same folder plays the next start: it reads the 1 that was
            // written, switches the grid off again, and the third form finds it off.
            auto form = makeForm();
            QVERIFY(action(*form, "Grid1")->isChecked());
            ui(form).Grid1()->trigger();
        }
        auto form = makeForm();
        QVERIFY(!action(*form, "Grid1")->isChecked());
    }

    // A setting that cannot be written changes nothing: the check mark and the views keep the
    // one in force.
    void aGridSettingThatCannotBeWrittenChangesNothing() {
        auto form = makeForm();
        // A folder where the file goes: no write reaches it, whoever runs the test.
        QVERIFY(QDir(world->folder()).mkdir(QStringLiteral("Pok\u00e9mons.ini")));
        // The signal is watched besides the state, so a change that is announced and then taken
        // back would be noticed.
        QSignalSpy grid(&form->document(), &EditorDocument::gridChanged);
        ui(form).Grid1()->trigger();
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::PlatformError).size(), 1);
        QVERIFY(!action(*form, "Grid1")->isChecked());
        QVERIFY(!form->state().grid);
        QCOMPARE(grid.count(), 0);
    }

    // Read as empty, a bad Main.Ini would look like a configuration without areas.
    void unreadableConfigurationAtStartUpIsShown_data() {
        // The messages carry DIR where the folder belongs, because each row gets a new one; the
        // test puts the real path in.
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("oversized");
        QTest::addColumn<QString>("message");
        QTest::newRow("Main.Ini over the cap")
            << "Main.Ini" << true << "Cannot read \"DIR/Main.Ini\": the file is larger than 16 MiB.";
        QTest::newRow("Main.Ini with a NUL byte")
            << "Main.Ini" << false << "Cannot read \"DIR/Main.Ini\" as an INI file: line 3 holds a NUL byte.";
        QTest::newRow("Pok\u00e9mons.ini with a NUL byte")
            << "Pok\u00e9mons.ini" << false
            << "Cannot read \"DIR/Pok\u00e9mons.ini\" as an INI file: line 3 holds a NUL byte.";
    }
    void unreadableConfigurationAtStartUpIsShown() {
        QFETCH(QString, file);
        QFETCH(bool, oversized);
        QFETCH(QString, message);
        message.replace(QStringLiteral("DIR"), world->folder());
        const QByteArray bytes = QByteArray("[Harbor]\r\n1=Town\r\n") + '\0' + "\r\n";
        world->writeBytes(file, bytes);
        // One byte above the limit: 16 * 1024 * 1024 + 1 = 16777217. The NUL byte is still in the
        // file, so this row also shows that the size is complained about first.
        if (oversized) QVERIFY(QFile(world->filePath(file)).resize(16 * 1024 * 1024 + 1));
        auto form = makeForm();
        QCOMPARE(prompts->texts(Kind::PlatformError), QStringList{message});
        // In the Main.Ini rows the section [Harbor] stands before the fault, yet no area is
        // listed: a file that is refused gives nothing, not even its good part.
        QCOMPARE(ui(form).MainBox()->count(), 0);
        QVERIFY(!action(*form, "Grid1")->isChecked());
    }

    void areaListIsSortedWithoutRegardToCase() {
        // The sections stand in the file as zeta, Alpha, beta, so the list cannot simply follow
        // the file's order.
        world->writeText("Main.Ini", "[zeta]\r\n1=a\r\n[Alpha]\r\n1=b\r\n[beta]\r\n1=c\r\n");
        auto form = makeForm();
        QStringList items;
        for (int i = 0; i < ui(form).MainBox()->count(); ++i)
            items << ui(form).MainBox()->itemText(i);
        QCOMPARE(items, QStringList({"Alpha", "beta", "zeta"}));
        // Filling the list selects no area; -1 is the index of a box without a selection.
        QCOMPARE(ui(form).MainBox()->currentIndex(), -1);
    }

    // Both items can be triggered with no map loaded, and each has its own message for that case.
    void mapFileItemsNeedALoadedMap_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("Load Map") << "LoadMap1"
                                  << "Please select a map where you want the file to be loaded.";
        QTest::newRow("Save Map") << "SaveMap1"
                                  << "Please load a map first, which you want to write to file.";
    }
    void mapFileItemsNeedALoadedMap() {
        QFETCH(QString, item);
        QFETCH(QString, message);
        auto form = makeForm();
        action(*form, qPrintable(item))->trigger();
        // Exactly one message, and no file dialog is scripted for this test.
        QCOMPARE(prompts->texts(Kind::Information), QStringList{message});
    }

    void hintsGoToTheSecondPanel() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QAction* save = action(*form, "SaveRom1");
        // Sends the status tip to the window as hovering over the item would, without opening the
        // menu. The item is disabled at this point.
        save->showStatusText(form.get());
        QCOMPARE(form->statusText(1), save->statusTip());
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
    }

    void controlHintsFollowThePointer() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // With no map loaded the scroll box is hidden and the map view has nothing to show, so
        // both are prepared by hand to give the pointer something to enter.
        ui(form).MapScrollBox()->show();
        ui(form).MapBox()->resize(128, 128);
        form->document().stateForEdit().map.mapHint = QStringLiteral("first town ");
        // The hint is written directly into the state, so the views have to be told to take it
        // over.
        form->refreshViewHints();
        QTest::mouseMove(ui(form).MapBox(), QPoint(10, 10));
        // The move reaches the widget through the event loop, so the text is polled for instead of
        // being compared at once.
        QTRY_COMPARE(form->statusText(1), QStringLiteral("first town "));
        QVERIFY(!QToolTip::isVisible());
        // A control without a hint empties the panel.
        QTest::mouseMove(ui(form).MainBox(), QPoint(10, 10));
        QTRY_COMPARE(form->statusText(1), QString());
        // Coming back has to bring the hint back, so it cannot be something shown only on the
        // first entry.
        QTest::mouseMove(ui(form).MapBox(), QPoint(20, 20));
        QTRY_COMPARE(form->statusText(1), QStringLiteral("first town "));
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
    }

    void menuItemHintsWhileHighlighted_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("hint");
        QTest::newRow("enabled item") << "LoadRom1"
                                      << "Open a ROM to edit.          ";
        // Items that are still disabled tell what they will do as well.
        QTest::newRow("disabled item") << "SaveRomAs1"
                                       << "Save the ROM to a different file.                ";
    }
    void menuItemHintsWhileHighlighted() {
        QFETCH(QString, item);
        QFETCH(QString, hint);
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* file = form->findChild<QMenu*>(QStringLiteral("File1"));
        // Making the menu the active action of the visible bar opens it as a popup.
        form->menuBar()->setActiveAction(file->menuAction());
        QTRY_VERIFY(file->isVisible());
        // Hovers over the middle of the item's rectangle. The coordinates are those of the menu,
        // not of the window.
        QTest::mouseMove(file, file->actionGeometry(action(*form, qPrintable(item))).center());
        QTRY_COMPARE(form->statusText(1), hint);
        QCOMPARE(form->statusText(0), QStringLiteral("Ready."));
        QVERIFY(!QToolTip::isVisible());
        // Closes the popup so that it does not stay open when the test ends.
        file->close();
    }

    void disabledMenuItemDoesNothingWhenClicked() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto* file = form->findChild<QMenu*>(QStringLiteral("File1"));
        QSignalSpy saveAs(action(*form, "SaveRomAs1"), &QAction::triggered);
        form->menuBar()->setActiveAction(file->menuAction());
        QTRY_VERIFY(file->isVisible());
        // A real click at the item's place instead of trigger(), so that the menu's own handling
        // of disabled items takes part.
        QTest::mouseClick(file, Qt::LeftButton, {},
                          file->actionGeometry(action(*form, "SaveRomAs1")).center());
        QCOMPARE(saveAs.count(), 0);
        // No Save As dialog was asked for, so the click did not reach the command by another way
        // either.
        QVERIFY(prompts->shown().isEmpty());
        file->close();
    }

    // A file that cannot be read opens nothing: the name, the image and the flags stay, and Save
    // writes the ROM that is open to its own file, never to the name that failed.
    void failedOpenKeepsTheNameAndTheImage() {
        auto form = makeForm();
        openRom(*form, world->writeRom("a.gb", 128));
        form->document().stateForEdit().rom.setCursor(200);
        form->document().stateForEdit().rom.write("\x42", 1);
        // Taken after the edit: these bytes are what has to survive the failed open and what the
        // later save has to write.
        const QByteArray held = form->state().rom.bytes();
        form->document().stateForEdit().MapChanged = true;
        form->document().stateForEdit().RomChanged = true;
        // A text the form does not set by itself here, so any overwriting by the failed open would
        // show.
        form->setStatusText(QStringLiteral("Somewhere else"));

        prompts->answerFile(world->filePath("new.gb"));
        // No means going on without saving, so the open proceeds to the file, and only then fails.
        prompts->answerConfirm(Prompts::Answer::No);
        ui(form).LoadRom1()->trigger();
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QCOMPARE(form->state().RomFileName, world->filePath("a.gb"));
        QCOMPARE(form->state().rom.bytes(), held);
        // Although No was answered, the edits are still held because nothing replaced them, so
        // both flags have to stay set.
        QVERIFY(form->state().MapChanged);
        QVERIFY(form->state().RomChanged);
        QCOMPARE(form->statusText(0), QStringLiteral("Somewhere else"));
        QVERIFY(ui(form).SaveRom1()->isEnabled());

        // The save goes to "a.gb" with the edited bytes. A form that had taken over the failed
        // name would create "new.gb" instead.
        ui(form).SaveRom1()->trigger();
        QVERIFY(!QFile::exists(world->filePath("new.gb")));
        QCOMPARE(world->readBytes("a.gb"), held);
        QVERIFY(!form->state().RomChanged);
    }

    // Opening another ROM while edits are held asks first; Cancel opens nothing.
    void openingAnotherRomAsksWhileEditsAreHeld_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        // Yes saves the edits to the first ROM and then opens the second; No opens it without
        // saving.
        QTest::newRow("Yes") << int(Prompts::Answer::Yes) << true << true;
        QTest::newRow("No") << int(Prompts::Answer::No) << true << false;
        QTest::newRow("Cancel") << int(Prompts::Answer::Cancel) << false << false;
    }
    void openingAnotherRomAsksWhileEditsAreHeld() {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        auto form = makeForm();
        const QString first = world->writeRom("a.gb", 128);
        const QByteArray original = world->readBytes("a.gb");
        openRom(*form, first);
        // An edit of the ROM's own bytes, as the tweaker makes.
        form->document().stateForEdit().rom.setCursor(5);
        // Offset 5 is the single byte that tells an edited image from the original.
        form->document().stateForEdit().rom.write("\x99", 1);
        form->document().stateForEdit().RomChanged = true;
        const QString second = world->writeRom("b.gb", 64);

        // Queued before openRom(), which adds the file name itself and starts the open at once.
        prompts->answerConfirm(Prompts::Answer(answer));
        openRom(*form, second);
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList({"Accept changes?"}));
        QCOMPARE(form->state().RomFileName, opened ? second : first);
        // The two ROMs differ in length, 128 and 64 bytes, so the size tells which image is held.
        QCOMPARE(form->state().rom.size(), opened ? 64 : 128);
        // The flag is cleared by opening the second ROM, with or without a save; after Cancel the
        // edit is still held, and so is the flag.
        QCOMPARE(form->state().RomChanged, !opened);
        QByteArray expected = original;
        // Only Yes puts 0x99 at offset 5 of "a.gb". After No and after Cancel the file on disk has
        // to equal the original.
        if (saved) expected[5] = char(0x99);
        QCOMPARE(world->readBytes("a.gb"), expected);
        QCOMPARE(world->readBytes("b.gb").size(), 64);
    }

    void romNamedAtStartIsTheOpenDialogsName() {
        auto form = makeForm();
        const QString path = world->writeRom("a.gb", 64);
        // Opens the file without a dialog, and the open dialog still has to start from this name
        // the next time.
        form->openRomPath(path);
        QCOMPARE(form->state().RomFileName, path);
        QVERIFY(ui(form).SaveRom1()->isEnabled());
        prompts->answerFile(std::nullopt);
        form->Load1Click();
        QCOMPARE(prompts->shown().last().initialPath, path);
    }

    void dialogsOpenWithTheNameTheyLastReturned() {
        auto form = makeForm();
        const QString path = world->writeRom("a.gb", 64);
        openRom(*form, path);
        prompts->answerFile(world->filePath("copy"));
        form->SaveAs1Click();
        // Opening a ROM does not fill in the save dialog's name; it is empty until that dialog has
        // returned one.
        QCOMPARE(prompts->shown().last().initialPath, QString());
        prompts->answerFile(std::nullopt);
        form->SaveAs1Click();
        QCOMPARE(prompts->shown().last().initialPath, world->filePath("copy.gb"));
        QCOMPARE(prompts->shown().last().defaultSuffix, QStringLiteral("gb"));
        prompts->answerFile(std::nullopt);
        form->Load1Click();
        // The open dialog starts from the name the ROM was saved under, not from "a.gb", which it
        // had returned itself.
        QCOMPARE(prompts->shown().last().initialPath, world->filePath("copy.gb"));
    }

    // An event table at offset 0 keeps all three tables from being written, as the second row
    // shows, while the wild data goes its own way. The third row sets the wild offset to 0 and
    // still expects the events.
    void saveWithoutAMapWritesWhatIsStillHeld_data() {
        QTest::addColumn<int>("signpostOffset");
        QTest::addColumn<int>("wildOffset");
        QTest::addColumn<bool>("eventsWritten");
        QTest::newRow("all three tables and wild data") << 0x20 << 0x40 << true;
        QTest::newRow("a table at offset 0") << 0 << 0x40 << false;
        QTest::newRow("no wild data") << 0x20 << 0 << true;
    }
    void saveWithoutAMapWritesWhatIsStillHeld() {
        QFETCH(int, signpostOffset);
        QFETCH(int, wildOffset);
        QFETCH(bool, eventsWritten);
        auto form = makeForm();
        const QString path = world->writeRom("a.gb", 256);
        openRom(*form, path);
        // A reference into the form's own document, so the checks after the save see what the save
        // has changed.
        EditorState& state = form->document().stateForEdit();
        EventTables& ev = state.events;
        ev.WarpCount = ev.SignpostCount = ev.PeopleCount = 1;
        ev.WarpOffset = 0x10;
        ev.SignpostOffset = signpostOffset;
        ev.PeopleOffset = 0x30;
        // Recognisable bytes in each table, so that a record written to the wrong place changes
        // the comparison of the whole file.
        ev.WarpTable[0] = {{0xA1, 0xA2, 0xA3, 0xA4, 0xA5}};
        ev.SignpostTable[0] = {{0xB1, 0xB2, 0xB3, 0xB4, 0xB5}};
        ev.PeopleTable[0].bytes[1] = 0x11;
        state.wild.WildOffset = wildOffset;
        state.wild.DaySlots[3] = {0x33, 0x44};
        state.MapChanged = true;

        // The expected file is made by the same writers on a second image, events first and then
        // wild data. It has to be built before the save, while the state is still as the test left
        // it.
        RomImage expected;
        expected.setBytes(state.rom.bytes());
        // SaveEvents() gets a copy, so nothing it does to its tables can reach the state that the
        // form is about to save.
        EventTables copy = ev;
        if (eventsWritten) SaveEvents(copy, expected);
        SavePokemon(state.wild, expected);

        form->Save1Click();
        QCOMPARE(world->readBytes("a.gb"), expected.bytes());
        QVERIFY(state.MapChanged); // no map is loaded, so nothing clears it
        QVERIFY(!state.RomChanged);
        QCOMPARE(ev.PeopleTable[0].bytes[1], std::uint8_t(0x11)); // held without the bias again
    }

    void gridIsReadOnceAndWrittenAtEveryToggle() {
        auto form = makeForm();
        QVERIFY(!ui(form).Grid1()->isChecked());
        // A change on disk after start-up does not reach the menu item.
        world->writeText(QStringLiteral("Pok\u00e9mons.ini"), QStringLiteral("[Settings]\r\nGrid=1\r\n"));
        // The file now says 1, but the form still holds off, so the toggle has to give on. Reading
        // the file again at this point would have turned the grid off.
        ui(form).Grid1()->trigger();
        QVERIFY(ui(form).Grid1()->isChecked());
        QVERIFY(form->gridOn());
        QVERIFY(form->state().config.PokemonsIni.ReadBool("Settings", "Grid", false));
        ui(form).Grid1()->trigger();
        QVERIFY(!ui(form).Grid1()->isChecked());
        QVERIFY(!form->gridOn());
        // The default "missing" tells a key that was never written from one written as 0.
        QCOMPARE(form->state().config.PokemonsIni.ReadString("Settings", "Grid", "missing"),
                 QStringLiteral("0"));
    }

    void gridToggleRedrawsOnlyALoadedMap_data() {
        QTest::addColumn<bool>("mapLoaded");
        QTest::newRow("no map") << false;
        QTest::newRow("map loaded") << true;
    }
    void gridToggleRedrawsOnlyALoadedMap() {
        QFETCH(bool, mapLoaded);
        // A world with maps in it brings its own folder, so the form is made on that one and not
        // by makeForm().
        MapWorld maps;
        maps.addStandardTileset();
        // Two by two, and so four entries.
        maps.addMap(QStringLiteral("Town"), 0x400, 2, 2, filled(4, 1));
        maps.defineArea(QStringLiteral("Valley"), {QStringLiteral("Town")});
        TMainForm form(maps.files().folderPath(), *prompts);
        form.resize(500, 400);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        openRom(form, maps.romPath());
        if (mapLoaded) {
            // The area has to be chosen first, since the second list shows the maps of the chosen
            // area.
            ui(form).MainBox()->setCurrentIndex(0);
            ui(form).SubBox()->setCurrentIndex(0);
            QCOMPARE(form.windowTitle(), QStringLiteral("Tolvane - Town"));
        } else {
            // Makes the map view visible and gives it a size. A hidden view receives no paint
            // events, so the count of 0 would hold without showing anything.
            ui(form).MapScrollBox()->show();
            ui(form).MapBox()->resize(128, 128);
        }
        // Lets the paints from showing the window and loading the map pass before the counter is
        // attached.
        QTest::qWait(50);
        PaintCounter mapPaints(ui(form).MapBox());
        ui(form).Grid1()->trigger();
        // A requested redraw is delivered later by the event loop, so the count is read after a
        // wait.
        QTest::qWait(50);
        // Qt may merge several updates into one paint, so only zero or more than zero is compared.
        // The setting itself changes in both rows.
        QCOMPARE(mapPaints.count > 0, mapLoaded);
        QVERIFY(form.gridOn());
    }

    void aboutBoxLayout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Shape2") << "Shape2" << QRect(0, 0, 65, 217);
        QTest::newRow("Image1") << "Image1" << QRect(16, 16, 49, 49);
        QTest::newRow("Shape1") << "Shape1" << QRect(64, 0, 265, 216);
        QTest::newRow("Memo1") << "Memo1" << QRect(72, 80, 249, 81);
        QTest::newRow("Bevel1") << "Bevel1" << QRect(0, 216, 330, 2);
        QTest::newRow("Button1") << "Button1" << QRect(248, 232, 75, 23);
        // Labels size themselves; only their corner is given.
        QTest::newRow("AppNameLabel") << "AppNameLabel" << QRect(136, 32, 0, 0);
        QTest::newRow("VersionLabel") << "VersionLabel" << QRect(152, 56, 0, 0);
        QTest::newRow("Label2") << "Label2" << QRect(80, 176, 0, 0);
        QTest::newRow("Label1") << "Label1" << QRect(80, 192, 0, 0);
    }
    void aboutBoxLayout() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        TAboutForm about;
        auto* control = about.findChild<QWidget*>(name);
        QVERIFY(control);
        // Positions are relative to the parent, so the designed places hold only for direct
        // children of the box.
        QCOMPARE(control->parentWidget(), &about);
        // The rows for labels have a width and height of 0, which makes their rectangle empty:
        // (136, 32, 0, 0) compares only the position (136, 32).
        if (geometry.isEmpty())
            QCOMPARE(control->pos(), geometry.topLeft());
        else
            QCOMPARE(control->geometry(), geometry);
    }

    void aboutBoxContent() {
        TAboutForm about;
        QCOMPARE(about.objectName(), QStringLiteral("AboutForm"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.size(), QSize(330, 260));
        // Equal limits mean that the box cannot be resized.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                         Qt::WindowContextHelpButtonHint)));
        auto text = [&](const char* name) { return about.findChild<QLabel*>(name)->text(); };
        QCOMPARE(text("AppNameLabel"), QStringLiteral("Tolvane"));
        QCOMPARE(text("VersionLabel"), QStringLiteral("Version 1.0"));
        QCOMPARE(text("Label2"), QStringLiteral("^_^ hAVE fUN!"));
        QCOMPARE(text("Label1"), QStringLiteral("(see \"readme.txt\" for more details)    "));
        const QFont nameFont = about.findChild<QLabel*>("AppNameLabel")->font();
        QCOMPARE(nameFont.pixelSize(), 19);
        QVERIFY(nameFont.bold());
        auto* memo = about.findChild<QPlainTextEdit*>("Memo1");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const QStringList lines = memo->toPlainText().split('\n');
        // At least six lines, which also keeps the index size() - 2 below valid. The last two are
        // found by counting from the end, so the text above them may grow.
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("^_^ hAVE fUN!"));
        QVERIFY(lines.last().contains(QStringLiteral("readme.txt")));
        auto* button = about.findChild<QPushButton*>("Button1");
        QCOMPARE(button->text(), QStringLiteral("KO"));
        QVERIFY(button->isDefault());
    }

    void aboutBallIsYellowAndWhite() {
        const QImage ball = TAboutForm::ballPicture();
        QCOMPARE(ball.size(), QSize(48, 48));
        QCOMPARE(qAlpha(ball.pixel(0, 0)), 0);
        const QColor top = ball.pixelColor(24, 10);
        const QColor bottom = ball.pixelColor(24, 38);
        // On the HSV circle pure yellow has hue 60, so 35 to 65 allows shades towards orange. The
        // saturation limit keeps a near-white from passing by its hue alone.
        QVERIFY2(top.hsvHue() >= 35 && top.hsvHue() <= 65 && top.hsvSaturation() > 80,
                 qPrintable(top.name()));
        QVERIFY2(bottom.red() > 240 && bottom.green() > 240 && bottom.blue() > 240,
                 qPrintable(bottom.name()));
        TAboutForm about;
        const QImage shown = about.findChild<QLabel*>("Image1")->pixmap().toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), ball.convertToFormat(QImage::Format_ARGB32));
    }

    void aboutBoxCentredOnTheScreen() {
        TAboutForm about;
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // The tolerance is the sum of both distances: one pixel off in each direction gives 2 and
        // passes, two and one give 3 and fail.
        QVERIFY((about.frameGeometry().center() - centre).manhattanLength() <= 2);
    }

    void aboutBoxClosesByKey_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void aboutBoxClosesByKey() {
        QFETCH(int, key);
        TAboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The key goes to the control that has the focus, as a real key press would, so a control
        // that swallowed Enter or Esc would fail the test. Without a focus widget the box itself
        // gets it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key(key));
        QVERIFY(!about.isVisible());
    }

    void aboutItemOpensTheBoxModal() {
        auto form = makeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QString seen;
        // Has to be set up before trigger(), which does not return while the modal box is open.
        // The name is recorded, then the box is closed through its own button.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            seen = modal->objectName();
            modal->findChild<QPushButton*>("Button1")->click();
        });
        // A second way out: if the box is still open after five seconds it is closed, so that the
        // run cannot hang in trigger().
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        ui(form).About1()->trigger();
        QCOMPARE(seen, QStringLiteral("AboutForm"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
