#pragma once

#include "gui/events/EventWindow.h"

class QCheckBox;
class SpinEdit;

// The signpost window: text block, text bank and the hidden-item flag of one signpost.
class TSingpostForm : public EventWindow {
    Q_OBJECT
public:
    TSingpostForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox);

    SpinEdit* TextBlockSpin = nullptr;
    SpinEdit* TextBankSpin = nullptr;
    QCheckBox* HiddenCheck = nullptr;

protected:
    void fillControls(const std::uint8_t* bytes) override;

private:
    void HiddenCheckClick(bool checked);
};
