#pragma once

#include "gui/events/EventWindow.h"

class SpinEdit;

// The warp window: destination warp, map bank and map of one warp.
class TWarpForm : public EventWindow {
    Q_OBJECT
public:
    TWarpForm(EditorDocument& document, QWidget& mainWindow, QWidget& mapBox);

    SpinEdit* WarpToSpin = nullptr;
    SpinEdit* MapSpin = nullptr;
    SpinEdit* MapBankSpin = nullptr;

protected:
    void fillControls(const std::uint8_t* bytes) override;
};
