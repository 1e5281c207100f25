#pragma once
// Reads a skinned control's own state (its check, its text, its items)
// straight from the procedure of its window class. Sent to the control, the
// same read passes the whole subclass chain first, which under Wine costs
// more than the read itself, several times per paint.
#include <windows.h>

#include <string>

class CCoolClassProcedure {
public:
    LRESULT Call(HWND window, UINT msg, WPARAM w = 0, LPARAM l = 0);
    // The window text, through WM_GETTEXTLENGTH and WM_GETTEXT.
    std::string Text(HWND window);
    HFONT Font(HWND window) { return reinterpret_cast<HFONT>(Call(window, WM_GETFONT)); }

private:
    WNDPROC procedure_ = nullptr;
};
