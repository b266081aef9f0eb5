/*
 * Lets the user change the sixteen tile numbers of one block. A click in the block column copies
 * that block's tiles from the ROM image into m_tileBuffer, left clicks in the edit box change the
 * buffer, and the Update button pushes the buffer to the document as one undo step. The tile to
 * place is kept in the document's CurrentTile, set from the palette or by picking a cell of the
 * edit box. Choosing another block reloads the buffer, so placed tiles that were not written with
 * Update are dropped.
 */
#include "gui/blocks/TBlockEditorForm.h"

#include "core/document/EditorDocument.h"
#include "core/document/commands/RomWritesCommand.h"
#include "core/map/MapDrawing.h"
#include "core/map/TilesetLoader.h"
#include "gui/widgets/GrowingLayout.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;
constexpr int kPaletteWidth = 256;

QScrollArea* makeScrollBox(QWidget* parent, const char* name) {
    auto* box = new QScrollArea(parent);
    box->setObjectName(QLatin1String(name));
    box->setWidgetResizable(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is shown whatever the content's height, so the width arrangeControls reserves for it
    // is always in use.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

PaintSurface* makeSurface(QWidget* parent, const char* name, Qt::CursorShape cursor) {
    auto* surface = new PaintSurface(parent);
    surface->setObjectName(QLatin1String(name));
    surface->setCursor(cursor);
    return surface;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}
} // namespace

TBlockEditorForm::TBlockEditorForm(EditorDocument& document, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setObjectName(QStringLiteral("BlockEditorForm"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing hides the dialog but does not delete it; that is left to its creator or its parent.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // The order matters: FormCreate sizes the surfaces made by buildControls, and arrangeControls
    // sets the window size that the centring below reads from rect().
    buildControls();
    FormCreate();
    arrangeControls();
    // Centred on the screen, not on the main window; a moved dialog keeps its place when shown.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    connect(&m_document, &EditorDocument::blocksChanged, BlockBox, qOverload<>(&QWidget::update));
}

void TBlockEditorForm::buildControls() {
    ScrollBox1 = makeScrollBox(this, "ScrollBox1");
    // Made without a parent because setWidget hands it to the scroll area, which then owns and
    // deletes it. TilePalette is made the same way.
    BlockBox = makeSurface(nullptr, "BlockBox", Qt::PointingHandCursor);
    ScrollBox1->setWidget(BlockBox);
    BlockEditBox = makeSurface(this, "BlockEditBox", Qt::DragMoveCursor);
    TileLabel = makeLabel(this, "TileLabel", QStringLiteral("Tile:"));
    BlockLabel = makeLabel(this, "BlockLabel", QStringLiteral("Block:"));
    AddressLabel = makeLabel(this, "AddressLabel", QStringLiteral("Address:"));
    UpdateButton = new QPushButton(QStringLiteral("Update"), this);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    UpdateButton->setDefault(true);
    ScrollBox2 = makeScrollBox(this, "ScrollBox2");
    TilePalette = makeSurface(nullptr, "TilePalette", Qt::PointingHandCursor);
    ScrollBox2->setWidget(TilePalette);

    connect(BlockBox, &PaintSurface::painting, this, &TBlockEditorForm::BlockBoxPaint);
    connect(BlockBox, &PaintSurface::mousePressed, this, &TBlockEditorForm::BlockBoxMouseDown);
    connect(BlockBox, &PaintSurface::mouseMoved, this, &TBlockEditorForm::BlockBoxMouseMove);
    connect(BlockEditBox, &PaintSurface::painting, this, [this](QPainter& painter, const QRect& region) {
        // The box is one pixel larger than the image each way, so the fill gives that last row and
        // column a background.
        painter.fillRect(region, palette().window());
        painter.drawImage(0, 0, m_editImage);
    });
    connect(BlockEditBox, &PaintSurface::mousePressed, this, &TBlockEditorForm::BlockEditBoxMouseDown);
    connect(TilePalette, &PaintSurface::painting, this, [this](QPainter& painter, const QRect& region) {
        painter.fillRect(region, palette().window());
        painter.drawImage(0, 0, m_tilesCopy);
    });
    connect(TilePalette, &PaintSurface::mousePressed, this, &TBlockEditorForm::TilePaletteMouseDown);
    connect(TilePalette, &PaintSurface::mouseMoved, this, &TBlockEditorForm::TilePaletteMouseMove);
    connect(UpdateButton, &QPushButton::clicked, this, &TBlockEditorForm::UpdateButtonClick);
}

void TBlockEditorForm::FormCreate() {
    const EditorState& state = m_document.state();
    m_editImage = QImage(kBlock, kBlock, QImage::Format_RGB32);
    m_editImage.fill(Qt::black);
    BlockBox->resize(kBlock, kBlock * editableBlockCount(state.tileset));
    // A copy of its own, so the palette keeps showing the tiles as they were when the dialog was
    // built.
    m_tilesCopy = state.tileset.TilesBitmap.copy();
    TilePalette->resize(kPaletteWidth, m_tilesCopy.height());
    setWindowTitle(blockEditorCaption(state.tileset.CurrentTileset));
    // The dialog opens on block 0, set up with the same steps selectBlock takes for a later
    // choice.
    m_blockIndex = 0;
    m_blockAddress = blockAddress(state.tileset, 0);
    LoadTile();
    UpdateTile();
}

// The designed places, with each control at least as large as its text needs in the font in use:
// the labels' column widens for its longest text and pushes the button to the right.
void TBlockEditorForm::arrangeControls() {
    const QFontMetrics metrics(font());
    const int frame = 2 * ScrollBox1->frameWidth();
    const int bar = ScrollBox1->verticalScrollBar()->sizeHint().width();
    ScrollBox1->setGeometry(8, 8, std::max(81, kBlock + bar + frame), 177);
    BlockEditBox->setGeometry(96, 8, kBlock + 1, kBlock + 1);

    // With no editable block the count less one would be -1; block 0 is measured instead.
    const int lastIndex = std::max(0, editableBlockCount(m_document.state().tileset) - 1);
    // 9 is the length of "Address: ", so a label of 15 characters leaves 6 digits to make room
    // for.
    const int addressDigits =
        int(addressLabelText(blockAddress(m_document.state().tileset, lastIndex)).size()) - 9;
    // Digits can differ in width, so the column is measured with the widest one and no number is
    // cut off, whichever digits it has.
    int widestDigit = 0;
    for (QChar c : QStringLiteral("0123456789ABCDEF"))
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(c));
    const int labelWidth =
        std::max({metrics.horizontalAdvance(QStringLiteral("Address: ")) + addressDigits * widestDigit,
                  metrics.horizontalAdvance(QStringLiteral("Block: ")) + 2 * widestDigit,
                  metrics.horizontalAdvance(QStringLiteral("Tile: ")) + 3 * widestDigit}) +
        2;
    const int labelHeight = std::max(13, metrics.height());
    TileLabel->setGeometry(184, 8, labelWidth, labelHeight);
    BlockLabel->setGeometry(184, 32, labelWidth, labelHeight);
    AddressLabel->setGeometry(184, 56, labelWidth, labelHeight);

    // A label column up to 96 pixels wide keeps the button at 288 (184 + 96 + 8); one of 120
    // pushes it to 312.
    const int buttonX = std::max(288, 184 + labelWidth + 8);
    const QSize buttonHint = UpdateButton->sizeHint();
    UpdateButton->setGeometry(buttonX, 8, std::max(73, buttonHint.width()),
                              std::max(63, buttonHint.height()));

    // There is no horizontal bar, so the box must hold the palette's full 256 pixels: a bar of 17
    // and a frame of 2 make it 275 instead of 272.
    const int paletteBoxWidth = std::max(272, kPaletteWidth + bar + frame);
    ScrollBox2->setGeometry(96, 88, paletteBoxWidth, 97);

    // QRect::right() is left + width - 1. At the designed sizes both terms give the same 374: the
    // button ends at 360, plus 14, and the palette box at 367, plus 7. Whichever grows further
    // decides the width.
    const int width =
        std::max({374, UpdateButton->geometry().right() + 14, ScrollBox2->geometry().right() + 7});
    // The user may make the window taller: the block column and the tile palette, which end
    // together at the foot, show more rows. A wider window would show nothing more.
    m_growth = new GrowingLayout(this);
    m_growth->addRow(this, std::min(ScrollBox1->geometry().bottom(), ScrollBox2->geometry().bottom()), 1.0);
    m_growth->setBase({width, 196});
    setMinimumSize(width, 196);
    setMaximumWidth(width);
    resize(width, 196);
}

// Replaces the whole buffer but draws nothing; each caller follows it with UpdateTile to bring the
// edit image in line.
void TBlockEditorForm::LoadTile() {
    const EditorState& state = m_document.state();
    m_tileBuffer = readBlockTiles(state.rom, state.tileset, m_blockIndex);
}

void TBlockEditorForm::SaveTile() {
    const EditorState& state = m_document.state();
    RomWrites writes = blockTilesWrites(state.rom, blockAddress(state.tileset, m_blockIndex), m_tileBuffer);
    // Tiles the ROM holds already are no edit: no step, and the ROM does not count as changed.
    if (!writes.changes(state.rom)) return;
    // The writes are moved into the command, so the comparison with the ROM has to come before
    // this line.
    m_document.push(new RomWritesCommand(m_document, QStringLiteral("Block tiles"), std::move(writes)));
}

void TBlockEditorForm::UpdateTile() {
    const TilesetState& tileset = m_document.state().tileset;
    // Without cut tiles there is nothing to draw from, and the image stays as it was, black after
    // FormCreate.
    if (tileset.cutTiles.empty()) return;
    drawBlockFromTiles(m_editImage, m_tileBuffer.data(), tileset.cutTiles);
    BlockEditBox->update();
}

void TBlockEditorForm::BlockBoxPaint(QPainter& painter, const QRect& region) {
    painter.fillRect(region, palette().window());
    DrawBlocks(painter, m_document.state().tileset, m_document.state().grid, region);
}

// The index must be below editableBlockCount, which BlockBoxMouseDown checks. Index and address
// are set together because LoadTile and SaveTile go by the index, while UpdateButtonClick measures
// the room in the ROM by the address.
void TBlockEditorForm::selectBlock(int index) {
    m_blockIndex = index;
    m_blockAddress = blockAddress(m_document.state().tileset, index);
    LoadTile();
    UpdateTile();
}

void TBlockEditorForm::BlockBoxMouseDown(Qt::MouseButton, int, int y) {
    // Integer division rounds toward zero, so without this test a y just above the column would
    // count as block 0.
    if (y < 0) return;
    const int index = y / kBlock;
    if (index >= editableBlockCount(m_document.state().tileset)) return;
    selectBlock(index);
}

void TBlockEditorForm::BlockBoxMouseMove(int, int y) {
    // FormCreate made the surface as tall as the editable blocks, so this keeps the index among
    // them. Qt goes on reporting moves outside a widget while a button is held.
    if (y < 0 || y >= BlockBox->height()) return;
    const int index = y / kBlock;
    BlockLabel->setText(blockLabelText(index));
    AddressLabel->setText(addressLabelText(blockAddress(m_document.state().tileset, index)));
}

void TBlockEditorForm::TilePaletteMouseMove(int x, int y) {
    const int tile = tileAt(x, y);
    if (tile < 0 || x >= kPaletteWidth) return;
    TileLabel->setText(tileLabelText(tile));
}

void TBlockEditorForm::TilePaletteMouseDown(Qt::MouseButton, int x, int y) {
    const int tile = tileAt(x, y);
    if (tile < 0 || x >= kPaletteWidth) return;
    // Any button chooses the tile; a left click in the edit box then places it.
    m_document.setCurrentTile(tile);
}

// The box is one pixel wider and taller than the block: a click on that last row or column lies
// in no cell and does nothing.
void TBlockEditorForm::BlockEditBoxMouseDown(Qt::MouseButton button, int x, int y) {
    const int cell = blockCellAt(x, y);
    if (cell < 0) return;
    if (button == Qt::LeftButton) {
        // A cell is one byte, so just the low eight bits are kept: tile 0x105 would be placed as
        // 0x05. The ROM image is not touched until Update.
        m_tileBuffer[size_t(cell)] = std::uint8_t(m_document.state().CurrentTile & 0xFF);
        UpdateTile();
    } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
        m_document.setCurrentTile(m_tileBuffer[size_t(cell)]);
    }
}

void TBlockEditorForm::UpdateButtonClick() {
    const EditorState& state = m_document.state();
    // Block 0 is selected at the start even when the tileset has no editable block; then there is
    // nothing to write.
    if (m_blockIndex >= editableBlockCount(state.tileset)) return;
    // The number of the block's 16 bytes that fit in the ROM image. With 10, the tiles are saved,
    // read back, and the warning is given 6; with 0, nothing is saved and the warning is given 16.
    const int stored = storableBlockBytes(state.rom, m_blockAddress);
    if (stored > 0) SaveTile();
    if (stored < 16) {
        // What the ROM could not take is shown as the ROM now holds it, not as placed.
        LoadTile();
        UpdateTile();
        m_prompts.warning(blockPastEndText(m_blockIndex, 16 - stored));
    }
}
