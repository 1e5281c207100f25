// How a scheme reaches windows: the skin messages, the propagation from a
// container to its children and the parent background under translucent controls.
#include "framework/Window.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

POINT ChildLightPoint(const RECT& child, int parentWidth, int parentHeight, POINT parentLight) {
    const LONG cx = (child.left + child.right) / 2;
    const LONG cy = (child.top + child.bottom) / 2;
    // A parent without width or height gives no direction: the highlight then
    // sits at the child's centre on that axis.
    const LONG shiftX = parentWidth != 0 ? ((child.right - child.left) * (cx - parentLight.x)) / parentWidth : 0;
    const LONG shiftY = parentHeight != 0 ? ((child.bottom - child.top) * (cy - parentLight.y)) / parentHeight : 0;
    return POINT{cx - shiftX - child.left, (cy - child.top) - shiftY};
}

bool CCoolScheme::HandleSchemeMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    result = 1;
    switch (msg) {
    case WM_COOL_SETCOLOR:
        SetColor(static_cast<int>(w), static_cast<COLORREF>(l));
        return true;
    case WM_COOL_GETCOLOR:
        GetColor(static_cast<int>(w), reinterpret_cast<COLORREF*>(l));
        return true;
    case WM_COOL_SETLIGHT:
        SetLightPoint(reinterpret_cast<const POINT*>(l));
        return true;
    case WM_COOL_SETSTYLE:
        SetStyle(static_cast<int>(l));
        return true;
    case WM_COOL_GETSTYLE:
        GetStyle(reinterpret_cast<int*>(l));
        return true;
    case WM_COOL_GETBKBITMAP:
        result = GetBackgroundBitmap(reinterpret_cast<CCoolBitmap**>(l));
        return true;
    case WM_COOL_GETBKRECT:
        result = GetBackgroundRect(reinterpret_cast<RECT*>(l));
        return true;
    default:
        return false;
    }
}

bool CCoolScheme::HandleContainerMessage(HWND window, UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    if (msg == WM_COOL_SYSCOLORS) {
        UseWindowsColors();
        result = 1;
    } else if (!HandleSchemeMessage(msg, w, l, result)) {
        return false;
    }
    if (msg == WM_COOL_SETCOLOR || msg == WM_COOL_SETLIGHT || msg == WM_COOL_SETSTYLE ||
        msg == WM_COOL_SYSCOLORS) {
        if (holdPropagation_) {
            propagationPending_ = true;
            return true;
        }
        PropagateScheme(window);
        fw::InvalidateIfShown(window);
    }
    return true;
}

void CCoolScheme::SendColors(HWND child) const {
    // The base colours first: a child deriving shades from them would
    // otherwise overwrite the shades it was just given.
    for (int slot : {clrFace, clrCtrl, clrText}) {
        ::SendMessageA(child, WM_COOL_SETCOLOR, slot, static_cast<LPARAM>(colors_[slot]));
    }
    for (int slot = 0; slot < kCoolColorCount; ++slot) {
        if (slot == clrFace || slot == clrCtrl || slot == clrText) continue;
        ::SendMessageA(child, WM_COOL_SETCOLOR, slot, static_cast<LPARAM>(colors_[slot]));
    }
}

void CCoolScheme::HandOverScheme(HWND child, POINT light, int style) const {
    // Every window hears the whole scheme by the same messages, changed or
    // not, so a reaction anywhere along SetColor, SetLightPoint and SetStyle
    // sees every hand-over.
    CCoolScheme* held = dynamic_cast<CCoolScheme*>(fw::Window::FromHandle(child));
    if (held != nullptr) {
        // Each message to a container would pass the whole scheme on to all
        // of its children again: one of ours passes it on once, at the end.
        held->holdPropagation_ = true;
        held->propagationPending_ = false;
    }
    SendColors(child);
    ::SendMessageA(child, WM_COOL_SETLIGHT, 0, reinterpret_cast<LPARAM>(&light));
    ::SendMessageA(child, WM_COOL_SETSTYLE, 0, style);
    if (held == nullptr) return;
    held->holdPropagation_ = false;
    if (held->propagationPending_) {
        held->propagationPending_ = false;
        held->PropagateScheme(child);
        fw::InvalidateIfShown(child);
    }
}

void CCoolScheme::PropagateScheme(HWND parent) {
    RECT client{};
    ::GetClientRect(parent, &client);
    const int style = Style();
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT area{};
        ::GetWindowRect(child, &area);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        HandOverScheme(child, ChildLightPoint(area, client.right - client.left, client.bottom - client.top, light_),
                       style);
        fw::InvalidateIfShown(child);
    }
}

bool CCoolScheme::PaintParentBackground(HWND control, CCoolDC& backBuffer) {
    HWND parent = ::GetParent(control);
    if (parent == nullptr) return false;
    CCoolBitmap* background = nullptr;
    RECT area{};
    // The skinned dialog and page answer through their scheme directly; every
    // other parent, whatever it carries, answers in its window procedure.
    fw::Window* object = fw::Window::FromHandle(parent);
    auto* scheme = dynamic_cast<CCoolScheme*>(object);
    if (scheme != nullptr && dynamic_cast<CCoolDirectBackground*>(object) != nullptr) {
        if (!scheme->GetBackgroundBitmap(&background) || !scheme->GetBackgroundRect(&area)) return false;
    } else {
        if (!::SendMessageA(parent, WM_COOL_GETBKBITMAP, 0, reinterpret_cast<LPARAM>(&background))) return false;
        if (!::SendMessageA(parent, WM_COOL_GETBKRECT, 0, reinterpret_cast<LPARAM>(&area))) return false;
    }
    if (background == nullptr) return false;
    POINT origin{0, 0};
    ::ClientToScreen(control, &origin);
    RECT client{};
    ::GetClientRect(control, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return false;
    return background->Draw(backBuffer, 0, 0, width, height, origin.x - area.left, origin.y - area.top,
                            width, height, SRCCOPY);
}
