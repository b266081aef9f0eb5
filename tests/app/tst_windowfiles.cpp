// The main window's comforts around files: the caption's mark of unsaved edits, the status
// bar's word after a file command, Recent ROMs, ROMs dropped on the window, and what the user's
// settings keep of the window between runs.
#include "core/common/SafeFile.h"
#include "core/config/UserSettingsFile.h"
#include "gui/mainwindow/TMainForm.h"
#include "support/FileBytes.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
// Sends a drag carrying data over the window and lets it go there; returns whether the window
// took the drag when it entered.
bool dropOn(QWidget& window, const QMimeData& data) {
    const QPoint at(window.width() / 2, window.height() / 2);
    // The drag offers both Copy and Move, which leaves the window room to settle on the wrong one;
    // the return value checks for Copy.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // As in a real drag, a window that refuses the entry gets no drop.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    // The ROM opens once the drop is over.
    QCoreApplication::processEvents();
    // An accepted entry is not enough: the drop must be accepted too, and as a copy, since a move
    // tells the source that it may remove its file.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// The caller owns the result. The drag events hold only a pointer to it, so it must outlive them;
// the tests keep it in a unique_ptr.
QMimeData* urlsOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// The folder as the status bar writes it: absolute, with the platform's separators and no trailing
// one.
QString folderOf(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}
} // namespace

// init() builds the world but no window. Each test calls start() itself, because the runs differ
// in their ROM and in whether they have settings. One world, one set of prompts and one user
// folder serve all the runs of a test, which is how a restart can find what the run before it
// left.
class TestWindowFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<QTemporaryDir> userFolder;
    // The window gets a plain pointer to this object, so quit() and cleanup() finish the window
    // before they release it.
    std::unique_ptr<UserSettingsFile> settings;

    // Fetched anew at each call, because restart() replaces the form and the document with it.
    EditorState& state() { return form->document().stateForEdit(); }
    // Looks the action up by object name, which is what the item columns of the data tables hold.
    // An unknown name gives null.
    QAction* action(const QString& name) { return form->findChild<QAction*>(name); }
    QString path(const QString& name) { return world->files().filePath(name); }

    // A run of the editor: the window on the world, with the user's settings when asked for.
    void start(bool withSettings, const QString& rom) {
        // The file lies in userFolder, apart from the game's own files, and the folder lasts for
        // the whole test. A second start() therefore reads what the first run wrote.
        if (withSettings) settings = std::make_unique<UserSettingsFile>(userFolder->filePath("Tolvane.ini"));
        MainWindowStart how;
        // Null stands for a run without the user's settings, even if an earlier run of the same
        // test had some.
        how.settings = withSettings ? settings.get() : nullptr;
        form = startMainWindow(world->files().folderPath(), *prompts, rom, how);
        QVERIFY(form);
    }
    // The run ends as the user ends it: the window closes and writes the settings back.
    void quit() {
        // close() is false when the window refuses to close, for instance over a question about an
        // edit.
        QVERIFY(form->close());
        QVERIFY(finishMainWindow(form, *prompts));
        // Released only after the window is finished, so that the next start() makes a new object
        // that reads the file again.
        settings.reset();
    }
    // With no ROM given, the new run starts with none open, so whatever it shows of earlier files
    // came from the settings. It runs with settings whatever the first run did.
    void restart(const QString& rom = QString()) {
        quit();
        start(true, rom);
    }
    // Needs Town loaded. The click at x 96, y 32 falls on the second block of the top row, the one
    // read back as MapData.at(1). Town is filled with block 1, so painting block 3 is a real
    // change.
    void paint() {
        state().paint.CurrentBlock = 3;
        form->MapBoxMouseDown(Qt::LeftButton, 64 + 32, 32);
        form->MapBoxMouseUp(Qt::LeftButton, 64 + 32, 32);
        QVERIFY(state().MapChanged);
    }
    // QFile::copy does not overwrite, so each name can be used once in a test. The copy has the
    // same bytes, Town included.
    QString copyRom(const QString& name) {
        QFile::copy(world->romPath(), path(name));
        return path(name);
    }
    // The Recent ROMs entries shown, with whether each can be chosen.
    QStringList recentEntries() {
        // Sends the signal that a real opening of the menu sends, without showing the menu, so
        // that whatever the window does at that moment is done before the entries are read.
        emit ui(form).RecentRomsMenu()->aboutToShow();
        QStringList shown;
        for (QAction* entry : ui(form).RecentRomsMenu()->actions())
            if (entry->isVisible() && entry->objectName().startsWith("RecentRom"))
                shown << (entry->isEnabled() ? "" : "greyed ") + entry->text();
        return shown;
    }
    // For 1 and /x/rom.gb this gives "&1 rom.gb", a dash and "/x/rom.gb"; the ampersand makes the
    // digit the access key. Name and path go in with one arg() call, so a percent sign in the name
    // is not taken for a placeholder of the path.
    static QString entry(int n, const QString& file) {
        return QStringLiteral("&%1 %2  \u2014  %3")
            .arg(n)
            .arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(file));
    }

private slots:
    void init() {
        // The faults are shared by the whole program, so they are cleared both here and in
        // cleanup(); one left armed would break a save in another test.
        SafeFileFaults::reset();
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        // 4 x 3 blocks, hence 12 bytes, all of them block 1.
        world->addMap("Town", 0x400, 4, 3, filled(12, 1));
        world->defineArea("Valley", {"Town"});
        prompts = std::make_unique<ScriptedPrompts>();
        userFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(userFolder->isValid());
    }
    void cleanup() {
        SafeFileFaults::reset();
        // A test may have finished its window already. If not, the window goes before the settings
        // it points to.
        if (form) QVERIFY(finishMainWindow(form, *prompts));
        settings.reset();
    }

    // --- The caption's mark ---

    void captionMarksUnsavedEdits() {
        start(false, world->romPath());
        // With a ROM open but no map loaded, the caption is the program's name and version.
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane 1.0"));
        form->LoadMap("Town");
        // windowTitle() stays without the star in every state; the mark shows only in
        // shownCaption() and isWindowModified().
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town"));
        QVERIFY(!form->isWindowModified());

        paint();
        QVERIFY(form->isWindowModified());
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town*"));
        // Undone back to what the file holds: nothing is unsaved.
        form->Undo1Click();
        QVERIFY(!form->isWindowModified());
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));

        // The edit is made again, so that the save below has something to write.
        paint();
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town*"));
        action("SaveRom1")->trigger();
        QVERIFY(!form->isWindowModified());
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town"));
        // Redone after the save: the file no longer holds what is shown.
        form->Undo1Click();
        // The save took the painted map, so stepping away from it is now the unsaved state. The
        // mark follows the difference from the file, not the number of edits.
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town*"));
    }

    // --- The status bar's word after a file command ---

    void fileCommandsSayWhatTheyWrote_data() {
        // The text keeps %1 for the size and %2 for the folder, which are known only once the
        // command has run.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // Save asks for no name, so this row names the world's own ROM.
        QTest::newRow("Save") << "SaveRom1"
                              << "rom.gb"
                              << "Saved rom.gb (%1) to %2";
        QTest::newRow("Save As") << "SaveRomAs1"
                                 << "copy.gb"
                                 << "Saved copy.gb (%1) to %2";
        QTest::newRow("Export Map Picture") << "SaveMapPic1"
                                            << "town.png"
                                            << "Exported the map picture town.png (%1) to %2";
        QTest::newRow("Export Blocks Picture") << "SaveTilesetPic1"
                                               << "blocks.bmp"
                                               << "Exported the blocks picture blocks.bmp (%1) to %2";
        QTest::newRow("Save Map") << "SaveMap1"
                                  << "town.map"
                                  << "Saved the map as town.map (%1) to %2";
    }
    void fileCommandsSayWhatTheyWrote() {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QString, text);
        start(false, world->romPath());
        form->LoadMap("Town");
        paint();
        // Taken after the click in paint(), so that only the command can change it before the last
        // check.
        const QString pointerText = form->statusText(0);
        // Every item but Save opens a file dialog, and its answer has to be waiting before the
        // action is triggered.
        if (item != "SaveRom1")
            prompts->answerFile(Prompts::FileChoice{path(file), file.endsWith(".bmp") ? 1 : 0});
        action(item)->trigger();
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        // The size comes from the file on disk, so the note is held against what was really
        // written.
        const qint64 size = QFileInfo(path(file)).size();
        QVERIFY(size > 0);
        // Spaces go in from the right, three digits at a time: 1048576 becomes "1048 576" and then
        // "1 048 576". The loop stops before position 0, so a three-digit size gets no leading
        // space.
        QString bytes = QString::number(size);
        for (qsizetype at = bytes.size() - 3; at > 0; at -= 3)
            bytes.insert(at, ' ');
        // Both values go in with one arg() call, so a percent sign in the folder's path is left
        // alone.
        QCOMPARE(form->statusText(1), text.arg(bytes + " bytes", folderOf(path(file))));
        // The pointer's texts keep their panel.
        QCOMPARE(form->statusText(0), pointerText);
    }

    // The export dialogs are titled by their command and offer the map's name, first in no
    // folder of their own, then in the folder a picture went to last.
    void exportDialogsOfferTheMapsName_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("map");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("map picture") << "SaveMapPic1"
                                     << "Town"
                                     << "Export Map Picture"
                                     << "Town.png";
        QTest::newRow("blocks picture") << "SaveTilesetPic1"
                                        << "Town"
                                        << "Export Blocks Picture"
                                        << "Town blocks.png";
        // A slash would make the offered name a path into a folder, so it becomes an underscore.
        QTest::newRow("a separator in the name") << "SaveMapPic1"
                                                 << "North/South"
                                                 << "Export Map Picture"
                                                 << "North_South.png";
    }
    void exportDialogsOfferTheMapsName() {
        QFETCH(QString, item);
        QFETCH(QString, map);
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The map shares Town's offset and size, so a new name shows the same blocks and only the
        // name differs between the rows.
        world->addMap(map, 0x400, 4, 3, filled(12, 1));
        start(false, world->romPath());
        form->LoadMap(map);
        QVERIFY(QDir(world->files().folder()).mkpath("pictures"));
        // The first dialog is answered with a real file, which makes its folder the last one used.
        prompts->answerFile(Prompts::FileChoice{path("pictures/first.png"), 0});
        action(item)->trigger();
        // No choice means the dialog is cancelled. It is still recorded, so the path it offered
        // can be read.
        prompts->answerFile(std::nullopt);
        action(item)->trigger();
        const QList<ScriptedPrompts::Shown> shown = prompts->shown();
        // Exactly two prompts: the dialogs themselves, with no error or question between them.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].kind, Kind::SaveFile);
        QCOMPARE(shown[0].text, title);
        // The name alone, with no folder before it.
        QCOMPARE(shown[0].initialPath, name);
        QCOMPARE(shown[1].initialPath, QDir(path("pictures")).filePath(name));
        QVERIFY(QFileInfo::exists(path("pictures/first.png")));
    }

    void aRomOfAMebibyteIsCountedInGroups() {
        // Resized before start(), so the window opens the larger ROM. 1 << 20 is 1048576, a size
        // with two gaps between its groups.
        world->resizeRom(1 << 20);
        start(false, world->romPath());
        // Nothing was edited, yet Save still writes the file and reports it.
        action("SaveRom1")->trigger();
        QCOMPARE(form->statusText(1), "Saved rom.gb (1 048 576 bytes) to " + folderOf(world->romPath()));
    }

    // A long path does not widen the window: the note is cut at the window's edge.
    void aLongNoteKeepsTheWindowsWidth() {
        start(false, world->romPath());
        const int width = form->width();
        // Twelve folders of 26 characters each, separator included, add 312 characters to the
        // path. It already ends in a separator, so the file's name is joined on directly.
        const QString deep =
            world->files().folder() + "/" + QString("a-rather-long-folder-name/").repeated(12);
        QVERIFY(QDir().mkpath(deep));
        prompts->answerFile(deep + "copy.gb");
        action("SaveRomAs1")->trigger();
        QVERIFY(form->statusText(1).startsWith("Saved copy.gb"));
        // The new text asks for a layout only through events; without this the width would be
        // compared before the layout could change it.
        QCoreApplication::processEvents();
        QCOMPARE(form->width(), width);
        // The width alone could be held by chance of timing; the hint shows that the note does not
        // raise the least size the layout asks for.
        QVERIFY(form->minimumSizeHint().width() < width);
    }

    // A note too long for its panel is shortened in the middle of its folder, the file's name and
    // the folder's start and end kept; the whole note is the panel's tool tip. Room given back
    // shows it whole again.
    void aLongNoteIsShortenedInItsFolder() {
        start(false, world->romPath());
        const QString deep =
            world->files().folder() + "/" + QString("a-rather-long-folder-name/").repeated(6) + "last-folder";
        QVERIFY(QDir().mkpath(deep));
        prompts->answerFile(deep + "/copy.gb");
        action("SaveRomAs1")->trigger();
        auto* panel = form->findChild<QLabel*>("StatusPanel2");
        QCoreApplication::processEvents();
        // statusText() gives the whole note even when the panel draws a shortened one, so the two
        // can be compared.
        const QString full = form->statusText(1);
        const QString shown = panel->text();
        QVERIFY(full.endsWith(QDir::toNativeSeparators(deep)));
        // 0x2026 is the single ellipsis character that stands where the middle was cut out.
        QVERIFY2(shown != full && shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith("Saved copy.gb ("));
        QVERIFY(shown.endsWith("last-folder"));
        // Four characters are enough to show that the start of the path survived the cut.
        QVERIFY(shown.contains(QDir::toNativeSeparators(world->files().folder()).left(4)));
        // Measured in the panel's own font: the text must not only be shorter but really fit.
        QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(shown) <= panel->contentsRect().width());
        QCOMPARE(panel->toolTip(), full);

        // Wide enough for the whole note. The label follows through resize events, hence the
        // retrying comparison.
        form->resize(2400, form->height());
        QTRY_COMPARE(panel->text(), full);
        // The tool tip is there only while something is cut off.
        QCOMPARE(panel->toolTip(), QString());
    }

    // A file name that looks like markup is read as it is written.
    void aNoteShowsTheFileNameAsWritten() {
        start(false, world->romPath());
        prompts->answerFile(path("<b>draft.gb"));
        action("SaveRomAs1")->trigger();
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        auto* panel = form->findChild<QLabel*>("StatusPanel2");
        // The label's text() would return the tag even if it were drawn as bold type. The
        // accessible name is read instead, since it tells how the label takes its text.
        QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(shown);
        QVERIFY2(shown->text(QAccessible::Name).startsWith("Saved <b>draft.gb ("),
                 qPrintable(shown->text(QAccessible::Name)));
    }

    void loadMapSaysWhatItRead() {
        start(false, world->romPath());
        form->LoadMap("Town");
        // Five bytes for a map of twelve: the file is shorter than the map, and the note gives the
        // bytes read, not the map's size.
        world->files().writeBytes("short.map", QByteArray(5, char(2)));
        prompts->answerFile(path("short.map"));
        action("LoadMap1")->trigger();
        QCOMPARE(form->statusText(1),
                 "Read short.map (5 bytes) from " + folderOf(path("short.map")) + " into the map");
    }

    // A command that failed or was cancelled says nothing.
    void failedOrCancelledCommandsSayNothing_data() {
        // A row either cancels the dialog or lets the write fail. Save has no dialog to cancel,
        // and Load Map writes nothing that could fail here.
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Save fails") << "SaveRom1" << false;
        QTest::newRow("Save As fails") << "SaveRomAs1" << false;
        QTest::newRow("Save As cancelled") << "SaveRomAs1" << true;
        QTest::newRow("Export fails") << "SaveMapPic1" << false;
        QTest::newRow("Export cancelled") << "SaveTilesetPic1" << true;
        QTest::newRow("Save Map fails") << "SaveMap1" << false;
        QTest::newRow("Load Map cancelled") << "LoadMap1" << true;
    }
    void failedOrCancelledCommandsSayNothing() {
        QFETCH(QString, item);
        QFETCH(bool, cancel);
        start(false, world->romPath());
        form->LoadMap("Town");
        paint();
        // Compared with the text before the command rather than with an empty one, so an earlier
        // note may stand.
        const QString before = form->statusText(1);
        if (item != "SaveRom1") {
            if (cancel)
                prompts->answerFile(std::nullopt);
            else
                prompts->answerFile(path("out.file"));
        }
        // Armed only now, so that the fault meets the command's write and none of the setup.
        // ENOSPC is the error of a full disk.
        if (!cancel) SafeFileFaults::failAt(SafeFileFaults::Step::Write, 1, ENOSPC);
        action(item)->trigger();
        // A failure is told in one message box; a cancelled command shows none.
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), cancel ? 0 : 1);
        QCOMPARE(form->statusText(1), before);
    }

    // --- Dropped ROMs ---

    void aDroppedRomOpens() {
        start(false, world->romPath());
        const QString other = copyRom("other.gb");
        std::unique_ptr<QMimeData> data(urlsOf({other}));
        QVERIFY(dropOn(*form, *data));
        QCOMPARE(state().RomFileName, other);
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        // The new ROM is open with no map chosen yet.
        QCOMPARE(form->statusText(0), QStringLiteral("Select map."));
    }

    void aDroppedRomAsksWhenAnEditIsPending_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Cancel") << int(Answer::Cancel);
        QTest::newRow("No") << int(Answer::No);
    }
    void aDroppedRomAsksWhenAnEditIsPending() {
        QFETCH(int, answer);
        start(false, world->romPath());
        form->LoadMap("Town");
        paint();
        const QString other = copyRom("other.gb");
        // The answer must be waiting before the drop, because the question comes up while dropOn()
        // runs.
        prompts->answerConfirm(Answer(answer));
        std::unique_ptr<QMimeData> data(urlsOf({other}));
        // The window takes the drop in both rows; the answer decides only whether the ROM opens.
        QVERIFY(dropOn(*form, *data));
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{"Accept changes?"});
        if (answer == int(Answer::Cancel)) {
            QCOMPARE(state().RomFileName, world->romPath());
            QVERIFY(state().MapChanged);
            // The block painted by paint() is still in the map, so Cancel keeps the edit itself
            // and not just its flag.
            QCOMPARE(state().map.MapData.at(1), char(3));
            QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town*"));
        } else {
            QCOMPARE(state().RomFileName, other);
            // No gives the edit up, and the new ROM starts with nothing pending.
            QVERIFY(!state().MapChanged);
        }
        // Nothing reached the file the edit was made on.
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    void dropsOfAnythingElseAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("two files") << "two files";
        QTest::newRow("web address") << "web address";
        QTest::newRow("missing file") << "missing file";
        QTest::newRow("text") << "text";
    }
    void dropsOfAnythingElseAreRefused() {
        QFETCH(QString, kind);
        start(false, world->romPath());
        // Exactly one branch below fills this in. A new row needs its own branch, or the pointer
        // is null where it is used.
        std::unique_ptr<QMimeData> data;
        if (kind == "folder") data.reset(urlsOf({world->files().folder()}));
        // Both files exist and are good ROMs, so their number is the only ground for refusal.
        if (kind == "two files") data.reset(urlsOf({copyRom("a.gb"), copyRom("b.gb")}));
        if (kind == "missing file") data.reset(urlsOf({path("gone.gb")}));
        if (kind == "web address") {
            data = std::make_unique<QMimeData>();
            data->setUrls({QUrl("https://example.org/rom.gb")});
        }
        if (kind == "text") {
            data = std::make_unique<QMimeData>();
            // The text is the path of a real ROM, but a path in plain text is not a dropped file.
            data->setText(copyRom("c.gb"));
        }
        QVERIFY(!dropOn(*form, *data));
        // Even dropped without the window's consent, it opens nothing.
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        // A dropped ROM opens only after the drop event. Without this the checks below would run
        // too early to notice one.
        QCoreApplication::processEvents();
        QCOMPARE(state().RomFileName, world->romPath());
        // Not even an error is shown: a refused drop is silent.
        QVERIFY(prompts->shown().isEmpty());
    }

    // --- Recent ROMs ---

    void recentRomsAreKeptAcrossARestart() {
        start(true, QString());
        // With an empty list the submenu itself is greyed.
        QVERIFY(!action("RecentRoms1")->isEnabled());
        QStringList roms;
        // Prepending keeps roms in the menu's order, latest first, so roms[0] is rom10.gb and
        // roms[9] is rom1.gb.
        for (int n = 1; n <= 10; ++n) {
            roms.prepend(copyRom(QStringLiteral("rom%1.gb").arg(n)));
            form->openRomPath(roms.first());
        }
        // The same file by another way is listed once, first.
        form->openRomPath(world->files().folder() + "/./" + QFileInfo(roms[3]).fileName());
        // roms[3] is rom7.gb, which moves to the front: rom7, rom10, rom9, rom8, rom6 and so on.
        roms.move(3, 0);
        // A ROM that could not be read is not listed.
        form->openRomPath(path("unreadable.gb"));
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        // Clears the expected error, so that the later check for no prompts covers only what
        // follows.
        prompts->clear();

        QStringList expected;
        // The menu keeps eight of the ten. The two opened first, rom1.gb and rom2.gb, have dropped
        // off the end.
        for (int n = 0; n < 8; ++n)
            expected << entry(n + 1, roms[n]);
        QCOMPARE(recentEntries(), expected);
        restart();
        QVERIFY(action("RecentRoms1")->isEnabled());
        QCOMPARE(recentEntries(), expected);

        // A file gone since is greyed, with its path.
        QVERIFY(QFile::remove(roms[1]));
        restart();
        // The missing file keeps its place and number. The word "greyed" comes from
        // recentEntries(), "(missing)" from the menu.
        expected[1] = "greyed " + expected[1] + "  (missing)";
        QCOMPARE(recentEntries(), expected);

        // Choosing one opens it as the Open dialog would, and puts it first.
        action("RecentRom3")->trigger();
        QCOMPARE(state().RomFileName, roms[2]);
        // The chosen ROM moves up and is numbered anew as 1.
        QCOMPARE(recentEntries().first(), entry(1, roms[2]));
        QVERIFY(prompts->shown().isEmpty());

        action("ClearRecentRoms")->trigger();
        QVERIFY(recentEntries().isEmpty());
        QVERIFY(!action("RecentRoms1")->isEnabled());
        // The list has to be cleared in the settings file too, or the restart would bring it back.
        restart();
        QVERIFY(recentEntries().isEmpty());
    }

    void aRomSavedAsIsListedFirst() {
        start(true, world->romPath());
        prompts->answerFile(path("saved.gb"));
        action("SaveRomAs1")->trigger();
        // The ROM open before the save stays in the list, one place down.
        QCOMPARE(recentEntries(), QStringList({entry(1, path("saved.gb")), entry(2, world->romPath())}));
    }

    // A recent ROM chosen while an edit is pending asks first, as the Open dialog's choice does.
    void aRecentRomAsksWhenAnEditIsPending() {
        const QString other = copyRom("other.gb");
        start(true, other);
        // Opening the world's ROM second pushes the other one down to entry 2, the one triggered
        // below.
        form->openRomPath(world->romPath());
        form->LoadMap("Town");
        paint();
        prompts->answerConfirm(Answer::Cancel);
        action("RecentRom2")->trigger();
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList{"Accept changes?"});
        QCOMPARE(state().RomFileName, world->romPath());
        QVERIFY(state().MapChanged);
    }

    // Two editors running at once keep each other's entries: each adds to the list as the
    // settings file holds it now.
    void twoRunningEditorsKeepEachOthersRoms() {
        start(true, QString());
        // The copies are made up front: an entry whose file is missing would come out greyed and
        // not match.
        const QString first = copyRom("first.gb"), second = copyRom("second.gb"), third = copyRom("third.gb");
        form->openRomPath(first);
        // The other editor, another process, writes its list to the file.
        QTemporaryDir otherFolder;
        {
            // The inner block matters: QSettings writes its file at the latest when it is
            // destroyed, which has to happen before the copy below.
            QSettings other(otherFolder.filePath("Tolvane.ini"), QSettings::IniFormat);
            other.setValue("RecentRoms/files", QStringList{second, first});
        }
        // QFile::copy refuses to replace an existing file, so the old one is removed first.
        QFile::remove(userFolder->filePath("Tolvane.ini"));
        QVERIFY(QFile::copy(otherFolder.filePath("Tolvane.ini"), userFolder->filePath("Tolvane.ini")));
        // The window never opened second.gb. It can only come from the file, so the list must be
        // read again before third.gb is added and written.
        form->openRomPath(third);
        const QStringList expected = {entry(1, third), entry(2, second), entry(3, first)};
        QCOMPARE(recentEntries(), expected);
        restart();
        QCOMPARE(recentEntries(), expected);
    }

    // No Game Boy ROM is over 8 MiB: a larger file, or what is no file, is refused before it is read,
    // named with its size or what it is, and not listed among the Recent ROMs.
    void romThatCannotBeOneIsRefusedAndNotListed_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("reason");
        QTest::newRow("3 GiB")
            << "3 GiB"
            << "It is 3221225472 bytes (3 GiB), more than a Game Boy ROM can have (8 MiB).";
        QTest::newRow("a FIFO") << "fifo"
                                << "It is not a file.";
    }
    void romThatCannotBeOneIsRefusedAndNotListed() {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        start(true, QString());
        const QString rom = path("big.gb");
        if (what == "fifo") {
            // Opening a FIFO for reading normally waits for a writer, so the editor has to look at
            // what the path is before it opens it.
            QCOMPARE(::mkfifo(QFile::encodeName(rom).constData(), 0600), 0);
        } else {
            QFile file(rom);
            // Setting the length makes a file of 3 x 1073741824 = 3221225472 bytes without writing
            // them. The cast comes before the shift because the result does not fit in an int.
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(3) << 30));
        }
        form->openRomPath(rom);
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::PlatformError),
                 QStringList{QStringLiteral("Cannot open file \"%1\". %2").arg(rom, reason)});
        // The refusal leaves no ROM open, not a partly read one.
        QVERIFY(!state().romOpen);
        QCOMPARE(recentEntries(), QStringList());
    }

    // Settings that cannot be kept: the editor starts and works, says so once in the status bar,
    // and leaves whatever stands in the file's place as it was.
    void settingsThatCannotBeKeptAreNotedOnce_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a FIFO") << "link";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("read-only") << "read-only";
    }
    void settingsThatCannotBeKeptAreNotedOnce() {
        QFETCH(QString, what);
        const QString file = userFolder->filePath("Tolvane.ini");
        // The path where the FIFO, folder or file really stands. Only in the link row does it
        // differ from the settings path.
        const QString fifo = what == "link" ? userFolder->filePath("elsewhere") : file;
        if (what == "fifo" || what == "link")
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // A relative target is resolved from the link's own folder, so this points at the FIFO
        // made just above.
        if (what == "link") QVERIFY(QFile::link("elsewhere", file));
        if (what == "folder") QVERIFY(QDir(userFolder->path()).mkdir("Tolvane.ini"));
        if (what == "read-only") {
            // Known content, to be compared byte for byte after the run.
            writeFile(file, "[View]\nZoom=200\n");
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        }
        start(true, QString());
        // The panel names the file without its folder; the full path is left to the tool tip.
        const QString note = ui(form).StatusPanel2()->text();
        QVERIFY2(note.startsWith("Settings not kept (Tolvane.ini): ") && !note.contains(userFolder->path()),
                 qPrintable(note));
        const QString tip = ui(form).StatusPanel2()->toolTip();
        QVERIFY2(tip.startsWith("Your settings are not kept: ") && tip.contains(file), qPrintable(tip));
        form->openRomPath(world->romPath());
        // The list still works from memory, although it cannot be stored.
        QCOMPARE(recentEntries(), QStringList{entry(1, world->romPath())});
        // Closing is when the settings are written back, so what stands at the path is examined
        // only afterwards.
        quit();
        struct stat info {};
        // lstat does not follow links, so it reports the thing at the path itself. In the link row
        // this is the FIFO, and the link is checked separately below.
        QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
        if (what == "fifo" || what == "link") QVERIFY(S_ISFIFO(info.st_mode));
        if (what == "link") QVERIFY(QFileInfo(file).isSymLink());
        if (what == "folder") QVERIFY(S_ISDIR(info.st_mode));
        if (what == "read-only") {
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
            QCOMPARE(readFile(file), QByteArray("[View]\nZoom=200\n"));
        }
    }

    // Without the user's settings the list lives for the run only.
    void withoutSettingsTheListIsForgotten() {
        start(false, world->romPath());
        QCOMPARE(recentEntries(), QStringList{entry(1, world->romPath())});
        // Finished without quit(), since this run has no settings to write back.
        QVERIFY(finishMainWindow(form, *prompts));
        start(false, QString());
        QVERIFY(recentEntries().isEmpty());
        // A run without settings does not even create the file.
        QVERIFY(!QFile::exists(userFolder->filePath("Tolvane.ini")));
    }

    // --- The window's place and the dialogs' folders ---

    void windowPlaceIsRestored() {
        start(true, QString());
        // Changed relative to the present size, so that the place differs from the one a new
        // window takes.
        form->resize(form->size() + QSize(70, 50));
        form->move(40, 50);
        const QRect place = form->geometry();
        // A window freshly built has the default size. If the two agreed, the comparison after the
        // restart would pass with nothing restored.
        QVERIFY(place.size() != TMainForm(world->files().folderPath(), *prompts).size());
        restart();
        QCOMPARE(form->geometry(), place);
        QVERIFY(!form->isMaximized());

        form->showMaximized();
        // The window system may maximize the window a little later, so the state is polled before
        // the restart saves it.
        QTRY_VERIFY(form->isMaximized());
        restart();
        QVERIFY(form->isMaximized());
    }

    // A place off the desktop (a screen gone since) comes back onto it.
    void aPlaceOffTheDesktopComesBackOntoIt() {
        start(true, QString());
        // The area left free by panels and docks, which is where the window has to end up.
        const QRect work = form->screen()->availableGeometry();
        form->move(work.right() + 2000, work.bottom() + 2000);
        restart();
        // The frame counts too: the whole window with its title bar must lie inside the work area.
        QVERIFY2(work.contains(form->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                      .arg(form->frameGeometry().x())
                                                                      .arg(form->frameGeometry().y())
                                                                      .arg(form->frameGeometry().width())
                                                                      .arg(form->frameGeometry().height())));
    }

    void dialogFoldersAreRestored() {
        const QStringList configFiles =
            QDir(world->files().folder()).entryList({"*.ini", "*.Ini"}, QDir::Files);
        // The content before the run, by file name, for the comparison at the end of the test.
        QMap<QString, QByteArray> configBytes;
        for (const QString& name : configFiles)
            configBytes[name] = world->files().readBytes(name);
        // One folder for each kind of dialog, so that a folder remembered for the wrong dialog
        // shows up.
        for (const char* folder : {"roms", "saved", "maps", "pictures"})
            QVERIFY(QDir(world->files().folder()).mkdir(folder));
        QFile::copy(world->romPath(), path("roms/first.gb"));

        start(true, QString());
        prompts->answerFile(path("roms/first.gb"));
        action("LoadRom1")->trigger();
        form->LoadMap("Town");
        prompts->answerFile(path("saved/second.gb"));
        action("SaveRomAs1")->trigger();
        prompts->answerFile(path("maps/town.map"));
        action("SaveMap1")->trigger();
        prompts->answerFile(path("pictures/town.png"));
        action("SaveMapPic1")->trigger();
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        restart();
        prompts->clear();

        // Opens the dialog and cancels it, so that asking for its starting path does not change
        // the folder it remembers.
        const auto startsIn = [this](const char* item) {
            prompts->answerFile(std::nullopt);
            action(item)->trigger();
            return prompts->shown().constLast().initialPath;
        };
        // Save As stored its name in the Open dialog too.
        QCOMPARE(startsIn("LoadRom1"), path("saved/second.gb"));
        prompts->answerFile(std::nullopt);
        form->SaveAs1Click();
        QCOMPARE(prompts->shown().constLast().initialPath, path("saved/second.gb"));
        // The restart opened no ROM, and the map dialogs need a loaded map for the names they
        // offer.
        form->openRomPath(path("roms/first.gb"));
        form->LoadMap("Town");
        QCOMPARE(startsIn("SaveMap1"), path("maps/Town.map"));
        // Load Map shares the folder of Save Map but offers no name.
        QCOMPARE(startsIn("LoadMap1"), path("maps"));
        // Only the map picture was exported before, so the two picture exports share one
        // remembered folder.
        QCOMPARE(startsIn("SaveTilesetPic1"), path("pictures/Town blocks.png"));
        // The game's configuration files hold none of it.
        for (const QString& name : configFiles)
            QCOMPARE(world->files().readBytes(name), configBytes[name]);
        // Shows that the folders were stored somewhere, so the unchanged configuration files are
        // not just the result of saving nothing.
        QVERIFY(QFile(userFolder->filePath("Tolvane.ini")).size() > 0);
    }

    // A folder gone since is not offered: the dialog starts as designed.
    void aFolderGoneSinceIsNotOffered() {
        QVERIFY(QDir(world->files().folder()).mkdir("maps"));
        start(true, world->romPath());
        form->LoadMap("Town");
        prompts->answerFile(path("maps/town.map"));
        action("SaveMap1")->trigger();
        // Removed while the first run is still open, so that run stores the folder and the next
        // one finds it gone.
        QVERIFY(QDir(path("maps")).removeRecursively());
        restart(world->romPath());
        form->LoadMap("Town");
        prompts->answerFile(std::nullopt);
        action("SaveMap1")->trigger();
        // The map's name is still offered, but with no folder before it.
        QCOMPARE(prompts->shown().constLast().initialPath, QStringLiteral("Town.map"));
    }
};

QTEST_MAIN(TestWindowFiles)
#include "tst_windowfiles.moc"
