#pragma once

#include "core/document/commands/EventCommands.h"
#include "core/events/EventTables.h"

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class EditorDocument;
struct EditorState;
class SpinEdit;

// What the three property windows share. A window edits one record: the one it was last filled
// for (the selected event, when that is of its kind). It keeps that record while the selection
// moves to another kind or to no event, and stops writing once the record is no longer among
// its table's meaningful ones, so its edits never reach a record other than the one it shows.
class EventWindow : public QWidget {
    Q_OBJECT
public:
    // mainWindow and mapBox place the window right of the map picture when it is shown.
    EventWindow(EditorDocument& document, EventKind kind, const QString& designCaption, QWidget& mainWindow,
                QWidget& mapBox);
    ~EventWindow() override;

    EventKind kind() const { return m_kind; }
    // The record index the window edits, or -1 when it edits none.
    int boundIndex() const { return m_index; }

    // Takes the selected event when it is of this window's kind, then shows its record's bytes
    // (and the caption "<kind> n") without storing anything. Runs at every activation.
    void fillFromSelection();
    // The tables were read anew: shows the record again, or stops editing once it is gone.
    void refreshRecord();

protected:
    // The bound record's bytes, or nullptr when the window edits none (any longer).
    const std::uint8_t* record() const;
    // byte index of the record <- low eight bits of value, unless the controls are being filled.
    // A change that leaves the byte as it is makes no step. typingRun: the edit run of the field
    // the value comes from (see SpinEdit::editRun), whose changes merge into one step; a click
    // or a pick (SetEventBytesCommand::kOwnStep) is a step of its own.
    void store(int byte, int value, int typingRun);
    // Several bytes set by one click, as one step of its own.
    void storeBytes(const std::vector<std::pair<int, int>>& bytes);
    bool filling() const { return m_filling; }

    // A spin box at (x, y), width x 22, whose every change stores into byte; ranged: 0 to 255.
    SpinEdit* addSpin(const char* name, int x, int y, int width, int byte, bool ranged);
    void addLabel(const QString& text, int x, int y);
    // The fixed client size of the window's design.
    void setClientSize(int width, int height);

    virtual void fillControls(const std::uint8_t* bytes) = 0;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    EditorDocument& m_document;
    const EditorState& m_state;
    // Holds every control, so a window without a record disables them all at once.
    QWidget* m_body = nullptr;

private:
    void push(SetEventBytesCommand::Bytes bytes, int typingRun);
    void showRecord();
    // An undo or redo changed the record: the controls show it again.
    void recordChanged(EventKind kind, int index);
    void placeBesideMap();

    EventKind m_kind;
    QString m_captionWord;
    QWidget& m_mainWindow;
    QWidget& m_mapBox;
    int m_index = -1;
    bool m_filling = false;
    bool m_storing = false;
    bool m_shownBefore = false;
    bool m_fitted = false;
};
