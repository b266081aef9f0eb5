#pragma once

#include "core/document/EditorDocument.h"
#include "core/map/ZoomedBlocks.h"
#include "gui/mainwindow/RecentRoms.h"
#include "gui/widgets/PageHost.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class Prompts;
class PaintSurface;
class EventPage;
class WildPage;
class QAction;
class QBoxLayout;
class QToolBar;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QTimer;
class QMenu;
class QLabel;
class QPointF;
class QScrollArea;
class QSettings;
class UserSettingsFile;
class QTabWidget;
class QWidget;
class RecoveryKeeper;
struct RecoveryCandidate;

// The caption while no map is shown.
inline constexpr char kNoMapCaption[] = "Tolvane 1.0";
// The file types of the dialogs that choose a ROM.
inline constexpr char kRomFileFilter[] = "GameBoy roms (*.GB),(*.GBC)|*.GB;*.GBC|All files (*.*)|*.*";

// The main window: shows the document's state and turns the user's commands into its operations.
class TMainForm : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    TMainForm(std::filesystem::path programFolder, Prompts& prompts, QWidget* parent = nullptr);
    ~TMainForm() override;

    EditorDocument& document() override { return m_document; }
    const EditorState& state() const { return m_state; }
    Prompts& prompts() override { return m_prompts; }

    // Runs a command; an error raised by the platform or a stream ends it and is shown in the
    // "Tolvane" error box. Returns false when the command ended that way.
    bool guarded(const std::function<void()>& command) override;

    // The status bar's two panels (0: status texts, 1: hints).
    void setStatusText(const QString& text) override;
    void setPointerStatusText(const QString& text, std::function<QString()> describe) override;
    QString statusText(int panel) const;
    bool gridOn() const;
    // Shows the views' hints (map comment or warning) as their status tips, and in the second
    // panel at once when the pointer is over the view.
    void refreshViewHints() override;
    void eventTablesShown(bool shown) override;
    QWidget& hostWindow() override { return *this; }
    QWidget& mapView() override;

    // Start-up step after the main window: the three event property windows.
    void createPropertyWindows();

    // The user's own settings (window place, zoom, tool, dialog folders, recent ROMs), kept
    // between runs and never in the game's configuration files: restored from settings now and
    // written back there at close. Without a call the window keeps its designed defaults, so tests
    // that do not ask for settings see the same window on every machine.
    void useSettings(UserSettingsFile* settings);
    UserSettingsFile* userSettings() const { return m_settingsFile; }

    // File menu.
    void Load1Click();
    void Save1Click();
    void SaveAs1Click();
    // Patches of the open ROM (MainFormPatches.cpp).
    void CreatePatch1Click();
    void ApplyPatch1Click();
    // Opens the ROM at path as if it had been chosen in the Open dialog.
    void openRomPath(const QString& path);
    // Save and Save As: whether the ROM was written (to the file asked for, or to another one at
    // the user's word when the file changed on disk or went away).
    bool saveRom();
    bool saveRomAs();
    // Compares the ROM file on disk with the one opened or saved last and offers to reload it
    // when another program changed it (MainFormDiskWatch.cpp). The watch on the file and the
    // window's activation run it once the window is idle.
    void checkRomOnDisk();

    // Start-up: keeps the recovery file of unsaved edits in folder from now on, and first offers
    // the edits that earlier runs left there. Returns whether a ROM was opened with them.
    bool startRecovery(const QString& folder);

    void LoadMap1Click();
    void SaveMap1Click();
    void SaveMapPicture1Click();
    void SaveTilesetPicture1Click();
    void Exit1Click();
    // Edit menu: the history of edits.
    void Undo1Click();
    void Redo1Click();
    void Grid1Click();
    void About1Click();
    // Help's list of every command's keys (MainFormShortcuts.cpp).
    void Shortcuts1Click();
    void BlockEditor1Click();
    void Inieditor1Click();

    // Tools (MainFormTools.cpp).
    void GameTweaks1Click();
    void BuildEvents1Click();
    // The map tester (MainFormTryMap.cpp): each choice opens one more tester window.
    void TryMap1Click();
    void MakeTiles1Click();
    // Shows the map a tester asks for, after "Accept changes?" when the map shown has unsaved
    // edits.
    void testMap(const MapTestRequest& request);
    void showMapTest(const MapTestReport& report);

    // The informative lines of "Accept changes?" before a map load or test, and before the ROM
    // at path opens: what each answer does, naming the map shown.
    QString acceptChangesDetail() const;
    QString openQuestionDetail(const QString& path) const;
    // The map shown, as the user knows it.
    QString shownMapName() const;
    // Map engine. LoadMap returns whether the map was loaded.
    bool LoadMap(const QString& name);
    // Shows what a tileset build or a map load did, in the order of their steps. showTileset
    // returns false when the tileset was refused (after its message box).
    bool showTileset(const TilesetReport& report);
    void showMapLoad(const MapLoadReport& report);
    // showMapLoad for a map chosen in the lists: they name the loaded map afterwards.
    void showListedMapLoad(const MapLoadReport& report);
    // The views as they are while no map is loaded (after a ROM opened without one).
    void showNoMap();
    // The area and map lists show the loaded map again (none when it was not chosen there).
    void showLoadedMapInLists();
    // Sizes the map view to the map held and shows it.
    void showMapView();
    void MainBoxClick();
    void SubBoxChange();
    void MapBoxPaint(QPainter& painter, const QRect& region);
    void BlockPalettePaint(QPainter& painter, const QRect& region);
    void MapBoxMouseMove(int x, int y);
    void MapBoxMouseDown(Qt::MouseButton button, int x, int y);
    void MapBoxMouseUp(Qt::MouseButton button, int x, int y);
    // Repaints the map cells an edit or its undo changed.
    void MapCellsChanged(const QRect& cells);
    // After an undo or redo: the status text over a view tells what lies under the pointer now.
    void refreshPointerStatus();
    // Repaints the views that draw the grid.
    void GridChanged();
    void BlockPaletteMouseMove(int x, int y);
    void BlockPaletteMouseDown(Qt::MouseButton button, int x, int y);

    // Map tools and block copy and paste (MainFormMapTools.cpp).
    void chooseMapTool(MapTool tool);
    void CopyBlocks1Click();
    void PasteBlocks1Click();
    // Drops the stamp; with no stamp, the selection.
    void DropStamp1Click();
    // The tools' part of the map view's handlers: a left press the chosen tool (or the stamp)
    // takes returns true; paintMapTools draws the selection frame and the stamp in map pixels.
    bool mapToolMouseDown(int x, int y);
    // Whether the stamp may be placed in the tileset shown: asks first when it holds blocks past
    // the tileset's count.
    bool stampFitsTileset();
    void mapToolMouseMove(int x, int y);
    void mapToolMouseUp();
    void paintMapTools(QPainter& painter, const QRect& region);
    // View menu (MainFormZoom.cpp): one zoom for the map and event views, kept in the settings.
    void ZoomIn1Click();
    void ZoomOut1Click();
    void ZoomReset1Click();
    int zoom() const;
    // Sets the zoom (one of its steps), keeping the middle of the page's view where it is.
    void setZoom(int percent);
    // Sets the zoom keeping the view's content under at (the view's own pixels) in its place.
    void zoomAround(int percent, PaintSurface& view, const QPointF& at);

    // The palette (MainFormPalette.cpp): the map area keeps what the map view needs (never more,
    // and never less than in the designed window), the palette takes the rest, never less than its
    // designed width, in as many columns of blocks as fit.
    void fitPaletteToWidth();
    int paletteColumns() const { return m_paletteColumns; }
    // Repaints the palette's frame of the chosen block.
    void showChosenBlock();
    // Scrolls the palette as little as needed to show the chosen block whole.
    void scrollPaletteToChosenBlock();

    // Fills the area list from Main.Ini's sections, sorted without regard to case.
    void fillAreaList(const QStringList& areas);

    EventPage& eventPage() { return *m_eventPage; }
    WildPage& wildPage() { return *m_wildPage; }

protected:
    bool event(QEvent* event) override;
    // Notes whether a key of the map list is down while the list chooses a map.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A ROM file dropped on the window opens as if chosen in the Open dialog (MainFormDrop.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    QMenu* buildEditMenu();
    void buildCentralArea();
    void buildMapPage(QWidget* page);
    void buildStatusBar();
    void fitStartWidthToHints();
    // Widens the area and map lists to their longest entries, the map list right of the other.
    void fitAreaAndMapLists();
    QAction* addMenuItem(QMenu* menu, const char* name, const QString& caption, const QString& hint,
                         const QKeySequence& shortcut, bool enabled, void (TMainForm::*handler)());
    void DisplayHint(const QString& hint);
    bool FormCloseQuery();
    // The lists name the map just loaded: it is the one they show again after a load that did
    // not happen.
    void rememberListedMap();
    // Fills the map list with the maps of the area chosen in the area list.
    void fillMapList();
    // Shows map chosen in the lists, in the first area that lists it, loading nothing.
    void chooseInLists(const QString& map);
    // Asks about one recovery file left by an earlier run; true when its edits were opened.
    bool offerRecovery(const RecoveryCandidate& candidate);
    void offerRemovingRecovery(const RecoveryCandidate& candidate, const QString& question);
    void enableRomCommands();
    // Opens the ROM at path with the answer to "Accept changes?" already given.
    void openRomWith(const QString& path, AcceptAnswer answer);
    // The watch on the ROM file and the questions before a write over it (MainFormDiskWatch.cpp).
    struct WriteChoice {
        enum Kind { Write, SaveAs, Nothing } kind;
        ChangedOnDisk changed;
    };
    WriteChoice askBeforeWriting(const QString& path, bool chosenInDialog);
    void buildDiskWatch();
    void watchRomFile();
    void romFileTouched();
    void checkRomOnDiskWhenIdle();
    void showDiskNote(const QString& note);
    void endDiskNote();
    // Only an enabled item's shortcut or click runs its command.
    void runIfEnabled(QAction* action, void (TMainForm::*handler)());
    // Writes what the user's settings keep (MainFormSettings.cpp).
    void saveSettings();
    // The map tools' bar, keys and menu items, their enabled states and their setting.
    void buildMapTools(QWidget* page, QBoxLayout* row);
    void addBlockClipboardItems(QMenu* edit);
    void updateMapToolActions();
    void repaintToolCells(const QRect& cells);
    void useMapToolSettings();
    void saveMapToolSettings();

    // Window and files: the caption with its mark of unsaved edits (MainFormCaption.cpp), what a
    // file command wrote or read (MainFormFileNotes.cpp), the Recent ROMs menu (MainFormRecent.cpp),
    // the window's place and the dialogs' folders kept in the settings (MainFormWindowPlace.cpp).
    void setCaption(const QString& caption);
    void showUnsavedMark();
    void noteFileWritten(const QString& text, const QString& path);
    void noteFileRead(const QString& text, const QString& path, qint64 bytes);
    // Shows a note naming folder in the hint panel; fitHintPanel shortens the folder in its middle
    // when the note does not fit, the whole note then in the panel's tool tip.
    void showNote(const QString& note, const QString& folder);
    void fitHintPanel();
    // The hint panel's whole text, and the folder a note shown there names.
    QString m_hintText;
    QString m_noteFolder;
    void buildRecentRomsMenu(QMenu* file);
    void buildPatchItems(QMenu* file);
    QString rememberedOriginal() const;
    void rememberOriginal(const QString& original);
    void refillRecentRomsMenu();
    void restoreWindowPlace();
    void saveWindowPlace();
    void restoreDialogFolders();
    void saveDialogFolders();
    QMenu* buildViewMenu();
    void buildZoomPanel();
    void restoreZoom(QSettings& settings);
    void keepZoom(QSettings& settings) const;
    void watchMapPageWidth();
    // The window's background where a last, short row of the palette has no blocks.
    void fillPaletteRowEnd(QPainter& painter, const QRect& region);

    EditorDocument m_document;
    const EditorState& m_state;
    Prompts& m_prompts;
    std::unique_ptr<RecoveryKeeper> m_recovery;
    QFileSystemWatcher* m_diskWatch = nullptr;
    QTimer* m_diskCheckTimer = nullptr;
    bool m_askingAboutDisk = false;
    bool m_missingNoted = false;
    // The status note about the ROM file last shown, taken back when the file is as read again.
    QString m_diskNote;
    // The file on disk as it was when the user declined to reload it.
    RomFileStamp m_declinedDisk;
    UserSettingsFile* m_settingsFile = nullptr;
    QSettings* m_settings = nullptr; // the values of m_settingsFile

    QString m_openDialogPath;
    QString m_saveDialogPath;
    // The folder the map-file dialogs used last, and the name the open dialog chose last.
    QString m_mapFileFolder;
    QString m_openedMapFileName;
    // The folder the patch dialogs used last.
    QString m_patchFolder;
    // The status text last written for the pointer's place over a view, and how to write it anew.
    QString m_pointerStatusText;
    std::function<QString()> m_describePointer;
    // The area and the map list's entry of the loaded map (-1: not chosen in the lists).
    QString m_listedArea;
    int m_listedMap = -1;
    // The map whose load was refused last (its tiles picture missing, say), until a map loads.
    QString m_refusedMap;
    bool m_listKeyPressed = false;

    // The block images at the zoom's cell size, for the map view.
    ZoomedBlocks m_zoomedBlocks;
    int m_paletteColumns = 1;
    int m_designedWidth = 0;

    std::unique_ptr<EventPage> m_eventPage;
    std::unique_ptr<WildPage> m_wildPage;

    // The caption without the mark of unsaved edits, the ROMs opened last, and the folder the
    // picture dialogs used last.
    QString m_caption = QString::fromLatin1(kNoMapCaption);
    RecentRoms m_recentRoms;
    QString m_pictureFolder;

    // Controls, named as the user-visible design names them; tests find them by these names.
    QAction* LoadRom1 = nullptr;
    QAction* SaveRom1 = nullptr;
    QAction* SaveRomAs1 = nullptr;
    QAction* RecentRoms1 = nullptr;
    QAction* CreatePatch1 = nullptr;
    QAction* ApplyPatch1 = nullptr;
    QMenu* RecentRomsMenu = nullptr;
    QAction* LoadMap1 = nullptr;
    QAction* SaveMap1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Grid1 = nullptr;
    QAction* BlockEditor1 = nullptr;
    QAction* ReBuildEvents1 = nullptr;
    QAction* GameTweaks1 = nullptr;
    QAction* SaveMapPic1 = nullptr;
    QAction* SaveTilesetPic1 = nullptr;
    QAction* TryMap1 = nullptr;
    QAction* MakeTiles1 = nullptr;
    QAction* Inieditor1 = nullptr;
    QAction* About1 = nullptr;
    QAction* CopyBlocks1 = nullptr;
    QAction* PasteBlocks1 = nullptr;
    QAction* DropStamp1 = nullptr;
    QToolBar* MapTools1 = nullptr;
    QAction* PaintTool1 = nullptr;
    QAction* FillTool1 = nullptr;
    QAction* SelectTool1 = nullptr;
    QAction* Shortcuts1 = nullptr;
    QAction* ZoomIn1 = nullptr;
    QAction* ZoomOut1 = nullptr;
    QAction* ZoomReset1 = nullptr;

    QWidget* Panel1 = nullptr;
    QComboBox* MainBox = nullptr;
    QComboBox* SubBox = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QScrollArea* MapScrollBox = nullptr;
    PaintSurface* MapBox = nullptr;
    QScrollArea* BlockPaletteScrollBox = nullptr;
    PaintSurface* BlockPalette = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    // The zoom, a small panel at the right.
    QLabel* StatusPanel3 = nullptr;
};
