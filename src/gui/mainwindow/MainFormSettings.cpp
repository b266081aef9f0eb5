// The main window's part of the user's settings: what is restored at start and kept at close.
#include "gui/mainwindow/TMainForm.h"

#include <QSettings>

void TMainForm::useSettings(QSettings* settings) {
    m_settings = settings;
    m_recentRoms.useSettings(settings);
    refillRecentRomsMenu();
    if (!m_settings) return;
    restoreWindowPlace();
    restoreDialogFolders();
    useMapToolSettings();
    restoreZoom(*m_settings);
}

void TMainForm::saveSettings() {
    if (!m_settings) return;
    saveWindowPlace();
    saveDialogFolders();
    saveMapToolSettings();
    keepZoom(*m_settings);
    m_settings->sync();
}
