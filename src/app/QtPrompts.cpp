/*
 * Shows the program's questions, messages and file dialogs with Qt's widgets and reaches the
 * system clipboard. The message boxes translate the pressed button into an answer. Both file
 * dialogs are set up by their own method and then pass through runDialog(), which sizes them,
 * installs the filters and turns the result into a path with a filter index, or nothing on cancel.
 * The dialog size is shared between opening and saving and lasts as long as the program runs.
 */
#include "app/QtPrompts.h"

#include "app/FileFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

namespace {
const QString kTitle = QStringLiteral("Tolvane");

// Asked anew for each box, so one raised from within another dialog belongs to that dialog. With
// no active window it is null and the box has no parent.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}

// The file dialogs' size of the run: a size of their own, never the main window's, and kept from
// one dialog to the next once the user has changed it.
QSize& fileDialogSize() {
    // A default QSize is invalid, which runDialog() takes as "not chosen yet".
    static QSize size;
    return size;
}

std::optional<Prompts::FileChoice> runDialog(QFileDialog& dialog, const QString& filter) {
    QSize& remembered = fileDialogSize();
    if (!remembered.isValid()) {
        // Room for the name, size, type and date columns whole in the font in use.
        const QFontMetrics metrics(dialog.font());
        remembered = QSize(metrics.averageCharWidth() * 110, metrics.height() * 30);
        // At most nine tenths of the free screen area: 1920 by 1080 limits the dialog to 1728 by
        // 972.
        if (const QScreen* screen = dialog.screen())
            remembered = remembered.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    dialog.resize(remembered);
    // The detail columns (size, type, date) as wide as their texts, the name taking the rest.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        // Left on, this would hand spare width to the last column as well as to the name.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QStringList filters = qtFileFilters(filter);
    dialog.setNameFilters(filters);
    // The dialog accepts an existing file without asking. saveFile() may still add a suffix, so a
    // question here could concern another name than the one returned.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const int result = dialog.exec();
    // Taken before the result is looked at, so a resize counts even if the user then cancels.
    remembered = dialog.size();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    Prompts::FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // Counts the filter pairs from 0; a filter that is not found in the list also gives 0.
    choice.filterIndex = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
    return choice;
}
} // namespace

Prompts::Answer QtPrompts::confirm(const QString& text) {
    const auto button = QMessageBox::question(dialogParent(), kTitle, text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    // Closing the box without choosing Yes or No ends here too, as Cancel.
    return Answer::Cancel;
}

Prompts::Answer QtPrompts::askYesNo(const QString& text, bool warning) {
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    // A warning has No as its default button, so pressing Enter at once does not agree to it. A
    // plain question leaves the default to Qt.
    const auto button = warning ? QMessageBox::warning(dialogParent(), kTitle, text, buttons, QMessageBox::No)
                                : QMessageBox::question(dialogParent(), kTitle, text, buttons);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPrompts::warning(const QString& text) {
    QMessageBox::warning(dialogParent(), kTitle, text);
}
void QtPrompts::error(const QString& text) {
    QMessageBox::critical(dialogParent(), kTitle, text);
}
void QtPrompts::information(const QString& text) {
    QMessageBox::information(dialogParent(), kTitle, text);
}
void QtPrompts::platformError(const QString& text) {
    QMessageBox::critical(dialogParent(), kTitle, text);
}

std::optional<Prompts::FileChoice> QtPrompts::openFile(const QString& title, const QString& filter,
                                                       const QString& initialPath) {
    QFileDialog dialog(dialogParent(), title, initialPath);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that does not exist can be accepted as well, so the returned path is no proof of a
    // file.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    return runDialog(dialog, filter);
}

std::optional<Prompts::FileChoice> QtPrompts::saveFile(const QString& title, const QString& filter,
                                                       const QString& initialPath,
                                                       const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), title, initialPath);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
    auto choice = runDialog(dialog, filter);
    // Added after the dialog has closed: with the suffix "bmp", "town" becomes "town.bmp", while
    // "town.png" stays.
    if (choice) choice->path = withDefaultSuffix(choice->path, defaultSuffix);
    return choice;
}

QString QtPrompts::clipboardText() {
    return QApplication::clipboard()->text();
}
void QtPrompts::setClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}
