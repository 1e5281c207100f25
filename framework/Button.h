#pragma once
// A push button, check box, radio button or group box ("Button" class).
#include <windows.h>

#include "framework/Window.h"

namespace fw {

class Button : public Window {
public:
    static constexpr const char* kClassName = "Button";

    int Check() const { return static_cast<int>(Send(BM_GETCHECK)); }
    void SetCheck(int state) const { Send(BM_SETCHECK, static_cast<WPARAM>(state)); }
    UINT State() const { return static_cast<UINT>(Send(BM_GETSTATE)); }
    void SetButtonStyle(UINT style, bool redraw = true) const {
        Send(BM_SETSTYLE, style, redraw ? TRUE : FALSE);
    }
    UINT ButtonStyle() const { return static_cast<UINT>(::GetWindowLongA(Handle(), GWL_STYLE)) & 0xFFFF; }
    void Click() const { Send(BM_CLICK); }
};

}  // namespace fw
