#pragma once

#include <QDialog>
#include <QImage>

// The about box.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // The 48 x 48 yellow-and-white ball, drawn in code.
    static QImage ballPicture();
};
