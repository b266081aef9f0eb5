// The main window's block palette: its width beside the map view, its columns, the chosen block.
#include "gui/mainwindow/TMainForm.h"

#include "core/map/TilesetState.h"
#include "gui/widgets/PaintSurface.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>
#include <functional>

namespace {
// The palette's designed width: one column of blocks and the scroll bar.
constexpr int kPaletteWidth = 81;
constexpr int kBlock = TilesetState::kBlockSize;

// Runs a function whenever the watched widget is resized.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* watched, std::function<void()> resized)
        : QObject(watched), m_resized(std::move(resized)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) m_resized();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_resized;
};
} // namespace

void TMainForm::watchMapPageWidth() {
    // Called while the window still has its designed size, before any kept geometry.
    m_designedWidth = width();
    new ResizeWatcher(TabSheet1, [this] { fitPaletteToWidth(); });
}

void TMainForm::fitPaletteToWidth() {
    const int bar = BlockPaletteScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                BlockPaletteScrollBox);
    // The map page's room right of its tool bar, which the map area and the palette share.
    const int room = TabSheet1->width() - (MapTools1 ? MapTools1->sizeHint().width() : 0);
    int width = kPaletteWidth;
    if (MapScrollBox->isVisibleTo(TabSheet1)) {
        const bool mapScrolls = MapBox->height() > TabSheet1->height();
        const int mapNeeds = MapBox->width() + (mapScrolls ? bar : 0);
        // Never less than the map area of the designed window, so that a window of the designed
        // size (or smaller) looks as designed whatever the map's size.
        const int designedMapArea = m_designedWidth - (this->width() - room) - kPaletteWidth;
        const int mapArea = std::min(std::max(mapNeeds, designedMapArea), room - kPaletteWidth);
        width = std::max(kPaletteWidth, room - mapArea);
    }
    // Bounds, not a fixed width, so that the window can still be made narrower; its next resize
    // fits the palette again.
    BlockPaletteScrollBox->setMinimumWidth(kPaletteWidth);
    BlockPaletteScrollBox->setMaximumWidth(width);
    MapScrollBox->parentWidget()->setMaximumWidth(width > kPaletteWidth ? room - width : QWIDGETSIZE_MAX);
    // Room is kept for the scroll bar, so the columns do not change when it comes or goes.
    m_paletteColumns = std::max(1, (width - std::max(bar, kPaletteWidth - kBlock)) / kBlock);
    // A hidden palette (no map) keeps its empty size until a tileset is shown.
    if (!BlockPaletteScrollBox->isVisibleTo(TabSheet1)) return;
    const int count = std::clamp(m_state.tileset.BlockCount, 0, int(TilesetState::kSlotCount));
    const int rows = (count + m_paletteColumns - 1) / m_paletteColumns;
    BlockPalette->resize(kBlock * std::min(m_paletteColumns, std::max(count, 1)), kBlock * rows);
    BlockPalette->update();
    // More or fewer columns move the chosen block's row: its frame stays in view.
    scrollPaletteToChosenBlock();
}

void TMainForm::scrollPaletteToChosenBlock() {
    const int chosen = m_state.paint.CurrentBlock;
    if (chosen < 1 || chosen > m_state.tileset.BlockCount) return;
    if (!BlockPaletteScrollBox->isVisibleTo(this)) return;
    const int index = chosen - 1;
    const int column = index % m_paletteColumns;
    const int row = index / m_paletteColumns;
    // The whole block, scrolling only as far as that needs.
    BlockPaletteScrollBox->ensureVisible(kBlock * column + kBlock / 2, kBlock * row + kBlock / 2, kBlock / 2,
                                         kBlock / 2);
}

void TMainForm::fillPaletteRowEnd(QPainter& painter, const QRect& region) {
    const int count = std::clamp(m_state.tileset.BlockCount, 0, int(TilesetState::kSlotCount));
    const int used = count % m_paletteColumns;
    if (used == 0) return;
    const QRect rest(kBlock * used, kBlock * (count / m_paletteColumns), kBlock * (m_paletteColumns - used),
                     kBlock);
    painter.fillRect(rest.intersected(region), BlockPalette->palette().color(QPalette::Window));
}

void TMainForm::showChosenBlock() {
    BlockPalette->update();
}
