/*
 * Shows a read-only table of commands and their keys, taken from the widget passed as window. The
 * constructor builds the table and the Close button, then calls fill and fitToTable in that order,
 * since the second adds up the row heights and column widths that the first has set. The shortcuts
 * are read once, so changes made while the dialog is open do not appear in it.
 */
#include "gui/mainwindow/TShortcutsForm.h"

#include "gui/widgets/ActionShortcuts.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TShortcutsForm::TShortcutsForm(const QWidget& window, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ShortcutsForm"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Set before fill, so the columns and rows are measured in the font they are shown in.
    setFont(window.font());

    auto* column = new QVBoxLayout(this);
    ShortcutTable = new QTableWidget(0, 2, this);
    ShortcutTable->setObjectName(QStringLiteral("ShortcutTable"));
    ShortcutTable->setHorizontalHeaderLabels({QStringLiteral("Command"), QStringLiteral("Keys")});
    ShortcutTable->setAccessibleName(QStringLiteral("Keyboard shortcuts"));
    ShortcutTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShortcutTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ShortcutTable->setSelectionMode(QAbstractItemView::SingleSelection);
    ShortcutTable->setAlternatingRowColors(true);
    ShortcutTable->setWordWrap(false);
    ShortcutTable->verticalHeader()->hide();
    ShortcutTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ShortcutTable->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(ShortcutTable);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    // Close has the reject role in a button box, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    fill(window);
    fitToTable();
}

void TShortcutsForm::fill(const QWidget& window) {
    const QList<ActionShortcut> shortcuts = shortcutsOf(window);
    ShortcutTable->setRowCount(int(shortcuts.size()));
    for (int row = 0; row < shortcuts.size(); ++row) {
        ShortcutTable->setItem(row, 0, new QTableWidgetItem(shortcuts[row].command));
        ShortcutTable->setItem(row, 1, new QTableWidgetItem(shortcuts[row].keys.join(QStringLiteral(", "))));
    }
    // Has to follow the loop: the sizes come from the texts now in the cells.
    ShortcutTable->resizeColumnsToContents();
    ShortcutTable->resizeRowsToContents();
}

void TShortcutsForm::fitToTable() {
    const QHeaderView* header = ShortcutTable->horizontalHeader();
    const int frame = 2 * ShortcutTable->frameWidth();
    // Room for a scroll bar too, so a list taller than the screen still shows its keys whole.
    const int bar = ShortcutTable->verticalScrollBar()->sizeHint().width();
    // Before the dialog is first shown the header may not have its final height, so the larger of
    // the actual and the hinted height counts.
    int height = std::max(header->height(), header->sizeHint().height()) + frame;
    for (int row = 0; row < ShortcutTable->rowCount(); ++row)
        height += ShortcutTable->rowHeight(row);
    // Caps the table at four fifths of the usable screen height: with 1000 pixels free, at most
    // 800. Rows beyond that are reached by scrolling.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        height = std::min(height, screen->availableGeometry().height() * 4 / 5);
    // Given as a minimum, because adjustSize sizes the dialog through its layout, which respects
    // it. The header's length is the width of both columns together.
    ShortcutTable->setMinimumSize(header->length() + frame + bar, height);
    adjustSize();
}
