// The block editor driven as a user drives it, on a main window with a map loaded.
#include "core/blocks/BlockTiles.h"
#include "gui/blocks/TBlockEditorForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "support/Hover.h"
#include "support/MainWindowFixture.h"
#include "support/MapWorld.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QtTest>

using Kind = ScriptedPrompts::Kind;

namespace {
// 20 blocks of 16 bytes fill 0x800 to 0x93F. The byte pattern wraps after 256, so the block at
// index 16 has the same tiles as the one at index 0.
constexpr int kBlocks = 20;
constexpr int kOffset = 0x800;
constexpr int kBrokenOffset = 0xA00;
constexpr int kEdgeOffset = 0xFF8; // the ROM is 0x1000 bytes: block 1 half inside, block 2 outside

// Adds full alpha, since pixels read from an opaque grab carry 0xFF there and would otherwise
// compare unequal.
QRgb tile(int t) {
    return TestWorld::tileColor(t) | 0xFF000000u;
}

// Tileset 1: 20 blocks at 0x800, block n made of the tiles 16 (n - 1) to 16 (n - 1) + 15 (mod 256).
// "Town" (6 x 3) uses block 2 in three cells. Tileset 2's picture is missing; tileset 3 runs past
// the end of the ROM.
void buildWorld(MapWorld& world) {
    world.files().writeTiles(QStringLiteral("tiles.bmp"));
    QByteArray blocks;
    for (int i = 0; i < 16 * kBlocks; ++i)
        blocks.append(char(i & 0xFF));
    world.setRomBytes(kOffset, blocks);
    world.defineTileset(1, QString::number(kOffset), QString::number(kBlocks), "tiles.bmp");
    world.defineTileset(2, QString::number(kBrokenOffset), "4", "missing.bmp");
    world.defineTileset(3, QString::number(kEdgeOffset), "2", "tiles.bmp");
    // Cells are stored row by row, 6 to a row. Block 2 goes to row 0 column 1, row 1 column 3 and
    // row 2 column 0; the lone block 3 in the last cell is a neighbour that edits to block 2 must
    // leave alone.
    QByteArray town = filled(18, 1);
    town[1] = char(2);
    town[6 + 3] = char(2);
    town[12 + 0] = char(2);
    town[12 + 5] = char(3);
    world.addMap("Town", 0x400, 6, 3, town);
    world.defineMap("Broken", 2, 0x500, 2, 2);
    // These two cells at 0x600 serve Edge, Tall and Undefined alike; those maps differ in their
    // tileset number.
    world.setRomBytes(0x600, filled(2, 1));
    world.defineMap("Edge", 3, 0x600, 2, 1);
    // 320 pixels give 20 rows of 16 tiles, 320 tiles in all, which is more than one byte can
    // number.
    world.files().writeTiles(QStringLiteral("tall.bmp"), 256, 320);
    world.defineTileset(4, QString::number(kOffset), "2", "tall.bmp");
    world.defineMap("Tall", 4, 0x600, 2, 1);
    // Tileset 9 is given no definition in this world, so choosing this map makes the tileset
    // request fail.
    world.defineMap("Undefined", 9, 0x600, 2, 1);
    world.defineArea("Valley", {"Town", "Broken", "Edge", "Tall", "Undefined"});
}

// The bytes at which two ROM images differ.
QList<int> differingOffsets(const QByteArray& a, const QByteArray& b) {
    QList<int> offsets;
    // Runs to the longer length, so a byte present in one image alone counts as a difference and a
    // grown or cut ROM is noticed.
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) offsets << i;
    return offsets;
}

QImage cellOf(const QImage& view, int c, int r) {
    return view.copy(64 * c, 64 * r, 64, 64).convertToFormat(QImage::Format_RGB32);
}
} // namespace

class TestBlockEditor : public QObject, private MainWindowTest {
    Q_OBJECT

    std::unique_ptr<TBlockEditorForm> editor;

    EditorState& state() { return form->document().stateForEdit(); }
    PaintSurface* mapBox() { return form->findChild<PaintSurface*>("MapBox"); }
    PaintSurface* palette() { return form->findChild<PaintSurface*>("BlockPalette"); }
    template <class T> T* control(const char* name) {
        T* found = editor->findChild<T*>(name);
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QString label(const char* name) { return control<QLabel>(name)->text(); }

    void chooseMap(const QString& name) {
        QComboBox* main = form->findChild<QComboBox*>("MainBox");
        main->setCurrentIndex(main->findText("Valley"));
        QComboBox* sub = form->findChild<QComboBox*>("SubBox");
        sub->setCurrentIndex(sub->findText(name));
    }
    void openEditor() {
        editor = std::make_unique<TBlockEditorForm>(form->document(), *prompts);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }
    void click(const char* surface, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(control<QWidget>(surface), button, Qt::NoModifier, pos);
    }
    // Picks tile t from the palette.
    void pick(int t) { click("TilePalette", QPoint(16 * (t % 16) + 8, 16 * (t / 16) + 8)); }
    // Left-clicks cell c of the edit box.
    void place(int cell) { click("BlockEditBox", QPoint(16 * (cell % 4) + 8, 16 * (cell / 4) + 8)); }
    void selectBlock(int index) { click("BlockBox", QPoint(10, 64 * index + 10)); }

private slots:
    void init() {
        QVERIFY(startWindow({.build = buildWorld}));
        chooseMap("Town");
        QCOMPARE(state().map.MapWidth, 6);
    }
    void cleanup() {
        editor.reset();
        QVERIFY(finishWindow());
    }

    void opensOnTheFirstBlockWithPlainLabels() {
        openEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Block Editor - Tileset 1"));
        QCOMPARE(label("TileLabel"), QStringLiteral("Tile:"));
        QCOMPARE(label("BlockLabel"), QStringLiteral("Block:"));
        QCOMPARE(label("AddressLabel"), QStringLiteral("Address:"));
        QCOMPARE(control<QWidget>("BlockBox")->height(), 64 * kBlocks);
        QCOMPARE(control<QWidget>("TilePalette")->size(), QSize(256, 256));
        QVERIFY(control<QPushButton>("UpdateButton")->isDefault());
        QCOMPARE(editor->blockIndex(), 0);
        QCOMPARE(editor->editImage(), state().tileset.BlockImages[0]);
        const QImage shown = control<QWidget>("BlockEditBox")->grab().toImage();
        // Cells are 16 pixels wide: x = 17 falls in cell 1, and y = 49 in row 3, which starts with
        // cell 12. In the first block cell n holds tile n.
        QCOMPARE(shown.pixel(17, 1), tile(1));
        QCOMPARE(shown.pixel(1, 49), tile(12));
    }

    void hoverLabelsCountBlocksFromZero_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("address");
        QTest::newRow("first block") << 5 << "Block: 00"
                                     << "Address: 800";
        QTest::newRow("its last row") << 63 << "Block: 00"
                                      << "Address: 800";
        QTest::newRow("second block") << 64 << "Block: 01"
                                      << "Address: 810";
        // y = 1054 divided by 64 gives block 16, shown in hex as 10; its address is 0x800 + 16 *
        // 16 = 0x900.
        QTest::newRow("17th block") << 16 * 64 + 30 << "Block: 10"
                                    << "Address: 900";
    }
    void hoverLabelsCountBlocksFromZero() {
        QFETCH(int, y);
        QFETCH(QString, block);
        QFETCH(QString, address);
        openEditor();
        hover(control<QWidget>("BlockBox"), QPoint(20, y));
        QCOMPARE(label("BlockLabel"), block);
        QCOMPARE(label("AddressLabel"), address);
        QCOMPARE(label("TileLabel"), QStringLiteral("Tile:"));
    }

    void hoverOverThePaletteNamesTheTile_data() {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QString>("text");
        QTest::newRow("first") << QPoint(0, 0) << "Tile: 00";
        // Position (31, 16) is the last pixel of column 1 in the first row of pixels of tile row
        // 1: 16 * 1 + 1 = 0x11.
        QTest::newRow("0x11") << QPoint(16 + 15, 16) << "Tile: 11";
        QTest::newRow("last") << QPoint(255, 255) << "Tile: FF";
    }
    void hoverOverThePaletteNamesTheTile() {
        QFETCH(QPoint, pos);
        QFETCH(QString, text);
        openEditor();
        hover(control<QWidget>("TilePalette"), pos);
        QCOMPARE(label("TileLabel"), text);
    }

    void pickedTilesArePlacedAndRightOrMiddleClickPicks() {
        openEditor();
        pick(0x25);
        QCOMPARE(state().CurrentTile, 0x25);
        place(9);
        QCOMPARE(editor->tileBuffer()[9], quint8(0x25));
        // Cell 9 is column 1, row 2 of the 4 x 4 box, so its picture starts at (16, 32).
        QCOMPARE(control<QWidget>("BlockEditBox")->grab().toImage().pixel(16 + 3, 32 + 3), tile(0x25));
        // Picking from a cell copies it onto other cells.
        click("BlockEditBox", QPoint(3, 3), Qt::RightButton);
        QCOMPARE(state().CurrentTile, 0);
        place(15);
        // x = 35 lies in column 2 of the top row, cell 2, which still holds its original tile 2.
        click("BlockEditBox", QPoint(16 * 2 + 3, 3), Qt::MiddleButton);
        QCOMPARE(state().CurrentTile, 2);
        place(14);
        QCOMPARE(editor->tileBuffer()[15], quint8(0));
        QCOMPARE(editor->tileBuffer()[14], quint8(2));
        // Nothing reaches the ROM before Update.
        QCOMPARE(state().rom.bytes(), world->rom());
        QVERIFY(!state().RomChanged);
    }

    void theLastPixelRowAndColumnLieInNoCell_data() {
        QTest::addColumn<QPoint>("pos");
        // The cells span pixels 0 to 63. Dividing without a bounds check would turn (64, 10) into
        // column 4, which is cell 4 of the next row, and (10, 64) into cell 16, one past the last.
        QTest::newRow("column 64") << QPoint(64, 10);
        QTest::newRow("row 64") << QPoint(10, 64);
        QTest::newRow("corner") << QPoint(64, 64);
    }
    void theLastPixelRowAndColumnLieInNoCell() {
        QFETCH(QPoint, pos);
        openEditor();
        // The first block holds tiles 0 to 15, so 0x77 makes a stray placement show in the buffer
        // and a stray pick show in CurrentTile.
        pick(0x77);
        const BlockTiles before = editor->tileBuffer();
        click("BlockEditBox", pos);
        QCOMPARE(editor->tileBuffer(), before);
        click("BlockEditBox", pos, Qt::RightButton);
        QCOMPARE(state().CurrentTile, 0x77);
    }

    void currentTileStartsAtZeroAndOutlivesTheWindow() {
        QCOMPARE(state().CurrentTile, 0);
        openEditor();
        // Cell 5 starts with tile 5, so finding 0 there afterwards proves that the initial current
        // tile was really placed.
        place(5);
        QCOMPARE(editor->tileBuffer()[5], quint8(0));
        pick(0x42);
        editor->close();
        openEditor();
        QCOMPARE(editor->tileBuffer()[5], quint8(5)); // read afresh: the change was never written
        place(5);
        QCOMPARE(editor->tileBuffer()[5], quint8(0x42));
    }

    void selectingAnotherBlockDropsUnwrittenCells() {
        openEditor();
        pick(0x99);
        place(0);
        selectBlock(3);
        QCOMPARE(editor->blockIndex(), 3);
        // Block 3 starts with tile 16 * 3 = 48. Going back to block 0 must give tile 0 again
        // rather than the 0x99 placed there.
        QCOMPARE(editor->tileBuffer()[0], quint8(48));
        QCOMPARE(editor->editImage(), state().tileset.BlockImages[3]);
        selectBlock(0);
        QCOMPARE(editor->tileBuffer()[0], quint8(0));
    }

    void updateChangesTheBlockEverywhereAndUndoRestoresIt() {
        const QImage mapBefore = mapBox()->grab().toImage();
        const QImage paletteBefore = palette()->grab().toImage();
        openEditor();
        selectBlock(1);
        pick(0x30);
        place(0);
        place(15);
        QTest::mouseClick(control<QPushButton>("UpdateButton"), Qt::LeftButton);

        const QList<int> changed = differingOffsets(world->rom(), state().rom.bytes());
        QCOMPARE(changed, QList<int>({kOffset + 16, kOffset + 31}));
        QVERIFY(state().RomChanged);
        QVERIFY(!state().MapChanged);
        QCOMPARE(state().tileset.BlockImages[1], editor->editImage());

        const QImage mapAfter = mapBox()->grab().toImage();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 6; ++c) {
                const bool usesBlock2 = state().map.MapData[size_t(6 * r + c)] == 2;
                if (usesBlock2) {
                    QCOMPARE(mapAfter.pixel(64 * c + 3, 64 * r + 3), tile(0x30));
                    QCOMPARE(mapAfter.pixel(64 * c + 60, 64 * r + 60), tile(0x30));
                    QCOMPARE(mapAfter.pixel(64 * c + 20, 64 * r + 3), tile(17));
                } else {
                    QCOMPARE(cellOf(mapAfter, c, r), cellOf(mapBefore, c, r));
                }
            }
        }
        QCOMPARE(palette()->grab().toImage().pixel(3, 64 + 3), tile(0x30));
        QCOMPARE(control<QWidget>("BlockBox")->grab().toImage().pixel(3, 64 + 3), tile(0x30));

        QVERIFY(form->document().romHistory().canUndo());
        form->document().undo();
        QCOMPARE(state().rom.bytes(), world->rom());
        QCOMPARE(mapBox()->grab().toImage(), mapBefore);
        QCOMPARE(palette()->grab().toImage(), paletteBefore);
        form->document().redo();
        QCOMPARE(differingOffsets(world->rom(), state().rom.bytes()), changed);
        QCOMPARE(mapBox()->grab().toImage(), mapAfter);
    }

    // An Update that changes no byte is no edit: no step, no mark, and the edit made before it
    // stays the one the next undo takes back.
    void updateWithNothingChangedMakesNoStep_data() {
        QTest::addColumn<bool>("placeTheSameTile");
        QTest::newRow("untouched") << false;
        QTest::newRow("a cell given the tile it held") << true;
    }
    void updateWithNothingChangedMakesNoStep() {
        QFETCH(bool, placeTheSameTile);
        openEditor();
        selectBlock(2);
        pick(0x30);
        place(3);
        QTest::keyClick(editor.get(), Qt::Key_Return);
        const QByteArray edited = state().rom.bytes();
        QCOMPARE(form->document().romHistory().count(), 1);
        // As if saved: the second Update alone decides the mark.
        state().RomChanged = false;
        form->document().notifyFlagsChanged();
        QVERIFY(!form->windowTitle().contains('*'));

        selectBlock(1);
        if (placeTheSameTile) {
            click("BlockEditBox", QPoint(8 + 16, 8), Qt::RightButton);
            place(1);
        }
        QTest::keyClick(editor.get(), Qt::Key_Return);
        QCOMPARE(state().rom.bytes(), edited);
        QVERIFY(!state().RomChanged);
        QVERIFY(!form->windowTitle().contains('*'));
        QCOMPARE(form->document().romHistory().count(), 1);
        QCOMPARE(form->document().undoText(), QStringLiteral("Block tiles"));
        form->document().undo();
        QCOMPARE(state().rom.bytes(), world->rom());
    }

    // A failed request leaves the tileset as it was, images, BlocksetOffset and BlockCount: the
    // editor edits tileset 1.
    void aFailedTilesetRequestNeverMakesItsBlocksEditable_data() {
        QTest::addColumn<QString>("map");
        QTest::newRow("tiles picture missing") << "Broken";
        QTest::newRow("tileset not defined") << "Undefined";
    }
    void aFailedTilesetRequestNeverMakesItsBlocksEditable() {
        QFETCH(QString, map);
        chooseMap(map);
        QCOMPARE(prompts->shown().size(), 1);
        // Town was loaded in init with tileset 1, and these values must survive the failed
        // request. Otherwise the editor could show one tileset's blocks and write to another's
        // address.
        QCOMPARE(state().tileset.BlocksetOffset, 0x800);
        QCOMPARE(state().tileset.BlockCount, kBlocks);
        QCOMPARE(state().tileset.CurrentTileset, quint8(1));
        openEditor();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Block Editor - Tileset 1"));
        QCOMPARE(control<QWidget>("BlockBox")->height(), 64 * kBlocks);
        hover(control<QWidget>("BlockBox"), QPoint(5, 5));
        QCOMPARE(label("AddressLabel"), QStringLiteral("Address: 800"));
        QCOMPARE(editor->tileBuffer()[1], quint8(1));
        pick(0x55);
        place(0);
        QTest::mouseClick(control<QPushButton>("UpdateButton"), Qt::LeftButton);
        // One changed byte at 0x800 shows that the write went to tileset 1's first cell and
        // nowhere else.
        QCOMPARE(differingOffsets(world->rom(), state().rom.bytes()), QList<int>({kOffset}));
    }

    void aBlockPartlyPastTheEndIsWrittenWhereItFits() {
        chooseMap("Edge");
        QCOMPARE(state().tileset.CurrentTileset, quint8(3));
        const QByteArray rom = world->rom();
        const quint8 lastByte = quint8(rom[rom.size() - 1]);
        openEditor();
        // Cells past the end show the stand-in the block image was built with.
        QCOMPARE(editor->tileBuffer()[7], quint8(rom[kEdgeOffset + 7]));
        QCOMPARE(editor->tileBuffer()[8], lastByte);
        QCOMPARE(editor->editImage(), state().tileset.BlockImages[0]);
        pick(0x66);
        place(0);
        place(12);
        QTest::mouseClick(control<QPushButton>("UpdateButton"), Qt::LeftButton);
        QCOMPARE(state().rom.size(), qint64(rom.size()));
        QCOMPARE(differingOffsets(rom, state().rom.bytes()), QList<int>({kEdgeOffset}));
        QCOMPARE(prompts->texts(Kind::Warning),
                 QStringList({"Block 00 ends past the end of the ROM image: 8 of its 16 tiles cannot be "
                              "stored and were not written."}));
        QCOMPARE(editor->tileBuffer()[0], quint8(0x66));
        QCOMPARE(editor->tileBuffer()[12], lastByte);
        QCOMPARE(state().tileset.BlockImages[0], editor->editImage());

        // Wholly outside: nothing written, no undo step, nothing marked.
        prompts->clear();
        form->document().undo();
        state().RomChanged = false;
        selectBlock(1);
        place(3);
        QTest::mouseClick(control<QPushButton>("UpdateButton"), Qt::LeftButton);
        QCOMPARE(state().rom.bytes(), rom);
        QVERIFY(!state().RomChanged);
        QCOMPARE(form->document().romHistory().index(), 0);
        QCOMPARE(prompts->texts(Kind::Warning).size(), 1);
    }

    void aTileBelowRow16IsPlacedModulo256() {
        chooseMap("Tall");
        openEditor();
        QCOMPARE(control<QWidget>("TilePalette")->height(), 320);
        hover(control<QWidget>("TilePalette"), QPoint(16 * 3 + 2, 16 * 17 + 2));
        // Row 17, column 3 is tile 16 * 17 + 3 = 275, or 0x113. The label gives the full number,
        // but a block cell is one byte, so 275 - 256 = 0x13 is placed.
        QCOMPARE(label("TileLabel"), QStringLiteral("Tile: 113"));
        click("TilePalette", QPoint(16 * 3 + 2, 16 * 17 + 2));
        place(6);
        QCOMPARE(editor->tileBuffer()[6], quint8(0x13));
    }

    void ctrlBOpensTheEditorModally() {
        QString caption;
        // A modal dialog holds up the key click until it closes, so the check is queued first and
        // runs in the dialog's own event loop, where it notes the title and closes it. With no
        // dialog open the caption stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&caption] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            caption = modal->windowTitle();
            modal->close();
        });
        QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(caption, QStringLiteral("Block Editor - Tileset 1"));
    }

    // Opened at its designed size, the window can be made taller: the block column and the tile
    // palette show more rows, everything else stays where it was. Wider would show nothing more.
    void aTallerWindowShowsMoreBlocks() {
        openEditor();
        auto* column = control<QScrollArea>("ScrollBox1");
        auto* tiles = control<QScrollArea>("ScrollBox2");
        const QSize start = editor->size();
        QCOMPARE(start.height(), 196);
        QCOMPARE(editor->minimumSize(), start);
        QCOMPARE(column->height(), 177);
        QCOMPARE(tiles->height(), 97);
        QMap<QString, QRect> placed;
        for (QWidget* w : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            placed[w->objectName()] = w->geometry();
        const auto blocksInSight = [&] { return column->viewport()->height() / 64; };
        const int blocksAtStart = blocksInSight();
        QCOMPARE(blocksAtStart, 2);
        const QRect sixthBlock(0, 5 * 64, 64, 64);
        QVERIFY(!control<QWidget>("BlockBox")->visibleRegion().boundingRect().contains(sixthBlock));

        editor->resize(start + QSize(300, 256));
        QCOMPARE(editor->size(), start + QSize(0, 256));
        QCOMPARE(column->height(), 177 + 256);
        QCOMPARE(tiles->height(), 97 + 256);
        QCOMPARE(blocksInSight(), blocksAtStart + 4);
        QVERIFY(control<QWidget>("BlockBox")->visibleRegion().boundingRect().contains(sixthBlock));
        for (const char* name : {"BlockEditBox", "TileLabel", "BlockLabel", "AddressLabel", "UpdateButton"})
            QCOMPARE(control<QWidget>(name)->geometry(), placed[QLatin1String(name)]);
        QCOMPARE(column->pos(), placed["ScrollBox1"].topLeft());
        QCOMPARE(tiles->pos(), placed["ScrollBox2"].topLeft());
        selectBlock(5);
        QCOMPARE(editor->blockIndex(), 5);

        // Back at the start size every control is where it was; smaller is not possible.
        editor->resize(start - QSize(40, 40));
        QCOMPARE(editor->size(), start);
        for (QWidget* w : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QCOMPARE(w->geometry(), placed[w->objectName()]);
    }
};

QTEST_MAIN(TestBlockEditor)
#include "tst_blockeditor.moc"
