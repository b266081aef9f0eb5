/*
 * Shows one person's event record in a column of controls and writes the user's edits back to its
 * bytes. The constructor ties nine number fields to their bytes through addSpin. Bytes 11 and 12
 * belong together: byte 12 tells whether the person is triggered, byte 11 which entry of WhenBox
 * applies. fillControls carries the bytes to the controls; the click, pick and typing handlers
 * carry changes back through store and storeBytes, and store is also told which undo step a change
 * belongs to.
 */
#include "gui/events/TPeopleForm.h"

#include "gui/widgets/HistoryKeys.h"
#include "gui/widgets/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {
// The value of byte 12 that counts as triggered; any other value, not just 255, shows the box
// unchecked.
constexpr int kTriggered = 6;
constexpr int kFirstEntry = 64;
constexpr int kNone = 255;
} // namespace

TPeopleForm::TPeopleForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox,
                         const QStringList& hideShowNames)
    : EventWindow(document, EventKind::Person, QStringLiteral("People"), mainWindow, mapBox) {
    setObjectName(QStringLiteral("PeopleForm"));
    setClientSize(184, 352);
    const struct {
        const char* label;
        const char* name;
        int byte;
        SpinEdit** spin;
    } upper[] = {{"Picture Number:", "PictureSpin", 0, &PictureSpin},
                 {"Facing:", "FaceSpin", 3, &FaceSpin},
                 {"Movement:", "MoveSpin", 4, &MoveSpin},
                 {"Function:", "FuncSpin", 7, &FuncSpin},
                 {"Text Block:", "TextBlockSpin", 9, &TextBlockSpin},
                 {"Text Bank:", "TextBankSpin", 10, &TextBankSpin}};
    // Six rows of 32 starting at 8 end at 200, where the Triggered box stands; the three lower
    // rows run from 256 to 352, the window's height.
    int y = 8;
    for (const auto& row : upper) {
        addLabel(QLatin1String(row.label), 8, y);
        *row.spin = addSpin(row.name, 120, y, 57, row.byte, true);
        y += 32;
    }

    HiddenCheck = new QCheckBox(QStringLiteral("Triggered:"), m_body);
    HiddenCheck->setObjectName(QStringLiteral("HiddenCheck"));
    HiddenCheck->setGeometry(8, 200, 73, 17);
    connect(HiddenCheck, &QCheckBox::clicked, this, &TPeopleForm::HiddenCheckClick);

    WhenBox = new QComboBox(m_body);
    WhenBox->setObjectName(QStringLiteral("WhenBox"));
    WhenBox->setGeometry(8, 224, 169, 21);
    WhenBox->setEditable(true);
    // Enter must not add the typed text as an entry: the index is the byte stored, so the list has
    // to stay as given.
    WhenBox->setInsertPolicy(QComboBox::NoInsert);
    // Typing must not be completed into another entry behind the user's back.
    WhenBox->setCompleter(nullptr);
    // Filled before the signals are connected: adding to an empty box selects entry 0, and neither
    // that nor the reset to -1 may reach WhenBoxChange.
    WhenBox->addItems(hideShowNames);
    WhenBox->setCurrentIndex(-1);
    WhenBox->setEnabled(false);
    connect(WhenBox, &QComboBox::currentIndexChanged, this, &TPeopleForm::WhenBoxChange);
    // Picking the entry that is already current after typing changes no index, but it is a
    // change all the same: the typed text is replaced by that entry.
    connect(WhenBox, &QComboBox::activated, this, &TPeopleForm::WhenBoxChange);
    connect(WhenBox->lineEdit(), &QLineEdit::textEdited, this, &TPeopleForm::WhenBoxTyped);
    WhenBox->installEventFilter(this);
    // The history's keys undo steps here too, never the field's own text.
    leaveHistoryKeysToWindow(WhenBox);
    leaveHistoryKeysToWindow(WhenBox->lineEdit());

    const struct {
        const char* label;
        const char* name;
        int byte;
        SpinEdit** spin;
    } lower[] = {{"Unknown1:", "Unk1Spin", 5, &Unk1Spin},
                 {"Unknown2:", "Unk2Spin", 6, &Unk2Spin},
                 {"Unknown3:", "Unk3Spin", 8, &Unk3Spin}};
    y = 256;
    for (const auto& row : lower) {
        addLabel(QLatin1String(row.label), 8, y);
        *row.spin = addSpin(row.name, 122, y, 55, row.byte, true);
        y += 32;
    }
}

void TPeopleForm::setHideShowNames(const QStringList& names) {
    const QSignalBlocker blocker(WhenBox);
    // The index is kept, not the text, since byte 11 holds the index: entry 200 stays 200 under
    // its new name, or becomes no selection if the new list is too short for it. The blocker keeps
    // the refill from being stored as a choice.
    const int selected = WhenBox->currentIndex();
    WhenBox->clear();
    WhenBox->addItems(names);
    WhenBox->setCurrentIndex(selected < WhenBox->count() ? selected : -1);
}

void TPeopleForm::fillControls(const std::uint8_t* bytes) {
    PictureSpin->setValue(bytes[0]);
    FaceSpin->setValue(bytes[3]);
    MoveSpin->setValue(bytes[4]);
    FuncSpin->setValue(bytes[7]);
    TextBlockSpin->setValue(bytes[9]);
    TextBankSpin->setValue(bytes[10]);
    // Byte 11 is taken as an index only for a triggered person; otherwise the box is left empty
    // and disabled.
    const bool triggered = bytes[12] == kTriggered;
    WhenBox->setCurrentIndex(triggered ? bytes[11] : -1);
    WhenBox->setEnabled(triggered);
    HiddenCheck->setChecked(triggered);
    Unk1Spin->setValue(bytes[5]);
    Unk2Spin->setValue(bytes[6]);
    Unk3Spin->setValue(bytes[8]);
}

void TPeopleForm::HiddenCheckClick(bool checked) {
    // Both bytes in one step: its undo gives back the state before the click, whole.
    if (checked) {
        {
            // Unblocked, the index change would run WhenBoxChange and store byte 11 as a step of
            // its own.
            const QSignalBlocker blocker(WhenBox);
            WhenBox->setCurrentIndex(kFirstEntry);
        }
        storeBytes({{12, kTriggered}, {11, WhenBox->currentIndex()}});
        WhenBox->setEnabled(true);
    } else {
        storeBytes({{12, kNone}, {11, kNone}});
        WhenBox->setEnabled(false);
    }
}

void TPeopleForm::WhenBoxChange() {
    const int selected = WhenBox->currentIndex();
    store(11, selected < 0 ? kNone : selected, SetEventBytesCommand::kOwnStep);
}

void TPeopleForm::WhenBoxTyped(const QString& text) {
    // A typed text selects the entry it spells out, if any.
    const int entry = WhenBox->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // A partial name matches nothing and stores 255; of two entries with the same name the first
    // wins. Keystrokes pass the same run number until the focus leaves, which makes them one step.
    store(11, entry < 0 ? kNone : entry, m_whenTypingRun);
}

bool TPeopleForm::eventFilter(QObject* watched, QEvent* event) {
    // Typing in the field again after leaving it is a new step.
    if (watched == WhenBox && event->type() == QEvent::FocusOut) ++m_whenTypingRun;
    return EventWindow::eventFilter(watched, event);
}
