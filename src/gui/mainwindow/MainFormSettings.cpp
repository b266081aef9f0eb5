// The main window's part of the user's settings: what is restored at start and kept at close.
#include "gui/mainwindow/TMainForm.h"

#include "core/config/UserSettingsFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QSettings>

void TMainForm::useSettings(UserSettingsFile* settings) {
    m_settingsFile = settings;
    m_settings = settings ? &settings->settings() : nullptr;
    m_recentRoms.useSettings(settings);
    refillRecentRomsMenu();
    if (!m_settings) return;
    // Said once, whenever it turns out: at the start or at a later write. The panel is narrow:
    // the file's name and the reason there, the whole message with its path as the tip.
    settings->onProblem([this, settings](const QString& problem) {
        DisplayHint(QStringLiteral("Settings not kept (%1): %2")
                        .arg(QFileInfo(settings->path()).fileName(), settings->reason()));
        StatusPanel2->setToolTip(problem);
    });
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
    m_settingsFile->sync();
}
