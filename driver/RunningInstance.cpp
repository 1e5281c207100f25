/*
 * Finds a running copy by its window caption and activates that copy.
 */
#include "driver/RunningInstance.h"

#include <windows.h>

#include "driver/Edition.h"

bool NoOtherCopyRuns(bool sixChannel, const std::function<void(HWND)>& toRunningCopy) {
    HWND running = ::FindWindowA(nullptr, ProductName(sixChannel));
    if (running == nullptr) return true;
    if (toRunningCopy) toRunningCopy(running);
    HWND popup = ::GetLastActivePopup(running);
    ::BringWindowToTop(running);
    ::ShowWindow(running, SW_RESTORE);
    // GetLastActivePopup returns the window itself when it has no active popup, so the second
    // raise is skipped then.
    if (popup != nullptr && popup != running) ::BringWindowToTop(popup);
    return false;
}
