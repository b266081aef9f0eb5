#pragma once

#include <QMargins>
#include <QString>
#include <Qt>

class QDialog;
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

// How a fixed-size tool window lays out: its content above the two buttons, within margins.
// Its title bar holds the caption and the close box, plus extraTitleButtons.
struct ToolWindowLayout {
    QString actionCaption;
    int actionWidth = 75;
    QMargins margins;
    Qt::WindowFlags extraTitleButtons = {};
};
DialogButtons arrangeToolWindow(QDialog& dialog, QWidget* content, const ToolWindowLayout& layout);
