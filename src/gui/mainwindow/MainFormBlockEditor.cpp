// The main window's block editor command.
#include "gui/blocks/TBlockEditorForm.h"
#include "gui/mainwindow/TMainForm.h"

void TMainForm::BlockEditor1Click() {
    TBlockEditorForm editor(m_document, m_prompts);
    editor.exec();
}
