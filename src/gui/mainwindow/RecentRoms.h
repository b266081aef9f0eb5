#pragma once

#include <QString>
#include <QStringList>

class UserSettingsFile;

// The file at path however it was reached (a link, a relative or uncleaned name): its canonical
// path, or the cleaned absolute one for a file that is not there.
QString sameFileKey(const QString& path);

// The ROM files opened or saved as last, newest first, each file once. With settings the list
// lives there, read afresh each time so that two running editors keep each other's entries;
// without them it lives for the run only.
class RecentRoms {
public:
    static constexpr int kMost = 8;

    // Takes over the list kept in settings; ROMs added before are put in front of it.
    void useSettings(UserSettingsFile* settings);
    QStringList paths() const;
    // Puts the file at path first, dropping an earlier entry of the same file and the oldest
    // past kMost.
    void add(const QString& path);
    void clear();

private:
    void keep(const QStringList& paths);

    UserSettingsFile* m_settings = nullptr;
    QStringList m_paths;
};
