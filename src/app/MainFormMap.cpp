// The main window's map engine commands: tileset, map load, area and map lists, painting.
#include "app/PaintSurface.h"
#include "app/Prompts.h"
#include "app/SortedLists.h"
#include "app/TMainForm.h"
#include "events/EventPage.h"
#include "map/AreaMaps.h"
#include "map/MapDrawing.h"
#include "map/MapEngine.h"
#include "map/MapLoader.h"
#include "map/MapPainting.h"
#include "map/TilesetLoader.h"
#include "wild/WildPage.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace {
// A view cannot be larger than a widget may be; a map wider than that is cut off on screen.
int viewExtent(std::int32_t blocks) {
    // The product is formed in 64 bits, since a large block count would overflow 32 before the
    // clamp could act. A negative count gives 0.
    return int(std::clamp<std::int64_t>(std::int64_t(TilesetState::kBlockSize) * blocks, 0, QWIDGETSIZE_MAX));
}
} // namespace

// Returns true when the block images of tileset n are ready, whether built now or earlier. On
// false the user has already seen the error, so callers add no message of their own.
bool TMainForm::LoadTileset(std::uint8_t n) {
    const TilesetRequest request = requestTileset(m_state, n);
    if (request.outcome == TilesetRequest::Outcome::AlreadyBuilt) return true;
    if (request.outcome == TilesetRequest::Outcome::NotDefined) {
        m_prompts.error(request.message);
        return false;
    }
    setStatusText(loadingTilesetText(n));
    buildBlockImages(m_state, n);
    BlockPaletteScrollBox->show();
    BlockPalette->resize(TilesetState::kBlockSize, viewExtent(m_state.tileset.BlockCount));
    BlockPalette->update();
    SaveTilesetPic1->setEnabled(true);
    BlockEditor1->setEnabled(true);
    setStatusText(tilesetLoadedText(n));
    return true;
}

// The steps run from those that can refuse to those that change the window: unsaved edits, the
// map's numbers, its tileset, its bytes, then the views and pages. Cancel leaves the current map
// and its edits as they are.
void TMainForm::LoadMap(const QString& name) {
    if (m_state.MapChanged) {
        const Prompts::Answer answer = m_prompts.confirm(QStringLiteral("Accept changes?"));
        if (answer == Prompts::Answer::Cancel) return;
        // Without a loaded map there is no place in the ROM the bytes belong to.
        if (answer == Prompts::Answer::Yes && m_state.map.isLoaded()) SaveMap(m_state);
    }
    // Checked ahead of the tileset, so a map refused here does not replace the tileset on display.
    if (const MapReadResult refusal = checkMapNumbers(m_state, name); !refusal.ok()) {
        m_prompts.warning(refusal.warning);
        return;
    }
    // LoadTileset() has reported its own failure, hence the silent return.
    if (!LoadTileset(mapTileset(m_state, name))) return;
    const MapReadResult read = readMap(m_state, name);
    // Placed before the test of the result, so the hints are refreshed after a failed read too.
    refreshViewHints();
    if (!read.ok()) {
        m_prompts.warning(read.warning);
        return;
    }
    MapBox->resize(viewExtent(m_state.map.MapWidth), viewExtent(m_state.map.MapHeight));
    MapScrollBox->show();
    eventPage().LoadEvents(name);
    wildPage().LoadPokemon(name);
    // Reached only past every early return: a map that was refused or could not be read is never
    // committed. The pages before it are given the name directly.
    commitMapLoad(m_state, name);
    setWindowTitle(windowCaptionFor(name));
    SaveMapPic1->setEnabled(true);
    eventPage().hidePropertyWindows();
    MapBox->update();
}

void TMainForm::MainBoxClick() {
    // A replaced area list selects nothing; the map list then keeps its entries.
    if (MainBox->currentIndex() < 0) return;
    SubBox->setEnabled(true);
    {
        // Clearing would otherwise signal a change of selection. setSortedItems() blocks the
        // signals again for its own work.
        const QSignalBlocker blocker(SubBox);
        SubBox->clear();
    }
    setSortedItems(SubBox, mapsOfArea(m_state.config.MainIni, MainBox->currentText()));
}

void TMainForm::SubBoxChange() {
    // Emptying or clearing the list selects nothing; only a chosen entry loads.
    if (SubBox->currentIndex() < 0) return;
    // The tab in front is remembered across the load, so choosing another map does not move the
    // user to a different page.
    const int page = PageControl1->currentIndex();
    LoadMap(SubBox->currentText());
    PageControl1->setCurrentIndex(page);
}

void TMainForm::MapBoxPaint(QPainter& painter, const QRect& region) {
    // Drawing can change the map hint. Comparing it before and after limits the refresh to real
    // changes instead of one a paint.
    const QString hintBefore = m_state.map.mapHint;
    DrawMap(painter, region, m_state, MapBox->palette().color(QPalette::Button));
    if (m_state.map.mapHint != hintBefore) refreshViewHints();
}

void TMainForm::BlockPalettePaint(QPainter& painter, const QRect& region) {
    DrawBlocks(painter, m_state, region);
    SaveTilesetPic1->setEnabled(true);
}

void TMainForm::MapBoxMouseMove(int x, int y) {
    // Without a cell under the mouse the status text stays and nothing is painted.
    const std::optional<MapCell> cell = hoverCell(m_state, x, y);
    if (!cell) return;
    setStatusText(mapCellStatusText(m_state, *cell));
    if (const std::optional<QRect> changed = dragPaint(m_state, x, y)) MapBox->update(*changed);
}

// The left button paints. The right and middle buttons pick up the block under the mouse and
// scroll the palette to it.
void TMainForm::MapBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        if (const std::optional<QRect> changed = pressPaint(m_state, x, y)) MapBox->update(*changed);
        return;
    }
    if (button != Qt::RightButton && button != Qt::MiddleButton) return;
    if (const std::optional<int> block = pickFromMap(m_state, x, y))
        BlockPaletteScrollBox->verticalScrollBar()->setValue(paletteScrollFor(*block));
}

void TMainForm::MapBoxMouseUp(Qt::MouseButton, int, int) {
    // Releasing whichever button ends the painting that MapBoxMouseMove() continues.
    m_state.paint.Painting = false;
}

void TMainForm::BlockPaletteMouseMove(int, int y) {
    setStatusText(paletteStatusText(m_state, y));
}

void TMainForm::BlockPaletteMouseDown(Qt::MouseButton, int, int y) {
    pickFromPalette(m_state, y);
}
