#pragma once
// The window core: a thin C++ object over an HWND.
//
// One way from HWND to object: a window property set at the first message the
// object sees (WM_NCCREATE for windows this library creates, Attach for windows
// it subclasses) and removed at WM_NCDESTROY. A Window owns its HWND only when it
// created it; a borrowed (attached) window is never destroyed by the wrapper.
//
// An owned window is destroyed by its owner, with Destroy, before the object
// goes: only then does the whole object (a derived class's WM_DESTROY and
// OnDestroy included) see the end of its window. The destructor itself only
// unbinds; Scoped<T> is a T that destroys its window first.
#include <windows.h>

#include <string>

namespace fw {

// A control's own notification can also be sent to the control directly, in
// its reflected form: the original message number plus this base (so a
// reflected BN_CLICKED is WM_COMMAND + 0xBC00 = 0xBD11). The control answers
// it through OnReflected; the WM_COMMAND form returns TRUE when the control
// took the click, so that its parent need not see it.
constexpr UINT kReflectBase = 0xBC00;
constexpr UINT kReflectedCommand = kReflectBase + WM_COMMAND;  // 0xBD11
constexpr UINT kReflectedNotify = kReflectBase + WM_NOTIFY;    // 0xBC4E

// Sent by a hovered control to the application's main window: wParam a string
// id, lParam a text (or 0); the main window shows it in its status bar.
constexpr UINT kSetMessageString = 0x0362;

// Whether the window and every parent up to its top-level window have
// WS_VISIBLE: IsWindowVisible without its round trip to the window server
// (the styles of this process's windows are read in the process).
bool ShownWithParents(HWND hwnd);
// Invalidates a window that shows; one under a hidden parent (a sheet or page
// being set up) is painted whole when it is shown, and invalidating it now
// would only cost a round trip to the window server.
void InvalidateIfShown(HWND hwnd, bool erase = true);

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }
    bool IsWindow() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }
    // The object bound to a window, or null.
    static Window* FromHandle(HWND hwnd);

    // A top-level or child window of this library's class. The object owns it.
    bool Create(const char* caption, DWORD style, DWORD exStyle = 0, HWND parent = nullptr,
                int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int width = CW_USEDEFAULT,
                int height = CW_USEDEFAULT, HMENU menuOrId = nullptr);
    // A window that is never shown: it only receives messages and timers.
    bool CreateHidden(const char* caption, DWORD style = WS_OVERLAPPEDWINDOW);
    // A window of another class (a system control), bound to this object
    // before its first message, so that the object also sees its WM_CREATE.
    // The object owns it.
    bool CreateControl(const char* className, const char* text, DWORD style, const RECT& rect,
                       HWND parent, UINT id, DWORD exStyle = 0);
    // Destroys the window if this object created it, while the object is whole:
    // its owner calls this before the object goes.
    void Destroy();

    // Binds an existing window (a dialog control, a system control) to this object
    // by subclassing it; the object does not own it. Detach undoes the binding.
    bool Attach(HWND hwnd);
    void Detach();

    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    bool KillTimer(UINT_PTR id);

    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(hwnd_, msg, w, l); }
    bool Post(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(hwnd_, msg, w, l) != FALSE; }

    // Small conveniences over the window's own state.
    std::string Text() const;
    void SetText(const std::string& text) const { ::SetWindowTextA(hwnd_, text.c_str()); }
    int ControlId() const { return ::GetDlgCtrlID(hwnd_); }
    HWND Parent() const { return ::GetParent(hwnd_); }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
    RECT ClientRect() const;
    RECT WindowRect() const;
    void Show(int command) const { ::ShowWindow(hwnd_, command); }
    void Enable(bool enable) const { ::EnableWindow(hwnd_, enable ? TRUE : FALSE); }
    void Invalidate(bool erase = true) const { ::InvalidateRect(hwnd_, nullptr, erase ? TRUE : FALSE); }
    HFONT Font() const { return reinterpret_cast<HFONT>(Send(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) const {
        Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw ? TRUE : FALSE);
    }

    // Gives the window a chance to handle a queued message before dispatch
    // (dialog navigation, accelerators). True when the message was consumed.
    virtual bool PreTranslateMessage(MSG& msg);

protected:
    // The dispatch switch: turns messages into the typed handlers below and
    // reflects control notifications to the control's own object first.
    // Overrides handle their messages and call the base for the rest.
    virtual LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l);
    // The window's default processing (DefWindowProc, the dialog or the
    // subclassed control's own procedure).
    virtual LRESULT Default(UINT msg, WPARAM w, LPARAM l);

    // Typed handlers: return true when handled.
    // OnCreate runs after the window's own creation; false destroys the window.
    virtual bool OnCreate(CREATESTRUCTA&) { return true; }
    // A timer of the window: true when it was this object's. Any other id goes
    // on to the default processing (a subclassed control's own timers).
    virtual bool OnTimer(UINT_PTR /*id*/) { return false; }
    virtual bool OnCommand(UINT /*id*/, UINT /*code*/, HWND /*control*/) { return false; }
    virtual bool OnNotify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    virtual void OnDestroy() {}
    // Called last, after the binding is removed; the HWND is gone afterwards.
    virtual void OnFinalMessage() {}

    // A control's own notification (WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
    // WM_VSCROLL, WM_CTLCOLOR*, and the owner-draw WM_DRAWITEM, WM_MEASUREITEM,
    // WM_COMPAREITEM, WM_DELETEITEM), offered by the parent to the control's
    // object before the parent handles it, or sent to the control in its
    // reflected form (kReflectBase + msg). True when handled.
    virtual bool OnReflected(UINT /*msg*/, WPARAM /*w*/, LPARAM /*l*/, LRESULT& /*result*/) { return false; }

    // For frameworks built on this core (dialogs, pages): bind without subclassing.
    void Bind(HWND hwnd);
    void Unbind();
    // Marks the bound window as created by this object, so that it is destroyed with it.
    void TakeOwnership() { owned_ = true; }
    // Routes a message through the object's dispatch; used by every procedure.
    static LRESULT Dispatch(Window* self, HWND hwnd, UINT msg, WPARAM w, LPARAM l);

    // The child of `parent` whose notification a parent message carries, or null.
    static HWND ReflectionTarget(HWND parent, UINT msg, WPARAM w, LPARAM l);
    // The object of a child window that a notification is reflected to. A
    // dialog binds its template controls here when they first speak.
    virtual Window* ChildObject(HWND child) { return FromHandle(child); }

private:
    static LRESULT CALLBACK ClassProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);
    // Takes this library's procedure out of a subclassed window's chain (or
    // leaves it passing messages on when another was placed above it).
    static void Unsubclass(HWND hwnd, bool destroyed);
    static const char* RegisterClassOnce();
    // Offers a parent's message to the child's object; true when it took it.
    bool ReflectToChild(UINT msg, WPARAM w, LPARAM l, LRESULT& result);
    // A message sent in reflected form to this control.
    LRESULT OnReflectedForm(UINT msg, WPARAM w, LPARAM l);

    HWND hwnd_ = nullptr;
    bool owned_ = false;
    bool subclassed_ = false;
};

// A T that destroys its window when it goes, first, while all of T still
// exists: for a window object that is its own owner (a local, a member).
template <class T>
class Scoped final : public T {
public:
    using T::T;
    ~Scoped() override { this->Destroy(); }
};

}  // namespace fw
