#pragma once
// Binds a Window object to a window that the system creates on our behalf (a
// control of a system class, comctl32's property sheet), before that window's
// first message, so the object sees its whole life including WM_CREATE and
// WM_INITDIALOG.
//
// The hook procedure carries no context of its own, so the object waiting for
// its window is handed over through one pointer for the duration of the
// creation call only; nested creations restore the outer one.
#include <windows.h>

namespace fw {

class Window;

class CreationHook {
public:
    // Binds `target` (by Window::Attach) to the first window created on this
    // thread whose class name is `className` (compared without case).
    CreationHook(Window& target, const char* className);
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

    bool Bound() const { return bound_; }
    // The object of the innermost creation in progress, or null: lets a
    // callback of the creating code (a property sheet's PSCB_PRECREATE) find it.
    static Window* PendingTarget();

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM w, LPARAM l);

    Window& target_;
    const char* className_;
    HHOOK hook_ = nullptr;
    bool bound_ = false;
    CreationHook* outer_ = nullptr;
};

}  // namespace fw
