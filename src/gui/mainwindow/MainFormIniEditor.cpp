// The main window's Tools command that opens the configuration editor.
#include "gui/mainwindow/TMainForm.h"
#include "gui/inieditor/TIniForm.h"

void TMainForm::Inieditor1Click() {
    // Without owner, and built anew at each opening, so it starts from the files.
    TIniForm form(*this);
    form.exec();
}
