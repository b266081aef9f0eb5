// The main window's tool commands: the ROM tweaker and the event adjuster.
#include "core/document/MapLoadSteps.h"
#include "gui/events/EventPage.h"
#include "gui/events/TEventBuilderForm.h"
#include "gui/mainwindow/TMainForm.h"
#include "gui/map/TTilesPictureForm.h"
#include "gui/tweaks/TTweaksForm.h"

#include <QComboBox>

void TMainForm::GameTweaks1Click() {
    TTweaksForm tweaks(*this);
    tweaks.exec();
}

void TMainForm::MakeTiles1Click() {
    // The tileset of the map that could not be shown, else the one built last.
    const std::uint8_t n =
        m_refusedMap.isEmpty() ? m_state.tileset.CurrentTileset : mapTileset(m_state, m_refusedMap);
    TTilesPictureForm maker(*this, n, [this](std::uint8_t made) {
        // The map that its missing picture kept from showing is loaded now, as if chosen again.
        if (m_refusedMap.isEmpty() || mapTileset(m_state, m_refusedMap) != made) return;
        const int entry = SubBox->findText(m_refusedMap, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (entry < 0) return;
        if (entry == SubBox->currentIndex())
            SubBoxChange();
        else
            SubBox->setCurrentIndex(entry);
    });
    maker.exec();
}

void TMainForm::BuildEvents1Click() {
    TEventBuilderForm builder(*this, SubBox->currentText());
    builder.exec();
}
