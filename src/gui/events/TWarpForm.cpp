/*
 * Shows one warp's destination in three number fields tied to bytes 2 to 4 of its record.
 */
#include "gui/events/TWarpForm.h"

#include "gui/widgets/SpinEdit.h"

TWarpForm::TWarpForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox)
    : EventWindow(document, EventKind::Warp, QStringLiteral("Warp"), mainWindow, mapBox) {
    setObjectName(QStringLiteral("WarpForm"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setClientSize(184, 100);
    const QFont labelFont(QStringLiteral("Tahoma"), 8);
    addLabel(QStringLiteral("Warp To:"), 8, 8);
    addLabel(QStringLiteral("Map:"), 8, 40);
    addLabel(QStringLiteral("Map Bank:"), 8, 72);
    // Runs before the number fields are added, so that they keep the window's own font.
    for (QWidget* label : m_body->findChildren<QWidget*>())
        label->setFont(labelFont);
    WarpToSpin = addSpin("WarpToSpin", 120, 8, 57, 2, true);
    MapSpin = addSpin("MapSpin", 120, 40, 57, 4, false);
    MapBankSpin = addSpin("MapBankSpin", 120, 72, 57, 3, true);
    // The Tab key follows the byte order 2, 3, 4, although the map field stands above the bank
    // field on screen.
    setTabOrder(WarpToSpin, MapBankSpin);
    setTabOrder(MapBankSpin, MapSpin);
}

void TWarpForm::fillControls(const std::uint8_t* bytes) {
    WarpToSpin->setValue(bytes[2]);
    MapBankSpin->setValue(bytes[3]);
    MapSpin->setValue(bytes[4]);
}
