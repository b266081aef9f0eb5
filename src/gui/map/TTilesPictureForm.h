#pragma once

#include "core/map/TilesFromRom.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class ToolHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Makes a tileset's tiles picture from the tile graphics in the ROM: the tileset's keys as
// fields, a preview that follows every change, and Make, which writes the picture and the keys
// and lets the loaded map redraw with it. Page Up and Page Down (and the wheel over the preview)
// move the offset by a tile, with Shift by 16 tiles, to browse the ROM for graphics.
class TTilesPictureForm : public QDialog {
    Q_OBJECT
public:
    // Opens on tileset n. After each Make, made is called with the tileset's number, once the
    // loaded map redraws with the new picture.
    TTilesPictureForm(ToolHost& host, std::uint8_t n, std::function<void(std::uint8_t)> made = {});

    void TilesetBoxChange();
    void FieldChange();
    void MakeButtonClick();
    // Moves the offset by steps (negative: back), never below 0: a step is a tile (16 bytes).
    void stepOffset(int steps);

    QComboBox* TilesetBox = nullptr;
    QLineEdit* OffsetEdit = nullptr;
    QCheckBox* CompressedBox = nullptr;
    QLineEdit* CountEdit = nullptr;
    QLineEdit* PaletteMapEdit = nullptr;
    QLineEdit* ColoursEdit = nullptr;
    QLineEdit* PalettesEdit = nullptr;
    QLineEdit* TilesEdit = nullptr;
    QComboBox* ZoomBox = nullptr;
    QLabel* PreviewBox = nullptr;
    QLabel* HintLabel = nullptr;
    QLabel* MessageLabel = nullptr;
    QPushButton* MakeButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillTilesets(std::uint8_t n);
    void showKeys(const TilesKeyTexts& texts);
    TilesKeyTexts fieldTexts() const;
    std::uint8_t tileset() const;
    void showMessage(const QString& text, bool problem);

    ToolHost& m_host;
    std::function<void(std::uint8_t)> m_made;
    QImage m_preview;
    bool m_filling = false;
    int m_wheelDelta = 0; // of the wheel turned over the preview, short of a whole notch
};
