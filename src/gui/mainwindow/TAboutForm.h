#pragma once

#include <QDialog>
#include <QImage>

// The about box.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // Names the configuration folder in use on a line of its own beside the button.
    void showConfigFolder(const QString& folder);

    // The 48 x 48 yellow-and-white ball, drawn in code.
    static QImage ballPicture();
};
