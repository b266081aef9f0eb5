#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

// The user's own settings (window place, folders of the dialogs, Recent ROMs, zoom, tool): a
// file of its own, never one of the configuration files. QSettings holds the values, in its INI
// format, but the file on disk is read and written only by the program's own reader and safe
// writer: a link is followed to a regular file only, and anything else in its place (a folder, a
// device, a FIFO), or a file that cannot be read or written, is left alone. The settings then
// live for the run only, and problem() says why.
class UserSettingsFile {
public:
    // Reads the file at path now; a missing file is an empty one.
    explicit UserSettingsFile(const QString& path);
    ~UserSettingsFile();
    UserSettingsFile(const UserSettingsFile&) = delete;
    UserSettingsFile& operator=(const UserSettingsFile&) = delete;

    const QString& path() const { return m_path; }
    // The values; changes reach the file at the next sync().
    QSettings& settings() { return *m_settings; }
    // Takes in what another editor wrote to the file meanwhile, then writes this one's changes.
    // False once the file cannot be kept.
    bool sync();
    // Why the settings are not kept, in words for the user; empty while they are.
    const QString& problem() const { return m_problem; }
    // The reason alone, without the file's path ("It is not a file."), for where space is short.
    const QString& reason() const { return m_reason; }
    // Called once, when the settings turn out not to be kept (at once when that is known already).
    void onProblem(std::function<void(const QString&)> report);

    // Removes the folders of values that editors killed before their end left in the temporary
    // folder (this user's only, of processes gone).
    static void removeStaleStores();

private:
    void fail(const QString& reason);
    void checkWritable();
    // The file's bytes into the store, which then sees them at its next sync.
    void takeIn(const QByteArray& bytes);

    QString m_path;
    std::unique_ptr<QTemporaryDir> m_storeFolder; // private to this run, removed at its end
    QString m_storePath;
    std::unique_ptr<QSettings> m_settings;
    QByteArray m_onDisk; // the file's bytes as last read or written
    QString m_problem;
    QString m_reason;
    std::function<void(const QString&)> m_report;
};
