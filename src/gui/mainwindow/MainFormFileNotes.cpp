// The status bar's word after a file command: what was written or read, and where. It goes to
// the hint panel, so that the pointer's texts in the first panel stay as they are.
#include "gui/mainwindow/TMainForm.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <algorithm>

namespace {
// "1 048 576 bytes": digits in groups of three, readable in any locale.
QString byteCount(qint64 bytes) {
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

// text holds %1 for the file's name and size, %2 for its folder; folder gets that folder.
QString fileNote(const QString& text, const QString& path, qint64 bytes, QString& folder) {
    const QFileInfo info(path);
    folder = QDir::toNativeSeparators(info.absolutePath());
    return text.arg(QStringLiteral("%1 (%2)").arg(info.fileName(), byteCount(bytes)), folder);
}
} // namespace

void TMainForm::noteFileWritten(const QString& text, const QString& path) {
    QString folder;
    const QString note = fileNote(text, path, QFileInfo(path).size(), folder);
    showNote(note, folder);
}

void TMainForm::noteFileRead(const QString& text, const QString& path, qint64 bytes) {
    QString folder;
    const QString note = fileNote(text, path, bytes, folder);
    showNote(note, folder);
}

void TMainForm::showNote(const QString& note, const QString& folder) {
    DisplayHint(note);
    m_noteFolder = folder;
    fitHintPanel();
}

void TMainForm::fitHintPanel() {
    const QString& full = m_hintText;
    const QFontMetrics metrics(StatusPanel2->font());
    const int room =
        StatusPanel2->contentsRect().width() - 2 * StatusPanel2->margin() - StatusPanel2->indent();
    QString shown = full;
    const qsizetype at = m_noteFolder.isEmpty() ? -1 : full.lastIndexOf(m_noteFolder);
    // The folder is the point of a note: it is shortened in its middle, the rest kept whole.
    if (at >= 0 && metrics.horizontalAdvance(full) > room) {
        const QString before = full.left(at);
        const QString after = full.mid(at + m_noteFolder.size());
        const int folderRoom = room - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after);
        shown = before + metrics.elidedText(m_noteFolder, Qt::ElideMiddle, std::max(folderRoom, 0)) + after;
    }
    StatusPanel2->setText(shown);
    StatusPanel2->setToolTip(shown == full ? QString() : full);
}
