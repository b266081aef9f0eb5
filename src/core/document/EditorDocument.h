#pragma once

#include "core/document/EditRun.h"
#include "core/document/EditorState.h"
#include "core/document/EventsKeys.h"
#include "core/document/MapSession.h"
#include "core/document/MapTest.h"

#include <QObject>
#include <QRect>
#include <QStringList>
#include <QUndoCommand>
#include <QUndoStack>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

struct DrawReport;
class RomStep;

// The editor's one document: owns the state and the undo histories for the whole run, and
// announces every change so that each view repaints or refills itself.
//
// Edits are QUndoCommands pushed with push(); a command changes the state in redo() and undo()
// and calls the notify functions below for what it changed. Only the document pushes, undoes and
// redoes: its histories are handed out read-only.
//
// Each map has a history of its own, kept while the ROM is open: leaving a map parks its steps
// with a digest of the bytes they act on (MapFingerprint.h), and loading it again brings them
// back when its bytes are still those, or drops them (the load's report says so). Leaving it with
// its edits discarded ("No" to "Accept changes?") drops them at once. Edits of the ROM as a whole
// (block tiles, tweaks, recovered edits) form one history beside the maps', so they stay
// undoable whichever map is shown; undo and redo take the steps of both in the order they were
// made, and a new step of either drops what either could redo.
//
// MapChanged follows the map's history: it is set exactly while a map edit lies between the
// stack's index and its clean index, the point last written into the ROM image (saveMap and
// saveRom set it; a map that comes without steps and a ROM opened start a history there; a map
// test starts one there too, or, while MapChanged is set, one with no written point until the
// next write), so commands leave it alone. Edits of ROM bytes outside the map's own data derive
// from RomEditCommand (a RomStep to the document): they never make the map count as changed, and
// the base sets RomChanged. Rebuilt event tables are such an edit, yet a step of the map's
// history, since they belong to it.
// Commands touch memory only; a file that goes with a step is written here, around it.
//
// The map session (openRom, loadMap, saveMap, saveRom) runs the core sequences of MapSession.h
// on the state, keeps the history and the flags right and announces what changed; it needs no
// window, so tools and tests load, draw and save maps through it.
class EditorDocument : public QObject {
    Q_OBJECT
public:
    explicit EditorDocument(std::filesystem::path configFolder, QObject* parent = nullptr);
    ~EditorDocument() override;

    // The state, read-only: every change goes through the document's operations and commands.
    const EditorState& state() const { return m_state; }
    // For the document's own layer (its commands and editing operations) only.
    EditorState& stateForEdit() { return m_state; }
    // The configuration files, for the windows and tools that edit them: each write goes to its
    // file at once, through the INI layer's safe writer.
    ConfigFiles& configFiles() { return m_state.config; }

    // The steps of the map shown (another stack once another map is shown), and those of the
    // ROM as a whole.
    const QUndoStack& mapHistory() const { return *m_mapSteps.stack; }
    const QUndoStack& romHistory() const { return *m_romSteps.stack; }
    // What Undo and Redo would do now, over both histories.
    bool canUndo() const;
    bool canRedo() const;
    QString undoText() const;
    QString redoText() const;
    // Runs the command's redo() and keeps it in the history. A command that is obsolete from the
    // start changes nothing: it is dropped, and the steps that could be redone stay.
    void push(QUndoCommand* command);
    // Undoes or redoes one step (nothing when there is none). A step that goes with a file (the
    // Events.ini keys of rebuilt event tables) writes the file first: when that cannot be
    // written, TolvaneError is thrown and the step stays where it was. A step of the ROM as a
    // whole whose bytes another map's edit changed since is not undone: the ROM's steps are
    // dropped, and undo returns the note that says so (empty otherwise).
    QString undo();
    void redo();
    // Writes keys.forward into Events.ini, then pushes step; the history keeps the keys with the
    // step, so that undo and redo write them around it. When a key cannot be written, the keys
    // already written are put back, TolvaneError is thrown and nothing is pushed.
    void pushWithKeys(std::unique_ptr<QUndoCommand> step, EventsKeys keys);
    // Forgets every step of every history.
    void resetHistory();
    // Counts the undos and redos run so far. A step merges only with one made since the same
    // undo or redo, so an edit after an undo or redo is a step of its own.
    int historyMoves() const { return m_historyMoves; }
    // A new edit run for the tool that starts an edit (see EditRun.h); never 0.
    int startEditRun() { return ++m_editRuns; }
    // What a command of run carries now: after an undo or redo its later commands stand alone.
    EditRun editRun(int run) const { return {run, m_historyMoves}; }

    // A left press on the map or on an event is an edit from the moment it happens, also when
    // it changes no byte: MapChanged is set at once. When the gesture it starts ends
    // (endTouch), the mark stays only if the gesture left no step in the history; a step tells
    // from then on, so undoing it can reach the written point again.
    void beginTouch();
    void endTouch();
    // A pick that counts as an edit although it changed no byte.
    void markTouched();

    // --- The map session ---
    // Whether openRom must be preceded by "Accept changes?" (and Cancel then stops the open).
    bool needsOpenQuestion() const;
    // With answer Yes (only given while needsOpenQuestion), first saves what is held into the ROM
    // file open now. Then reads the ROM file, drops the map of the previous image, clears both
    // flags and starts a new history; when mapToRead names a map, that map is then read from the
    // new ROM (if that is refused, no map is loaded). Throws TolvaneError when the save or the
    // read fails, leaving everything else as it was.
    RomOpenReport openRom(const QString& path, AcceptAnswer answer = AcceptAnswer::No,
                          const std::optional<QString>& mapToRead = std::nullopt);
    // Whether loadMap must be preceded by "Accept changes?" (and Cancel then stops the load).
    bool needsAcceptQuestion() const;
    // Loads map name (see MapSession.h). The map left keeps its steps unless its edits were
    // discarded; the map loaded gets back the steps it was left with when its bytes are still
    // the ones they were made on, or else starts a new history (historyDropped says so).
    MapLoadReport loadMap(const QString& name, AcceptAnswer answer = AcceptAnswer::No);
    // What loadMap(name) would come to, with nothing changed.
    MapLoadReport checkMapLoad(const QString& name) const;
    // Whether a map test of request would go ahead (Shown) or what refuses it; changes nothing.
    MapTestReport checkMapTest(const MapTestRequest& request) const;
    // Shows a map from a typed address, size and tileset (see MapTest.h). A test shown starts a
    // new history in which MapChanged keeps the value it had: when it was set, the start of
    // that history counts as not written, so undoing back to it leaves the flag set.
    MapTestReport testMap(const MapTestRequest& request, AcceptAnswer answer = AcceptAnswer::No);
    // Builds the loaded tileset's block images again when n is that tileset (see MapSession.h).
    TilesetReport rebuildTileset(std::uint8_t n);
    // Writes the loaded map's bytes, events and wild slots into the ROM image.
    void saveMap();
    // Writes what is held into the image, then the image to path, atomically. Throws TolvaneError
    // when the file cannot be written (RomChanged then stays set), and, unless told to
    // Overwrite, when the ROM file changed on disk since it was opened or saved (see SaveRom).
    void saveRom(const QString& path, ChangedOnDisk changed = ChangedOnDisk::Refuse);
    // How the file at path compares with the ROM file as it was opened or last saved (see
    // romFileOnDisk in EditorState.h); keeps the file's new details when only they changed.
    RomOnDisk romFileOnDisk(const QString& path);
    // saveRom, then path is the file the next Save writes.
    void saveRomAs(const QString& path, ChangedOnDisk changed = ChangedOnDisk::Refuse);

    // --- Settings and selections kept in the state ---
    // Shows the grid or not, and remembers it in Pokémons.ini. Throws TolvaneError when the file
    // cannot be written; nothing changes then.
    void setGrid(bool on);
    // Reads the grid setting of Pokémons.ini (the start of a run).
    void readGrid();
    // Shows the grid or not for this run only, without remembering it (a tool's option).
    void showGrid(bool on);
    // Builds the block images of tileset n unless they are the ones built last (see
    // loadTileset in MapSession.h).
    TilesetReport loadTileset(std::uint8_t n);
    // What the map view's tools hold (the tool chosen, the selection, a stamp, the pointer's
    // cell) and the painting's picks: the views' own state, no byte of the ROM.
    MapToolState& mapTools() { return m_state.tools; }
    PaintState& paintState() { return m_state.paint; }
    // The tile a left click in the block editor places.
    void setCurrentTile(int tile);
    // Reads the event tables of map name again from Events.ini and the ROM image (see
    // LoadEvents); returns whether the map has tables.
    bool reloadEvents(const QString& name);
    // Keeps what a drawing met in the map's hints (see noteDrawReport in MapDrawing.h); true
    // when a hint changed.
    bool noteDrawReport(const DrawReport& report);
    // Erases a section of one of the configuration files (a table of ConfigFiles).
    void eraseConfigSection(IniFile ConfigFiles::*file, const QString& section);

    void notifyCellsChanged(const QRect& cells);
    void notifyMapReplaced();
    void notifyBlocksChanged();
    void notifyEventsChanged();
    // An event moved out of or into these event cells (32 x 32 pixels each).
    void notifyEventCellsChanged(const QRect& cells);
    // Bytes of one event record changed in place (a property window's field).
    void notifyEventRecordChanged(EventKind kind, int index);
    void notifyWildChanged();
    void notifyFlagsChanged();
    // The grid setting (state().grid) changed.
    void notifyGridChanged();
    void notifyRomChanged();
    void notifyAreaListChanged(const QStringList& areas);
    void notifyHideShowNamesChanged();

signals:
    // A history changed: a step was pushed, undone, redone or dropped, or another map's came.
    void historyChanged();
    // An undo or redo ran: texts that describe what lies under the pointer describe it again.
    void historyStepped();
    // Map cells (columns and rows, not pixels) whose blocks changed.
    void cellsChanged(const QRect& cells);
    // Another map (or another size) is shown, with its event tables and wild slots: views resize,
    // repaint whole and refill.
    void mapReplaced();
    // Block images of the loaded tileset were rebuilt.
    void blocksChanged();
    // The event tables were read or replaced: views repaint whole, property windows refill.
    void eventsChanged();
    void eventCellsChanged(const QRect& cells);
    void eventRecordChanged(EventKind kind, int index);
    void wildChanged();
    // Map, palette and event views draw with or without the grid now.
    void gridChanged();
    // MapChanged or RomChanged changed.
    void flagsChanged();
    // ROM bytes outside the loaded map changed (tweaks, event tables rebuilt, block tiles).
    void romChanged();
    // The configuration editor hands over the area list the main window shows.
    void areaListChanged(const QStringList& areas);
    // The hide/show names of HideShow.ini changed; the person window relists them.
    void hideShowNamesChanged();
    // The ROM image equals the ROM file at path now: it was opened from it or saved to it.
    void romFileSynced(const QString& path);

private:
    // What the document keeps of each step beside the stack: the moment it was made (a number
    // that only grows), so that undo and redo can take the steps of two stacks in the order they
    // were made; whether it edits the map's own data; the Events.ini keys that go with it.
    struct StepFacts {
        quint64 made = 0;
        // What the step is to the histories when it edits ROM bytes outside the map's own
        // data; none for an edit of the map.
        const RomStep* rom = nullptr;
        std::shared_ptr<const EventsKeys> keys;
    };
    // A stack of steps and the facts of each, index for index.
    struct Steps {
        std::unique_ptr<QUndoStack> stack = std::make_unique<QUndoStack>();
        std::vector<StepFacts> facts;
    };
    // The steps of a map not shown, and the digest of the bytes they were left on.
    struct ParkedSteps {
        Steps steps;
        bool startNotWritten = false;
        QByteArray fingerprint;
    };

    // Writes keys into Events.ini, all or (putting back what it wrote) none.
    void writeEventsKeys(const QString& section, const IniKeys& keys);
    // Writes the keys that go with the step at index of stack, if any, before it is undone
    // (forward false) or redone.
    void writeKeysOfStep(const Steps& steps, int index, bool forward);
    // The history whose step Undo or Redo takes next; nullptr when there is none.
    QUndoStack* stackToUndo() const;
    QUndoStack* stackToRedo() const;
    Steps& stepsOf(const QUndoStack* stack);
    void pushStep(QUndoCommand* command, std::shared_ptr<const EventsKeys> keys);
    void pushOnto(Steps& steps, QUndoCommand* command, StepFacts facts);
    // Drops what steps could redo, as a new step elsewhere makes it unreachable.
    void dropRedo(Steps& steps);
    // A step of the ROM undone or redone that read bytes into the map shown forgets the map's
    // written point.
    void afterRomStep(const RomStep* step);
    // What the image holds where the steps write beyond the map's own data.
    static QByteArray bytesWrittenBy(const Steps& steps, const QByteArray& image);
    // The map shown is left; keep: its edits are written, so its steps may come back.
    void leaveMap(bool keep, const QByteArray& fingerprint);
    // The map name was loaded: its parked steps come back if its bytes are the ones they were
    // left on. Returns false when steps were parked but had to be dropped.
    bool arriveAtMap(const QString& name);
    // Makes steps the map's history (connected, announced).
    void showMapSteps(Steps steps, bool startNotWritten);
    // MapChanged <- a map edit lies between the stack's index and its clean index.
    void followHistory();
    bool mapEditsSinceWritten() const;
    // The held edits reached the image: that point of the history is the clean one.
    void markWritten();
    // Forgets the steps of the map shown; notWritten: the state at the start differs from the
    // ROM image.
    void startHistory(bool notWritten);
    void clearSteps(Steps& steps);
    void indexMoved();

    EditorState m_state;
    Steps m_mapSteps;
    Steps m_romSteps;
    quint64 m_stepsMade = 0;
    // The folded name of the map whose steps m_mapSteps holds; empty when they belong to no
    // map that can be loaded again (none, or a map test).
    QString m_mapKey;
    std::map<QString, ParkedSteps> m_parked;
    // The start of the history holds map edits that were never written (see testMap), or the
    // image changed under the written point (see afterRomStep, dropRedo).
    bool m_startNotWritten = false;
    // Pushing and clearing move the index too; only an undo or redo counts as a move.
    bool m_pushingOrClearing = false;
    int m_historyMoves = 0;
    int m_editRuns = 0;
    // A gesture's press is under way (see beginTouch) at this index of the history.
    bool m_touching = false;
    int m_touchIndex = 0;
    // A press or pick that changed no byte since the map was last written or replaced.
    bool m_touched = false;
};
