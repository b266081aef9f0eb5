// The main window's tool commands: the ROM tweaker and the event adjuster.
#include "gui/mainwindow/TMainForm.h"
#include "gui/events/EventPage.h"
#include "gui/events/TEventBuilderForm.h"
#include "gui/tweaks/TTweaksForm.h"

#include <QComboBox>

namespace {
// Reads the event tables of the map again and lets every view follow. An undo or redo that
// comes after another map was loaded leaves that map's events (and their unsaved edits) alone.
void reloadMapEvents(TMainForm& form, const QString& name) {
    if (form.state().map.CurrentMapName != name) return;
    form.eventPage().LoadEvents(name);
}
} // namespace

void TMainForm::GameTweaks1Click() {
    TTweaksForm tweaks(*this);
    tweaks.exec();
}

void TMainForm::BuildEvents1Click() {
    const QString name = m_state.map.CurrentMapName;
    TEventBuilderForm builder(*this, SubBox->currentText(), [this, name] { reloadMapEvents(*this, name); });
    builder.exec();
}
