#pragma once

#include "core/blocks/BlockTiles.h"

#include <QDialog>
#include <QImage>

class EditorDocument;
class GrowingLayout;
class Prompts;
class PaintSurface;
class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

// The block editor: changes the 16 tile numbers of one block of the loaded tileset. Modal;
// created at each use. The block shown and its cells live only as long as the window.
class TBlockEditorForm : public QDialog {
    Q_OBJECT
public:
    TBlockEditorForm(EditorDocument& document, Prompts& prompts, QWidget* parent = nullptr);

    // Reads and writes the block being edited (BlockAddress) in the ROM image.
    void LoadTile();
    void SaveTile();
    // Redraws the edit image from TileBuffer.
    void UpdateTile();

    void BlockBoxPaint(QPainter& painter, const QRect& region);
    void BlockBoxMouseDown(Qt::MouseButton button, int x, int y);
    void BlockBoxMouseMove(int x, int y);
    void TilePaletteMouseDown(Qt::MouseButton button, int x, int y);
    void TilePaletteMouseMove(int x, int y);
    void BlockEditBoxMouseDown(Qt::MouseButton button, int x, int y);
    void UpdateButtonClick();

    int blockIndex() const { return m_blockIndex; }
    const BlockTiles& tileBuffer() const { return m_tileBuffer; }
    const QImage& editImage() const { return m_editImage; }

    QScrollArea* ScrollBox1 = nullptr;
    PaintSurface* BlockBox = nullptr;
    PaintSurface* BlockEditBox = nullptr;
    QLabel* TileLabel = nullptr;
    QLabel* BlockLabel = nullptr;
    QLabel* AddressLabel = nullptr;
    QPushButton* UpdateButton = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    PaintSurface* TilePalette = nullptr;

private:
    void FormCreate();
    void buildControls();
    void arrangeControls();
    void selectBlock(int index);

    EditorDocument& m_document;
    Prompts& m_prompts;
    GrowingLayout* m_growth = nullptr;

    int m_blockIndex = 0;
    std::int64_t m_blockAddress = 0;
    BlockTiles m_tileBuffer{};
    QImage m_editImage;
    QImage m_tilesCopy;
};
