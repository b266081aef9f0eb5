/*
 * Builds the Cancel and action buttons as a row and, for a whole tool window, stacks that row
 * under the content. The clicks are left to the caller, who reaches the buttons through the
 * returned pointers.
 */
#include "gui/widgets/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogButtons makeDialogButtons(QWidget* parent, const QString& actionCaption, int actionWidth) {
    DialogButtons buttons;
    buttons.action = new QPushButton(actionCaption, parent);
    buttons.action->setObjectName(QStringLiteral("Button1"));
    buttons.action->setDefault(true);
    buttons.action->setMinimumSize(actionWidth, 23);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    buttons.cancel->setObjectName(QStringLiteral("Button2"));
    buttons.cancel->setMinimumSize(75, 23);

    // Created without a parent, so the caller must add the row to a layout, which then owns it.
    buttons.row = new QHBoxLayout;
    buttons.row->setSpacing(5);
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.action);
    return buttons;
}

DialogButtons arrangeToolWindow(QDialog& dialog, QWidget* content, const ToolWindowLayout& layout) {
    // setWindowFlags hides a window already on screen, so this belongs before the dialog is shown.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | layout.extraTitleButtons |
                          Qt::MSWindowsFixedSizeDialogHint);
    const DialogButtons buttons = makeDialogButtons(&dialog, layout.actionCaption, layout.actionWidth);
    auto* column = new QVBoxLayout(&dialog);
    column->setContentsMargins(layout.margins);
    column->setSpacing(7);
    column->addWidget(content);
    column->addLayout(buttons.row);
    // Holds the dialog at its layout's size hint.
    column->setSizeConstraint(QLayout::SetFixedSize);
    return buttons;
}
