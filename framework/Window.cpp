#include "framework/Window.h"

#include <commctrl.h>

#include <cassert>
#include <unordered_map>

#include "framework/Application.h"
#include "framework/CreationHook.h"
#include "framework/ExceptionBoundary.h"

namespace fw {
namespace {

const char kClassName[] = "BravaFwWindow";
const char kBindingProperty[] = "BravaFw.Window";

// The subclassed windows of this process: the object a message goes to (null
// once detached while another procedure was placed over this one) and the
// procedure it replaced. Kept here rather than in a window property, which
// Wine answers only through its server: a lookup for every message.
struct Subclass {
    Window* self;
    WNDPROC previous;
    bool unicode;
};
SRWLOCK g_subclassLock = SRWLOCK_INIT;
std::unordered_map<HWND, Subclass>& Subclasses() {
    static std::unordered_map<HWND, Subclass> subclasses;
    return subclasses;
}

bool FindSubclass(HWND hwnd, Subclass& found) {
    ::AcquireSRWLockShared(&g_subclassLock);
    auto it = Subclasses().find(hwnd);
    const bool known = it != Subclasses().end();
    if (known) found = it->second;
    ::ReleaseSRWLockShared(&g_subclassLock);
    return known;
}

// Every window bound to an object by this module, for the lookup of every
// message (a window property, which the binding also sets for other modules
// of the process, costs a trip to Wine's server each time).
std::unordered_map<HWND, Window*>& BoundWindows() {
    static std::unordered_map<HWND, Window*> bound;
    return bound;
}

template <class F>
void ChangeSubclasses(F change) {
    ::AcquireSRWLockExclusive(&g_subclassLock);
    change(Subclasses());
    ::ReleaseSRWLockExclusive(&g_subclassLock);
}

template <class F>
void ChangeBoundWindows(F change) {
    ::AcquireSRWLockExclusive(&g_subclassLock);
    change(BoundWindows());
    ::ReleaseSRWLockExclusive(&g_subclassLock);
}

LRESULT CallPrevious(const Subclass& subclass, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return subclass.unicode ? ::CallWindowProcW(subclass.previous, hwnd, msg, w, l)
                            : ::CallWindowProcA(subclass.previous, hwnd, msg, w, l);
}

// The module this code lives in (the program, or the applet's DLL inside a
// host process): the window class belongs to it, not to the host executable.
HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

}  // namespace

Window::~Window() {
    if (hwnd_ == nullptr) return;
    HWND left = (owned_ && ::IsWindow(hwnd_)) ? hwnd_ : nullptr;
    // The derived parts are gone already: the window must not reach them.
    Detach();
    // Its owner should have destroyed it while the object was whole.
    assert(left == nullptr && "owned window outlives its object: call Destroy first");
    // Without its object the window would only linger; it goes unbound.
    if (left != nullptr) ::DestroyWindow(left);
}

bool ShownWithParents(HWND hwnd) {
    for (HWND at = hwnd; at != nullptr; at = ::GetParent(at)) {
        const LONG_PTR style = ::GetWindowLongPtrA(at, GWL_STYLE);
        if (!(style & WS_VISIBLE)) return false;
        if (!(style & WS_CHILD)) return true;
    }
    return hwnd != nullptr;
}

void InvalidateIfShown(HWND hwnd, bool erase) {
    if (ShownWithParents(hwnd)) ::InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE);
}

Window* Window::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    Window* found = nullptr;
    ::AcquireSRWLockShared(&g_subclassLock);
    auto it = BoundWindows().find(hwnd);
    if (it != BoundWindows().end()) found = it->second;
    ::ReleaseSRWLockShared(&g_subclassLock);
    if (found != nullptr) return found;
    // Bound by another module of this process (a program and a DLL each
    // keep their own table), or not at all.
    return static_cast<Window*>(::GetPropA(hwnd, kBindingProperty));
}

const char* Window::RegisterClassOnce() {
    WNDCLASSEXA wc{};
    HINSTANCE instance = ThisModule();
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
                                     menuOrId, ThisModule(), this);
    if (created == nullptr) return false;
    owned_ = true;
    return true;
}

bool Window::CreateHidden(const char* caption, DWORD style) {
    return Create(caption, style & ~WS_VISIBLE);
}

bool Window::CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                           HWND parent, UINT id, DWORD exStyle) {
    if (hwnd_ != nullptr || className == nullptr) return false;
    HWND created;
    {
        CreationHook hook(*this, className);
        created = ::CreateWindowExA(exStyle, className, text, style, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, parent,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                    ::GetModuleHandleA(nullptr), nullptr);
        if (created != nullptr && !hook.Bound() && !Attach(created)) {
            ::DestroyWindow(created);
            return false;
        }
    }
    if (created == nullptr) return false;
    owned_ = true;
    return true;
}

void Window::Destroy() {
    if (hwnd_ != nullptr && owned_) ::DestroyWindow(hwnd_);
}

void Window::Bind(HWND hwnd) {
    hwnd_ = hwnd;
    ::SetPropA(hwnd, kBindingProperty, this);
    ChangeBoundWindows([&](auto& bound) { bound[hwnd] = this; });
}

void Window::Unbind() {
    if (hwnd_ != nullptr) {
        ::RemovePropA(hwnd_, kBindingProperty);
        ChangeBoundWindows([&](auto& bound) {
            auto it = bound.find(hwnd_);
            if (it != bound.end() && it->second == this) bound.erase(it);
        });
    }
    hwnd_ = nullptr;
    owned_ = false;
    subclassed_ = false;
}

bool Window::Attach(HWND hwnd) {
    if (hwnd_ != nullptr || hwnd == nullptr || FromHandle(hwnd) != nullptr) return false;
    Subclass left{};
    if (FindSubclass(hwnd, left)) {
        // Detached earlier below another procedure: this one is still in the chain.
        ChangeSubclasses([&](auto& all) { all[hwnd].self = this; });
    } else {
        // The procedure is replaced in the window's own character set, so that
        // messages keep the form the control gives them.
        const bool unicode = ::IsWindowUnicode(hwnd) != FALSE;
        ChangeSubclasses([&](auto& all) { all[hwnd] = Subclass{this, nullptr, unicode}; });
        const auto proc = reinterpret_cast<LONG_PTR>(&Window::SubclassProc);
        const LONG_PTR previous = unicode ? ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, proc)
                                          : ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, proc);
        if (previous == 0) {
            ChangeSubclasses([&](auto& all) { all.erase(hwnd); });
            return false;
        }
        ChangeSubclasses([&](auto& all) { all[hwnd].previous = reinterpret_cast<WNDPROC>(previous); });
    }
    Bind(hwnd);
    subclassed_ = true;
    return true;
}

void Window::Unsubclass(HWND hwnd, bool destroyed) {
    Subclass subclass{};
    if (!FindSubclass(hwnd, subclass)) return;
    const LONG_PTR current = subclass.unicode ? ::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)
                                              : ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    if (destroyed || current == reinterpret_cast<LONG_PTR>(&Window::SubclassProc)) {
        if (!destroyed) {
            const auto previous = reinterpret_cast<LONG_PTR>(subclass.previous);
            if (subclass.unicode)
                ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, previous);
            else
                ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, previous);
        }
        ChangeSubclasses([&](auto& all) { all.erase(hwnd); });
    } else {
        // Another procedure sits above this one: it stays, passing messages on.
        ChangeSubclasses([&](auto& all) { all[hwnd].self = nullptr; });
    }
}

void Window::Detach() {
    if (hwnd_ == nullptr) return;
    if (subclassed_) Unsubclass(hwnd_, false);
    Unbind();
}

UINT_PTR Window::SetTimer(UINT_PTR id, UINT milliseconds) {
    return hwnd_ != nullptr ? ::SetTimer(hwnd_, id, milliseconds, nullptr) : 0;
}

bool Window::KillTimer(UINT_PTR id) {
    return hwnd_ != nullptr && ::KillTimer(hwnd_, id) != FALSE;
}

bool Window::PreTranslateMessage(MSG&) { return false; }

std::string Window::Text() const {
    int length = ::GetWindowTextLengthA(hwnd_);
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(::GetWindowTextA(hwnd_, &text[0], length + 1)));
    return text;
}

RECT Window::ClientRect() const {
    RECT r{};
    ::GetClientRect(hwnd_, &r);
    return r;
}

RECT Window::WindowRect() const {
    RECT r{};
    ::GetWindowRect(hwnd_, &r);
    return r;
}

HWND Window::ReflectionTarget(HWND parent, UINT msg, WPARAM w, LPARAM l) {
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
    // The owner-draw messages; wParam 0 is a menu's.
    case WM_DRAWITEM:
        return (w != 0 && l != 0) ? reinterpret_cast<DRAWITEMSTRUCT*>(l)->hwndItem : nullptr;
    case WM_COMPAREITEM:
        return (w != 0 && l != 0) ? reinterpret_cast<COMPAREITEMSTRUCT*>(l)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return (w != 0 && l != 0) ? reinterpret_cast<DELETEITEMSTRUCT*>(l)->hwndItem : nullptr;
    case WM_MEASUREITEM:
        // Only the id: a list measures while it is being created, before the
        // parent could know its handle.
        if (w == 0 || l == 0 || reinterpret_cast<MEASUREITEMSTRUCT*>(l)->CtlType == ODT_MENU) return nullptr;
        return ::GetDlgItem(parent, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(l)->CtlID));
    default:
        return nullptr;
    }
}

bool Window::ReflectToChild(UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
    HWND child = ReflectionTarget(hwnd_, msg, w, l);
    // Only a real child's notification: a page also receives WM_NOTIFY from its
    // sheet, which is its parent and must not be offered the page's messages.
    if (child == nullptr || child == hwnd_ || ::GetParent(child) != hwnd_) return false;
    Window* target = ChildObject(child);
    return target != nullptr && target->OnReflected(msg, w, l, result);
}

LRESULT Window::OnReflectedForm(UINT msg, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    bool handled = OnReflected(msg - kReflectBase, w, l, result);
    if (msg == kReflectedCommand) return handled ? TRUE : FALSE;
    return handled ? result : 0;
}

LRESULT Window::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (LRESULT result = 0; ReflectToChild(msg, w, l, result)) return result;
    if (msg >= kReflectBase && ReflectionTarget(::GetParent(hwnd_), msg - kReflectBase, w, l) == hwnd_) {
        return OnReflectedForm(msg, w, l);
    }
    switch (msg) {
    case WM_CREATE: {
        LRESULT created = Default(msg, w, l);
        if (created == -1) return -1;
        return OnCreate(*reinterpret_cast<CREATESTRUCTA*>(l)) ? created : -1;
    }
    case WM_TIMER:
        if (OnTimer(static_cast<UINT_PTR>(w))) return 0;
        break;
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
    if (subclassed_) {
        Subclass subclass{};
        if (FindSubclass(hwnd_, subclass)) return CallPrevious(subclass, hwnd_, msg, w, l);
    }
    return ::DefWindowProcA(hwnd_, msg, w, l);
}

LRESULT Window::Dispatch(Window* self, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    LRESULT result = 0;
    try {
        result = self->WindowProc(msg, w, l);
    } catch (...) {
        // No exception may unwind through the system's code that called us.
        result = 0;
        ReportStoppedException("a window procedure");
    }
    if (msg != WM_NCDESTROY) return result;
    // Last message: the window's own processing has run; unbind so that no
    // later lookup finds an object for a dead handle.
    if (self->subclassed_) Unsubclass(hwnd, true);
    self->Unbind();
    Application::WindowDestroyed(hwnd);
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

LRESULT CALLBACK Window::SubclassProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    Subclass subclass{};
    if (!FindSubclass(hwnd, subclass)) return ::DefWindowProcW(hwnd, msg, w, l);
    if (subclass.self != nullptr) return Dispatch(subclass.self, hwnd, msg, w, l);
    // Detached, and still below another procedure: the message goes on; the
    // record goes with the window.
    const LRESULT result = CallPrevious(subclass, hwnd, msg, w, l);
    if (msg == WM_NCDESTROY) ChangeSubclasses([&](auto& all) { all.erase(hwnd); });
    return result;
}

}  // namespace fw
