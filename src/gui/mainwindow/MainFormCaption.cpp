// The main window's caption and its mark of unsaved edits.
#include "gui/mainwindow/TMainForm.h"

void TMainForm::setCaption(const QString& caption) {
    m_caption = caption;
    showUnsavedMark();
}

void TMainForm::showUnsavedMark() {
    // A "[*]" of the caption's own (in a map's name) is shown as it is written.
    QString title = m_caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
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
