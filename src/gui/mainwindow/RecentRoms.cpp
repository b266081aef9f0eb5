#include "gui/mainwindow/RecentRoms.h"

#include "core/config/UserSettingsFile.h"
#include <QDir>
#include <QFileInfo>

#include <QSettings>

namespace {
const QString kKey = QStringLiteral("RecentRoms/files");

// Two paths name the same file when they lead to it through links, dots or a relative path; a
// missing file can only be compared by its absolute path.
} // namespace

QString sameFileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void RecentRoms::useSettings(UserSettingsFile* settings) {
    const QStringList addedBefore = paths();
    m_settings = settings;
    if (!m_settings) {
        m_paths = addedBefore;
        return;
    }
    for (auto it = addedBefore.crbegin(); it != addedBefore.crend(); ++it)
        add(*it);
}

QStringList RecentRoms::paths() const {
    if (!m_settings) return m_paths;
    // Settings read the file once and keep it: another editor's entries come in with a sync.
    m_settings->sync();
    QStringList kept = m_settings->settings().value(kKey).toStringList();
    kept.removeAll(QString());
    return kept.mid(0, kMost);
}

void RecentRoms::add(const QString& path) {
    if (path.isEmpty()) return;
    const QString key = sameFileKey(path);
    const QStringList before = paths();
    QStringList list = before;
    list.removeIf([&key](const QString& entry) { return sameFileKey(entry) == key; });
    list.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    list = list.mid(0, kMost);
    // Every Save of the ROM listed first comes here: the settings file is written only for a change.
    if (list != before) keep(list);
}

void RecentRoms::clear() {
    keep({});
}

void RecentRoms::keep(const QStringList& paths) {
    m_paths = paths;
    if (!m_settings) return;
    m_settings->settings().setValue(kKey, paths);
    m_settings->sync();
}
