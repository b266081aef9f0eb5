// The main window's Tools command that opens the configuration editor.
#include "gui/inieditor/TIniForm.h"
#include "gui/mainwindow/TMainForm.h"

void TMainForm::Inieditor1Click() {
    // Without owner, and built anew at each opening, so it starts from the files.
    TIniForm form(*this);
    form.exec();
}
