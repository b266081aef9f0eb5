// The status bar's word after a file command: what was written or read, and where. It goes to
// the hint panel, so that the pointer's texts in the first panel stay as they are.
#include "gui/mainwindow/TMainForm.h"

#include <QDir>
#include <QFileInfo>

namespace {
// "1 048 576 bytes": digits in groups of three, readable in any locale.
QString byteCount(qint64 bytes) {
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    return digits + (bytes == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

// text holds %1 for the file's name and size, %2 for its folder.
QString fileNote(const QString& text, const QString& path, qint64 bytes) {
    const QFileInfo info(path);
    return text.arg(QStringLiteral("%1 (%2)").arg(info.fileName(), byteCount(bytes)),
                    QDir::toNativeSeparators(info.absolutePath()));
}
} // namespace

void TMainForm::noteFileWritten(const QString& text, const QString& path) {
    DisplayHint(fileNote(text, path, QFileInfo(path).size()));
}

void TMainForm::noteFileRead(const QString& text, const QString& path, qint64 bytes) {
    DisplayHint(fileNote(text, path, bytes));
}
