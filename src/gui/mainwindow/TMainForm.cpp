/*
 * Builds the main window and runs its commands for opening, saving and closing a ROM. The
 * constructor makes the menus, pages and status bar, then connects the document's signals to the
 * slots that redraw or relabel them. Menu commands, list choices and mouse input run through
 * guarded, which turns errors into message boxes. Opening and saving first ask the user what to do
 * with edits or a file changed on disk, then hand the answer to m_document. m_state is the
 * document's own state, so it shows the result as soon as a document call returns.
 */
#include "gui/mainwindow/TMainForm.h"
#include "core/events/EventIo.h"
#include "core/map/DrawReport.h"

#include "core/common/TolvaneError.h"
#include "core/document/RecoveryKeeper.h"
#include "gui/events/EventPage.h"
#include "gui/events/TPeopleForm.h"
#include "gui/events/TSingpostForm.h"
#include "gui/events/TWarpForm.h"
#include "gui/mainwindow/PageDescriptions.h"
#include "gui/mainwindow/TAboutForm.h"
#include "gui/widgets/FitToText.h"
#include "gui/widgets/PaintSurface.h"
#include "gui/widgets/Prompts.h"
#include "gui/widgets/SortedLists.h"
#include "gui/wild/WildPage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <new>

namespace {
const QString kRomFilter = QString::fromLatin1(kRomFileFilter);
const QString kOpenRomTitle = QStringLiteral("Select Yellow ROM                 ");
const QString kSaveRomTitle = QStringLiteral("Save ROM");

// The designed width of the area and map lists, and the room between them.
constexpr int kListWidth = 200;
constexpr int kListGap = 4;

// The area starts hidden and does not resize its widget: the view keeps the size its content
// needs, and scroll bars appear when that is more than the area shows.
QScrollArea* makeScrollArea(QWidget* parent, const char* name) {
    auto* area = new QScrollArea(parent);
    area->setObjectName(QLatin1String(name));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    showWindowBackground(area);
    area->hide();
    return area;
}

// Menus whose disabled items can be highlighted too, so that their hints show while the pointer
// is on them, as on the desktop this editor comes from.
class MenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Changes this one hint; every other question goes on to the base style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

// The order of the steps matters. The status bar's zoom panel connects to the map and event views,
// so the central area comes first, and the start width is measured on the finished status bar.
// m_state is taken from m_document, so the class must declare m_document before it.
TMainForm::TMainForm(std::filesystem::path programFolder, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), m_document(std::move(programFolder)), m_state(m_document.state()),
      m_prompts(prompts) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kNoMapCaption));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(639, 474);
    // The map view and its scroll area paint without a cleared background (see PaintSurface);
    // the window itself is double-buffered by Qt, so its own background is filled as usual.

    buildMenus();
    buildCentralArea();
    buildStatusBar();
    // Before the designed width is taken: the start size is the designed one.
    fitStartWidthToHints();
    watchMapPageWidth();
    // Several slots listen to the same signals. Qt calls them in the order of connection, so the
    // map's own update for changed cells runs before the pointer text is renewed.
    connect(&m_document, &EditorDocument::cellsChanged, this, &TMainForm::MapCellsChanged);
    connect(&m_document, &EditorDocument::mapReplaced, MapBox, [this] { MapBox->update(); });
    connect(&m_document, &EditorDocument::gridChanged, this, &TMainForm::GridChanged);
    connect(&m_document, &EditorDocument::historyStepped, this, &TMainForm::refreshPointerStatus);
    // A paint or fill under the pointer changes the block the first panel names.
    connect(&m_document, &EditorDocument::cellsChanged, this, &TMainForm::refreshPointerStatus);
    connect(&m_document, &EditorDocument::historyStepped, this, &TMainForm::showChosenBlock);
    connect(&m_document, &EditorDocument::flagsChanged, this, &TMainForm::showUnsavedMark);
    setAcceptDrops(true);
    buildDiskWatch();

    // Each configuration read is guarded by itself: when one fails, its message is shown, the
    // other still runs and the window still opens.
    guarded([this] { m_document.readGrid(); });
    Grid1->setChecked(m_state.grid);
    guarded([this] { fillAreaList(m_state.config.MainIni.ReadSections()); });

    // The map and the palette are both drawn from the blocks, so a changed block needs both
    // repainted.
    connect(&m_document, &EditorDocument::blocksChanged, this, [this] {
        MapBox->update();
        BlockPalette->update();
    });
    connect(&m_document, &EditorDocument::areaListChanged, this, &TMainForm::fillAreaList);
}

// Defined here, where EventPage and WildPage are complete types, as their unique_ptr members need
// for deleting them.
TMainForm::~TMainForm() = default;

// Returns true when the command ran to its end, which includes an early return inside it, and
// false when an error was caught and shown. A caller that must know whether the work was done
// needs a result of its own, as FormCloseQuery has. Exceptions of other types pass through.
bool TMainForm::guarded(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const TolvaneError& e) {
        m_prompts.platformError(errorBoxText(e.text()));
    } catch (const std::bad_alloc&) {
        m_prompts.platformError(errorBoxText(QStringLiteral("Out of memory")));
    }
    return false;
}

// Makes the action a child of the window and connects it through runIfEnabled, so a handler may
// throw and needs no error box of its own. The object name is what findChild looks an action up
// by.
QAction* TMainForm::addMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                                const QKeySequence& shortcut, bool enabled, void (TMainForm::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setStatusTip(hint);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(enabled);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, action, handler] { runIfEnabled(action, handler); });
    return action;
}

// The enabled state is read when the command is about to run, not when it was connected, so a
// trigger for a disabled item does nothing.
void TMainForm::runIfEnabled(QAction* action, void (TMainForm::*handler)()) {
    if (action->isEnabled()) guarded([this, handler] { (this->*handler)(); });
}

// The items made with enabled false wait for something to work on. enableRomCommands switches on
// those that need just an open ROM. Items added later must choose their starting state in the same
// way.
void TMainForm::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    LoadRom1 = addMenuItem(file, "LoadRom1", QStringLiteral("Open   "),
                           QStringLiteral("Open a ROM to edit.          "),
                           QKeySequence(Qt::CTRL | Qt::Key_O), true, &TMainForm::Load1Click);
    SaveRom1 = addMenuItem(file, "SaveRom1", QStringLiteral("Save"),
                           QStringLiteral("Save the ROM.                          "),
                           QKeySequence(Qt::CTRL | Qt::Key_S), false, &TMainForm::Save1Click);
    SaveRomAs1 = addMenuItem(file, "SaveRomAs1", QStringLiteral("Save As   "),
                             QStringLiteral("Save the ROM to a different file.                "), {}, false,
                             &TMainForm::SaveAs1Click);
    buildRecentRomsMenu(file);
    buildPatchItems(file);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    LoadMap1 = addMenuItem(file, "LoadMap1", QStringLiteral("Load Map   "),
                           QStringLiteral("Load map from *.map."), {}, true, &TMainForm::LoadMap1Click);
    SaveMap1 = addMenuItem(file, "SaveMap1", QStringLiteral("Save Map   "),
                           QStringLiteral("Save map as *.map file.   "), {}, true, &TMainForm::SaveMap1Click);
    file->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = addMenuItem(file, "Exit1", QStringLiteral("Exit"), QStringLiteral("Quit Tolvane. "), {}, true,
                        &TMainForm::Exit1Click);

    QMenu* edit = buildEditMenu();

    QMenu* grid = menuBar()->addMenu(QStringLiteral("Grid"));
    grid->setObjectName(QStringLiteral("Settings1"));
    Grid1 = addMenuItem(grid, "Grid1", QStringLiteral("Show Grid"),
                        QStringLiteral("Show gridlines.                                            "),
                        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G), true, &TMainForm::Grid1Click);
    // Qt flips a checkable action before it emits triggered, so Grid1Click finds the check mark
    // already changed.
    Grid1->setCheckable(true);
    QMenu* view = buildViewMenu();

    QMenu* tools = menuBar()->addMenu(QStringLiteral("Utils"));
    tools->setObjectName(QStringLiteral("Tools"));
    BlockEditor1 = addMenuItem(tools, "BlockEditor1", QStringLiteral("Block Editor   "),
                               QStringLiteral("Edit blocks.                  "),
                               QKeySequence(Qt::CTRL | Qt::Key_B), false, &TMainForm::BlockEditor1Click);
    ReBuildEvents1 = addMenuItem(tools, "ReBuildEvents1", QStringLiteral("^_^ hAVE fUN!    "),
                                 QStringLiteral("Impossible?                                     "),
                                 QKeySequence(Qt::CTRL | Qt::Key_R), false, &TMainForm::BuildEvents1Click);
    GameTweaks1 = addMenuItem(tools, "GameTweaks1", QStringLiteral("ROM Tweaker   "),
                              QStringLiteral("Edit various tweaks."), QKeySequence(Qt::CTRL | Qt::Key_T),
                              false, &TMainForm::GameTweaks1Click);
    tools->addSeparator()->setObjectName(QStringLiteral("N3"));
    SaveMapPic1 =
        addMenuItem(tools, "SaveMapPic1", QStringLiteral("Export Map Picture    "),
                    QStringLiteral("Save map as *.png or *.bmp.   "),
                    QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), false, &TMainForm::SaveMapPicture1Click);
    SaveTilesetPic1 = addMenuItem(tools, "SaveTilesetPic1", QStringLiteral("Export Blocks Picture    "),
                                  QStringLiteral("Save building blocks as *.png or *.bmp.       "),
                                  QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B), false,
                                  &TMainForm::SaveTilesetPicture1Click);
    // Ctrl+T belongs to the ROM tweaker, so the tester has no shortcut.
    TryMap1 =
        addMenuItem(tools, "TryMap1", QStringLiteral("Map Tester"),
                    QStringLiteral("Manually specify a map size and an address to load it from.         "),
                    {}, false, &TMainForm::TryMap1Click);
    MakeTiles1 =
        addMenuItem(tools, "MakeTiles1", QStringLiteral("Make Tiles Picture\u2026"),
                    QStringLiteral("Make a tileset's tiles picture from the tile graphics in the ROM."), {},
                    false, &TMainForm::MakeTiles1Click);
    Inieditor1 = addMenuItem(tools, "Inieditor1", QStringLiteral("Ini Editor   "),
                             QStringLiteral("Edit Tolvane's configuration files."),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), true, &TMainForm::Inieditor1Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->setObjectName(QStringLiteral("Help1"));
    About1 = addMenuItem(help, "About1", QStringLiteral("About   "), QStringLiteral("About Tolvane."),
                         QKeySequence(Qt::Key_F1), true, &TMainForm::About1Click);
    Shortcuts1 =
        addMenuItem(help, "Shortcuts1", QStringLiteral("Keyboard Shortcuts"),
                    QStringLiteral("List the keys of every command."), {}, true, &TMainForm::Shortcuts1Click);

    // The style is built from the application style's name and so gets a base of its own; a
    // QProxyStyle given the application's style object would take ownership of it. setStyle does
    // not take ownership either, hence the window as parent.
    auto* style = new MenuStyle(QApplication::style()->name());
    style->setParent(this);
    for (QMenu* menu : {file, edit, grid, view, tools, help})
        menu->setStyle(style);
}

QMenu* TMainForm::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    Undo1 = addMenuItem(edit, "Undo1", QStringLiteral("Undo"), QStringLiteral("Undo the last edit."),
                        QKeySequence(Qt::CTRL | Qt::Key_Z), false, &TMainForm::Undo1Click);
    Redo1 = addMenuItem(edit, "Redo1", QStringLiteral("Redo"), QStringLiteral("Redo the edit undone last."),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false, &TMainForm::Redo1Click);
    // setShortcuts replaces the whole list, so the shortcut given to addMenuItem is repeated here.
    // The first one is the one the menu shows.
    Redo1->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // With the verb "Undo" and the step "Paint" the item reads "Undo Paint"; with no step it is
    // the verb alone, without a trailing space.
    const auto caption = [](const QString& verb, const QString& step) {
        return step.isEmpty() ? verb : verb + QLatin1Char(' ') + step;
    };
    // Undo and Redo reach the steps of the map shown and those of the ROM as a whole.
    connect(&m_document, &EditorDocument::historyChanged, this, [this, caption] {
        Undo1->setEnabled(m_document.canUndo());
        Redo1->setEnabled(m_document.canRedo());
        Undo1->setText(caption(QStringLiteral("Undo"), m_document.undoText()));
        Redo1->setText(caption(QStringLiteral("Redo"), m_document.redoText()));
    });
    addBlockClipboardItems(edit);
    return edit;
}

// An empty note leaves the hint panel as it is.
void TMainForm::Undo1Click() {
    const QString note = m_document.undo();
    if (!note.isEmpty()) DisplayHint(note);
}

void TMainForm::Redo1Click() {
    m_document.redo();
}

// Builds the lists above and the three tab pages below. The map page is filled first, then the
// event and wild pages are built on their sheets, all of them before the status bar that connects
// to their views.
void TMainForm::buildCentralArea() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(21);
    MainBox = new QComboBox(Panel1);
    MainBox->setObjectName(QStringLiteral("MainBox"));
    MainBox->setGeometry(8, 0, kListWidth, 21);
    // Stays disabled until enableRomCommands: without a ROM there is nothing to choose a map from.
    MainBox->setEnabled(false);
    SubBox = new QComboBox(Panel1);
    SubBox->setObjectName(QStringLiteral("SubBox"));
    SubBox->setGeometry(8 + kListWidth + kListGap, 0, kListWidth, 21);
    SubBox->setEnabled(false);
    // The two boxes at least as tall as their text needs in the font in use, and as wide as their
    // longest entry whenever they are filled.
    fitChildrenToText(Panel1);
    // The panel was fixed at 21 pixels; the boxes may have grown with the font, and the taller one
    // now sets the height.
    Panel1->setFixedHeight(std::max(MainBox->height(), SubBox->height()));
    for (QComboBox* list : {MainBox, SubBox}) {
        // Listening to the models catches each change of the entries, whichever code makes it.
        QAbstractItemModel* entries = list->model();
        connect(entries, &QAbstractItemModel::rowsInserted, this, &TMainForm::fitAreaAndMapLists);
        connect(entries, &QAbstractItemModel::rowsRemoved, this, &TMainForm::fitAreaAndMapLists);
        connect(entries, &QAbstractItemModel::modelReset, this, &TMainForm::fitAreaAndMapLists);
    }
    // This signal comes for changes made by code as well as by the user. Code that moves a
    // selection without wanting a load has to block the box's signals, as showMapTest does.
    connect(MainBox, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { MainBoxClick(); }); });
    connect(SubBox, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { SubBoxChange(); }); });
    SubBox->installEventFilter(this);
    column->addWidget(Panel1);

    PageControl1 = new QTabWidget(central);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Map"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Void  "));
    PageControl1->addTab(TabSheet3, QStringLiteral("Void         "));
    describePages(*PageControl1, *TabSheet2, *TabSheet3);
    column->addWidget(PageControl1, 1);
    setCentralWidget(central);

    buildMapPage(TabSheet1);
    // The page objects are kept by the window, while the widgets they build on belong to the tab
    // sheets.
    m_eventPage = std::make_unique<EventPage>(*this, TabSheet2);
    m_wildPage = std::make_unique<WildPage>(*this, TabSheet3);
}

// Places the map list to the right of the area list, so the area list must get its width first.
// QRect::right() is one less than x plus width: with both lists at 200, the area list runs from 8
// to 207, the map list starts at 212 and ends at 411, and the panel's least width is 411 + 1 + 8 =
// 420.
void TMainForm::fitAreaAndMapLists() {
    MainBox->resize(std::max(kListWidth, comboWidthForEntries(MainBox)), MainBox->height());
    SubBox->setGeometry(MainBox->geometry().right() + 1 + kListGap, SubBox->y(),
                        std::max(kListWidth, comboWidthForEntries(SubBox)), SubBox->height());
    // The window is never narrower than the two lists.
    Panel1->setMinimumWidth(SubBox->geometry().right() + 1 + MainBox->x());
}

// Lays out the map area, which takes the spare width, and the palette of fixed width beside it,
// then connects both views. The views are made without a parent; setWidget hands them to their
// scroll areas, which delete them.
void TMainForm::buildMapPage(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The map area keeps its place while the map view is still hidden, so the palette stays right.
    auto* mapArea = new QWidget(page);
    auto* mapAreaLayout = new QVBoxLayout(mapArea);
    mapAreaLayout->setContentsMargins(0, 0, 0, 0);
    MapScrollBox = makeScrollArea(mapArea, "MapScrollBox");
    mapAreaLayout->addWidget(MapScrollBox);
    MapBox = new PaintSurface;
    MapBox->setObjectName(QStringLiteral("MapBox"));
    MapBox->setCursor(Qt::DragMoveCursor);
    // An empty view until a map is shown and gives it a size.
    MapBox->resize(0, 0);
    MapScrollBox->setWidget(MapBox);
    row->addWidget(mapArea, 1);

    BlockPaletteScrollBox = makeScrollArea(page, "BlockPaletteScrollBox");
    // The palette starts 64 pixels wide, which leaves 17 of the 81 for the vertical scroll bar.
    // The horizontal bar is switched off, so the palette must fit the width.
    BlockPaletteScrollBox->setFixedWidth(81);
    BlockPaletteScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BlockPalette = new PaintSurface;
    BlockPalette->setObjectName(QStringLiteral("BlockPalette"));
    BlockPalette->setCursor(Qt::PointingHandCursor);
    BlockPalette->resize(64, 0);
    BlockPaletteScrollBox->setWidget(BlockPalette);
    row->addWidget(BlockPaletteScrollBox);

    connect(MapBox, &PaintSurface::painting, this, &TMainForm::MapBoxPaint);
    connect(BlockPalette, &PaintSurface::painting, this, &TMainForm::BlockPalettePaint);
    // Mouse handlers may throw, and an exception must not travel up through Qt's event delivery;
    // guarded stops it here.
    connect(MapBox, &PaintSurface::mouseMoved, this,
            [this](int x, int y) { guarded([&] { MapBoxMouseMove(x, y); }); });
    connect(MapBox, &PaintSurface::mousePressed, this,
            [this](Qt::MouseButton b, int x, int y) { guarded([&] { MapBoxMouseDown(b, x, y); }); });
    connect(MapBox, &PaintSurface::mouseReleased, this,
            [this](Qt::MouseButton b, int x, int y) { guarded([&] { MapBoxMouseUp(b, x, y); }); });
    connect(BlockPalette, &PaintSurface::mouseMoved, this,
            [this](int x, int y) { guarded([&] { BlockPaletteMouseMove(x, y); }); });
    connect(BlockPalette, &PaintSurface::mousePressed, this,
            [this](Qt::MouseButton b, int x, int y) { guarded([&] { BlockPaletteMouseDown(b, x, y); }); });
    buildMapTools(page, row);
}

// Three panels: the status text with a fixed width, the hints with all the spare room, and the
// zoom at the right end. The first one's width is measured beforehand, so that the hints do not
// jump sideways as the pointer moves.
void TMainForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(20);
    bar->setSizeGripEnabled(true);
    StatusPanel1 = new QLabel(QStringLiteral("Ready."), bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    // The designed 200 pixels, or what the longest status texts need in the font in use: an event
    // at the last cell with the highest record number and a six-digit offset, a map cell at a
    // three-digit column and row, a tileset being built. Digits and letters are the widest ones.
    int panelWidth = 200;
    // The widest of the samples decides, but never less than 200: if the longest needs 236 pixels
    // the panel gets 236, and if it needs 180 it stays at 200.
    for (const char* longest :
         {"Y: 888 X: 888 Singpost 88 Offset: DDDDDD", "Y: 888 X: 888 People 88 Offset: DDDDDD",
          "X: 888 Y: 888 Block: DD Offset: DDDDDD", "Loading Tileset 888 please wait...",
          "Block: DDD Offset: DDDDDD"})
        panelWidth = std::max(panelWidth, labelWidthFor(StatusPanel1, QLatin1String(longest)));
    StatusPanel1->setFixedWidth(panelWidth);
    StatusPanel2 = new QLabel(QStringLiteral("Open a Yellow ROM.                            "), bar);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    // File names and the configuration's comments are shown as written, never as markup.
    StatusPanel2->setTextFormat(Qt::PlainText);
    // The label may show a shortened text, so the whole hint is kept apart from it; statusText
    // reads it from here.
    m_hintText = StatusPanel2->text();

    bar->addWidget(StatusPanel1);
    bar->addWidget(StatusPanel2, 1);
    // A shortened note is shortened anew to the room it has.
    StatusPanel2->installEventFilter(this);
    // Must come before the height is taken, so that the zoom panel counts in the bar's size hint.
    buildZoomPanel();
    bar->setFixedHeight(std::max(20, bar->sizeHint().height()));
}

void TMainForm::fitStartWidthToHints() {
    // The views' warnings are read whole at the start size: the window starts as wide as the
    // hint panel needs for the longest, beside the panels that keep their widths.
    const int hint = std::max(labelWidthFor(StatusPanel2, QLatin1String(kCorruptedPeopleHint)),
                              labelWidthFor(StatusPanel2, QLatin1String(kIllegalBlockHint)));
    // The bar's spacing between its panels and around its grip, which no size hint counts.
    const int spacing = 4 * QFontMetrics(StatusPanel2->font()).averageCharWidth();
    // The bar's hint less the hint panel's own share leaves what the other panels need. With hints
    // of 500 and 200 and a spacing of 24 that is 324; a longest warning of 400 then makes 724, and
    // a window 639 wide is widened to 724. A window already wide enough is left alone.
    const int others = statusBar()->sizeHint().width() - StatusPanel2->sizeHint().width() + spacing;
    if (others + hint > width()) resize(others + hint, height());
}

// The panel only grows and is not narrowed again, so it does not flicker between widths as texts
// change.
void TMainForm::setStatusText(const QString& text) {
    // A text longer than any foreseen (a column of a very wide test map) widens the panel.
    const int need = labelWidthFor(StatusPanel1, text);
    if (need > StatusPanel1->width()) StatusPanel1->setFixedWidth(need);
    StatusPanel1->setText(text);
}

// For texts about the place under the pointer. Beside the text it keeps a function that can word
// the same place again after the map has changed. Texts set through setStatusText alone leave both
// untouched, which is how refreshPointerStatus tells them apart.
void TMainForm::setPointerStatusText(const QString& text, std::function<QString()> describe) {
    setStatusText(text);
    m_pointerStatusText = text;
    m_describePointer = std::move(describe);
}

// Renews the text only while the panel still shows the pointer's last one. If "Select map." has
// replaced it since, the comparison fails and the newer text stays. A null string from the
// function means there is nothing to say and leaves the panel alone; an empty one that is not null
// would be shown.
void TMainForm::refreshPointerStatus() {
    if (!m_describePointer || statusText(0) != m_pointerStatusText) return;
    const QString text = m_describePointer();
    // The place may lie off what is shown now.
    if (text.isNull()) return;
    setStatusText(text);
    m_pointerStatusText = text;
}

// Panel 0 is the status text; any other number gives the whole hint.
QString TMainForm::statusText(int panel) const {
    return panel == 0 ? StatusPanel1->text() : m_hintText;
}

bool TMainForm::gridOn() const {
    return m_state.grid;
}

// Replaces the hint together with everything attached to the one before, its tool tip and its
// folder. A caller that wants either for the new hint must set it after this call, as the settings
// problem message does.
void TMainForm::DisplayHint(const QString& hint) {
    m_hintText = hint;
    m_noteFolder.clear();
    StatusPanel2->setText(hint);
    StatusPanel2->setToolTip(QString());
}

// Returning true for a status tip keeps QMainWindow from showing it as a temporary message, which
// would cover the panels. The disk check is started with a zero timer, so it runs once control is
// back in the event loop and not in the middle of the activation. Until the timer exists,
// activation does nothing extra.
bool TMainForm::event(QEvent* event) {
    // Hints of menu items and controls go to the second panel, never over the status texts.
    if (event->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // Back from another program or a modal window: the ROM file may have changed meanwhile.
    if (event->type() == QEvent::WindowActivate && m_diskCheckTimer) m_diskCheckTimer->start(0);
    return QMainWindow::event(event);
}

// m_listedMap is -1 when the loaded map did not come from the lists or none is loaded, and then
// the new list stays without a selection.
void TMainForm::fillAreaList(const QStringList& areas) {
    setSortedItems(MainBox, areas);
    // A replaced list selects nothing: a map still loaded from the lists is named there again.
    if (m_listedMap >= 0) guarded([this] { showLoadedMapInLists(); });
}

void TMainForm::createPropertyWindows() {
    // The property windows must exist before the actions can be added to them.
    m_eventPage->createPropertyWindows();
    // Their fields' edits are steps of the editor's history, so its keys work there too.
    const QList<QWidget*> windows = {m_eventPage->WarpForm, m_eventPage->SingpostForm,
                                     m_eventPage->PeopleForm};
    // The same action objects are shared, so their enabled state and captions follow the history
    // in all these windows without further code.
    for (QWidget* window : windows)
        window->addActions({Undo1, Redo1});
}

// --- File menu ---

QString TMainForm::openQuestionDetail(const QString& path) const {
    // For a.gb open and b.gb chosen, with no change to the map itself, the text is "Yes saves the
    // edits to a.gb before b.gb opens; No discards them; Cancel keeps a.gb open."
    const QString open = QFileInfo(m_state.RomFileName).fileName();
    const QString edits = m_state.MapChanged ? QStringLiteral("the edits of %1").arg(shownMapName())
                                             : QStringLiteral("the edits");
    // The three names are filled in by a single arg call: a file name that itself holds something
    // like %2 is not replaced again.
    return QStringLiteral("Yes saves %1 to %2 before %3 opens; No discards them; Cancel keeps %2 open.")
        .arg(edits, open, QFileInfo(path).fileName());
}

void TMainForm::Load1Click() {
    const auto choice = m_prompts.openFile(kOpenRomTitle, kRomFilter, m_openDialogPath);
    if (!choice) return;
    openRomPath(choice->path);
}

// Opens the ROM at path after asking about unsaved edits. Cancel, or a save that did not take
// place, returns before openRomWith, so the ROM now open stays as it is.
void TMainForm::openRomPath(const QString& path) {
    // Remembered before any question, so the next dialog starts here even if this opening is
    // cancelled or fails.
    m_openDialogPath = path;
    guarded([&] {
        // No is also what is passed on when there was nothing to ask.
        AcceptAnswer answer = AcceptAnswer::No;
        if (m_document.needsOpenQuestion()) {
            const Prompts::Answer asked =
                m_prompts.confirm(QStringLiteral("Accept changes?"), openQuestionDetail(path));
            if (asked == Prompts::Answer::Cancel) return;
            if (asked == Prompts::Answer::Yes) answer = AcceptAnswer::Yes;
        }
        // Yes saves first, with Save's questions when the file changed on disk.
        if (answer == AcceptAnswer::Yes &&
            m_document.romFileOnDisk(m_state.RomFileName) != RomOnDisk::Unchanged && !saveRom())
            return;
        openRomWith(path, answer);
    });
}

// Replaces the open ROM and brings the window in line with it. The map to reload is read from the
// list before openRom, because the calls after it change what the window shows. If openRom throws,
// none of those calls run.
void TMainForm::openRomWith(const QString& path, AcceptAnswer answer) {
    // The map chosen in the lists is shown again, as the new ROM holds it.
    std::optional<QString> mapToRead;
    // A map shown by the tester has no list entry, as its index is -1, so it is not read again
    // from the new ROM.
    if (m_state.map.isLoaded() && SubBox->currentIndex() >= 0) mapToRead = SubBox->currentText();
    const RomOpenReport report = m_document.openRom(path, answer, mapToRead);
    enableRomCommands();
    showNoMap();
    // The list index outlives the change of ROM only if the map was read again without error. With
    // no reload, or a failed one, it is cleared before the lists are brought up to date, so they
    // do not name a map that is not loaded.
    if (!report.reload || !report.reload->ok()) m_listedMap = -1;
    if (report.reload)
        showListedMapLoad(*report.reload);
    else
        showLoadedMapInLists();
}

// Runs after each successful opening; repeating it does no harm. Commands that need more than an
// open ROM, such as the block editor and the picture exports, are not enabled here.
void TMainForm::enableRomCommands() {
    setStatusText(QStringLiteral("Select map."));
    MainBox->setEnabled(true);
    GameTweaks1->setEnabled(true);
    TryMap1->setEnabled(true);
    MakeTiles1->setEnabled(true);
    SaveRom1->setEnabled(true);
    SaveRomAs1->setEnabled(true);
    CreatePatch1->setEnabled(true);
    ApplyPatch1->setEnabled(true);
}

void TMainForm::Save1Click() {
    saveRom();
}

// Returns true only when a file was written, possibly under another name if the user turned to
// Save As. False means the user chose not to write; an error passes up to the caller's guarded.
bool TMainForm::saveRom() {
    const QString path = m_state.RomFileName;
    const WriteChoice choice = askBeforeWriting(path, false);
    if (choice.kind == WriteChoice::SaveAs) return saveRomAs();
    if (choice.kind == WriteChoice::Nothing) return false;
    m_document.saveRom(path, choice.changed);
    noteFileWritten(QStringLiteral("Saved %1 to %2"), path);
    return true;
}

void TMainForm::SaveAs1Click() {
    saveRomAs();
}

// Asks for a file, then about writing to it. The answer Save As starts over with a new dialog,
// which opens at the path just chosen; cancelling that dialog ends the round with false.
bool TMainForm::saveRomAs() {
    const auto choice = m_prompts.saveFile(kSaveRomTitle, kRomFilter, m_saveDialogPath, QStringLiteral("gb"));
    if (!choice) return false;
    m_saveDialogPath = choice->path;
    const WriteChoice write = askBeforeWriting(choice->path, true);
    if (write.kind == WriteChoice::SaveAs) return saveRomAs();
    if (write.kind == WriteChoice::Nothing) return false;
    m_document.saveRomAs(choice->path, write.changed);
    // Set only once the file is written, so that the Open dialog starts at the copy that exists.
    m_openDialogPath = choice->path;
    noteFileWritten(QStringLiteral("Saved %1 to %2"), choice->path);
    return true;
}

void TMainForm::Exit1Click() {
    close();
}

// --- Grid, about, close ---

void TMainForm::Grid1Click() {
    // Until the setting is written, the check mark shows the one in force.
    Grid1->setChecked(m_state.grid);
    // If the setting cannot be written, the error skips the next line, and the check mark stays on
    // the value put back above.
    m_document.setGrid(!m_state.grid);
    Grid1->setChecked(m_state.grid);
}

// Without a map there are no cells to draw lines on, so nothing is repainted.
void TMainForm::GridChanged() {
    if (!m_state.map.isLoaded()) return;
    MapBox->update();
    BlockPalette->update();
}

void TMainForm::About1Click() {
    TAboutForm about;
    about.showConfigFolder(QString::fromStdString(m_state.programFolder.string()));
    about.exec();
}

// True lets the window close. Changes to the map and to the ROM count alike, and with neither
// there is no question.
bool TMainForm::FormCloseQuery() {
    if (!m_state.MapChanged && !m_state.RomChanged) return true;
    const QString question = QStringLiteral("Save changes to file \"%1\"?").arg(m_state.RomFileName);
    switch (m_prompts.confirm(question)) {
    case Prompts::Answer::Cancel:
        return false;
    case Prompts::Answer::No:
        return true;
    case Prompts::Answer::Yes:
        // Save is disabled until a ROM has been opened, and until then there is no file to write
        // to, so Yes just closes.
        if (!SaveRom1->isEnabled()) return true;
        // A question about the file on disk answered Cancel keeps the window open too.
        bool saved = false;
        // Both results are needed: guarded is false after an error, while saved is false when the
        // user backed out of the write without one. Either keeps the window open.
        return guarded([&] { saved = saveRom(); }) && saved;
    }
    // Reached only by a value that is none of the three answers; the window then stays open.
    return false;
}

// A refused close returns before anything is touched, so the recovery data and the kept settings
// are still there for the session that goes on.
void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Saved, or dropped at the user's word: nothing is left to recover.
    if (m_recovery) m_recovery->discard();
    saveSettings();
    event->accept();
}

// The command starts disabled and follows whether event tables are on show.
void TMainForm::eventTablesShown(bool shown) {
    ReBuildEvents1->setEnabled(shown);
}

QWidget& TMainForm::mapView() {
    return *MapBox;
}

// Qt sends a status tip when the pointer enters a widget. If it already rests on the map, no such
// event follows a change of the hint, so the new one is shown directly.
void TMainForm::refreshViewHints() {
    MapBox->setStatusTip(m_state.map.mapHint);
    if (MapBox->underMouse()) DisplayHint(m_state.map.mapHint);
    m_eventPage->refreshHint();
}
