// A ROM file dropped on the main window opens as if chosen in the Open dialog.
#include "gui/mainwindow/TMainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

namespace {
// The one local file a drag carries; nothing for folders, several files or other data, which the
// window then refuses to take (the pointer says so).
std::optional<QString> droppedRom(const QMimeData* data) {
    if (!data || !data->hasUrls()) return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
    const QString path = urls.first().toLocalFile();
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

// The file is only read: a drag offered as a move must never let its source delete it.
bool takeAsCopy(QDropEvent* event) {
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}
} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedRom(event->mimeData())) takeAsCopy(event);
}

void TMainForm::dropEvent(QDropEvent* event) {
    const std::optional<QString> path = droppedRom(event->mimeData());
    if (!path || !takeAsCopy(event)) return;
    // Opened once the drop is over, so that the question it may ask does not hold up the
    // program the file came from.
    QMetaObject::invokeMethod(
        this, [this, rom = *path] { openRomPath(rom); }, Qt::QueuedConnection);
}
