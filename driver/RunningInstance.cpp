#include "driver/RunningInstance.h"

#include <windows.h>

#include "driver/Edition.h"

bool ActivateRunningInstance(bool sixChannel) {
    HWND running = ::FindWindowA(nullptr, ProductName(sixChannel));
    if (running == nullptr) return true;
    HWND popup = ::GetLastActivePopup(running);
    ::BringWindowToTop(running);
    ::ShowWindow(running, SW_RESTORE);
    if (popup != nullptr && popup != running) ::BringWindowToTop(popup);
    return false;
}
