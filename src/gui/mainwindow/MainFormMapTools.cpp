// The map page's tools (paint, fill, select) and the copy and paste of block rectangles.
#include "gui/mainwindow/TMainForm.h"

#include "core/document/MapEditing.h"
#include "core/map/BlockRectText.h"
#include "core/map/MapDrawing.h"
#include "gui/map/MapToolIcons.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>

namespace {
constexpr int kBlock = TilesetState::kBlockSize;
const QString kToolKey = QStringLiteral("MapTool");

// Runs a function when the pointer leaves the map view. The view takes the focus on a click
// only for the tool keys and draws no focus mark, so a focus change repaints nothing: painting
// stays the redraw of the cells it changes.
class MapViewWatcher : public QObject {
public:
    MapViewWatcher(QWidget* watched, std::function<void()> left) : QObject(watched), m_left(std::move(left)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Leave) m_left();
        return event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    }

private:
    std::function<void()> m_left;
};

// The view pixels of a rectangle of cells.
QRect pixelsOf(const QRect& cells) {
    return QRect(cells.x() * kBlock, cells.y() * kBlock, cells.width() * kBlock, cells.height() * kBlock);
}

// Line widths in screen pixels, so the frame reads the same at every zoom.
QPen screenPen(const QColor& color, int width, Qt::PenStyle style, Qt::PenCapStyle cap) {
    QPen pen(color, width, style, cap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// A frame that shows on any block, two screen pixels wide inside the cells: the selection's white
// under black dashes, the stamp's solid white with a black inner line. Drawn in screen pixels, so
// at a zoom too it stays inside the cells that are repainted when it moves or goes.
void drawCellFrame(QPainter& painter, const QRect& cells, bool dashed) {
    const QRectF screen = painter.worldTransform().mapRect(QRectF(pixelsOf(cells)));
    painter.save();
    painter.resetTransform();
    const QRectF frame = screen.adjusted(1, 1, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(screenPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap));
    painter.drawRect(frame);
    if (!dashed) {
        painter.setPen(screenPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
        painter.drawRect(screen.adjusted(2.5, 2.5, -2.5, -2.5));
    } else {
        QPen dashes = screenPen(Qt::black, 2, Qt::CustomDashLine, Qt::FlatCap);
        dashes.setDashPattern({3, 3});
        painter.setPen(dashes);
        painter.drawRect(frame);
    }
    painter.restore();
}

QAction* toolAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    Qt::Key key, MapTool tool) {
    auto* action = new QAction(mapToolIcon(tool), caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setShortcut(QKeySequence(key));
    // Only while the map page has the focus: the letters stay the lists' and fields' own.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(
        QStringLiteral("%1 (%2)").arg(caption, QKeySequence(key).toString(QKeySequence::NativeText)));
    action->setStatusTip(hint);
    return action;
}
} // namespace

void TMainForm::buildMapTools(QWidget* page, QBoxLayout* row) {
    MapTools1 = new QToolBar(page);
    MapTools1->setObjectName(QStringLiteral("MapTools1"));
    MapTools1->setOrientation(Qt::Vertical);
    MapTools1->setMovable(false);
    MapTools1->setFloatable(false);
    MapTools1->setIconSize(QSize(24, 24));
    MapTools1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    MapTools1->setAccessibleName(QStringLiteral("Map tools"));
    // Names the tools' group in the Keyboard Shortcuts window.
    MapTools1->setWindowTitle(QStringLiteral("Map Tools"));
    PaintTool1 =
        toolAction(this, "PaintTool1", QStringLiteral("Paint"),
                   QStringLiteral("Paint the chosen block where the left button is pressed and dragged."),
                   Qt::Key_B, MapTool::Paint);
    FillTool1 = toolAction(
        this, "FillTool1", QStringLiteral("Fill"),
        QStringLiteral("Fill the connected cells of the pressed cell's block with the chosen block."),
        Qt::Key_F, MapTool::Fill);
    SelectTool1 = toolAction(this, "SelectTool1", QStringLiteral("Select"),
                             QStringLiteral("Drag out a rectangle of cells to copy with Ctrl+C."), Qt::Key_S,
                             MapTool::Select);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const std::pair<QAction*, MapTool> tools[] = {
        {PaintTool1, MapTool::Paint}, {FillTool1, MapTool::Fill}, {SelectTool1, MapTool::Select}};
    for (const auto& [action, tool] : tools) {
        group->addAction(action);
        MapTools1->addAction(action);
        page->addAction(action);
        connect(action, &QAction::triggered, this, [this, tool = tool] { chooseMapTool(tool); });
    }
    PaintTool1->setChecked(true);
    row->insertWidget(0, MapTools1, 0, Qt::AlignTop);

    // A click gives the map view the focus, so the tool keys work from there on.
    MapBox->setFocusPolicy(Qt::ClickFocus);
    new MapViewWatcher(MapBox, [this] {
        repaintToolCells(shownStampCells(m_state.tools));
        m_document.mapTools().pointerCell.reset();
    });
    connect(&m_document, &EditorDocument::mapReplaced, this, [this] {
        // The selection belonged to the map shown before; the stamp goes on to the next one.
        m_document.mapTools().selection = QRect();
        m_document.mapTools().selecting = false;
        updateMapToolActions();
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        m_document.mapTools().selecting = false;
        updateMapToolActions();
    });
    updateMapToolActions();
}

void TMainForm::addBlockClipboardItems(QMenu* edit) {
    edit->addSeparator()->setObjectName(QStringLiteral("ClipboardSeparator1"));
    CopyBlocks1 = addMenuItem(edit, "CopyBlocks1", QStringLiteral("Copy"),
                              QStringLiteral("Copy the selected blocks as text and as a picture."),
                              QKeySequence(QKeySequence::Copy), false, &TMainForm::CopyBlocks1Click);
    PasteBlocks1 =
        addMenuItem(edit, "PasteBlocks1", QStringLiteral("Paste"),
                    QStringLiteral("Paste blocks as a stamp: a left press places it, Esc drops it."),
                    QKeySequence(QKeySequence::Paste), false, &TMainForm::PasteBlocks1Click);
    DropStamp1 = new QAction(QStringLiteral("Drop Stamp"), this);
    DropStamp1->setObjectName(QStringLiteral("DropStamp1"));
    DropStamp1->setShortcut(QKeySequence(Qt::Key_Escape));
    DropStamp1->setShortcutContext(Qt::WindowShortcut);
    DropStamp1->setEnabled(false);
    addAction(DropStamp1);
    connect(DropStamp1, &QAction::triggered, this,
            [this] { runIfEnabled(DropStamp1, &TMainForm::DropStamp1Click); });
}

void TMainForm::updateMapToolActions() {
    if (!PasteBlocks1 || !PageControl1) return;
    const bool mapShown = m_state.map.isLoaded() && PageControl1->currentWidget() == TabSheet1;
    CopyBlocks1->setEnabled(mapShown && !m_state.tools.selection.isEmpty());
    PasteBlocks1->setEnabled(mapShown);
    // Esc belongs to the map page only: under another page it leaves the stamp and selection be.
    DropStamp1->setEnabled(mapShown &&
                           (m_state.tools.stamp.has_value() || !m_state.tools.selection.isEmpty()));
}

void TMainForm::repaintToolCells(const QRect& cells) {
    const QRect onMap = cells & QRect(0, 0, m_state.map.MapWidth, m_state.map.MapHeight);
    if (!onMap.isEmpty()) MapCellsChanged(onMap);
}

void TMainForm::chooseMapTool(MapTool tool) {
    // A tool chosen is the one the next left press uses, so a stamp held goes.
    if (m_state.tools.stamp) DropStamp1Click();
    m_document.mapTools().tool = tool;
    m_document.mapTools().selecting = false;
    QAction* action = tool == MapTool::Fill ? FillTool1 : tool == MapTool::Select ? SelectTool1 : PaintTool1;
    action->setChecked(true);
    MapBox->setCursor(tool == MapTool::Select ? Qt::CrossCursor : Qt::DragMoveCursor);
}

bool TMainForm::stampFitsTileset() {
    MapToolState& tools = m_document.mapTools();
    const TilesetState& tileset = m_state.tileset;
    if (tools.stampAllowedInTileset == tileset.CurrentTileset) return true;
    const std::optional<QString> past = blocksPastTilesetText(*tools.stamp, tileset.BlockCount);
    if (!past) return true;
    // Asked once for each tileset the stamp goes into: the blocks would show as illegal there.
    if (m_prompts.askYesNo(*past + QStringLiteral(" Place it anyway?"), true) != Prompts::Answer::Yes)
        return false;
    tools.stampAllowedInTileset = tileset.CurrentTileset;
    return true;
}

bool TMainForm::mapToolMouseDown(int x, int y) {
    MapToolState& tools = m_document.mapTools();
    const QPoint cell = cellOfPixel(x, y);
    if (tools.stamp) {
        if (!stampFitsTileset()) return true;
        const QPoint origin = stampOriginFor(*tools.stamp, cell);
        placeStamp(m_document, *tools.stamp, origin.x(), origin.y());
        return true;
    }
    switch (tools.tool) {
    case MapTool::Paint:
        return false;
    case MapTool::Fill:
        fillAt(m_document, x, y);
        return true;
    case MapTool::Select:
        if (!QRect(0, 0, m_state.map.MapWidth, m_state.map.MapHeight).contains(cell)) return true;
        repaintToolCells(tools.selection);
        tools.selecting = true;
        tools.selectionAnchor = cell;
        tools.selection = QRect(cell, QSize(1, 1));
        repaintToolCells(tools.selection);
        updateMapToolActions();
        return true;
    }
    return false;
}

void TMainForm::mapToolMouseMove(int x, int y) {
    MapToolState& tools = m_document.mapTools();
    const QPoint cell = cellOfPixel(x, y);
    if (tools.selecting) {
        const QRect next =
            selectionTo(tools.selectionAnchor, cell, m_state.map.MapWidth, m_state.map.MapHeight);
        if (next != tools.selection) {
            repaintToolCells(tools.selection | next);
            tools.selection = next;
        }
    }
    const std::optional<QPoint> before = tools.pointerCell;
    tools.pointerCell = cell;
    if (tools.stamp && before != cell) {
        if (before) repaintToolCells(stampCellsAt(*tools.stamp, *before));
        repaintToolCells(stampCellsAt(*tools.stamp, cell));
    }
}

void TMainForm::mapToolMouseUp() {
    m_document.mapTools().selecting = false;
}

void TMainForm::paintMapTools(QPainter& painter, const QRect& region) {
    const MapToolState& tools = m_state.tools;
    const QRect mapCells(0, 0, m_state.map.MapWidth, m_state.map.MapHeight);
    if (tools.stamp && tools.pointerCell) {
        const BlockRect& stamp = *tools.stamp;
        const QPoint origin = stampOriginFor(stamp, *tools.pointerCell);
        const QRect shown = shownStampCells(tools) & mapCells;
        const QRect drawn = pixelsOf(shown) & region;
        if (!drawn.isEmpty()) {
            painter.save();
            painter.setClipRect(pixelsOf(shown), Qt::IntersectClip);
            painter.setOpacity(0.5);
            const QPoint offset = origin * kBlock;
            painter.translate(offset);
            drawBlockRect(painter, drawn.translated(-offset), stamp, m_state.tileset,
                          MapBox->palette().color(QPalette::Button));
            painter.restore();
            drawCellFrame(painter, shown, false);
        }
    }
    if (!tools.selection.isEmpty() && pixelsOf(tools.selection).intersects(region))
        drawCellFrame(painter, tools.selection & mapCells, true);
}

void TMainForm::CopyBlocks1Click() {
    const BlockRectCopy copy = copyBlockRect(m_state.map, m_state.tools.selection);
    if (!copy.rect) {
        m_prompts.warning(copy.message);
        return;
    }
    m_prompts.setClipboardTextAndImage(
        blockRectText(*copy.rect),
        blockRectPicture(*copy.rect, m_state.tileset, MapBox->palette().color(QPalette::Button)));
}

void TMainForm::PasteBlocks1Click() {
    const BlockRectParse parsed = parseBlockRectText(m_prompts.clipboardText());
    if (!parsed.rect) {
        m_prompts.warning(parsed.message);
        return;
    }
    MapToolState& tools = m_document.mapTools();
    repaintToolCells(shownStampCells(tools));
    tools.stamp = *parsed.rect;
    tools.stampAllowedInTileset.reset();
    tools.selecting = false;
    repaintToolCells(shownStampCells(tools));
    updateMapToolActions();
}

void TMainForm::DropStamp1Click() {
    MapToolState& tools = m_document.mapTools();
    if (tools.stamp) {
        repaintToolCells(shownStampCells(tools));
        tools.stamp.reset();
    } else {
        repaintToolCells(tools.selection);
        tools.selection = QRect();
        tools.selecting = false;
    }
    updateMapToolActions();
}

void TMainForm::useMapToolSettings() {
    if (const std::optional<MapTool> tool = mapToolNamed(m_settings->value(kToolKey).toString()))
        chooseMapTool(*tool);
}

void TMainForm::saveMapToolSettings() {
    m_settings->setValue(kToolKey, mapToolName(m_state.tools.tool));
}
