// Map files and picture export driven from the main window's menus, as a user does.
#include "app/PaintSurface.h"
#include "app/TMainForm.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

namespace {
QRgb blockColour(int v) {
    return TestWorld::tileColor(16 * (v - 1)) | 0xFF000000u;
}
QByteArray formatOf(const QString& path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format();
}
} // namespace

class TestMapFilesWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;

    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    EditorState& state() { return form->state(); }
    QString path(const QString& name) { return world->files().filePath(name); }
    QRgb shown(int c, int r) {
        return form->findChild<PaintSurface*>("MapBox")->grab().toImage().pixel(64 * c + 1, 64 * r + 1);
    }
    void openTown() {
        auto* main = form->findChild<QComboBox*>("MainBox");
        main->setCurrentIndex(main->findText("Valley"));
        auto* sub = form->findChild<QComboBox*>("SubBox");
        sub->setCurrentIndex(sub->findText("Town"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }

private slots:
    void init() {
        world = std::make_unique<MapWorld>();
        world->addStandardTileset();
        world->addMap("Town", 0x400, 4, 3, filled(12, 1));
        world->defineArea("Valley", {"Town"});
        prompts = std::make_unique<ScriptedPrompts>();
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath());
        QVERIFY(form);
    }
    void cleanup() { QVERIFY(finishMainWindow(form, *prompts)); }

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
        action(qPrintable(item))->trigger();
        QCOMPARE(prompts->texts(Kind::Information), QStringList{message});
    }

    void savedFileReadsBackAsOneUndoStep() {
        openTown();
        prompts->answerFile(path("town"));
        action("SaveMap1")->trigger();
        const auto& dialog = prompts->shown().constLast();
        QCOMPARE(dialog.kind, Kind::SaveFile);
        QCOMPARE(dialog.initialPath, QStringLiteral("Town.map"));
        QCOMPARE(dialog.filter, QStringLiteral("Maps (*.map)|*.map|All Files (*.*)|*.*"));
        QCOMPARE(dialog.defaultSuffix, QStringLiteral("map"));
        QCOMPARE(QFileInfo(path("town.map")).size(), 12 + 42);

        state().map.MapData.fill(char(2));
        world->files().writeBytes("short.map", QByteArray(5, char(3)));
        prompts->answerFile(path("short.map"));
        action("LoadMap1")->trigger();
        QCOMPARE(shown(0, 0), blockColour(3));
        QCOMPARE(shown(0, 1), blockColour(3));
        QCOMPARE(shown(1, 1), blockColour(2));
        QCOMPARE(state().map.MapData, QByteArray(5, char(3)) + QByteArray(7, char(2)));
        QCOMPARE(form->document().undoStack().count(), 1);
        // A file read is an edit that the next map load must not drop without asking.
        QVERIFY(state().MapChanged);
        form->document().undoStack().undo();
        QVERIFY(!state().MapChanged);
        form->document().undoStack().redo();
        QVERIFY(state().MapChanged);

        // The open dialog starts on the file chosen last.
        prompts->answerFile(path("town.map"));
        action("LoadMap1")->trigger();
        QCOMPARE(prompts->shown().constLast().initialPath, path("short.map"));
        QCOMPARE(state().map.MapData, filled(12, 1));
        form->document().undoStack().undo();
        QCOMPARE(state().map.MapData, QByteArray(5, char(3)) + QByteArray(7, char(2)));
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
        QCOMPARE(form->document().undoStack().count(), 0);
    }

    // The format follows the filter, whatever the name says; a bare name gets its format's extension.
    void pictureFormatFollowsTheFilter_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format");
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
        QVERIFY(dialog.initialPath.isEmpty());
        QCOMPARE(formatOf(path(written)), format);
        const QSize expected =
            item == "SaveMapPic1" ? QSize(4 * 64, 3 * 64) : QSize(64, 64 * MapWorld::kBlocks);
        QCOMPARE(QImageReader(path(written)).size(), expected);
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        QVERIFY(prompts->texts(Kind::Information).isEmpty());
    }

    void cancelledPictureDialogWritesNothing() {
        openTown();
        const QStringList before = QDir(world->files().folder()).entryList(QDir::Files);
        prompts->answerFile(std::nullopt);
        action("SaveMapPic1")->trigger();
        QCOMPARE(QDir(world->files().folder()).entryList(QDir::Files), before);
    }

    void unwritablePictureIsReported() {
        openTown();
        world->files().writeBytes("blocker", QByteArray());
        prompts->answerFile(path("blocker/map.png"));
        action("SaveMapPic1")->trigger();
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(prompts->texts(Kind::PlatformError)[0].startsWith("Cannot create file \"" +
                                                                  path("blocker/map.png")));
    }
};

QTEST_MAIN(TestMapFilesWindow)
#include "tst_mapfileswindow.moc"
