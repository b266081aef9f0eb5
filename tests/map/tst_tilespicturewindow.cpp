// Utils > Make Tiles Picture, driven as a user drives it.
#include "core/common/SafeFile.h"
#include "gui/map/TTilesPictureForm.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cerrno>

namespace {
// Tileset 1 (the standard one, tiles.bmp) with tile graphics at $200: three raw tiles of colours
// 1, 2 and 3 everywhere, in four colours of its own. Map "Town" of area "Valley" shows block 1,
// whose top left tile is tile 0.
void buildWorld(MapWorld& world) {
    // Before anything is made, this picture gives block 1's first pixel TestWorld::tileColor(0),
    // which is how later tests tell the old picture from a newly made one.
    world.files().writeTiles("tiles.bmp");
    QByteArray blocks;
    // A block is 4 by 4 tiles, one byte each, and the tile numbers simply count on. Block 1
    // therefore holds tiles 0 to 15, with tiles 0, 1, 2 and 3 across its top row.
    for (int i = 0; i < 16 * MapWorld::kBlocks; ++i)
        blocks.append(char(i));
    world.setRomBytes(MapWorld::kBlocksetOffset, blocks);
    // The offset is written "$200" with three digits, while the window writes four. A text still
    // reading "$200" has thus not been rewritten, and "$0200" in the file shows that Make wrote
    // the key.
    world.addSection("Tilesets.ini", "1",
                     {{"Start offset", QString::number(MapWorld::kBlocksetOffset)},
                      {"Blocks", QString::number(MapWorld::kBlocks)},
                      {"Tiles", "tiles.bmp"},
                      {"Tiles offset", "$200"},
                      {"Tiles count", "3"},
                      {"Colours", "112233,445566,778899,AABBCC"}});
    // A tile takes 16 bytes, two for each row of pixels, the first giving the low bit of the
    // colour and the second the high bit. So ff00 is colour 1, 00ff colour 2 and ffff colour 3,
    // and the tiles start at $200, $210 and $220.
    world.setRomBytes(0x200, QByteArray::fromHex("ff00ff00ff00ff00ff00ff00ff00ff00"
                                                 "00ff00ff00ff00ff00ff00ff00ff00ff"
                                                 "ffffffffffffffffffffffffffffffff"));
    // Sixteen block numbers for 4 by 4 cells. The top left cell is block 1, which the painting
    // test relies on when it paints block 3 there.
    world.addMap("Town", 0x100, 4, 4, QByteArray::fromHex("01020304050607080102030405060708"));
    // "Ghost" is listed without a definition of its own.
    world.defineArea("Valley", {"Town", "Ghost"});
}
} // namespace

// Each test builds a TTilesPictureForm on a real main window, changes its fields through widgets
// or events and reads back the preview, the message, the files or the map's block images. The
// dialog is mostly made directly on the stack; the two tests that go through the menu action have
// to drive it from timers, because it is modal there.
class TestTilesPictureWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<MapWorld> world;
    // Declared before form so that it is destroyed after it: the main window is started with a
    // reference to these prompts.
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TMainForm> form;

    // Looks the box up by object name and gives null when there is none, which the callers don't
    // check, so a renamed box ends the test run with a crash.
    QComboBox* box(const char* name) { return form->findChild<QComboBox*>(name); }
    // The area has to be chosen before the map is looked up. findText gives -1 for a text that is
    // not in the list, and setting index -1 would leave SubBox with no choice.
    void openTown() {
        box("MainBox")->setCurrentIndex(box("MainBox")->findText("Valley"));
        box("SubBox")->setCurrentIndex(box("SubBox")->findText("Town"));
    }
    // The fixed format makes pixel() comparable with qRgb values, whatever format the pixmap has
    // on the platform.
    static QImage preview(TTilesPictureForm& maker) {
        return maker.PreviewBox->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Goes through key events instead of setText, so the edit reports the change as a user's
    // typing, one character at a time. The form therefore also sees every half-typed value on the
    // way.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Typing nothing sends no key at all, so the selected old text would stay. Delete removes
        // it.
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    }

private slots:
    // Qt Test calls this before each test function and each data row, so every row starts from
    // newly written files. The world comes first because the window is started with its folder and
    // ROM path.
    void init() {
        world = std::make_unique<MapWorld>();
        buildWorld(*world);
        prompts = std::make_unique<ScriptedPrompts>();
        form = startMainWindow(world->files().folderPath(), *prompts, world->romPath());
        QVERIFY(form);
    }
    // Runs after a failed test too, so a window left by a failure is still finished before the
    // next init().
    void cleanup() { QVERIFY(finishMainWindow(form, *prompts)); }

    // The fields show the keys as they stand in the file, while the message gives the offset in
    // the window's own four-digit form.
    void opensWithTheTilesetsKeys() {
        openTown();
        TTilesPictureForm maker(*form, 1);
        QCOMPARE(maker.TilesetBox->currentText(), QString("1"));
        QCOMPARE(maker.OffsetEdit->text(), QString("$200"));
        QVERIFY(!maker.CompressedBox->isChecked());
        QCOMPARE(maker.CountEdit->text(), QString("3"));
        QCOMPARE(maker.TilesEdit->text(), QString("tiles.bmp"));
        QCOMPARE(maker.MessageLabel->text(), QString("3 tiles from $0200."));
        const QImage shown = preview(maker);
        // The preview opens at two times: 16 tiles across, 16 pixels each, doubled, make 512. A
        // tile is thus 32 pixels wide here, and x = 32 is the first pixel of tile 1.
        QCOMPARE(shown.size(), QSize(512, 512));
        QCOMPARE(shown.pixel(0, 0), qRgb(0x44, 0x55, 0x66));
        QCOMPARE(shown.pixel(32, 0), qRgb(0x77, 0x88, 0x99));
        // x = 96 is the fourth tile, 3 * 32. The count is 3, so it stays black.
        QCOMPARE(shown.pixel(96, 0), qRgb(0, 0, 0));
    }

    void previewFollowsEveryChange_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("first");
        // A tile is 16 bytes, so $210 puts the old tile 1, all of colour 2, in first place.
        QTest::newRow("offset one tile on") << "OffsetEdit"
                                            << "$210" << qRgb(0x77, 0x88, 0x99);
        // The first tile is all colour 1, which is the second entry of the list since colours
        // count from 0: FF0000.
        QTest::newRow("colours") << "ColoursEdit"
                                 << "000000,FF0000,00FF00,0000FF" << qRgb(255, 0, 0);
        QTest::newRow("no colours: greys") << "ColoursEdit"
                                           << "" << qRgb(0xAA, 0xAA, 0xAA);
    }
    // The column "field" is the object name of the edit to type into. No map is opened, as the
    // form finds its tileset without one.
    void previewFollowsEveryChange() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QRgb, first);
        TTilesPictureForm maker(*form, 1);
        retype(maker.findChild<QLineEdit*>(field), text);
        QCOMPARE(preview(maker).pixel(0, 0), first);
        QVERIFY(maker.MakeButton->isEnabled());
    }

    // Index 0 is one times, where a tile is 16 pixels wide, so tile 1 starts at x = 16 instead of
    // 32.
    void previewAtOneTimes() {
        TTilesPictureForm maker(*form, 1);
        maker.ZoomBox->setCurrentIndex(0);
        QCOMPARE(preview(maker).size(), QSize(256, 256));
        QCOMPARE(preview(maker).pixel(16, 0), qRgb(0x77, 0x88, 0x99));
    }

    // A key of 0 marks a wheel row. From $200 a plain step is one tile, $10, and a step with Shift
    // is sixteen tiles, $100: Shift+Page Up gives $200 - $100 = $0100. Turning the wheel down, a
    // negative delta, goes forward like Page Down.
    void keysAndWheelStepTheOffset_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("offset");
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 0 << false << "$0210";
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 0 << false << "$01F0";
        QTest::newRow("Shift+Page Down")
            << int(Qt::Key_PageDown) << int(Qt::ShiftModifier) << 0 << false << "$0300";
        QTest::newRow("Shift+Page Up")
            << int(Qt::Key_PageUp) << int(Qt::ShiftModifier) << 0 << false << "$0100";
        QTest::newRow("wheel down") << 0 << 0 << -120 << false << "$0210";
        QTest::newRow("wheel up, Shift") << 0 << int(Qt::ShiftModifier) << 120 << false << "$0100";
        // A stream is browsed by the same steps.
        QTest::newRow("stream, Page Down") << int(Qt::Key_PageDown) << 0 << 0 << true << "$0210";
        QTest::newRow("stream, Page Up") << int(Qt::Key_PageUp) << 0 << 0 << true << "$01F0";
        QTest::newRow("stream, Shift+Page Down")
            << int(Qt::Key_PageDown) << int(Qt::ShiftModifier) << 0 << true << "$0300";
        QTest::newRow("stream, wheel down") << 0 << 0 << -120 << true << "$0210";
        QTest::newRow("stream, wheel up, Shift") << 0 << int(Qt::ShiftModifier) << 120 << true << "$0100";
    }
    void keysAndWheelStepTheOffset() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, wheel);
        QFETCH(bool, compressed);
        QFETCH(QString, offset);
        TTilesPictureForm maker(*form, 1);
        maker.CompressedBox->setChecked(compressed);
        // Read after the box is set, so the rows with a stream check that the hint promises steps
        // by a tile there too.
        const QString hint = maker.findChild<QLabel*>("HintLabel")->text();
        QVERIFY2(hint.contains("by a tile"), qPrintable(hint));
        maker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&maker));
        maker.activateWindow();
        // Focus given to a widget in an inactive window only takes effect once the window is
        // active, hence the wait after it and before any key.
        maker.OffsetEdit->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&maker));
        if (key != 0) {
            // The key goes to the offset edit, where a user's typing would be, and not to the
            // form. The step must work although the edit has the focus.
            QTest::keyClick(maker.OffsetEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            const QPoint at(10, 10);
            // Only the angle delta is filled in, where 120 is one notch of an ordinary wheel. The
            // pixel delta stays null.
            QWheelEvent event(at, maker.PreviewBox->mapToGlobal(at), QPoint(), QPoint(0, wheel), Qt::NoButton,
                              Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
            // sendEvent returns after the event has been handled, so the offset can be read at
            // once.
            QApplication::sendEvent(maker.PreviewBox, &event);
        }
        QCOMPARE(maker.OffsetEdit->text(), offset);
        // The preview follows: one tile on, tile 0 is what tile 1 was.
        if (!compressed && offset == QLatin1String("$0210"))
            QCOMPARE(preview(maker).pixel(0, 0), qRgb(0x77, 0x88, 0x99));
    }

    // Fine-grained wheels and touchpads send a notch in parts: they step once a whole notch is in.
    void wheelStepsByWholeNotches_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QString>("offset");
        // The round brackets matter: they make eight copies of -15, together -120 or one notch. In
        // braces it would be the two numbers 8 and -15.
        QTest::newRow("a notch in eight parts") << QList<int>(8, -15) << "$0210";
        // "$200" with three digits shows that the field was not touched; a step of zero written
        // back would read "$0200".
        QTest::newRow("half a notch") << QList<int>{-60} << "$200";
        // The parts are summed with their sign: -60 + 60 - 60 = -60, still half a notch, although
        // 180 has been turned in all.
        QTest::newRow("half a notch, then back") << QList<int>{-60, 60, -60} << "$200";
        QTest::newRow("two notches at once") << QList<int>{-240} << "$0220";
        // -180 steps once and leaves -60 over; the next -60 completes the second notch, so $200
        // becomes $0210 and then $0220.
        QTest::newRow("one and a half, then a half") << QList<int>{-180, -60} << "$0220";
        QTest::newRow("up in parts") << QList<int>{40, 40, 40} << "$01F0";
    }
    void wheelStepsByWholeNotches() {
        QFETCH(QList<int>, deltas);
        QFETCH(QString, offset);
        // One form takes all the deltas of a row, because the part of a notch left over has to
        // last from one event to the next.
        TTilesPictureForm maker(*form, 1);
        const QPoint at(10, 10);
        // as_const keeps the loop from detaching the list, which a non-const Qt container in a
        // range-for may do.
        for (const int delta : std::as_const(deltas)) {
            QWheelEvent event(at, maker.PreviewBox->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(maker.PreviewBox, &event);
        }
        QCOMPARE(maker.OffsetEdit->text(), offset);
    }

    // Sixteen tiles back from $10 would be $10 - $100, below zero. The offset stops at 0 and does
    // not wrap or refuse the step.
    void pageUpStopsAtTheStart() {
        TTilesPictureForm maker(*form, 1);
        retype(maker.OffsetEdit, "$10");
        maker.stepOffset(-16);
        QCOMPARE(maker.OffsetEdit->text(), QString("$0000"));
    }

    // A step goes on from the offset typed; one that is no number is left for the user to mend.
    void stepsFromWhatIsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offset");
        QTest::newRow("hexadecimal") << "$4A0"
                                     << "$04B0";
        QTest::newRow("decimal") << "512"
                                 << "$0210";
        QTest::newRow("empty: from the start") << ""
                                               << "$0010";
        QTest::newRow("a typing slip") << "$4G0"
                                       << "$4G0";
    }
    void stepsFromWhatIsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, offset);
        TTilesPictureForm maker(*form, 1);
        retype(maker.OffsetEdit, typed);
        maker.stepOffset(1);
        QCOMPARE(maker.OffsetEdit->text(), offset);
    }

    // The message names the key and gives the reason. $1000 is 4096, the first offset past a ROM
    // of 4096 bytes, so this row tests the exact limit. The text that is no number is quoted as
    // typed.
    void unreadableDataSaysWhy_data() {
        QTest::addColumn<QString>("offset");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QString>("message");
        // The address in the message is that of the stream's first byte: the copy comes before
        // there is any output to copy from.
        QTest::newRow("stream copying before the start")
            << "$240" << true << "key \"Tiles offset\": the copy at $0240 reads before the start of the data";
        QTest::newRow("outside the ROM")
            << "$1000" << false << "key \"Tiles offset\": the offset $1000 lies outside the ROM (4096 bytes)";
        QTest::newRow("not a number") << "$12G" << false << "key \"Tiles offset\": \"$12G\" is not a number";
    }
    void unreadableDataSaysWhy() {
        QFETCH(QString, offset);
        QFETCH(bool, compressed);
        QFETCH(QString, message);
        // init() has already opened the ROM, so the changed file must be opened again before the
        // form can see these bytes.
        world->setRomBytes(0x240, QByteArray::fromHex("8080ff"));
        form->openRomPath(world->romPath());
        TTilesPictureForm maker(*form, 1);
        maker.CompressedBox->setChecked(compressed);
        retype(maker.OffsetEdit, offset);
        QCOMPARE(maker.MessageLabel->text(), message);
        // Unreadable data must not be made into a picture, nor may the last readable preview stay
        // and pass for the current one.
        QVERIFY(!maker.MakeButton->isEnabled());
        QVERIFY(maker.PreviewBox->pixmap().isNull());
    }

    void makeWritesPictureAndKeysAndTheMapRedraws() {
        openTown();
        // Shows that the old picture is in use, without which the check after Make would prove
        // nothing.
        QCOMPARE(form->state().tileset.BlockImages[0].pixel(0, 0), TestWorld::tileColor(0));
        TTilesPictureForm maker(*form, 1);
        // Two tiles instead of three changes the key and also blackens tile 2, so both the keys
        // and the pictures show whether Make took effect.
        retype(maker.CountEdit, "2");
        // The answer has to be ready before the click, since the question is asked while click()
        // runs.
        prompts->answerConfirm(Prompts::Answer::Yes);
        maker.MakeButton->click();
        QVERIFY(
            prompts->texts(ScriptedPrompts::Kind::Confirm).value(0).contains("exists already. Replace it?"));
        // Read from disk, not from the form. Tiles are 16 pixels wide in the file, so x = 32 is
        // the third tile, which a count of 2 leaves black.
        const QImage written(world->files().filePath("tiles.bmp"));
        QCOMPARE(written.pixel(0, 0), qRgb(0x44, 0x55, 0x66));
        QCOMPARE(written.pixel(32, 0), qRgb(0, 0, 0));
        const QByteArray ini = world->files().readBytes("Tilesets.ini");
        QVERIFY(ini.contains("Tiles count=2"));
        // Typed as "$200" in the file before; Make writes the four-digit form.
        QVERIFY(ini.contains("Tiles offset=$0200"));
        // Data that is not compressed gets no key for it, so the section does not grow by one.
        QVERIFY(!ini.contains("Tiles compressed"));
        // The block images follow at once: block 1's top left tile is tile 0.
        QCOMPARE(form->state().tileset.BlockImages[0].pixel(0, 0), qRgb(0x44, 0x55, 0x66));
        // x = 32 in the 64 pixel block image is the third tile of the top row, tile 2, now black.
        QCOMPARE(form->state().tileset.BlockImages[0].pixel(32, 0), qRgb(0, 0, 0));
        QCOMPARE(form->windowTitle(), QString("Tolvane - Town"));
    }

    // The count is changed first, so a key written in spite of the No would show in the comparison
    // of the bytes.
    void noToReplaceKeepsThePictureAndTheKeys() {
        const QByteArray picture = world->files().readBytes("tiles.bmp");
        const QByteArray ini = world->files().readBytes("Tilesets.ini");
        TTilesPictureForm maker(*form, 1);
        retype(maker.CountEdit, "2");
        prompts->answerConfirm(Prompts::Answer::No);
        maker.MakeButton->click();
        QCOMPARE(world->files().readBytes("tiles.bmp"), picture);
        QCOMPARE(world->files().readBytes("Tilesets.ini"), ini);
    }

    // A picture that cannot be written changes no key; a key that cannot be written puts back the
    // keys written before it. Either way the error names the file, and the map keeps its images.
    void aFailedWriteLeavesTheKeysAsTheyWere_data() {
        // Commits are counted from the click: the first is the picture's, the second and third are
        // those of keys in Tilesets.ini, which are written one at a time.
        QTest::addColumn<int>("failingCommit");
        QTest::addColumn<bool>("pictureWritten");
        QTest::newRow("the picture") << 1 << false;
        QTest::newRow("the first key") << 2 << true;
        QTest::newRow("the second key") << 3 << true;
    }
    void aFailedWriteLeavesTheKeysAsTheyWere() {
        QFETCH(int, failingCommit);
        QFETCH(bool, pictureWritten);
        openTown();
        const QByteArray picture = world->files().readBytes("tiles.bmp");
        const QByteArray ini = world->files().readBytes("Tilesets.ini");
        TTilesPictureForm maker(*form, 1);
        retype(maker.CountEdit, "2");
        prompts->answerConfirm(Prompts::Answer::Yes);
        // Clears the count, so that commits made before this point are not taken for the first one
        // of Make.
        SafeFileFaults::reset();
        SafeFileFaults::failAt(SafeFileFaults::Step::Commit, failingCommit, ENOSPC);
        maker.MakeButton->click();
        // Cleared before any check can leave the function, so the fault does not reach cleanup()
        // or the next row.
        SafeFileFaults::reset();
        const QStringList errors = prompts->texts(ScriptedPrompts::Kind::PlatformError);
        // Exactly one error, and the check returns when there is none, so errors[0] below exists.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(pictureWritten ? "Tilesets.ini" : "tiles.bmp"), qPrintable(errors[0]));
        QCOMPARE(world->files().readBytes("Tilesets.ini"), ini);
        // Only the keys are put back. When a key fails, the new picture stays in the folder; when
        // the picture itself fails, the old one must be intact byte for byte.
        QCOMPARE(world->files().readBytes("tiles.bmp") == picture, !pictureWritten);
        // Even with the new picture on disk, the map goes on showing the images it had.
        QCOMPARE(form->state().tileset.BlockImages[0].pixel(0, 0), TestWorld::tileColor(0));
    }

    // The name is checked when Make is pressed. The refusal must leave neither a file in the
    // folder above nor a changed key.
    void aNameOutsideTheFolderIsRefused() {
        const QByteArray ini = world->files().readBytes("Tilesets.ini");
        TTilesPictureForm maker(*form, 1);
        retype(maker.TilesEdit, "../escaped.bmp");
        maker.MakeButton->click();
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error),
                 QStringList{
                     "Tileset 1, key \"Tiles\": \"../escaped.bmp\" leads out of the configuration folder."});
        QCOMPARE(world->files().readBytes("Tilesets.ini"), ini);
        QVERIFY(!QFile::exists(world->files().filePath("../escaped.bmp")));
    }

    // The ROM lies in the configuration folder, as the demo's does: a "Tiles" naming it is
    // refused before any question, and the ROM and the keys stay.
    void aPictureOverTheRomIsRefused() {
        const QByteArray rom = world->files().readBytes("rom.gb");
        const QByteArray ini = world->files().readBytes("Tilesets.ini");
        TTilesPictureForm maker(*form, 1);
        retype(maker.TilesEdit, "rom.gb");
        maker.MakeButton->click();
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Error),
                 QStringList{"Tileset 1, key \"Tiles\": \"rom.gb\" is the ROM file itself; a picture written "
                             "there would destroy it."});
        // tiles.bmp would bring a question about replacing it, and so could this existing file.
        // The refusal has to come first, as a Yes must not be able to overrule it.
        QVERIFY(prompts->texts(ScriptedPrompts::Kind::Confirm).isEmpty());
        QCOMPARE(world->files().readBytes("rom.gb"), rom);
        QCOMPARE(world->files().readBytes("Tilesets.ini"), ini);
    }

    void theMapItsMissingPictureKeptFromShowingLoadsAfterMake() {
        // Without the picture the map cannot load: openTown() ends in one error and no map, the
        // state from which the window has to help.
        QVERIFY(QFile::remove(world->files().filePath("tiles.bmp")));
        openTown();
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::PlatformError).size(), 1);
        QVERIFY(!form->state().map.isLoaded());
        QString tileset;
        // trigger() does not return while the modal window is open, so the clicks are queued
        // beforehand and run in the window's own event loop. No answer is prepared, since with the
        // picture gone there is nothing to replace.
        QTimer::singleShot(0, [&] {
            auto* maker = qobject_cast<TTilesPictureForm*>(QApplication::activeModalWidget());
            // When no such window is open, the text stays empty and the comparison after trigger()
            // fails.
            if (!maker) return;
            tileset = maker->TilesetBox->currentText();
            maker->MakeButton->click();
            maker->CloseButton->click();
        });
        // A guard against hanging: a modal window still open after five seconds is closed, so that
        // trigger() returns and the checks can fail.
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        QAction* item = form->findChild<QAction*>("MakeTiles1");
        // The menu item must not depend on a loaded map, or the missing picture could never be
        // made from here.
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(tileset, QString("1"));
        QVERIFY(QFile::exists(world->files().filePath("tiles.bmp")));
        // The map chosen before loads by itself once the picture exists; nothing selects it again.
        QVERIFY(form->state().map.isLoaded());
        QCOMPARE(form->windowTitle(), QString("Tolvane - Town"));
        QCOMPARE(form->state().tileset.BlockImages[0].pixel(0, 0), qRgb(0x44, 0x55, 0x66));
    }

    // A map that is not defined has no tileset: the window opens on the one of the map shown.
    void anUndefinedMapLeavesTheShownMapsTileset_data() {
        QTest::addColumn<bool>("edited");
        QTest::newRow("no edits") << false;
        QTest::newRow("edits held") << true;
    }
    void anUndefinedMapLeavesTheShownMapsTileset() {
        QFETCH(bool, edited);
        openTown();
        // Held edits check the load before "Accept changes?", which a refused one never asks.
        if (edited) {
            // Cell (0, 0) covers pixels 0 to 63 and holds block 1, so painting block 3 at (32, 32)
            // is a real change. Painting the same block might not set MapChanged.
            form->document().stateForEdit().paint.CurrentBlock = 3;
            form->MapBoxMouseDown(Qt::LeftButton, 32, 32);
            form->MapBoxMouseUp(Qt::LeftButton, 32, 32);
            QVERIFY(form->state().MapChanged);
        }
        // Valley lists "Ghost", so the box offers it, but it has no definition to load and Town
        // stays the map shown.
        box("SubBox")->setCurrentIndex(box("SubBox")->findText("Ghost"));
        QCOMPARE(prompts->texts(ScriptedPrompts::Kind::Warning),
                 QStringList{"\"Ghost\" was not found in Maps.ini."});
        // Forgets the expected warning, so that it is not mixed with what the window may report.
        prompts->clear();
        QString tileset;
        // Set before trigger(), which blocks until the window closes. It only reads the tileset
        // and closes, without making anything.
        QTimer::singleShot(0, [&] {
            auto* maker = qobject_cast<TTilesPictureForm*>(QApplication::activeModalWidget());
            if (!maker) return;
            tileset = maker->TilesetBox->currentText();
            maker->CloseButton->click();
        });
        QTimer::singleShot(5000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        form->findChild<QAction*>("MakeTiles1")->trigger();
        QCOMPARE(tileset, QString("1"));
    }
};

// Creates the QApplication that the widgets need and runs the private slots. The .moc include must
// follow, because a class with Q_OBJECT in a .cpp file has its meta-object code there.
QTEST_MAIN(TestTilesPictureWindow)
#include "tst_tilespicturewindow.moc"
