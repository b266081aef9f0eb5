/*
 * Shows one signpost's text block, text bank and hidden-item state, and writes edits back to bytes
 * 3, 4 and 2 of its record. fillControls loads the bytes; the number fields are tied to theirs by
 * addSpin, the check box by its click handler.
 */
#include "gui/events/TSingpostForm.h"

#include "gui/widgets/SpinEdit.h"

#include <QCheckBox>

TSingpostForm::TSingpostForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox)
    : EventWindow(document, EventKind::Signpost, QStringLiteral("Singpost"), mainWindow, mapBox) {
    setObjectName(QStringLiteral("SingpostForm"));
    setClientSize(184, 96);
    addLabel(QStringLiteral("Text Block:"), 8, 8);
    addLabel(QStringLiteral("Text Bank:"), 8, 40);
    TextBlockSpin = addSpin("TextBlockSpin", 120, 8, 57, 3, false);
    TextBankSpin = addSpin("TextBankSpin", 120, 40, 57, 4, false);
    HiddenCheck = new QCheckBox(QStringLiteral("Hidden Item"), m_body);
    HiddenCheck->setObjectName(QStringLiteral("HiddenCheck"));
    HiddenCheck->setGeometry(8, 72, 81, 17);
    // clicked: the user's toggles only, never the filling's setChecked.
    connect(HiddenCheck, &QCheckBox::clicked, this, &TSingpostForm::HiddenCheckClick);
}

void TSingpostForm::fillControls(const std::uint8_t* bytes) {
    TextBlockSpin->setValue(bytes[3]);
    TextBankSpin->setValue(bytes[4]);
    HiddenCheck->setChecked(bytes[2] != 0);
}

void TSingpostForm::HiddenCheckClick(bool checked) {
    // Any nonzero byte shows as checked, but a click stores exactly 7 or 0: a 3 switched off and
    // on again becomes 7.
    store(2, checked ? 7 : 0, SetEventBytesCommand::kOwnStep);
}
