#pragma once

#include <QDialog>

class QTableWidget;

// Help's list of keys: every shortcut of the window's menus and tools with the command it runs,
// read from the window's actions when the list opens. Modal; Esc or Close closes it.
class TShortcutsForm : public QDialog {
    Q_OBJECT
public:
    explicit TShortcutsForm(const QWidget& window, QWidget* parent = nullptr);

    QTableWidget* ShortcutTable = nullptr;

private:
    void fill(const QWidget& window);
    // The window as large as the table's texts, within the screen.
    void fitToTable();
};
