#include "skin/CoolWindow.h"

#include <windowsx.h>

#include <cstring>

#include "framework/Application.h"
#include "framework/ResourceChain.h"

void CCoolWindowCore::InvalidateCache() {
    backBuffer_.Release();
    DropCache();
}

void CCoolWindowCore::OnHoverChanged(bool) { ::InvalidateRect(CoolHandle(), nullptr, FALSE); }

int CCoolWindowCore::CachedBitsPerPixel() { return backBuffer_.IsEmpty() ? 0 : backBuffer_.GetBitsPixel(); }

bool CCoolWindowCore::AllocateBackBuffer(CCoolBitmap& buffer, HDC reference, int width, int height) {
    return buffer.CreateCompatible(reference, width, height);
}

void CCoolWindowCore::PaintThrough(HDC target, const RECT* area, bool changesOnly) {
    HWND window = CoolHandle();
    if (target == nullptr) return;
    OnBeforePaint();
    RECT client{};
    ::GetClientRect(window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    if (!backBuffer_.IsEmpty() && (backBuffer_.GetWidth() != width || backBuffer_.GetHeight() != height)) {
        InvalidateCache();
    }
    bool fresh = false;
    if (backBuffer_.IsEmpty()) {
        // Compatible with the window, whatever DC WM_PRINTCLIENT brings; the
        // window's own paint DC (an area to paint) is that already.
        if (area != nullptr) {
            fresh = AllocateBackBuffer(backBuffer_, target, width, height);
        } else {
            fw::WindowDC screen(window);
            fresh = AllocateBackBuffer(backBuffer_, screen.Get() != nullptr ? screen.Get() : target, width, height);
        }
        if (!fresh) backBuffer_.Release();
    }
    // Renders into the buffer (selected in `memory`) and copies what the
    // paint asks for, or only what changed, to the target.
    auto renderAndPresent = [&](CCoolDC& memory) {
        presentLimited_ = false;
        Render(memory, client);
        RECT copy = client;
        if (area != nullptr) ::IntersectRect(&copy, area, &client);
        if (presentLimited_ && changesOnly) ::IntersectRect(&copy, &presented_, &client);
        presentLimited_ = false;
        ::BitBlt(target, copy.left, copy.top, copy.right - copy.left, copy.bottom - copy.top, memory.Handle(),
                 copy.left, copy.top, SRCCOPY);
    };
    // A frame of changes only (a meter step, many a second) draws in the
    // buffer's own DC: no DC to make and no bitmap to select.
    if (HDC held = changesOnly && !fresh ? backBuffer_.Hold() : nullptr) {
        CCoolDC memory(held);
        renderAndPresent(memory);
        return;
    }
    if (!backBuffer_.IsEmpty()) {
        // Screen-compatible, as the buffer is (see CCoolBitmap's drawing DCs).
        CCoolMemoryDC memory;
        if (memory.IsValid()) {
            CCoolLayerScope layer(memory, backBuffer_);
            if (layer) {
                if (fresh) OnFreshTarget();
                renderAndPresent(memory);
                return;
            }
        }
    }
    // No back buffer to be had: the whole frame straight onto the target, as
    // the system's own controls do. The next paint starts a buffer afresh.
    backBuffer_.Release();
    CCoolDC direct(target);
    OnFreshTarget();
    Render(direct, client);
}

LRESULT CCoolWindowCore::DefaultUnseen(UINT msg, WPARAM w, LPARAM l) {
    HWND window = CoolHandle();
    const LONG_PTR style = ::GetWindowLongPtrA(window, GWL_STYLE);
    // Hidden, or under a hidden parent (a page being set up), the default
    // draws nothing anyone sees, and showing it paints the control afresh:
    // taking WS_VISIBLE away and back would only cost two style changes, a
    // move and an invalidation at the window server.
    if (!fw::ShownWithParents(window)) return CallDefault(msg, w, l);
    ::SetWindowLongPtrA(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
    const LRESULT result = CallDefault(msg, w, l);
    // The default processing may have changed other bits (a button's type): keep them.
    if (::IsWindow(window)) {
        ::SetWindowLongPtrA(window, GWL_STYLE, ::GetWindowLongPtrA(window, GWL_STYLE) | WS_VISIBLE);
    }
    return result;
}

void CCoolWindowCore::SendStatusText() const {
    HWND main = fw::Application::CurrentMainWindow();
    if (main == nullptr) return;
    if (const char* text = GetStatusText()) {
        ::SendMessageA(main, fw::kSetMessageString, 0, reinterpret_cast<LPARAM>(text));
    } else {
        ::SendMessageA(main, fw::kSetMessageString, static_cast<WPARAM>(::GetDlgCtrlID(CoolHandle())), 0);
    }
}

void CCoolWindowCore::ClearStatusText() const {
    HWND main = fw::Application::CurrentMainWindow();
    if (main != nullptr) ::SendMessageA(main, fw::kSetMessageString, 0, 0);
}

bool CCoolWindowCore::GetMessageString(UINT id, std::string& text) {
    text = fw::Resources().Text(id);
    const std::size_t newline = text.find('\n');
    if (newline != std::string::npos) text.resize(newline);
    if (text.size() > kMaxMessageString) text.resize(kMaxMessageString);
    return !text.empty();
}

namespace {

BOOL CALLBACK FindMessageBar(HWND child, LPARAM found) {
    if (::GetDlgCtrlID(child) != static_cast<int>(CCoolWindowCore::kMessageBarId)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

}  // namespace

HWND CCoolWindowCore::GetMessageBar() {
    HWND bar = nullptr;
    // EnumChildWindows walks every descendant, not only the direct children.
    ::EnumChildWindows(CoolHandle(), &FindMessageBar, reinterpret_cast<LPARAM>(&bar));
    return bar;
}

LRESULT CCoolWindowCore::OnSetMessageString(WPARAM w, LPARAM l) {
    const UINT previous = currentStatusId_;
    const UINT id = static_cast<UINT>(w);
    if (HWND bar = GetMessageBar()) {
        std::string text;
        if (l != 0) {
            // A caller's text, bounded like a string resource.
            const char* given = reinterpret_cast<const char*>(l);
            text.assign(given, ::strnlen(given, kMaxMessageString));
        } else if (id != 0) {
            GetMessageString(id, text);
        }
        ::SetWindowTextA(bar, text.c_str());
    }
    currentStatusId_ = id;
    lastStatusId_ = id;
    return previous;
}

void CCoolWindowCore::EndHover() {
    if (!hover_) return;
    hover_ = false;
    HWND window = CoolHandle();
    if (hoverMode_ == HoverMode::Capture && ::GetCapture() == window) ::ReleaseCapture();
    if (hoverTimerRunning_) {
        ::KillTimer(window, hoverTimer_);
        hoverTimerRunning_ = false;
    }
    OnHoverChanged(false);
    ClearStatusText();
}

void CCoolWindowCore::TrackCaptureHover(WPARAM keys, LPARAM position) {
    if (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return;
    HWND window = CoolHandle();
    RECT client{};
    ::GetClientRect(window, &client);
    const POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    const bool inside = ::PtInRect(&client, at) != FALSE;
    if (inside && !hover_) {
        if (::GetCapture() == window) return;
        ::SetCapture(window);
        hover_ = true;
        OnHoverChanged(true);
        if (statusOnHover_) SendStatusText();
    } else if (!inside && hover_) {
        EndHover();
    }
}

void CCoolWindowCore::TrackTimerHover() {
    if (hoverTimerRunning_) return;
    HWND window = CoolHandle();
    if (::SetTimer(window, hoverTimer_, hoverPeriod_, nullptr) == 0) return;
    hoverTimerRunning_ = true;
    hover_ = true;
    OnHoverChanged(true);
    if (statusOnHover_) SendStatusText();
}

void CCoolWindowCore::PollHover() {
    POINT cursor{};
    RECT area{};
    HWND window = CoolHandle();
    ::GetCursorPos(&cursor);
    ::GetWindowRect(window, &area);
    if (::PtInRect(&area, cursor)) return;
    ::KillTimer(window, hoverTimer_);
    hoverTimerRunning_ = false;
    EndHover();
}

bool CCoolWindowCore::HandleCoolMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    result = 0;
    HWND window = CoolHandle();
    if (msg >= WM_COOL_SETCOLOR && msg <= WM_COOL_GETBKRECT) {
        const bool handled = role_ == SchemeRole::Container ? HandleContainerMessage(window, msg, w, l, result)
                                                             : HandleSchemeMessage(msg, w, l, result);
        if (!handled) return false;
        if (msg != WM_COOL_GETBKBITMAP && msg != WM_COOL_GETBKRECT) result = schemeAnswer_;
        OnSchemeMessage(msg);
        return true;
    }
    switch (msg) {
    case WM_PAINT:
        // Some senders pass a DC in wParam: paint into it as for WM_PRINTCLIENT.
        if (w != 0) {
            PaintThrough(reinterpret_cast<HDC>(w), nullptr);
        } else {
            CCoolPaintDC paint(window);
            if (paint.IsValid()) PaintThrough(paint.Handle(), &paint.PaintRect());
        }
        return true;
    case WM_PRINTCLIENT:
        if (!(l & PRF_CHECKVISIBLE) || ::IsWindowVisible(window)) PaintThrough(reinterpret_cast<HDC>(w), nullptr);
        return true;
    case WM_ERASEBKGND:
        OnEraseBackground(reinterpret_cast<HDC>(w));
        result = 1;
        return true;
    case WM_SIZE:
        InvalidateCache();
        return false;
    case WM_DISPLAYCHANGE: {
        const int depth = CachedBitsPerPixel();
        if (depth != 0 && depth != static_cast<int>(w)) {
            InvalidateCache();
            ::InvalidateRect(window, nullptr, FALSE);
        }
        return false;
    }
    case WM_MOUSEMOVE:
        if (hoverMode_ == HoverMode::Capture) TrackCaptureHover(w, l);
        if (hoverMode_ == HoverMode::Timer) TrackTimerHover();
        return false;
    case WM_NCMOUSEMOVE:
        if (hoverMode_ == HoverMode::Timer) TrackTimerHover();
        return false;
    case WM_CAPTURECHANGED:
        // Someone else took the mouse (a menu, a drag, another window): the
        // hover that held it is over.
        if (hoverMode_ == HoverMode::Capture && hover_ && reinterpret_cast<HWND>(l) != window) EndHover();
        return false;
    case WM_TIMER:
        if (hoverMode_ != HoverMode::Timer || w != hoverTimer_ || !hoverTimerRunning_) return false;
        PollHover();
        return true;
    case WM_DESTROY:
        if (hoverTimerRunning_) ::KillTimer(window, hoverTimer_);
        hoverTimerRunning_ = false;
        hover_ = false;
        return false;
    default:
        break;
    }
    if (msg == fw::kSetMessageString && receivesStatusText_) {
        result = OnSetMessageString(w, l);
        return true;
    }
    return false;
}
