#include "framework/Window.h"

#include <commctrl.h>

namespace fw {
namespace {

const char kClassName[] = "BravaFwWindow";
const char kBindingProperty[] = "BravaFw.Window";
const UINT_PTR kSubclassId = 0xB4A7;

}  // namespace

Window::~Window() {
    // Only a window this object created is destroyed; a borrowed one is unbound.
    if (hwnd_ != nullptr && owned_ && ::IsWindow(hwnd_)) {
        ::DestroyWindow(hwnd_);
    } else if (hwnd_ != nullptr) {
        Detach();
    }
}

Window* Window::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    return static_cast<Window*>(::GetPropA(hwnd, kBindingProperty));
}

const char* Window::RegisterClassOnce() {
    WNDCLASSEXA wc{};
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    if (::GetClassInfoExA(instance, kClassName, &wc)) return kClassName;
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Window::ClassProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassExA(&wc) != 0 ? kClassName : nullptr;
}

bool Window::Create(const char* caption, DWORD style, DWORD exStyle, HWND parent, int x, int y,
                    int width, int height, HMENU menuOrId) {
    if (hwnd_ != nullptr) return false;
    const char* cls = RegisterClassOnce();
    if (cls == nullptr) return false;
    HWND created = ::CreateWindowExA(exStyle, cls, caption, style, x, y, width, height, parent,
                                     menuOrId, ::GetModuleHandleA(nullptr), this);
    if (created == nullptr) return false;
    owned_ = true;
    return true;
}

bool Window::CreateHidden(const char* caption, DWORD style) {
    return Create(caption, style & ~WS_VISIBLE);
}

void Window::Destroy() {
    if (hwnd_ != nullptr && owned_) ::DestroyWindow(hwnd_);
}

void Window::Bind(HWND hwnd) {
    hwnd_ = hwnd;
    ::SetPropA(hwnd, kBindingProperty, this);
}

void Window::Unbind() {
    if (hwnd_ != nullptr) ::RemovePropA(hwnd_, kBindingProperty);
    hwnd_ = nullptr;
    owned_ = false;
    subclassed_ = false;
}

bool Window::Attach(HWND hwnd) {
    if (hwnd_ != nullptr || hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
    if (!::SetWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(this))) {
        return false;
    }
    Bind(hwnd);
    subclassed_ = true;
    return true;
}

void Window::Detach() {
    if (hwnd_ == nullptr) return;
    if (subclassed_) ::RemoveWindowSubclass(hwnd_, &Window::SubclassProc, kSubclassId);
    Unbind();
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT milliseconds) {
    return hwnd_ != nullptr ? ::SetTimer(hwnd_, id, milliseconds, nullptr) : 0;
}

bool Window::KillTimer(UINT_PTR id) {
    return hwnd_ != nullptr && ::KillTimer(hwnd_, id) != FALSE;
}

bool Window::PreTranslateMessage(MSG&) { return false; }

HWND Window::ReflectionTarget(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(l);  // null for menus and accelerators
    case WM_NOTIFY:
        return l != 0 ? reinterpret_cast<NMHDR*>(l)->hwndFrom : nullptr;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(l);
    case WM_DRAWITEM:
        return (w != 0 && l != 0) ? reinterpret_cast<DRAWITEMSTRUCT*>(l)->hwndItem : nullptr;
    default:
        return nullptr;
    }
}

LRESULT Window::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (HWND child = ReflectionTarget(msg, w, l); child != nullptr && child != hwnd_) {
        if (Window* target = FromHandle(child)) {
            LRESULT result = 0;
            if (target->OnReflected(msg, w, l, result)) return result;
        }
    }
    switch (msg) {
    case WM_CREATE:
        return OnCreate(*reinterpret_cast<CREATESTRUCTA*>(l)) ? 0 : -1;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(w));
        return 0;
    case WM_COMMAND:
        if (OnCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l))) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (OnNotify(*reinterpret_cast<NMHDR*>(l), result)) return result;
        break;
    }
    case WM_DESTROY:
        OnDestroy();
        break;
    default:
        break;
    }
    return Default(msg, w, l);
}

LRESULT Window::Default(UINT msg, WPARAM w, LPARAM l) {
    if (subclassed_) return ::DefSubclassProc(hwnd_, msg, w, l);
    return ::DefWindowProcA(hwnd_, msg, w, l);
}

LRESULT Window::Dispatch(Window* self, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg != WM_NCDESTROY) return self->WindowProc(msg, w, l);
    // Last message: let the window's own processing run, then unbind so that no
    // later lookup finds an object for a dead handle.
    LRESULT result = self->WindowProc(msg, w, l);
    if (self->subclassed_) ::RemoveWindowSubclass(hwnd, &Window::SubclassProc, kSubclassId);
    self->Unbind();
    self->OnFinalMessage();
    return result;
}

LRESULT CALLBACK Window::ClassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    Window* self = FromHandle(hwnd);
    if (self == nullptr && msg == WM_NCCREATE) {
        self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
        if (self != nullptr) self->Bind(hwnd);
    }
    if (self == nullptr) return ::DefWindowProcA(hwnd, msg, w, l);
    return Dispatch(self, hwnd, msg, w, l);
}

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR,
                                      DWORD_PTR ref) {
    return Dispatch(reinterpret_cast<Window*>(ref), hwnd, msg, w, l);
}

}  // namespace fw
