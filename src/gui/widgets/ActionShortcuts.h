#pragma once

#include <QList>
#include <QString>

class QWidget;

// One command that has keys: where it is found (menu path and caption, as a user reads them)
// and its key sequences in the desktop's own notation.
struct ActionShortcut {
    QString command;
    QStringList keys;
};

// Every key of window's commands, read from the commands themselves so the list cannot drift:
// the menu bar's items, menus left to right and items top to bottom, submenus included; then
// every other action of the window and of its widgets (tool bars, pages), and the window's
// QShortcuts that describe themselves (whatsThis). Hidden commands, and those only in hidden
// menus, have no keys that work and are left out.
QList<ActionShortcut> shortcutsOf(const QWidget& window);

// A caption as a user reads it: without its mnemonic marks and the blanks around it.
QString plainCaption(const QString& caption);
