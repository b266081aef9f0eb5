#pragma once

#include "core/events/EventBuilder.h"

#include <QDialog>

class ToolHost;
class SpinEdit;
class QGroupBox;
class QLabel;
class QPushButton;

// The event adjuster: rewrites the loaded map's event block with new counts and default events.
class TEventBuilderForm : public QDialog {
    Q_OBJECT
public:
    TEventBuilderForm(ToolHost& host, QString listedMapName);

    void FormShow();
    void WarpNumChange();
    void Button1Click();
    void Button2Click();

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    SpinEdit* WarpNum = nullptr;
    SpinEdit* SignNum = nullptr;
    SpinEdit* PeopNum = nullptr;
    QLabel* Need = nullptr;
    QLabel* Avail = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    SpinEdit* countBox(const char* name);
    EventCounts heldCounts() const;

    ToolHost& m_host;
    // The map the main window's list names: the tables are rebuilt only for the map they belong to.
    QString m_listedMapName;
};
