#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QLockFile;

class EditorDocument;

// Keeps the recovery file of the document's unsaved edits: a moment after each change it
// writes the runs in which the image Save would write differs from the ROM file as it was
// opened or last saved, and removes the file when there are none. The write runs from a timer,
// never inside an edit, and at most once per delay however fast the edits come.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 500;

    // The file is made in folder (created when needed) under a name of this run's own.
    RecoveryKeeper(EditorDocument& document, QString folder, QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    QString filePath() const { return m_filePath; }
    // A write is waiting for the timer.
    bool pending() const { return m_timer.isActive(); }
    // Writes or removes the file now. Throws TolvaneError naming the file when it cannot.
    void update();
    // The edits are being dropped: removes the file and writes no more.
    void discard();

signals:
    // The timer's write failed; message names the file and the reason.
    void failed(const QString& message);

private:
    void schedule();
    void timerFired();
    void romFileSynced(const QString& path);
    void removeFile();

    EditorDocument& m_document;
    QString m_filePath;
    QTimer m_timer;
    // Taken with the first write, so that other editors starting meanwhile leave the file alone.
    std::unique_ptr<QLockFile> m_lock;
    bool m_discarded = false;
    // The ROM file as it was opened or last saved.
    QString m_romPath;
    QByteArray m_romBytes;
    QByteArray m_romSha256;
};
