#pragma once

#include <QPushButton>

// A push button whose caption is only blanks: it keeps that caption, and shows its icon in the
// middle of the button, where a caption of blanks would have pushed it aside.
class BlankCaptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit BlankCaptionButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
