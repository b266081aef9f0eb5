/*
 * Builds a tool window's button row and hands it back unconnected: the caller wires the clicks and
 * adds the row to its layout.
 */
#include "gui/widgets/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogButtons makeDialogButtons(QWidget* parent, const QString& actionCaption, int actionWidth) {
    DialogButtons buttons;
    buttons.action = new QPushButton(actionCaption, parent);
    buttons.action->setObjectName(QStringLiteral("Button1"));
    buttons.action->setDefault(true);
    buttons.action->setMinimumSize(actionWidth, 23);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    buttons.cancel->setObjectName(QStringLiteral("Button2"));
    buttons.cancel->setMinimumSize(75, 23);

    // Made without a parent, so nothing owns it until the caller adds it to a layout.
    buttons.row = new QHBoxLayout;
    buttons.row->setSpacing(5);
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.action);
    return buttons;
}
