// The main window's caption and its mark of unsaved edits.
#include "gui/mainwindow/TMainForm.h"

void TMainForm::setCaption(const QString& caption) {
    m_caption = caption;
    showUnsavedMark();
}

void TMainForm::showUnsavedMark() {
    const QString& title = m_caption;
    // The placeholder only while edits are unsaved, so the caption reads exactly as designed
    // otherwise; Qt puts a "*" in its place, or the platform's own mark.
    if (m_state.MapChanged || m_state.RomChanged) {
        setWindowTitle(title + QStringLiteral("[*]"));
        setWindowModified(true);
    } else {
        setWindowModified(false);
        setWindowTitle(title);
    }
}
