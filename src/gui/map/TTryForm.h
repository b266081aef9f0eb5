#pragma once

#include <QDialog>
#include <functional>

class ToolHost;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinEdit;
struct MapTestRequest;

// The map tester: a small window, always on top and without owner, in which the user types an
// offset, a size and a tileset number and shows that stretch of the ROM as the current map.
// Each opening creates one more window; closing one destroys it.
class TTryForm : public QDialog {
    Q_OBJECT
public:
    TTryForm(ToolHost& host, std::function<void(const MapTestRequest&)> testMap);

    // Fills the fields from the map shown now.
    void FormCreate();
    void Button1Click();
    void Button2Click();

    MapTestRequest request() const;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    SpinEdit* SpinEdit2 = nullptr;
    SpinEdit* SpinEdit3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    static constexpr int kMaxSize = 105000;
    static constexpr int kMaxTileset = 50;

private:
    QLabel* makeLabel(const char* name, const QString& text, int left, int top);
    SpinEdit* makeNumberField(const char* name, int maximum, int top);

    ToolHost& m_host;
    std::function<void(const MapTestRequest&)> m_testMap;
};
