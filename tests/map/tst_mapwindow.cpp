// The map page driven as a user drives it: lists, loading, painting, picking, saving.
#include "core/map/MapDrawing.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/Hover.h"
#include "support/MainFormControls.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>

using Kind = ScriptedPrompts::Kind;
using Answer = Prompts::Answer;

namespace {
// The alpha byte is set because a grabbed widget image returns opaque pixels, so a colour without
// it would never compare equal.
QRgb tile(int t) {
    return TestWorld::tileColor(t) | 0xFF000000u;
}
// The colour block v shows at the top-left of its first tile.
QRgb blockColour(int v) {
    // Blocks are numbered from 1 and take 16 tiles each, so block 1 starts at tile 0, block 5 at
    // tile 64 and block 9 at tile 128 (0x80). The formula assumes a blockset whose tiles run
    // upward from 0. For tileset 2, which starts at tile 0x80, the tests ask for the colours of
    // blocks 9 to 11.
    return tile(16 * (v - 1));
}

// The map "Town" (tileset 1, 10 x 4 at 0x400) in area "Valley", "Cave" (4 x 2 at 0x500), both of
// tileset 1, and "Other" of tileset 2 (3 blocks), in area "Hills".
void buildWorld(MapWorld& world) {
    // The offsets and sizes set here are repeated as plain numbers in the tests, such as 0x400 for
    // Town's first byte and 0x601 for the second cell of Other. Moving a map means changing those
    // as well.
    world.addStandardTileset();
    QByteArray blockset2;
    // 48 bytes are 3 blocks of 16 tiles, numbered 0x80 to 0xAF, so no tile of tileset 2 has a
    // number below 0x80.
    for (int i = 0; i < 48; ++i)
        blockset2.append(char(0x80 + i));
    world.setRomBytes(0x880, blockset2);
    world.defineTileset(2, "$880", "3", "tiles.bmp");
    QByteArray town = filled(40, 1);
    // Cells are stored row by row, 10 to a row: index 13 is column 3 of row 1 and holds block 5,
    // the only legal cell of Town that is not block 1. Index 14 is its right neighbour.
    town[13] = char(5);
    town[14] = char(0); // an illegal cell
    world.addMap("Town", 0x400, 10, 4, town, "Town comment");
    world.addMap("Cave", 0x500, 4, 2, filled(8, 2), "Cave comment");
    world.setRomBytes(0x600, filled(4, 3));
    world.defineMap("Other", 2, 0x600, 2, 2, "Other comment");
    // The next four maps exist to be refused. Lost has start offset 0, Big needs 20 bytes from
    // 0xFF0 and so reaches 0x1003, Negative has an X size of -3, and the last names tileset 9,
    // which is not defined.
    world.defineMap("Lost", 1, 0, 2, 2, "Lost comment");
    world.defineMap("Big", 1, 0xFF0, 4, 5, "Big comment");
    world.defineMap("Negative", 1, 0x400, -3, 2, "Negative comment");
    world.defineMap("Undefined set", 9, 0x400, 2, 2);
    world.defineArea("Valley", {"Town", "Cave", "Lost", "Big", "Negative", "Undefined set"});
    world.defineArea("Hills", {"Other"});
}

// Scripted prompts that also note the map view's hint at the moment each warning or error shows.
class HintNotingPrompts : public ScriptedPrompts {
public:
    // Must be set before the first warning or error, since calling an empty std::function throws.
    std::function<QString()> mapHint;
    QStringList hintsAtMessages;

    void warning(const QString& text) override {
        // The hint is noted before the base class records the message, so entry i of this list
        // belongs to the i-th warning or error.
        hintsAtMessages << mapHint();
        ScriptedPrompts::warning(text);
    }
    void error(const QString& text) override {
        hintsAtMessages << mapHint();
        ScriptedPrompts::error(text);
    }
};
} // namespace

// Each test gets its own world, window and scripted prompts from the fixture base, started in init
// and closed in cleanup, so no edits carry over. A test drives the window through its child
// widgets, with the answers to any question queued beforehand, and then checks four places: the
// grabbed pixels, the editor state, the prompts shown and the bytes of the ROM file. Slots ending
// in _data supply the rows for the test of the same name.
class TestMapWindow : public QObject, private MainWindowTest {
    Q_OBJECT

    PaintSurface* mapBox() { return form->findChild<PaintSurface*>("MapBox"); }
    PaintSurface* palette() { return form->findChild<PaintSurface*>("BlockPalette"); }
    QComboBox* box(const char* name) { return form->findChild<QComboBox*>(name); }
    QAction* action(const char* name) { return form->findChild<QAction*>(name); }
    // Gives the live state of the window's document, so a test that writes to it, as some do with
    // CurrentBlock, changes what the next click does.
    EditorState& state() { return form->document().stateForEdit(); }

    // A name that is not in the list gives index -1, which clears the choice without failing here.
    // Tests that go on to choose a map fail at the check in chooseMap.
    void chooseArea(const QString& area) {
        QComboBox* main = box("MainBox");
        main->setCurrentIndex(main->findText(area));
    }
    // Chooses the map as the user does in the list (the area must be chosen).
    void chooseMap(const QString& name) {
        QComboBox* sub = box("SubBox");
        const int index = sub->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        // The load runs inside this call, so its result and any prompts can be checked on the next
        // line. The combo box reports a change only when the index differs, so choosing the entry
        // already shown loads nothing.
        sub->setCurrentIndex(index);
    }
    // A failed check in a helper leaves only the helper: the test is marked as failed but still
    // runs on.
    void openTown() {
        chooseArea("Valley");
        chooseMap("Town");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
    }

    // A cell is 64 x 64 pixels on screen, so cell (3, 1) has its centre at (224, 96).
    QPoint cellCentre(int c, int r) const { return QPoint(64 * c + 32, 64 * r + 32); }
    // Reads one pixel inside the cell's top-left corner, which lies in the block's first tile and
    // past the one-pixel border of the illegal marker. The grab renders the widget anew, so it
    // shows the current map without waiting for a paint event.
    QRgb shown(int c, int r) { return mapBox()->grab().toImage().pixel(64 * c + 1, 64 * r + 1); }

private slots:
    void init() { QVERIFY(startWindow({.build = buildWorld})); }
    void cleanup() { QVERIFY(finishWindow()); }

    void areaListsMapsByKeyNumber() {
        // Three keys give three entries: the names under 1 and 2, and an empty one for the missing
        // 3. Five, under key 5, lies beyond the count and does not appear. The expected order
        // ignores case, with alpha before Zeta.
        world->addSection("Main.Ini", "Gaps", {{"1", "Zeta"}, {"2", "alpha"}, {"5", "Five"}});
        // The section was added after the window had filled its list, so the list is filled again.
        form->fillAreaList(state().config.MainIni.ReadSections());
        QVERIFY(!box("SubBox")->isEnabled());
        chooseArea("Gaps");
        QComboBox* sub = box("SubBox");
        QVERIFY(sub->isEnabled());
        QStringList entries;
        for (int i = 0; i < sub->count(); ++i)
            entries << sub->itemText(i);
        QCOMPARE(entries, QStringList({"", "alpha", "Zeta"}));
        QCOMPARE(sub->currentIndex(), -1);
        QVERIFY(prompts->shown().isEmpty());
    }

    void unreadableMapsIniStopsTheLoadWithItsMessage() {
        openTown();
        QByteArray bytes = world->files().readBytes("Maps.Ini");
        // The length 12 is given because the text would otherwise end at its NUL. The replacement
        // is as long as the original, so the rest of the file stays in place.
        bytes.replace("Cave comment", QByteArray("Cave\0comment", 12));
        world->files().writeBytes("Maps.Ini", bytes);
        // The message counts lines from 1: the line breaks before the NUL, plus one.
        const int line = int(bytes.left(bytes.indexOf('\0')).count('\n')) + 1;
        chooseMap("Cave");
        QCOMPARE(prompts->texts(Kind::PlatformError),
                 QStringList{QStringLiteral("Cannot read \"%1\" as an INI file: line %2 holds a NUL byte.")
                                 .arg(world->files().filePath("Maps.Ini"))
                                 .arg(line)});
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
    }

    void cutTilesPictureStopsTheLoadWithItsMessage() {
        const QByteArray picture = world->files().readBytes("tiles.bmp");
        // The whole picture needs 54 + 256 * 768 = 196662 bytes. The 1000 kept still hold the full
        // header, so the loader can name the sizes it expected.
        world->files().writeBytes("tiles.bmp", picture.left(1000));
        chooseArea("Valley");
        chooseMap("Town");
        QCOMPARE(
            prompts->texts(Kind::PlatformError),
            QStringList{QStringLiteral("The tiles picture \"%1\" is cut short: its header gives 256 rows of "
                                       "768 bytes of pixels from byte 54 on, but the file ends after 1000 "
                                       "bytes.")
                            .arg(world->files().filePath("tiles.bmp"))});
        QVERIFY(!state().map.isLoaded());
        QVERIFY(!action("SaveMapPic1")->isEnabled());
        // Mended, the picture loads at the next try.
        world->files().writeBytes("tiles.bmp", picture);
        // Old messages are dropped so that the next check sees only those of the second try.
        prompts->clear();
        chooseMap("Cave");
        QVERIFY(prompts->texts(Kind::PlatformError).isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Cave"));
    }

    void choosingAMapDrawsItAndItsPalette() {
        openTown();
        QVERIFY(form->findChild<QScrollArea*>("MapScrollBox")->isVisible());
        QVERIFY(form->findChild<QScrollArea*>("BlockPaletteScrollBox")->isVisible());
        // Town's 10 x 4 cells at 64 pixels each. The palette starts as a single column, so its
        // height is 64 pixels per block.
        QCOMPARE(mapBox()->size(), QSize(640, 256));
        QCOMPARE(palette()->size(), QSize(64, 64 * MapWorld::kBlocks));
        QCOMPARE(form->statusText(0), QStringLiteral("Tileset 1 loaded."));
        QVERIFY(action("BlockEditor1")->isEnabled());
        QVERIFY(action("SaveMapPic1")->isEnabled());
        QVERIFY(action("SaveTilesetPic1")->isEnabled());
        QVERIFY(!state().MapChanged);
        QCOMPARE(shown(0, 0), blockColour(1));
        QCOMPARE(shown(3, 1), blockColour(5));
        const QImage paletteImage = palette()->grab().toImage();
        // Block 5 is the fifth row of the palette, from y = 256 on. It is not the chosen block, so
        // no frame covers its corner pixel.
        QCOMPARE(paletteImage.pixel(1, 64 * 4 + 1), blockColour(5));
        QVERIFY(prompts->shown().isEmpty());
    }

    void illegalCellShowsTheMarkerAndTheWarningHint() {
        openTown();
        // Cell (4, 1) covers x 256 to 319 and y 64 to 127. The marker is a rectangle in the button
        // colour with a black edge, checked at the centre, on the left edge and in the
        // bottom-right corner. The grab comes before the hint checks because drawing the illegal
        // cell is what brings the warning.
        const QImage image = mapBox()->grab().toImage();
        const QRgb face = mapBox()->palette().color(QPalette::Button).rgb();
        QCOMPARE(image.pixel(4 * 64 + 32, 64 + 32), face);
        QCOMPARE(image.pixel(4 * 64, 64 + 32), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(4 * 64 + 63, 64 + 63), qRgb(0, 0, 0));
        QCOMPARE(state().map.mapHint, QStringLiteral("Warning: Map engine detected illegal block(s)!"));
        QCOMPARE(mapBox()->statusTip(), QStringLiteral("Warning: Map engine detected illegal block(s)!"));
    }

    void mapWithLegalBlocksKeepsItsComment() {
        chooseArea("Valley");
        chooseMap("Cave");
        // Draws every cell first, so that a wrongly raised warning would already have replaced the
        // comment.
        mapBox()->grab();
        QCOMPARE(mapBox()->statusTip(), QStringLiteral("Cave comment"));
    }

    void tileset3BlocksMakesThePalette192High() {
        chooseArea("Hills");
        chooseMap("Other");
        QCOMPARE(palette()->height(), 192);
        QCOMPARE(state().tileset.BlockCount, 3);
        const QImage image = palette()->grab().toImage();
        // Tileset 2's blocks are made of the tiles from 0x80 on (looked at inside the chosen
        // block's frame).
        QCOMPARE(image.pixel(8, 8), blockColour(9));
        QCOMPARE(image.pixel(8, 64 + 8), blockColour(10));
        QCOMPARE(image.pixel(8, 128 + 8), blockColour(11));
    }

    void twoMapsOfOneTilesetBuildOnce() {
        openTown();
        // An image gets another cache key when it is replaced or altered, so an equal key later
        // proves that the block images were not built again.
        const qint64 key = state().tileset.BlockImages[0].cacheKey();
        // The press lands in the palette's seventh row, which is block 7. A block other than 1 is
        // needed to see that the choice survives the load.
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(10, 64 * 6 + 5));
        QCOMPARE(state().paint.CurrentBlock, 7);
        QScrollBar* paletteBar = form->findChild<QScrollArea*>("BlockPaletteScrollBox")->verticalScrollBar();
        const int kept = std::min(100, paletteBar->maximum());
        // With a scroll position of 0 the later check would pass even if the load had sent the
        // palette back to its top.
        QVERIFY(kept > 0);
        paletteBar->setValue(kept);
        // A marker text: building the tileset would overwrite it with "Tileset 1 loaded.".
        form->setStatusText("before");
        chooseMap("Cave");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Cave"));
        QCOMPARE(state().paint.CurrentBlock, 7);
        QCOMPARE(state().tileset.BlockImages[0].cacheKey(), key);
        QCOMPARE(form->statusText(0), QStringLiteral("before"));
        QCOMPARE(paletteBar->value(), kept);
        QCOMPARE(mapBox()->size(), QSize(256, 128));
    }

    void choosingAMapKeepsTheShownPage() {
        chooseArea("Valley");
        ui(form).PageControl1()->setCurrentIndex(1);
        chooseMap("Cave");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Cave"));
        QCOMPARE(ui(form).PageControl1()->currentIndex(), 1);
    }

    void sameSizeMapReplacesThePicture() {
        // The twin has the size and tileset of Cave, so neither a resize nor a new palette forces
        // a redraw. Only the cell values differ, 6 instead of 2.
        world->addMap("Cave twin", 0x580, 4, 2, filled(8, 6));
        world->defineArea("Twins", {"Cave", "Cave twin"});
        // The twin's cells were added after the window had read the ROM, so the file is opened
        // again.
        form->openRomPath(world->romPath());
        form->fillAreaList(state().config.MainIni.ReadSections());
        chooseArea("Twins");
        chooseMap("Cave");
        QCOMPARE(shown(3, 1), blockColour(2));
        chooseMap("Cave twin");
        QCOMPARE(shown(3, 1), blockColour(6));
        QCOMPARE(shown(0, 0), blockColour(6));
    }

    void tileset0FirstShowsOnlyIllegalCells() {
        // Tileset 0 with nothing loaded before it leaves the block count at 0, so every cell value
        // is illegal whatever the map's bytes are. The palette stays hidden and the block editor
        // disabled.
        world->defineMap("Zero", 0, 0x700, 2, 2);
        world->defineArea("Plain", {"Zero"});
        form->fillAreaList(state().config.MainIni.ReadSections());
        chooseArea("Plain");
        chooseMap("Zero");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Zero"));
        QVERIFY(!form->findChild<QScrollArea*>("BlockPaletteScrollBox")->isVisible());
        QCOMPARE(state().tileset.BlockCount, 0);
        QVERIFY(!action("BlockEditor1")->isEnabled());
        const QRgb face = mapBox()->palette().color(QPalette::Button).rgb();
        // Pixel (96, 96) is the centre of cell (1, 1).
        QCOMPARE(mapBox()->grab().toImage().pixel(96, 96), face);
    }

    void refusals_data() {
        QTest::addColumn<QString>("map");
        // The prompt kind travels as an int, which the test data table can hold without a
        // registered meta type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("not in Maps.ini")
            << "Lost" << int(Kind::Warning) << "\"Lost\" was not found in Maps.ini.";
        QTest::newRow("too big") << "Big" << int(Kind::Warning) << "Map is too big to be read from file.";
        QTest::newRow("negative size")
            << "Negative" << int(Kind::Warning)
            << "The \"X size\" or \"Y size\" of \"Negative\" in Maps.ini is negative. "
               "Loading will be cancelled.";
        QTest::newRow("tileset not defined")
            << "Undefined set" << int(Kind::Error)
            << "Tileset 9 was not found in \"Tilesets.ini\". Loading will be cancelled.";
    }
    // A refused load leaves the map shown as it was, its hint too, and the lists name it again.
    void refusals() {
        QFETCH(QString, map);
        QFETCH(int, kind);
        QFETCH(QString, text);
        openTown();
        ui(form).PageControl1()->setCurrentIndex(2);
        const QString hint = mapBox()->statusTip();
        // The refusal puts the lists back on Town. That is also why the second choice below is a
        // change of index again and starts another load.
        chooseMap(map);
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(int(prompts->shown().first().kind), kind);
        QCOMPARE(prompts->last(), text);
        QCOMPARE(mapBox()->statusTip(), hint);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().map.CurrentMapName, QStringLiteral("Town"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        QCOMPARE(ui(form).PageControl1()->currentIndex(), 2);
        // Choosing it again tries again.
        chooseMap(map);
        // The prompts are not cleared in between, so the count runs on to 2.
        QCOMPARE(prompts->shown().size(), 2);
        QCOMPARE(prompts->last(), text);
    }

    void saveAfterTooBigWritesTheOldMapOnlyWhereItBelongs() {
        openTown();
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        chooseMap("Big");
        QCOMPARE(prompts->last(), QStringLiteral("Map is too big to be read from file."));
        // Had the refused load left Big's offset beside Town's cells, Save would write Town's
        // bytes from 0xFF0 on. Comparing the whole file catches a write in any wrong place.
        form->Save1Click();
        QByteArray expected = world->rom();
        expected[0x400] = char(1); // CurrentBlock 1 over block 1: the same byte
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }

    void acceptChanges_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("written");
        // The caption marks edits not saved to the file: in the image after Yes, kept after Cancel.
        QTest::newRow("Yes") << int(Answer::Yes) << "Tolvane - Cave*" << true;
        QTest::newRow("No") << int(Answer::No) << "Tolvane - Cave" << false;
        QTest::newRow("Cancel") << int(Answer::Cancel) << "Tolvane - Town*" << false;
    }
    void acceptChanges() {
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(bool, written);
        openTown();
        // The press at y = 133 falls in the third palette row and chooses block 3. Painting cell
        // (1, 0) then puts a 3 in the map data, and after Yes at ROM offset 0x401.
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        QVERIFY(state().MapChanged);
        // The answer has to be queued before the choice, because the question is asked inside
        // chooseMap.
        prompts->answerConfirm(Answer(answer));
        chooseMap("Cave");
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList({"Accept changes?"}));
        // Below the question: what each answer does to the edits of the map shown.
        QCOMPARE(prompts->informativeTexts(),
                 QStringList({"Yes keeps the edits of Town in the open ROM (written to the file on Save); "
                              "No discards them; Cancel stays on Town."}));
        QCOMPARE(shownCaption(*form), title);
        // Edits pass through two stages with a flag for each. Painting sets MapChanged and alters
        // only the map data. Yes copies the data into the open ROM image, which clears MapChanged
        // and sets RomChanged. No drops the edit, so both flags end up clear.
        QCOMPARE(state().rom.bytes().at(0x401), written ? char(3) : char(1));
        QCOMPARE(state().RomChanged, written);
        QCOMPARE(state().MapChanged, answer == int(Answer::Cancel));
        if (answer == int(Answer::Cancel)) {
            QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
            QCOMPARE(state().map.MapData.at(1), char(3));
        }
        // Nothing reaches the file before Save.
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
    }

    // A load that will be refused asks nothing; the edits stay and a later Yes writes them.
    void aRefusedLoadAsksNothingAndKeepsTheEdits() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        // Lost is refused before the question about edits is reached. If the question came first,
        // a Yes or No would already have acted on Town's edits for a load that then fails.
        chooseMap("Lost");
        QVERIFY(prompts->texts(Kind::Confirm).isEmpty());
        QVERIFY(state().map.isLoaded());
        QVERIFY(state().MapChanged);
        prompts->answerConfirm(Answer::Yes);
        chooseMap("Cave");
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Cave*"));
        // Compares the whole image, so the 3 at Town's first cell must be the only byte that
        // differs.
        QByteArray expected = world->rom();
        expected[0x400] = char(3);
        QCOMPARE(state().rom.bytes(), expected);
    }

    // A refused load leaves the history with the map it was made on: Ctrl+Z undoes the paint
    // on Town and Save writes exactly what the user asked for.
    void undoAfterARefusedLoad_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("not in Maps.ini") << "Lost";
        QTest::newRow("too big") << "Big";
        QTest::newRow("tileset not defined") << "Undefined set";
        // This map and Gone need a tileset other than the one loaded. They fail with tileset 2
        // named or tileset 5 half-way, and the palette and block images must still be those of
        // tileset 1.
        QTest::newRow("other tileset, too big") << "Other too big";
        QTest::newRow("tiles picture missing") << "Gone";
    }
    void undoAfterARefusedLoad() {
        QFETCH(QString, map);
        world->defineMap("Other too big", 2, 0xFF0, 4, 5);
        world->defineTileset(5, "$880", "3", "gone.bmp");
        world->defineMap("Gone", 5, 0x500, 2, 2);
        world->defineArea("Refused", {"Lost", "Big", "Undefined set", "Other too big", "Gone"});
        form->fillAreaList(state().config.MainIni.ReadSections());
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        // Cell (2, 1) is index 1 * 10 + 2 = 12 of the map data, ROM offset 0x40C.
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(2, 1));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(2, 1));
        // Taken after the paint and before the refused choice, so equal images later mean that the
        // refusal changed nothing on screen.
        const QImage painted = mapBox()->grab().toImage();
        const QImage paletteShown = palette()->grab().toImage();
        chooseArea("Refused");
        chooseMap(map);
        QCOMPARE(prompts->shown().size(), 1);
        QCOMPARE(mapBox()->grab().toImage(), painted);
        QCOMPARE(palette()->grab().toImage(), paletteShown);
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(state().tileset.BlockCount, MapWorld::kBlocks);
        QCOMPARE(box("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        QCOMPARE(action("Undo1")->text(), QStringLiteral("Undo Paint"));

        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
        // Undoing the only edit brings back block 1 and also clears MapChanged, so the Save that
        // follows leaves the file as it was.
        QCOMPARE(state().map.MapData.at(12), char(1));
        QCOMPARE(shown(2, 1), blockColour(1));
        QVERIFY(!state().MapChanged);
        form->Save1Click();
        QCOMPARE(world->files().readBytes("rom.gb"), world->rom());
        // Redo still works after the Save: the history outlives both the refusal and the writing
        // of the file.
        QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
        form->Save1Click();
        QByteArray expected = world->rom();
        expected[0x400 + 12] = char(3);
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
    }

    // After Cancel the lists name the loaded map again, also when the choice was made in another
    // area; choosing the other map again asks again.
    void cancelShowsTheLoadedMapInTheLists() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QVERIFY(state().MapChanged);
        // Choosing an area alone loads nothing and asks nothing. The question comes with the map,
        // by which time the list holds the maps of Hills and must be filled again with Valley's.
        chooseArea("Hills");
        prompts->answerConfirm(Answer::Cancel);
        chooseMap("Other");
        QCOMPARE(box("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        // All six maps of Valley are listed again, not just the name of the loaded one.
        QCOMPARE(box("SubBox")->count(), 6);
        prompts->answerConfirm(Answer::Cancel);
        chooseMap("Cave");
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        prompts->answerConfirm(Answer::No);
        chooseMap("Cave");
        // One question for each of the three choices. A list left on Cave after a Cancel would
        // make the next choice of Cave no change at all, and the count would fall short.
        QCOMPARE(prompts->texts(Kind::Confirm).size(), 3);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Cave"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Cave"));
    }

    // The area list replaced (by the configuration editor) names the loaded map again in its own
    // area; Cancel then keeps it named there.
    void cancelAfterTheAreaListWasReplaced() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        // Refilling empties the list, so the window has to find the loaded map's area and name
        // again by itself, and the edit has to survive it.
        form->fillAreaList(state().config.MainIni.ReadSections());
        QCOMPARE(box("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        prompts->answerConfirm(Answer::Cancel);
        chooseMap("Cave");
        QCOMPARE(box("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        QCOMPARE(shownCaption(*form), QStringLiteral("Tolvane - Town*"));
    }

    // --- Another ROM opened while a map is shown ---

    // The second ROM's own copy of Town, of its blockset and nothing else differs.
    QByteArray secondRom() {
        // Works on a copy, so world->rom() stays the reference for the first file. Town becomes
        // all block 2, and the 16 tiles of block 2 all become tile 0x55, so both the cells and the
        // drawn colour tell which ROM is in use.
        QByteArray rom = world->rom();
        rom.replace(0x400, 40, filled(40, 2));
        rom.replace(MapWorld::kBlocksetOffset + 16, 16, filled(16, 0x55));
        world->files().writeBytes("second.gb", rom);
        return rom;
    }
    // Both answers are queued before the shortcut, since the prompts come up while the key press
    // is handled. Pass no answer when the map has no unsaved edits, as no question is asked then.
    void openSecond(std::optional<Answer> answer) {
        if (answer) prompts->answerConfirm(*answer);
        prompts->answerFile(world->files().filePath("second.gb"));
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    }

    void openingASecondRomShowsItsOwnMap_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Answer::Yes);
        QTest::newRow("No") << int(Answer::No);
        QTest::newRow("Cancel") << int(Answer::Cancel);
    }
    void openingASecondRomShowsItsOwnMap() {
        QFETCH(int, answer);
        const QByteArray second = secondRom();
        openTown();
        ui(form).PageControl1()->setCurrentIndex(1);
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 2 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        openSecond(Answer(answer));
        QCOMPARE(prompts->texts(Kind::Confirm), QStringList({"Accept changes?"}));
        QCOMPARE(prompts->informativeTexts(),
                 QStringList({"Yes saves the edits of Town to rom.gb before second.gb opens; No discards "
                              "them; Cancel keeps rom.gb open."}));
        QByteArray first = world->rom();
        // Yes writes the edit to the first file here. When another map of the same ROM is chosen,
        // Yes only changes the open image.
        if (answer == int(Answer::Yes)) first[0x401] = char(3);
        QCOMPARE(world->files().readBytes("rom.gb"), first);
        if (answer == int(Answer::Cancel)) {
            QCOMPARE(state().RomFileName, world->romPath());
            QCOMPARE(state().map.MapData.at(1), char(3));
            QVERIFY(state().MapChanged);
            return;
        }
        QCOMPARE(state().RomFileName, world->files().filePath("second.gb"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));
        QCOMPARE(ui(form).PageControl1()->currentIndex(), 1);
        // Town is read anew from the second ROM, so neither its old cells nor the painted 3
        // remain, and the undo history of the first ROM goes with them.
        QCOMPARE(state().map.MapData, filled(40, 2));
        QVERIFY(!state().MapChanged);
        QVERIFY(!action("Undo1")->isEnabled());
        // Block 2 is drawn from the second ROM's blockset.
        QCOMPARE(shown(1, 0), tile(0x55));
        QCOMPARE(palette()->grab().toImage().pixel(1, 64 + 1), tile(0x55));
        // Save right after the switch must leave the second file byte for byte as it was.
        form->Save1Click();
        QCOMPARE(world->files().readBytes("second.gb"), second);
    }

    // The map cannot be read from the second ROM: no map is shown and nothing of the first one's
    // can be saved into it.
    void aSecondRomWithoutRoomForTheMapShowsNoMap() {
        // Town needs the 40 bytes from 0x400 to 0x427. A ROM cut at 0x420 holds only 32 of them.
        const QByteArray small = world->rom().left(0x420);
        world->files().writeBytes("second.gb", small);
        openTown();
        openSecond(std::nullopt);
        QCOMPARE(prompts->texts(Kind::Warning), QStringList({"Map is too big to be read from file."}));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane 1.0"));
        // With no map loaded the list has nothing chosen, so picking Town below is a change of
        // index and starts a new load.
        QCOMPARE(box("SubBox")->currentIndex(), -1);
        QVERIFY(!form->findChild<QScrollArea*>("MapScrollBox")->isVisible());
        QVERIFY(!form->findChild<QScrollArea*>("BlockPaletteScrollBox")->isVisible());
        QVERIFY(!action("SaveMapPic1")->isEnabled());
        QVERIFY(!action("BlockEditor1")->isEnabled());
        QVERIFY(!state().map.isLoaded());
        form->Save1Click();
        QCOMPARE(world->files().readBytes("second.gb"), small);
        // Choosing it again tries again.
        chooseMap("Town");
        QCOMPARE(prompts->texts(Kind::Warning).size(), 2);
    }

    void dragPaintsARowAndNothingBeyondTheRightEdge() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 3 + 5)); // block 4
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(6, 2));
        for (int c = 7; c < 10; ++c)
            QTest::mouseMove(mapBox(), cellCentre(c, 2));
        const QString status = form->statusText(0);
        // Cell (9, 2) is index 29 and 0x400 + 29 = 0x41D. Block numbers and offsets are shown in
        // hexadecimal.
        QCOMPARE(status, QStringLiteral("X: 9 Y: 2 Block: 04 Offset: 41D"));
        // x = 645 is past the map's width of 640. Taken as column 10 of row 2, it would be index
        // 30, the first cell of row 3, so the column has to be checked before the index is formed.
        QTest::mouseMove(mapBox(), QPoint(10 * 64 + 5, 2 * 64 + 10)); // right of the map
        QTest::mouseMove(mapBox(), QPoint(12 * 64, 2 * 64 + 10));
        QCOMPARE(form->statusText(0), status);
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, QPoint(12 * 64, 2 * 64 + 10));
        // Without a button held, the pointer updates the text but paints nothing: index 32 gives
        // offset 420, and the cell still shows block 01.
        hover(mapBox(), cellCentre(2, 3));
        QCOMPARE(form->statusText(0), QStringLiteral("X: 2 Y: 3 Block: 01 Offset: 420"));

        QByteArray expected = world->rom().mid(0x400, 40);
        for (int c = 6; c < 10; ++c)
            expected[20 + c] = char(4);
        QCOMPARE(state().map.MapData, expected);
        QVERIFY(state().MapChanged);
        for (int c = 6; c < 10; ++c)
            QCOMPARE(shown(c, 2), blockColour(4));
        // The cell that a paint past the right edge of row 2 would have hit.
        QCOMPARE(shown(0, 3), blockColour(1));
    }

    void paintStepRedrawsOnlyItsCell() {
        openTown();
        // Lets the paint events left over from the load pass first, so that only redraws caused by
        // the painting are recorded.
        QCoreApplication::processEvents();
        QList<QRect> regions;
        connect(mapBox(), &PaintSurface::painting, this, [&](QPainter&, const QRect& r) { regions << r; });
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(2, 1));
        QTest::mouseMove(mapBox(), cellCentre(2, 2));
        QTRY_VERIFY(!regions.isEmpty());
        QCoreApplication::processEvents();
        // The painting may arrive as one region or as several, so their union is compared. Cells
        // (2, 1) and (2, 2) together cover x 128 to 191 and y 64 to 191.
        QRect all;
        for (const QRect& r : regions)
            all |= r;
        QCOMPARE(all, QRect(128, 64, 64, 128));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(2, 2));
    }

    void releasingAnyButtonEndsPainting() {
        openTown();
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        // The handler is called directly to report a right button release while the left button
        // still counts as held. The move that follows must find the Painting flag already cleared.
        form->MapBoxMouseUp(Qt::RightButton, 32, 32);
        QTest::mouseMove(mapBox(), cellCentre(1, 0));
        QCOMPARE(state().map.MapData.at(1), char(1));
        QVERIFY(!state().paint.Painting);
    }

    void paintingAnIllegalNumberShowsTheMarkerAtOnce() {
        openTown();
        // 256 is set straight into the state, as no palette row is clicked for it. A cell is one
        // byte and keeps only the low eight bits, so 256 is stored as 0, an illegal block, and
        // drawn as the marker.
        state().paint.CurrentBlock = 256;
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QCOMPARE(state().map.MapData.at(0), char(0));
        QCOMPARE(shown(0, 0), mapBox()->palette().color(QPalette::Button).rgb());
    }

    void rightPressPicksBlock5() {
        openTown();
        auto* strip = form->findChild<QScrollArea*>("BlockPaletteScrollBox");
        // A strip 100 pixels high cannot show the whole palette, so picking block 5 has to scroll
        // it. The top of block 5 is at 4 * 64 = 256, or the scroll bar stops at its maximum.
        strip->resize(81, 100);
        QTest::mousePress(mapBox(), Qt::RightButton, {}, cellCentre(3, 1));
        QTest::mouseRelease(mapBox(), Qt::RightButton, {}, cellCentre(3, 1));
        QCOMPARE(state().paint.CurrentBlock, 5);
        QCOMPARE(strip->verticalScrollBar()->value(), std::min(256, strip->verticalScrollBar()->maximum()));
        // Picking a block is not an edit. Only the left press below writes to the map.
        QVERIFY(!state().MapChanged);
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QCOMPARE(state().map.MapData.at(0), char(5));
    }

    // A map of another tileset keeps the chosen block when that tileset has it; otherwise block
    // 01 is chosen and the status bar says so. Painting writes what the user was told.
    void chosenBlockAcrossATilesetChange_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("painted");
        QTest::addColumn<QString>("note");
        QTest::newRow("kept") << 2 << 2 << QString();
        // Tileset 2 has 3 blocks, so block 2 stays chosen while block 5 falls back to 1.
        QTest::newRow("past the new tileset")
            << 5 << 1 << "Block 05 is not in tileset 2 of 3 blocks: block 01 is chosen now.";
    }
    void chosenBlockAcrossATilesetChange() {
        QFETCH(int, chosen);
        QFETCH(int, painted);
        QFETCH(QString, note);
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * (chosen - 1) + 5));
        QCOMPARE(state().paint.CurrentBlock, chosen);
        chooseArea("Hills");
        chooseMap("Other");
        QCOMPARE(state().tileset.BlockCount, 3);
        QCOMPARE(state().paint.CurrentBlock, painted);
        if (note.isEmpty())
            QVERIFY(!form->statusText(1).contains(QLatin1String("is not in tileset")));
        else
            QCOMPARE(form->statusText(1), note);
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(1, 0));
        form->Save1Click();
        // Cell (1, 0) of Other lies at 0x601 and held 3 before, so a 2 or a 1 there can come only
        // from this paint. It must be the block that the palette and the note named.
        QCOMPARE(int(world->files().readBytes("rom.gb").at(0x601)), painted);
    }

    // After a load, and after the palette gains columns, its frame of the chosen block is in view.
    void paletteScrollsToTheChosenBlock() {
        openTown();
        auto* strip = form->findChild<QScrollArea*>("BlockPaletteScrollBox");
        // 90 pixels are less than two rows of 64, so at most one whole row fits and the chosen one
        // comes into view only by scrolling.
        strip->setFixedHeight(90);
        QCoreApplication::processEvents();
        QScrollBar* bar = strip->verticalScrollBar();
        // True when the chosen block's whole row lies within the viewport. In one column block 8
        // is row 7, pixels 448 to 511; with four columns it would be row 1, pixels 64 to 127.
        const auto chosenRowShown = [&] {
            const int top = bar->value();
            const int row = (state().paint.CurrentBlock - 1) / form->paletteColumns();
            return top <= 64 * row && 64 * (row + 1) <= top + strip->viewport()->height();
        };
        state().paint.CurrentBlock = 8;
        bar->setValue(0);
        QVERIFY(!chosenRowShown());
        // Cave shares Town's tileset, so the scrolling has to happen on a load that does not
        // rebuild the palette.
        chooseMap("Cave");
        QVERIFY(chosenRowShown());

        // Wider: more columns move the chosen block's row; it is still shown.
        const int columns = form->paletteColumns();
        bar->setValue(0);
        form->resize(form->width() + 3 * 64, form->height());
        QCoreApplication::processEvents();
        QVERIFY(form->paletteColumns() > columns);
        // Makes sure that block 8 is not in the first row, which would be in view at scroll
        // position 0 without any scrolling.
        QVERIFY((8 - 1) / form->paletteColumns() > 0);
        QVERIFY(chosenRowShown());
    }

    void rightPressOnAnIllegalCellChangesNothing() {
        openTown();
        // Cell (4, 1) holds 0, which is no block, so the pick is ignored and block 1 stays chosen.
        // The press uses the middle button, which picks like the right one.
        QTest::mousePress(mapBox(), Qt::MiddleButton, {}, cellCentre(4, 1));
        QCOMPARE(state().paint.CurrentBlock, 1);
        QVERIFY(!state().MapChanged);
    }

    void statusTexts() {
        openTown();
        // Cell (3, 1) is index 13, and 0x400 + 13 = 0x40D. The point lies just inside its corner,
        // so an error of one pixel in the division would show.
        hover(mapBox(), QPoint(3 * 64 + 1, 64 + 1));
        QCOMPARE(form->statusText(0), QStringLiteral("X: 3 Y: 1 Block: 05 Offset: 40D"));
        hover(mapBox(), QPoint(-5, 64 + 1)); // off the map: the text stays
        QCOMPARE(form->statusText(0), QStringLiteral("X: 3 Y: 1 Block: 05 Offset: 40D"));
        // y = 130 is in the third row. A block takes 16 bytes of the blockset at 0x800, so block 3
        // starts at 0x820. The palette text gives the block's own offset, while the map text gives
        // the cell's.
        hover(palette(), QPoint(10, 130));
        QCOMPARE(form->statusText(0), QStringLiteral("Block: 03 Offset: 820"));
    }

    // The first panel describes the cell as it is after the edit under the pointer, without
    // waiting for the pointer to move.
    void pressRewritesTheFirstPanel_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("paint") << false << QPoint(3, 1) << "X: 3 Y: 1 Block: 04 Offset: 40D";
        QTest::newRow("fill") << true << QPoint(0, 0) << "X: 0 Y: 0 Block: 04 Offset: 400";
    }
    void pressRewritesTheFirstPanel() {
        QFETCH(bool, fill);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 3 + 5)); // block 4
        if (fill) form->chooseMapTool(MapTool::Fill);
        hover(mapBox(), cellCentre(cell.x(), cell.y()));
        // Shows that the text under the pointer does not name block 04 before the press, so a
        // match afterwards must come from the edit.
        QVERIFY(!form->statusText(0).contains(QLatin1String("Block: 04")));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(cell.x(), cell.y()));
        QCOMPARE(form->statusText(0), text);
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(cell.x(), cell.y()));
        QCOMPARE(form->statusText(0), text);
        // The cell index is row * 10 + column, as Town is 10 cells wide.
        QCOMPARE(int(state().map.MapData.at(cell.y() * 10 + cell.x())), 4);
    }

    void saveWritesThePaintedBytesAndNothingElse() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 7 + 5)); // block 8
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(9, 3));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(9, 3));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 1));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 1));
        form->Save1Click();
        QByteArray expected = world->rom();
        // Cell (9, 3) is index 39, the last byte of Town, and cell (0, 1) is index 10. An error in
        // the row length or the end of the range would move one of them.
        expected[0x400 + 39] = char(8);
        expected[0x400 + 10] = char(8);
        QCOMPARE(world->files().readBytes("rom.gb"), expected);
        QVERIFY(!state().MapChanged);
        QVERIFY(!state().RomChanged);
    }

    void choosingAnotherAreaKeepsTheMap() {
        openTown();
        chooseArea("Hills");
        QCOMPARE(box("SubBox")->currentIndex(), -1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        // With no map chosen in the list, the map shown is still Town and can still be edited.
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QVERIFY(state().MapChanged);
    }

    void tilesPictureMissingShowsThePlatformError() {
        // The blockset offset is the one tileset 1 uses and only the picture is missing, so the
        // failure comes from reading the picture. The tileset number and block count must not have
        // moved on to 5 and 2.
        world->defineTileset(5, "$800", "2", "gone.bmp");
        world->defineMap("Gone", 5, 0x400, 2, 2);
        world->defineArea("Far", {"Gone"});
        form->fillAreaList(state().config.MainIni.ReadSections());
        openTown();
        chooseArea("Far");
        chooseMap("Gone");
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QVERIFY(prompts->last().contains("gone.bmp"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Town"));
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(state().tileset.BlockCount, MapWorld::kBlocks);
        QCOMPARE(palette()->height(), 64 * MapWorld::kBlocks);
    }
    void hintStaysThroughARefusal_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("not in Maps.ini") << "Lost";
        QTest::newRow("too big") << "Big";
        QTest::newRow("tileset not defined") << "Undefined set";
    }
    void hintStaysThroughARefusal() {
        QFETCH(QString, map);
        // This test needs prompts of its own kind, so it builds a second window on the same files.
        // The prompts are declared before the window and thus outlive it.
        HintNotingPrompts noting;
        TMainForm own(world->files().folderPath(), noting);
        own.openRomPath(world->romPath());
        auto* ownMapBox = own.findChild<PaintSurface*>("MapBox");
        // Set after the ROM is opened, because the map view does not exist before its window. The
        // function reads the hint live at each message.
        noting.mapHint = [ownMapBox] { return ownMapBox->statusTip(); };
        auto* main = own.findChild<QComboBox*>("MainBox");
        auto* sub = own.findChild<QComboBox*>("SubBox");
        main->setCurrentIndex(main->findText("Valley"));
        sub->setCurrentIndex(sub->findText("Town"));
        ownMapBox->grab(); // draws the illegal cell of Town: its hint is now the warning
        const QString warning = QStringLiteral("Warning: Map engine detected illegal block(s)!");
        QCOMPARE(ownMapBox->statusTip(), warning);
        sub->setCurrentIndex(sub->findText(map));
        QCOMPARE(noting.shown().size(), 1);
        // The hint must already be in place while the message is up. A load that cleared it first
        // and restored it afterwards would pass the check after the refusal but fail here.
        QCOMPARE(noting.hintsAtMessages, QStringList({warning}));
        QCOMPARE(ownMapBox->statusTip(), warning);
        QCOMPARE(own.state().map.mapHint, warning);
    }

    // A tileset whose picture cannot be read changes nothing: images, offset, count and palette
    // are tileset 1's, and the map goes on being drawn and painted with them.
    void failedTilesetBuildKeepsTheOldTileset() {
        // The offset $900 and the count 200 differ from tileset 1's values, so any part of the new
        // definition taken over before its picture is read would show in the checks below.
        world->defineTileset(6, "$900", "200", "gone.bmp");
        world->defineMap("Broken", 6, 0x500, 4, 2, "Broken comment");
        world->defineArea("Ruins", {"Broken"});
        form->fillAreaList(state().config.MainIni.ReadSections());
        openTown();
        const QImage paletteShown = palette()->grab().toImage();
        chooseArea("Ruins");
        chooseMap("Broken");
        QCOMPARE(prompts->texts(Kind::PlatformError).size(), 1);
        QCOMPARE(state().tileset.BlocksetOffset, MapWorld::kBlocksetOffset);
        QCOMPARE(state().tileset.BlockCount, MapWorld::kBlocks);
        QCOMPARE(state().tileset.CurrentTileset, std::uint8_t(1));
        QCOMPARE(palette()->height(), 64 * MapWorld::kBlocks);
        QCOMPARE(palette()->grab().toImage(), paletteShown);
        QCOMPARE(box("MainBox")->currentText(), QStringLiteral("Valley"));
        QCOMPARE(box("SubBox")->currentText(), QStringLiteral("Town"));

        hover(palette(), QPoint(10, 130));
        // With the new offset kept by mistake, block 3 would read 920 instead of 820.
        QCOMPARE(form->statusText(0), QStringLiteral("Block: 03 Offset: 820"));
        // Chooses block 5 in the fifth palette row and paints with it, to show that the old block
        // images are still usable and not just still counted.
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 4 + 5));
        QTest::mousePress(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QTest::mouseRelease(mapBox(), Qt::LeftButton, {}, cellCentre(0, 0));
        QCOMPARE(state().map.MapData.at(0), char(5));
        QCOMPARE(shown(0, 0), blockColour(5));
    }

    void middlePressPicksLikeTheRight() {
        openTown();
        QTest::mousePress(mapBox(), Qt::MiddleButton, {}, cellCentre(3, 1));
        QTest::mouseRelease(mapBox(), Qt::MiddleButton, {}, cellCentre(3, 1));
        QCOMPARE(state().paint.CurrentBlock, 5);
        auto* strip = form->findChild<QScrollArea*>("BlockPaletteScrollBox");
        // Block 5 starts at y = 256 in the one-column palette. The maximum applies when the strip
        // is too tall to scroll that far.
        QCOMPARE(strip->verticalScrollBar()->value(), std::min(256, strip->verticalScrollBar()->maximum()));
        QVERIFY(!state().paint.Painting);
        QVERIFY(!state().MapChanged);
    }

    void paletteDragHasNoBound() {
        openTown();
        QTest::mousePress(palette(), Qt::LeftButton, {}, QPoint(5, 64 + 5));
        QCOMPARE(state().paint.CurrentBlock, 2);
        // The row comes from a division that rounds towards zero: -70 / 64 is -1, which gives
        // block 0 at 0x800 - 16 = 0x7F0. Rounding down would give -2 and another text.
        QTest::mouseMove(palette(), QPoint(5, -70));
        QCOMPARE(form->statusText(0), QStringLiteral("Block: 00 Offset: 7F0"));
        // Row 20 is block 21, shown as hexadecimal 15, at 0x800 + 20 * 16 = 0x940. The text
        // follows the pointer past the palette's end without any limit.
        QTest::mouseMove(palette(), QPoint(5, 64 * 20 + 3));
        QCOMPARE(form->statusText(0), QStringLiteral("Block: 15 Offset: 940"));
        QTest::mouseRelease(palette(), Qt::LeftButton, {}, QPoint(5, 64 * 20 + 3));
        // Dragging changes only the text. The choice stays with the block that was pressed.
        QCOMPARE(state().paint.CurrentBlock, 2);
    }

    void missingSizeGivesAnEmptyView() {
        // The section has no "Y size". That counts as 0, not as an error, so the map loads without
        // a message and has no cells.
        world->addSection("Maps.Ini", "Flat", {{"Tileset", "1"}, {"Start offset", "$500"}, {"X size", "4"}});
        world->defineArea("Plain", {"Flat"});
        form->fillAreaList(state().config.MainIni.ReadSections());
        openTown();
        chooseArea("Plain");
        chooseMap("Flat");
        QCOMPARE(form->windowTitle(), QStringLiteral("Tolvane - Flat"));
        QCOMPARE(mapBox()->size(), QSize(256, 0));
        QVERIFY(state().map.MapData.isEmpty());
        QVERIFY(prompts->shown().isEmpty());
        // The handler is called directly because a view of height 0 has no point that could be
        // clicked. The point (10, 0) works out to cell (0, 0), which does not exist, so painting
        // must not even begin.
        form->MapBoxMouseDown(Qt::LeftButton, 10, 0);
        QVERIFY(!state().MapChanged);
        QVERIFY(!state().paint.Painting);
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the test slots. The moc file
// is included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
