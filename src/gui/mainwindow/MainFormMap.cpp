// The main window's map engine commands: tileset, map load, area and map lists, painting.
#include "core/document/MapEditing.h"
#include "core/document/MapSession.h"
#include "core/document/MapTest.h"
#include "core/map/AreaMaps.h"
#include "core/map/MapDrawing.h"
#include "core/map/MapLoader.h"
#include "core/map/MapPainting.h"
#include "core/map/MapZoom.h"
#include "core/map/TilesetLoader.h"
#include "gui/events/EventPage.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/SortedLists.h"
#include "gui/wild/WildPage.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace {
// A view cannot be larger than a widget may be; a map wider than that is cut off on screen.
int viewExtent(std::int32_t blocks) {
    // Multiplied in 64 bits, so that a huge block count cannot overflow before it is clamped; a
    // negative count gives 0.
    return int(std::clamp<std::int64_t>(std::int64_t(TilesetState::kBlockSize) * blocks, 0, QWIDGETSIZE_MAX));
}
} // namespace

// Needs the map's sizes already in m_state, since the content size is worked out from them.
void TMainForm::showMapView() {
    MapBox->setContentSize(QSize(viewExtent(m_state.map.MapWidth), viewExtent(m_state.map.MapHeight)));
    MapScrollBox->show();
    fitPaletteToWidth();
}

// Returns false only for a tileset that is not defined, after telling the user. One already built
// returns true at once and leaves the palette, the status text and the commands as they are.
bool TMainForm::showTileset(const TilesetReport& report) {
    if (report.outcome == TilesetReport::Outcome::AlreadyBuilt) return true;
    if (report.outcome == TilesetReport::Outcome::NotDefined) {
        m_prompts.error(report.message);
        return false;
    }
    setStatusText(loadingTilesetText(report.tileset));
    BlockPaletteScrollBox->show();
    // Sized as a single column first, one block wide and BlockCount blocks high; fitPaletteToWidth
    // then runs with the new tileset's count in place.
    BlockPalette->resize(TilesetState::kBlockSize, viewExtent(m_state.tileset.BlockCount));
    fitPaletteToWidth();
    SaveTilesetPic1->setEnabled(true);
    BlockEditor1->setEnabled(true);
    setStatusText(tilesetLoadedText(report.tileset));
    // Painting would place another block than the one picked: the user is told.
    if (report.droppedBlock > 0) DisplayHint(droppedBlockText(report, m_state.tileset.BlockCount));
    return true;
}

// The caption is what tells a map under test from a listed one, so a change to kTestMapCaption's
// use must keep this comparison true.
QString TMainForm::shownMapName() const {
    return m_caption == QLatin1String(kTestMapCaption) ? QStringLiteral("the map under test")
                                                       : m_state.map.CurrentMapName;
}

// The one arg call fills both places of %1 with the map's name.
QString TMainForm::acceptChangesDetail() const {
    const QString map = shownMapName();
    return QStringLiteral("Yes keeps the edits of %1 in the open ROM (written to the file on Save); No "
                          "discards them; Cancel stays on %1.")
        .arg(map);
}

// Loads the map and returns whether it is now the loaded one. m_refusedMap holds the name from the
// start and is cleared on success or when the map is not defined, so a load refused for another
// reason leaves it naming the map that was tried.
bool TMainForm::LoadMap(const QString& name) {
    m_refusedMap = name;
    AcceptAnswer answer = AcceptAnswer::No;
    if (m_document.needsAcceptQuestion()) {
        // Asked only for a load that will go ahead: a refused one changes nothing.
        const MapLoadReport check = m_document.checkMapLoad(name);
        if (!check.ok()) {
            if (check.outcome == MapLoadReport::Outcome::NotFound) m_refusedMap.clear();
            // The lists go back to the loaded map before the report is shown, because showMapLoad
            // throws when the report carries an error.
            showLoadedMapInLists();
            showMapLoad(check);
            return false;
        }
        const Prompts::Answer asked =
            m_prompts.confirm(QStringLiteral("Accept changes?"), acceptChangesDetail());
        if (asked == Prompts::Answer::Cancel) {
            showLoadedMapInLists();
            return false;
        }
        // No needs no branch: it is the value answer starts with, as it is when there was nothing
        // to ask.
        if (asked == Prompts::Answer::Yes) answer = AcceptAnswer::Yes;
    }
    const MapLoadReport report = m_document.loadMap(name, answer);
    showListedMapLoad(report);
    return report.ok();
}

// Settles m_refusedMap and the lists before showMapLoad, which may throw; after a throw the lists
// already agree with the map that is loaded.
void TMainForm::showListedMapLoad(const MapLoadReport& report) {
    // A map that is not defined names no tileset whose picture Make Tiles Picture could make.
    if (report.ok() || report.outcome == MapLoadReport::Outcome::NotFound) m_refusedMap.clear();
    if (report.ok())
        rememberListedMap();
    else
        showLoadedMapInLists();
    showMapLoad(report);
}

// Failures leave early, in the order error, undefined tileset, other refusal, so the view, the
// pages and the caption change only for a map that did load.
void TMainForm::showMapLoad(const MapLoadReport& report) {
    using Outcome = MapLoadReport::Outcome;
    if (report.error) throw *report.error;
    if (report.outcome == Outcome::TilesetNotDefined) {
        m_prompts.error(report.message);
        return;
    }
    if (!report.ok()) {
        m_prompts.warning(report.message);
        return;
    }
    showTileset(report.tileset);
    refreshViewHints();
    showMapView();
    eventPage().showLoadedEvents(report.hasEventTables);
    wildPage().showLoadedSlots(report.wild);
    setCaption(windowCaptionFor(m_state.map.CurrentMapName));
    SaveMapPic1->setEnabled(true);
    eventPage().hidePropertyWindows();
    scrollPaletteToChosenBlock();
    // Comes after showTileset, which may have shown the dropped block hint: when both apply, this
    // is the later one.
    if (report.historyDropped) DisplayHint(historyDroppedText(m_state.map.CurrentMapName));
}

// Undoes what showMapLoad and showTileset set up: views hidden and sized to nothing, and the
// commands that need a map or tileset disabled.
void TMainForm::showNoMap() {
    MapScrollBox->hide();
    BlockPaletteScrollBox->hide();
    MapBox->setContentSize(QSize(0, 0));
    BlockPalette->resize(TilesetState::kBlockSize, 0);
    fitPaletteToWidth();
    BlockEditor1->setEnabled(false);
    SaveMapPic1->setEnabled(false);
    SaveTilesetPic1->setEnabled(false);
    refreshViewHints();
    eventPage().showNoMap();
    wildPage().showNoMap();
    setCaption(QString::fromLatin1(kNoMapCaption));
}

// The area is kept by its text and the map by its row. The row tells apart entries of the same
// name, which the text alone could not.
void TMainForm::rememberListedMap() {
    m_listedArea = MainBox->currentText();
    m_listedMap = SubBox->currentIndex();
}

// Puts both lists back on the loaded map without loading anything: with signals blocked, the
// changes are not taken for the user's choice. For the same reason the map list has to be refilled
// by hand when the area changes.
void TMainForm::showLoadedMapInLists() {
    const QSignalBlocker mainBlocker(MainBox);
    const QSignalBlocker subBlocker(SubBox);
    const int area = MainBox->findText(m_listedArea, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (m_listedMap >= 0 && area >= 0 && area != MainBox->currentIndex()) {
        MainBox->setCurrentIndex(area);
        fillMapList();
    }
    // Stays -1, no selection, when no listed map is remembered. Otherwise the remembered row
    // counts only while it still shows the map's name: with row 5 remembered and 3 rows left, the
    // name is searched for instead, and that gives -1 too if it is gone.
    int entry = -1;
    if (m_listedMap >= 0) {
        const QString& name = m_state.map.CurrentMapName;
        // The list may have been refilled since (another area chosen, Main.Ini edited).
        entry = m_listedMap < SubBox->count() && SubBox->itemText(m_listedMap) == name
                    ? m_listedMap
                    : SubBox->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    }
    SubBox->setCurrentIndex(entry);
}

// Selects the first area whose list contains the map, without loading it. When no area has it,
// both lists stay as they were.
void TMainForm::chooseInLists(const QString& map) {
    const QSignalBlocker mainBlocker(MainBox);
    const QSignalBlocker subBlocker(SubBox);
    for (int area = 0; area < MainBox->count(); ++area) {
        if (!mapsOfArea(m_state.config.MainIni, MainBox->itemText(area)).contains(map)) continue;
        MainBox->setCurrentIndex(area);
        fillMapList();
        SubBox->setCurrentIndex(SubBox->findText(map, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        return;
    }
}

void TMainForm::fillMapList() {
    SubBox->setEnabled(true);
    {
        // On leaving this scope the blocker restores the state it found, so a caller that had
        // already blocked SubBox keeps it blocked during the refill.
        const QSignalBlocker blocker(SubBox);
        SubBox->clear();
    }
    setSortedItems(SubBox, mapsOfArea(m_state.config.MainIni, MainBox->currentText()));
}

// The corners of cells are inclusive: for a QRect at 2,3 that is two wide and one high, left is 2
// and right is 3, and the area runs from the top left of cell 2,3 to the bottom right of cell 3,3.
void TMainForm::MapCellsChanged(const QRect& cells) {
    MapBox->updateArea(QRect(cellRect(cells.left(), cells.top()).topLeft(),
                             cellRect(cells.right(), cells.bottom()).bottomRight()));
}

void TMainForm::MainBoxClick() {
    // A replaced area list selects nothing; the map list then keeps its entries.
    if (MainBox->currentIndex() < 0) return;
    fillMapList();
}

void TMainForm::SubBoxChange() {
    // Emptying or clearing the list selects nothing; only a chosen entry loads.
    if (SubBox->currentIndex() < 0) return;
    // The page open before the load is put back after it, whatever the load did to the tabs; the
    // focus test below relies on that.
    const int page = PageControl1->currentIndex();
    const bool loaded = LoadMap(SubBox->currentText());
    PageControl1->setCurrentIndex(page);
    // The map chosen, the tool keys are the map's; a map chosen with the list's own keys leaves
    // them with the list, so its arrows and letters go on choosing.
    if (loaded && !m_listKeyPressed && PageControl1->currentWidget() == TabSheet1)
        MapBox->setFocus(Qt::OtherFocusReason);
}

// Only watches, and passes each event on. A filter runs before the box handles the key, so
// m_listKeyPressed is already set when that key changes the selection and SubBoxChange reads it. A
// resized hint panel is refitted only while a note with a folder is shown.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StatusPanel2 && event->type() == QEvent::Resize && !m_noteFolder.isEmpty()) fitHintPanel();
    if (watched == SubBox && event->type() == QEvent::KeyPress) m_listKeyPressed = true;
    if (watched == SubBox && event->type() == QEvent::KeyRelease) m_listKeyPressed = false;
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::MapBoxPaint(QPainter& painter, const QRect& region) {
    // The cell size must match the current zoom before DrawMap uses m_zoomedBlocks.
    m_zoomedBlocks.setCellSize(zoomedCellSize(MapBox->zoom()), m_state.grid);
    const DrawReport report = DrawMap(painter, region, m_state.map, m_state.tileset, m_state.grid,
                                      MapBox->palette().color(QPalette::Button), &m_zoomedBlocks);
    if (m_document.noteDrawReport(report)) refreshViewHints();
    // Painted last, so that the tools lie over the map.
    paintMapTools(painter, region);
}

void TMainForm::BlockPalettePaint(QPainter& painter, const QRect& region) {
    DrawBlocks(painter, m_state.tileset, m_state.grid, region, m_paletteColumns);
    // With several columns the last row can be short: 10 blocks in 4 columns leave 2 of its places
    // without a block. A single column has no such gap.
    if (m_paletteColumns > 1) fillPaletteRowEnd(painter, region);
    DrawChosenBlockFrame(painter, m_state.paint.CurrentBlock, m_state.tileset.BlockCount, m_paletteColumns);
    SaveTilesetPic1->setEnabled(true);
}

void TMainForm::MapBoxMouseMove(int x, int y) {
    if (const std::optional<MapCell> cell = hoverCell(m_document.paintState(), m_state.map, x, y)) {
        // The function keeps the pointer's position, not the cell, and looks the cell up anew when
        // called, so its text follows edits and a newly loaded map; it is empty when the position
        // is no longer on the map.
        setPointerStatusText(mapCellStatusText(m_state.map, *cell), [this, x, y] {
            const std::optional<MapCell> now = cellAt(m_state.map, x, y);
            return now ? mapCellStatusText(m_state.map, *now) : QString();
        });
    }
    // Off the map too: the next position's line starts where the pointer really was.
    continuePaintStroke(m_document, x, y);
    mapToolMouseMove(x, y);
}

void TMainForm::MapBoxMouseDown(Qt::MouseButton button, int x, int y) {
    if (button == Qt::LeftButton) {
        // The map tools get the press first; a paint stroke begins only when they do not take it.
        if (!mapToolMouseDown(x, y)) beginPaintStroke(m_document, x, y);
        return;
    }
    if (button != Qt::RightButton && button != Qt::MiddleButton) return;
    if (const std::optional<int> block =
            pickFromMap(m_document.paintState(), m_state.map, m_state.tileset, x, y)) {
        // Scrolls the palette to the picked block, whose row depends on the number of columns.
        BlockPaletteScrollBox->verticalScrollBar()->setValue(paletteScrollFor(*block, m_paletteColumns));
        showChosenBlock();
    }
}

// The button is not looked at: any release ends both the stroke and the tool's action.
void TMainForm::MapBoxMouseUp(Qt::MouseButton, int, int) {
    endPaintStroke(m_document);
    mapToolMouseUp();
}

void TMainForm::BlockPaletteMouseMove(int x, int y) {
    const QString text = paletteStatusText(m_state.tileset, x, y, m_paletteColumns);
    // A null text leaves the status line as it is; an empty one that is not null would clear it.
    if (!text.isNull()) setStatusText(text);
}

// Any button picks, and the chosen block is shown again only when the position gave one.
void TMainForm::BlockPaletteMouseDown(Qt::MouseButton, int x, int y) {
    if (pickFromPalette(m_document.paintState(), m_state.tileset, x, y, m_paletteColumns)) showChosenBlock();
}
