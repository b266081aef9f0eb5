// What the user's settings keep of the main window between runs: its size, place and state, and
// the folders its file dialogs used last.
#include "gui/mainwindow/TMainForm.h"
#include "gui/widgets/ScreenPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString kGeometryKey = QStringLiteral("MainWindow/geometry");
const QString kOpenRomKey = QStringLiteral("Dialogs/openRom");
const QString kSaveRomKey = QStringLiteral("Dialogs/saveRom");
const QString kMapFilesKey = QStringLiteral("Dialogs/mapFiles");
const QString kPicturesKey = QStringLiteral("Dialogs/pictures");

// A kept file name or folder, while its folder is still there; otherwise the dialog starts as
// designed.
void restoreFile(const QSettings& settings, const QString& key, QString& path) {
    const QString kept = settings.value(key).toString();
    if (!kept.isEmpty() && QFileInfo(kept).absoluteDir().exists()) path = kept;
}
void restoreFolder(const QSettings& settings, const QString& key, QString& folder) {
    const QString kept = settings.value(key).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isDir()) folder = kept;
}
// Absolute, so that the next run finds it whatever folder it starts in.
void keep(QSettings& settings, const QString& key, const QString& path) {
    if (path.isEmpty())
        settings.remove(key);
    else
        settings.setValue(key, QFileInfo(path).absoluteFilePath());
}
} // namespace

void TMainForm::restoreWindowPlace() {
    const QByteArray kept = m_settings->value(kGeometryKey).toByteArray();
    if (kept.isEmpty() || !restoreGeometry(kept)) return;
    // The desktop may have shrunk since: the title bar must stay reachable.
    moveOntoScreen(this);
}

void TMainForm::saveWindowPlace() {
    m_settings->setValue(kGeometryKey, saveGeometry());
}

void TMainForm::restoreDialogFolders() {
    restoreFile(*m_settings, kOpenRomKey, m_openDialogPath);
    restoreFile(*m_settings, kSaveRomKey, m_saveDialogPath);
    restoreFolder(*m_settings, kMapFilesKey, m_mapFileFolder);
    restoreFolder(*m_settings, kPicturesKey, m_pictureFolder);
}

void TMainForm::saveDialogFolders() {
    keep(*m_settings, kOpenRomKey, m_openDialogPath);
    keep(*m_settings, kSaveRomKey, m_saveDialogPath);
    keep(*m_settings, kMapFilesKey, m_mapFileFolder);
    keep(*m_settings, kPicturesKey, m_pictureFolder);
}
