// The main window's block editor command.
#include "gui/mainwindow/TMainForm.h"
#include "gui/blocks/TBlockEditorForm.h"

void TMainForm::BlockEditor1Click() {
    TBlockEditorForm editor(m_document, m_prompts);
    editor.exec();
}
