#include "core/config/UserSettingsFile.h"

#include "core/common/SafeFile.h"
#include "core/common/TolvaneError.h"
#include "core/common/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Far more than the settings ever take; a bound on what a wrong file can make us hold.
constexpr qint64 kMaxSettings = 1024 * 1024;

QString reasonOf(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

enum class OnDisk { File, Missing, Other };

// What is at path, following links; error tells why when it is neither a file nor missing.
OnDisk lookAt(const QString& path, int& error) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        error = S_ISDIR(info.st_mode) ? EISDIR : 0;
        return S_ISREG(info.st_mode) ? OnDisk::File : OnDisk::Other;
    }
    error = errno;
    if (error != ENOENT) return OnDisk::Other;
    // A dangling link is written through to its target, whose folder must then exist.
    return OnDisk::Missing;
}
} // namespace

namespace {
const QString kStorePrefix = QStringLiteral("tolvane-settings-");

// A folder of the system's temporary folder, named with this process's id so that one left by a
// killed editor can be told; none when the temporary folder is not known.
QString storeTemplate() {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) return {};
    return temporary + QLatin1Char('/') + kStorePrefix + QString::number(::getpid()) +
           QStringLiteral("-XXXXXX");
}

// The id of the process that made a store folder of this name, or 0.
pid_t storeOwner(const QString& name) {
    if (!name.startsWith(kStorePrefix)) return 0;
    const qsizetype dash = name.indexOf(QLatin1Char('-'), kStorePrefix.size());
    bool ok = false;
    const long pid = name.mid(kStorePrefix.size(), dash - kStorePrefix.size()).toLong(&ok);
    return ok && dash > 0 && pid > 0 ? pid_t(pid) : 0;
}
} // namespace

void UserSettingsFile::removeStaleStores() {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty()) return;
    const QDir folder(temporary);
    for (const QString& name :
         folder.entryList({kStorePrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden)) {
        const pid_t owner = storeOwner(name);
        if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        // Only a folder of this user's own, never one a link leads to.
        struct stat info {};
        const QString path = folder.filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        QDir(path).removeRecursively();
    }
}

UserSettingsFile::UserSettingsFile(const QString& path) : m_path(path) {
    // The values' own file lives in a private folder, never beside the user's file.
    const QString folderTemplate = storeTemplate();
    if (!folderTemplate.isEmpty()) m_storeFolder = std::make_unique<QTemporaryDir>(folderTemplate);
    if (m_storeFolder && m_storeFolder->isValid()) {
        m_storePath = m_storeFolder->filePath(QStringLiteral("settings.ini"));
    } else {
        // An unusable temporary folder is no folder to the system: name the one asked for.
        const QString where = folderTemplate.isEmpty() ? qEnvironmentVariable("TMPDIR") : QDir::tempPath();
        const QString why =
            m_storeFolder ? m_storeFolder->errorString() : QStringLiteral("It is not a folder.");
        fail(QStringLiteral("Cannot create a folder in \"%1\". %2").arg(where, why));
    }
    QByteArray bytes;
    int error = 0;
    switch (lookAt(m_path, error)) {
    case OnDisk::Missing:
        break;
    case OnDisk::Other:
        fail(error ? QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, reasonOf(error))
                   : QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(m_path));
        break;
    case OnDisk::File:
        try {
            bytes = readWholeFile(m_path, kMaxSettings, QStringLiteral("a settings file"));
        } catch (const TolvaneError& e) {
            fail(e.text());
        }
        break;
    }
    if (m_problem.isEmpty()) checkWritable();
    m_onDisk = bytes;
    takeIn(bytes);
    m_settings = std::make_unique<QSettings>(m_storePath, QSettings::IniFormat);
}

UserSettingsFile::~UserSettingsFile() = default;

void UserSettingsFile::onProblem(std::function<void(const QString&)> report) {
    m_report = std::move(report);
    if (!m_problem.isEmpty() && m_report) m_report(m_problem);
}

void UserSettingsFile::fail(const QString& reason) {
    if (!m_problem.isEmpty()) return;
    m_problem = QStringLiteral("Your settings are not kept: %1").arg(reason);
    // The messages name the file first: "Cannot open file "PATH". REASON".
    const qsizetype named = reason.indexOf(QLatin1String("\". "));
    m_reason = named < 0 ? reason : reason.mid(named + 3);
    if (m_report) m_report(m_problem);
}

// A file that will refuse the write is told at the start, while the note can still be seen.
void UserSettingsFile::checkWritable() {
    const QByteArray native = QFile::encodeName(m_path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return; // missing: made at the first write
    int error = 0;
    if (::access(native.constData(), W_OK) != 0)
        error = errno;
    else if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        error = EACCES;
    if (error) fail(QStringLiteral("Cannot write file \"%1\". %2").arg(m_path, reasonOf(error)));
}

void UserSettingsFile::takeIn(const QByteArray& bytes) {
    if (m_storePath.isEmpty()) return;
    try {
        writeFileSafely(m_storePath, bytes, SafeFileWriter::Durability::Unsynced);
    } catch (const TolvaneError& e) {
        fail(e.text());
        return;
    }
    // The store notices a change by the file's time and size: each take gets a time of its own.
    static qint64 taken = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(1000000 + ++taken), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(m_storePath).constData(), times, 0);
}

bool UserSettingsFile::sync() {
    if (!m_problem.isEmpty() || m_storePath.isEmpty()) {
        m_settings->sync();
        return false;
    }
    try {
        int error = 0;
        const OnDisk now = lookAt(m_path, error);
        if (now == OnDisk::Other) {
            fail(QStringLiteral("Cannot open file \"%1\". It is not a file.").arg(m_path));
            return false;
        }
        const QByteArray theirs = now == OnDisk::File
                                      ? readWholeFile(m_path, kMaxSettings, QStringLiteral("a settings file"))
                                      : QByteArray();
        if (theirs != m_onDisk) {
            takeIn(theirs);
            m_onDisk = theirs;
        }
        m_settings->sync();
        const QByteArray ours =
            QFileInfo::exists(m_storePath)
                ? readWholeFile(m_storePath, kMaxSettings, QStringLiteral("a settings file"))
                : QByteArray();
        if (ours == m_onDisk) return true;
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder)) {
            fail(QStringLiteral("Cannot create folder \"%1\".").arg(folder));
            return false;
        }
        writeFileSafely(m_path, ours);
        m_onDisk = ours;
        return true;
    } catch (const TolvaneError& e) {
        fail(e.text());
        return false;
    }
}
