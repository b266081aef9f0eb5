// The main window's tool commands: the ROM tweaker and the event adjuster.
#include "gui/mainwindow/TMainForm.h"
#include "gui/events/EventPage.h"
#include "gui/events/TEventBuilderForm.h"
#include "gui/tweaks/TTweaksForm.h"

#include <QComboBox>

void TMainForm::GameTweaks1Click() {
    TTweaksForm tweaks(*this);
    tweaks.exec();
}

void TMainForm::BuildEvents1Click() {
    TEventBuilderForm builder(*this, SubBox->currentText());
    builder.exec();
}
