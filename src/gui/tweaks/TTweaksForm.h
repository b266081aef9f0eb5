#pragma once

#include "core/config/IniFile.h"

#include <QDialog>

class ToolHost;
class QListWidget;
class QPushButton;

// The ROM tweaker: lists the tweaks of Tweaks.ini, checked where the ROM does not hold their
// default bytes, and writes every tweak's bytes on Apply as one undo step.
class TTweaksForm : public QDialog {
    Q_OBJECT
public:
    explicit TTweaksForm(ToolHost& host);

    void FormCreate();
    void UpdateTweakList();
    void Button1Click();
    void Button2Click();

    QListWidget* TweakList = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    QStringList itemNames() const;
    QList<bool> checkMarks() const;

    ToolHost& m_host;
    IniFile TweaksIni;
};
