// Help's list of keyboard shortcuts.
#include "gui/mainwindow/TMainForm.h"
#include "gui/mainwindow/TShortcutsForm.h"

void TMainForm::Shortcuts1Click() {
    // Built anew at each opening, so it lists the commands the window has now; centred over it.
    TShortcutsForm form(*this, this);
    form.exec();
}
