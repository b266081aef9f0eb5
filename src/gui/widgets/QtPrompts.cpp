#include "gui/widgets/QtPrompts.h"

#include "gui/widgets/FileFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("Tolvane");

// The window a prompt belongs to: the one the user is working in.
QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return QApplication::activeModalWidget();
}

bool staysOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A prompt lies above the window it belongs to. While one of the program's windows stays on top
// of the others (the map tester), a prompt that did not too could open under it, half hidden.
void keepAboveOwner(QDialog& dialog) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool anyOnTop = std::any_of(windows.begin(), windows.end(), [&](const QWidget* window) {
        return window != &dialog && window->isVisible() && staysOnTop(window);
    });
    if (anyOnTop) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                const QString& informative = QString()) {
    QMessageBox box(icon, kTitle, text, buttons, dialogParent());
    box.setObjectName(QStringLiteral("MessageBox"));
    // Texts name files and folders, which may look like markup: shown as written, lines kept.
    box.setTextFormat(Qt::PlainText);
    if (!informative.isEmpty()) {
        box.setInformativeText(informative);
        if (auto* line = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            line->setTextFormat(Qt::PlainText);
    }
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    keepAboveOwner(box);
    box.exec();
    // Esc and the close box answer with the box's escape button; a box closed without any counts
    // as cancelled.
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::Cancel;
}

// The file dialogs' size of the run: a size of their own, never the main window's, and kept from
// one dialog to the next once the user has changed it.
QSize& fileDialogSize() {
    static QSize size;
    return size;
}

// A start path that is a folder only opens the dialog there, with no name typed.
bool namesAFile(const QString& initialPath) {
    return !initialPath.isEmpty() && !QFileInfo(initialPath).isDir();
}

std::optional<Prompts::FileChoice> runDialog(QFileDialog& dialog, const QString& filter) {
    QSize& remembered = fileDialogSize();
    if (!remembered.isValid()) {
        // Room for the name, size, type and date columns whole in the font in use.
        const QFontMetrics metrics(dialog.font());
        remembered = QSize(metrics.averageCharWidth() * 110, metrics.height() * 30);
        if (const QScreen* screen = dialog.screen())
            remembered = remembered.boundedTo(screen->availableGeometry().size() * 9 / 10);
    }
    dialog.resize(remembered);
    // The detail columns (size, type, date) as wide as their texts, the name taking the rest.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const QStringList filters = qtFileFilters(filter);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    keepAboveOwner(dialog);
    const int result = dialog.exec();
    remembered = dialog.size();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    Prompts::FileChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    choice.filterIndex = qMax(0, filters.indexOf(dialog.selectedNameFilter()));
    return choice;
}
} // namespace

Prompts::Answer QtPrompts::confirm(const QString& text, const QString& informative) {
    const auto button =
        ask(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::NoButton, informative);
    if (button == QMessageBox::Yes) return Answer::Yes;
    if (button == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

Prompts::Answer QtPrompts::askYesNo(const QString& text, bool warning) {
    const auto buttons = QMessageBox::Yes | QMessageBox::No;
    const auto button = warning ? ask(QMessageBox::Warning, text, buttons, QMessageBox::No)
                                : ask(QMessageBox::Question, text, buttons);
    return button == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

Prompts::Answer QtPrompts::choose(const QString& text, const QString& yesCaption, const QString& noCaption) {
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::NoButton, dialogParent());
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(yesCaption, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noCaption, QMessageBox::NoRole);
    box.addButton(QMessageBox::Cancel);
    // The answer that loses nothing is the one Enter gives.
    box.setDefaultButton(no);
    keepAboveOwner(box);
    box.exec();
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Cancel;
}

void QtPrompts::warning(const QString& text) {
    ask(QMessageBox::Warning, text, QMessageBox::Ok);
}
void QtPrompts::error(const QString& text) {
    ask(QMessageBox::Critical, text, QMessageBox::Ok);
}
void QtPrompts::information(const QString& text) {
    ask(QMessageBox::Information, text, QMessageBox::Ok);
}
void QtPrompts::platformError(const QString& text) {
    ask(QMessageBox::Critical, text, QMessageBox::Ok);
}

std::optional<Prompts::FileChoice> QtPrompts::openFile(const QString& title, const QString& filter,
                                                       const QString& initialPath) {
    QFileDialog dialog(dialogParent(), title, initialPath);
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (namesAFile(initialPath)) dialog.selectFile(initialPath);
    return runDialog(dialog, filter);
}

std::optional<Prompts::FileChoice> QtPrompts::saveFile(const QString& title, const QString& filter,
                                                       const QString& initialPath,
                                                       const QString& defaultSuffix) {
    QFileDialog dialog(dialogParent(), title, initialPath);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (namesAFile(initialPath)) dialog.selectFile(initialPath);
    auto choice = runDialog(dialog, filter);
    if (choice) choice->path = withDefaultSuffix(choice->path, defaultSuffix);
    return choice;
}

QString QtPrompts::clipboardText() {
    return QApplication::clipboard()->text();
}
void QtPrompts::setClipboardText(const QString& text) {
    QApplication::clipboard()->setText(text);
}
void QtPrompts::setClipboardTextAndImage(const QString& text, const QImage& image) {
    auto* data = new QMimeData;
    data->setText(text);
    if (!image.isNull()) data->setImageData(image);
    QApplication::clipboard()->setMimeData(data);
}
