// Map files and picture export driven from the main window's menus, as a user does.
#include "core/document/MapFileParts.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QtTest>
#include <cstring>

using Kind = ScriptedPrompts::Kind;

namespace {
// A cell value v is looked up as tile 16 * (v - 1): 1 gives tile 0 and 3 gives tile 32. The alpha
// is set to opaque so that the result equals a pixel taken from a grabbed image.
QRgb blockColour(int v) {
    return TestWorld::tileColor(16 * (v - 1)) | 0xFF000000u;
}
// Reads the format from the file's contents. By default the reader also goes by the suffix, which
// is no help for the files here whose name and format differ on purpose.
QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}
} // namespace

// Drives the main window through its named actions, with scripted answers in place of dialogs. A
// test queues its answers before it triggers an action, then reads from the prompts what was asked
// and from the document what changed. The window, world and prompts come from the fixture.
class TestMapFilesWindow : public QObject, private MainWindowTest {
    Q_OBJECT

    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    // Gives direct access to the document's state. Changes made through it go past the undo
    // history, which the tests use to prepare contents without adding a step.
    EditorState& state() { return form->document().stateForEdit(); }
    QString path(const QString& name) { return world->files().filePath(name); }
    QRgb shown(int c, int r) {
        // Cells are drawn 64 pixels wide and high; the sample lies one pixel inside the cell's top
        // left corner, so cell (1, 1) is read at (65, 65). Each call grabs the widget anew.
        return form->findChild<PaintSurface*>("MapBox")->grab().toImage().pixel(64 * c + 1, 64 * r + 1);
    }
    // Picks the area first and the map second, as the map is looked up in the second box after the
    // area is chosen. A name that is not found gives index -1, and the title check then fails.
    void openTown() {
        auto* main = form->findChild<QComboBox*>("MainBox");
        main->setCurrentIndex(main->findText("Valley"));
        auto* sub = form->findChild<QComboBox*>("SubBox");
        sub->setCurrentIndex(sub->findText("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }

private slots:
    // Runs before each test and each data row, so that none sees another's edits. The map is 4 by
    // 3 with all 12 cells holding 1 and no events, which makes its file 12 + 42 = 54 bytes.
    void init() {
        QVERIFY(startWindow({.build = [](MapWorld& made) {
            made.addStandardTileset();
            made.addMap("Town", 0x400, 4, 3, filled(12, 1));
            made.defineArea("Valley", {"Town"});
        }}));
    }
    void cleanup() { QVERIFY(finishWindow()); }

    void mapFileCommandsNeedALoadedMap_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("save") << "SaveMap1"
                              << "Please load a map first, which you want to write to file.";
        QTest::newRow("load") << "LoadMap1"
                              << "Please select a map where you want the file to be loaded.";
    }
    void mapFileCommandsNeedALoadedMap() {
        QFETCH(QString, item);
        QFETCH(QString, message);
        // No map has been opened at this point, and no file answer is queued: the message must be
        // the response, in place of a file dialog.
        action(qPrintable(item))->trigger();
        QCOMPARE(prompts->texts(Kind::Information), QStringList{message});
    }

    void savedFileReadsBackAsOneUndoStep() {
        openTown();
        // The name is given without a suffix; the size check below finds the file as town.map.
        prompts->answerFile(path("town"));
        action("SaveMap1")->trigger();
        const auto& dialog = prompts->shown().constLast();
        QCOMPARE(dialog.kind, Kind::SaveFile);
        QCOMPARE(dialog.initialPath, QStringLiteral("Town.map"));
        QCOMPARE(dialog.filter, QStringLiteral("Maps (*.map)|*.map|All Files (*.*)|*.*"));
        QCOMPARE(dialog.defaultSuffix, QStringLiteral("map"));
        QCOMPARE(QFileInfo(path("town.map")).size(), 12 + 42);

        // The cells change without a command, so the history is still empty and MapChanged is not
        // set when the file is loaded. The count of 1 and the flag further down rely on that.
        state().map.MapData.fill(char(2));
        world->files().writeBytes("short.map", QByteArray(5, char(3)));
        prompts->answerFile(path("short.map"));
        action("LoadMap1")->trigger();
        // Five bytes on a map 4 cells wide cover the first row and cell (0, 1). Cell (1, 1) is the
        // sixth and keeps the 2. The pixels show that the view was redrawn, the bytes that the
        // state is right.
        QCOMPARE(shown(0, 0), blockColour(3));
        QCOMPARE(shown(0, 1), blockColour(3));
        QCOMPARE(shown(1, 1), blockColour(2));
        QCOMPARE(state().map.MapData, QByteArray(5, char(3)) + QByteArray(7, char(2)));
        QCOMPARE(form->document().mapHistory().count(), 1);
        // A file read is an edit that the next map load must not drop without asking.
        QVERIFY(state().MapChanged);
        // MapChanged follows the history: undoing the single step clears it and redoing sets it
        // again.
        form->document().undo();
        QVERIFY(!state().MapChanged);
        form->document().redo();
        QVERIFY(state().MapChanged);

        // The open dialog starts on the file chosen last.
        prompts->answerFile(path("town.map"));
        action("LoadMap1")->trigger();
        QCOMPARE(prompts->shown().constLast().initialPath, path("short.map"));
        QCOMPARE(state().map.MapData, filled(12, 1));
        // Undo takes back the second load alone and returns to the mix that the short file left.
        form->document().undo();
        QCOMPARE(state().map.MapData, QByteArray(5, char(3)) + QByteArray(7, char(2)));
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
    }

    // A name typed without ".map" gets it; a file picked whose name has no suffix is read as named.
    void loadMapAddsTheSuffix_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("read");
        QTest::newRow("typed without .map") << QStringList{"harbor.map"} << "harbor"
                                            << "harbor.map";
        QTest::newRow("typed with .map") << QStringList{"harbor.map"} << "harbor.map"
                                         << "harbor.map";
        QTest::newRow("another suffix") << QStringList{"harbor.bin"} << "harbor.bin"
                                        << "harbor.bin";
        QTest::newRow("a file without suffix") << QStringList{"dump"} << "dump"
                                               << "dump";
        QTest::newRow("both names exist") << QStringList{"dump", "dump.map"} << "dump"
                                          << "dump";
    }
    void loadMapAddsTheSuffix() {
        QFETCH(QStringList, files);
        QFETCH(QString, chosen);
        QFETCH(QString, read);
        openTown();
        // Each file gets a value of its own, starting at 2 because the map holds 1. The cells then
        // tell which file was read: with both names present, dump holds 2 and dump.map holds 3.
        for (int i = 0; i < files.size(); ++i)
            world->files().writeBytes(files[i], filled(12, 2 + i));
        prompts->answerFile(path(chosen));
        action("LoadMap1")->trigger();
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        QCOMPARE(state().map.MapData, filled(12, 2 + int(files.indexOf(read))));
    }

    void loadMapOfAMissingNameNamesTheFileWithItsSuffix() {
        openTown();
        prompts->answerFile(path("gone"));
        action("LoadMap1")->trigger();
        // The count is checked first because a failed comparison leaves the test before [0] is
        // read from an empty list.
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(prompts->texts(Kind::PlatformError)[0].startsWith("Cannot open file \"" + path("gone.map") +
                                                                  "\""));
        QCOMPARE(state().map.MapData, filled(12, 1));
    }

    // Both map-file dialogs start in the folder either used last; the open dialog keeps its name.
    void mapFileDialogsStartInTheFolderUsedLast() {
        openTown();
        QVERIFY(QDir(world->files().folder()).mkpath("first"));
        QVERIFY(QDir(world->files().folder()).mkpath("second"));
        world->files().writeBytes("second/other.map", filled(12, 3));
        const auto initialPath = [this] { return prompts->shown().constLast().initialPath; };

        // No map file has been used yet, so the save dialog is offered the bare map name without a
        // folder.
        prompts->answerFile(path("first/saved"));
        action("SaveMap1")->trigger();
        QCOMPARE(initialPath(), QStringLiteral("Town.map"));
        QCOMPARE(QFileInfo(path("first/saved.map")).size(), 12 + 42);

        prompts->answerFile(path("second/other.map"));
        action("LoadMap1")->trigger();
        // The save has set the folder, but no file has been opened so far, so the open dialog
        // starts on the folder without a file name.
        QCOMPARE(QFileInfo(initialPath()).absoluteFilePath(), QFileInfo(path("first")).absoluteFilePath());
        QCOMPARE(state().map.MapData, filled(12, 3));

        prompts->answerFile(path("second/again.map"));
        action("SaveMap1")->trigger();
        // The folder now comes from the open dialog, while the name offered is still the map's and
        // not that of the file opened.
        QCOMPARE(initialPath(), path("second/Town.map"));

        // No answer means the dialog is cancelled, which is enough to see where it starts. The
        // open dialog offers other.map although again.map was saved later, and cancelling it does
        // not move the folder for the save dialog that follows.
        prompts->answerFile(std::nullopt);
        action("LoadMap1")->trigger();
        QCOMPARE(initialPath(), path("second/other.map"));
        prompts->answerFile(std::nullopt);
        action("SaveMap1")->trigger();
        QCOMPARE(initialPath(), path("second/Town.map"));
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
    }

    void unreadableMapFileChangesNothing() {
        openTown();
        prompts->answerFile(path("missing.map"));
        action("LoadMap1")->trigger();
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(
            prompts->texts(Kind::PlatformError)[0].startsWith("Cannot open file \"" + path("missing.map")));
        QCOMPARE(state().map.MapData, filled(12, 1));
        QCOMPARE(form->document().mapHistory().count(), 0);
    }

    // The format follows the filter, whatever the name says; a bare name gets its format's extension.
    // A warp, a signpost, and two people: one at (2, 1), one at (5, 6), as the ROM holds them (plus 4).
    void addTwoPeople() {
        world->setRomBytes(0x500, QByteArray::fromHex("0102030405"));
        world->setRomBytes(0x510, QByteArray::fromHex("0102000304"));
        // Each record is 13 bytes, with y before x and 4 added to both: 05 06 is y 1, x 2, and 0A
        // 09 is y 6, x 5. The second record starts at 0x52D.
        world->setRomBytes(0x520, QByteArray::fromHex("0105060000000000000000FFFF") +
                                      QByteArray::fromHex("010A090000000000000000FFFF"));
        world->addSection("Events.ini", "Town",
                          {{"Warps", "1"},
                           {"Warp offset", "$500"},
                           {"Singposts", "1"},
                           {"Singpost offset", "$510"},
                           {"Peoples", "2"},
                           {"People offset", "$520"}});
    }
    // Opens the ROM file again after its bytes and the Events.ini section were changed. It has to
    // come before openTown, so that the map is loaded with the new events.
    void reopenRom() { form->openRomPath(world->romPath()); }

    // Bytes 1 and 2 of a person are its y and x; the ROM adds 4 to each.
    void coordinatesTheRomCannotHoldAreRefused_data() {
        QTest::addColumn<int>("person");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("refusal");
        // The arguments are the person counted from 1, the axis, and the value in decimal and in
        // hex. The limit follows from the byte: 251 + 4 = 255 still fits, 252 + 4 does not.
        const QString text =
            QStringLiteral("Person %1 of the map file has the %2 coordinate %3 ($%4), which the "
                           "ROM cannot store: with the bias of 4 it holds 251 at most. The map "
                           "file was not loaded.");
        QTest::newRow("x FD") << 0 << 2 << 0xFD << text.arg(1).arg("X").arg(253).arg("FD");
        QTest::newRow("y FC of the second") << 1 << 1 << 0xFC << text.arg(2).arg("Y").arg(252).arg("FC");
        QTest::newRow("x FF of the second") << 1 << 2 << 0xFF << text.arg(2).arg("X").arg(255).arg("FF");
        // An empty refusal marks the case that must load.
        QTest::newRow("x FB, the largest") << 0 << 2 << 0xFB << "";
    }
    void coordinatesTheRomCannotHoldAreRefused() {
        QFETCH(int, person);
        QFETCH(int, byte);
        QFETCH(int, value);
        QFETCH(QString, refusal);
        addTwoPeople();
        reopenRom();
        openTown();
        // This has to be a copy: state() returns a reference, which would show the tables after
        // the load.
        const EventTables before = state().events;
        QByteArray file = mapFileBytes(mapFileParts(state()));
        // Skips 12 cells, one warp and one signpost of 5 bytes each, then whole people records.
        // Byte 1 of the second person is at 12 + 5 + 5 + 13 + 1 = 36. The file holds coordinates
        // as the editor does, without the added 4.
        file[12 + 5 + 5 + 13 * person + byte] = char(value);
        world->files().writeBytes("people.map", file);
        prompts->answerFile(path("people.map"));
        action("LoadMap1")->trigger();
        if (refusal.isEmpty()) {
            QVERIFY(prompts->texts(Kind::Error).isEmpty());
            QCOMPARE(form->document().mapHistory().count(), 1);
            QCOMPARE(int(state().events.PeopleTable[size_t(person)].bytes[byte]), value);
            return;
        }
        QCOMPARE(prompts->texts(Kind::Error), QStringList{refusal});
        QCOMPARE(form->document().mapHistory().count(), 0);
        // The whole table is compared, records past the count included, so a refused file may not
        // have written even part of its people.
        QVERIFY(std::memcmp(&state().events.PeopleTable, &before.PeopleTable, sizeof before.PeopleTable) ==
                0);
        QVERIFY(!state().MapChanged);
    }

    // "Peoples" larger than the table: the second record's y byte, 01, belongs to something else
    // and would be saved as 05.
    void peopleBelowTheBiasAskBeforeTheFileIsRead_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void peopleBelowTheBiasAskBeforeTheFileIsRead() {
        QFETCH(bool, yes);
        addTwoPeople();
        // 0x52E is 0x520 + 13 + 1, the y byte of the second record, and 01 is less than the 4 that
        // should have been added to it.
        world->setRomBytes(0x52E, QByteArray::fromHex("01"));
        reopenRom();
        openTown();
        // The file holds blocks and no people, yet the question is still due: it depends on the
        // table loaded from the ROM and not on the file's contents.
        world->files().writeBytes("blocks.map", QByteArray(12, char(2)));
        prompts->answerFile(path("blocks.map"));
        prompts->answerConfirm(yes ? Prompts::Answer::Yes : Prompts::Answer::No);
        action("LoadMap1")->trigger();
        QCOMPARE(
            prompts->texts(Kind::Confirm),
            QStringList{"A person's coordinate byte in the table at \"People offset\" $0520 is below the "
                        "bias of 4: the offset or \"Peoples\" in Events.ini is probably wrong. Load the map "
                        "file anyway?"});
        // Declining leaves both the history and the cells alone, although the file was already
        // chosen.
        QCOMPARE(form->document().mapHistory().count(), yes ? 1 : 0);
        QCOMPARE(state().map.MapData, yes ? QByteArray(12, char(2)) : filled(12, 1));
    }

    void intactPeopleAskNothing() {
        addTwoPeople();
        reopenRom();
        openTown();
        world->files().writeBytes("blocks.map", QByteArray(12, char(2)));
        prompts->answerFile(path("blocks.map"));
        action("LoadMap1")->trigger();
        // All coordinate bytes here (05, 06, 0A, 09) are at least 4, so no question may follow the
        // file dialog.
        QCOMPARE(prompts->shown().size(), 1); // the open dialog
        QCOMPARE(form->document().mapHistory().count(), 1);
    }

    void pictureFormatFollowsTheFilter_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
        // Both picture commands go through the same cases. The filter is an index: 0 is PNG, 1 is
        // BMP and 2 is all files, which writes PNG even under a .bmp name.
        for (const char* item : {"SaveMapPic1", "SaveTilesetPic1"}) {
            const QString i = item;
            QTest::addRow("%s png", item) << i << 0 << "a.png"
                                          << "a.png" << QByteArray("png");
            QTest::addRow("%s bmp filter, .png name", item) << i << 1 << "b.png"
                                                            << "b.png" << QByteArray("bmp");
            QTest::addRow("%s all files, .bmp name", item) << i << 2 << "c.bmp"
                                                           << "c.bmp" << QByteArray("png");
            QTest::addRow("%s png, no extension", item) << i << 0 << "d"
                                                        << "d.png" << QByteArray("png");
            QTest::addRow("%s bmp, no extension", item) << i << 1 << "e"
                                                        << "e.bmp" << QByteArray("bmp");
        }
    }
    void pictureFormatFollowsTheFilter() {
        QFETCH(QString, item);
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        openTown();
        prompts->answerFile(Prompts::FileChoice{path(typed), filter});
        action(qPrintable(item))->trigger();
        const auto& dialog = prompts->shown().constLast();
        QCOMPARE(dialog.filter,
                 QStringLiteral(
                     "Portable Network Graphics (*.png)|*.png|Bitmap (*.bmp)|*.bmp|All files (*.*)|*.*"));
        // The name offered is the map's, as a PNG whatever filter was used last.
        QCOMPARE(QFileInfo(dialog.initialPath).suffix(), QStringLiteral("png"));
        QCOMPARE(formatOf(path(written)), format);
        // The map picture is 4 by 3 cells of 64 pixels, so 256 by 192. The tileset picture is one
        // block wide, with its blocks stacked below each other.
        const QSize expected =
            item == "SaveMapPic1" ? QSize(4 * 64, 3 * 64) : QSize(64, 64 * MapWorld::kBlocks);
        QCOMPARE(QImageReader(path(written)).size(), expected);
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        QVERIFY(prompts->texts(Kind::Information).isEmpty());
    }

    void cancelledPictureDialogWritesNothing() {
        openTown();
        // The folder's file names are listed before and after, so a file created under a name
        // nobody chose would show up too.
        const QStringList before = QDir(world->files().folder()).entryList(QDir::Files);
        prompts->answerFile(std::nullopt);
        action("SaveMapPic1")->trigger();
        QCOMPARE(QDir(world->files().folder()).entryList(QDir::Files), before);
    }

    void unwritablePictureIsReported() {
        openTown();
        // An empty regular file takes the place of the folder, so nothing can be created below it
        // and the export has to report the failure.
        world->files().writeBytes("blocker", QByteArray());
        prompts->answerFile(path("blocker/map.png"));
        action("SaveMapPic1")->trigger();
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(prompts->texts(Kind::PlatformError)[0].startsWith("Cannot create file \"" +
                                                                  path("blocker/map.png")));
    }
};

// These tests create widgets and grab their pixels, so they need the full application object that
// this macro sets up.
QTEST_MAIN(TestMapFilesWindow)
#include "tst_mapfileswindow.moc"
