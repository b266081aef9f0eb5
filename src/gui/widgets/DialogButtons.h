#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// The two buttons at the foot of a tool window, right-aligned, Cancel left of the default button:
// Button1 (the action, at least actionWidth wide) and Button2 ("Cancel").
struct DialogButtons {
    QPushButton* action = nullptr;
    QPushButton* cancel = nullptr;
    QHBoxLayout* row = nullptr;
};
DialogButtons makeDialogButtons(QWidget* parent, const QString& actionCaption, int actionWidth);
