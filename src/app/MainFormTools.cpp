// The main window's tool commands: the ROM tweaker and the event adjuster.
#include "app/TMainForm.h"
#include "events/EventPage.h"
#include "events/TEventBuilderForm.h"
#include "tweaks/TTweaksForm.h"

namespace {
// Reads the loaded map's event tables again and lets every view follow.
void reloadMapEvents(TMainForm& form) {
    form.eventPage().LoadEvents(form.state().map.CurrentMapName);
    form.document().notifyEventsChanged();
}
} // namespace

void TMainForm::GameTweaks1Click() {
    TTweaksForm tweaks(*this);
    tweaks.exec();
}

void TMainForm::BuildEvents1Click() {
    TEventBuilderForm builder(*this, [this] { reloadMapEvents(*this); });
    builder.exec();
}
