// The main window's block editor command.
#include "app/TMainForm.h"
#include "blocks/TBlockEditorForm.h"

void TMainForm::BlockEditor1Click() {
    TBlockEditorForm editor(m_document, m_prompts);
    editor.exec();
}
