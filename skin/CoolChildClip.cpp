/*
 * Clips every visible child of a parent out of a DC, so the parent's paint leaves the children's
 * areas untouched.
 */
#include "skin/CoolChildClip.h"

bool ExcludeChildWindows(HDC dc, HWND parent) {
    bool any = false;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        RECT area{};
        ::GetWindowRect(child, &area);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        ::ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
        any = true;
    }
    return any;
}
