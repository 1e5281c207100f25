/*
 * Sends reads straight to the window class's own procedure, which is looked up on first use and
 * cached.
 */
#include "skin/CoolClassProcedure.h"

LRESULT CCoolClassProcedure::Call(HWND window, UINT msg, WPARAM w, LPARAM l) {
    if (procedure_ == nullptr) {
        // The class procedure is read once per object and reused; a window of another class
        // through the same object would still get the first class's procedure.
        procedure_ = reinterpret_cast<WNDPROC>(::GetClassLongPtrA(window, GCLP_WNDPROC));
        if (procedure_ == nullptr) return ::SendMessageA(window, msg, w, l);
    }
    return ::CallWindowProcA(procedure_, window, msg, w, l);
}

std::string CCoolClassProcedure::Text(HWND window) {
    const LRESULT length = Call(window, WM_GETTEXTLENGTH);
    if (length <= 0) return std::string();
    // One extra character for the terminating null that WM_GETTEXT writes.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = Call(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    // The string is cut to the copied length; any count outside 1..length gives an empty string.
    text.resize(copied > 0 && copied <= length ? static_cast<std::size_t>(copied) : 0);
    return text;
}
