#pragma once

#include "gui/events/EventWindow.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class SpinEdit;

// The person window: picture, facing, movement, function, text, the hide/show trigger and
// three uninterpreted bytes of one person.
class TPeopleForm : public EventWindow {
    Q_OBJECT
public:
    // hideShowNames: the 256 entries of WhenBox.
    TPeopleForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox,
                const QStringList& hideShowNames);

    // Replaces WhenBox's entries (the configuration editor's copy), keeping the selection.
    void setHideShowNames(const QStringList& names);

    SpinEdit* PictureSpin = nullptr;
    SpinEdit* FaceSpin = nullptr;
    SpinEdit* MoveSpin = nullptr;
    SpinEdit* FuncSpin = nullptr;
    SpinEdit* TextBlockSpin = nullptr;
    SpinEdit* TextBankSpin = nullptr;
    QCheckBox* HiddenCheck = nullptr;
    QComboBox* WhenBox = nullptr;
    SpinEdit* Unk1Spin = nullptr;
    SpinEdit* Unk2Spin = nullptr;
    SpinEdit* Unk3Spin = nullptr;

protected:
    void fillControls(const std::uint8_t* bytes) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HiddenCheckClick(bool checked);
    void WhenBoxChange();
    void WhenBoxTyped(const QString& text);

    // Counts the times the user left WhenBox: what is typed between two of them is one step.
    int m_whenTypingRun = 1;
};
