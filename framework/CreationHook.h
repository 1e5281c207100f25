#pragma once
// Binds a Window object to a window that the system creates on our behalf (a
// control of a system class, a dialog, comctl32's property sheet and its
// pages), before that window's first message, so the object sees its whole
// life including WM_CREATE, the creation-time WM_MEASUREITEM of its controls
// and WM_INITDIALOG.
//
// The hook procedure carries no context of its own, so the objects waiting for
// their windows are listed per thread (window creation and its hook belong to
// one thread). A thread's one WH_CBT hook is installed only while some object
// of that thread is waiting, and each object leaves the list the moment it is
// bound: the hook is gone as soon as the last waiting window exists.
#include <windows.h>

namespace fw {

class Window;

class CreationHook {
public:
    // Binds `target` (by Window::Attach) to the next window created on this
    // thread whose class name is `className` (compared without case) and,
    // when `parent` is given, which is a child of `parent`.
    CreationHook(Window& target, const char* className, HWND parent = nullptr);
    // Stops waiting, if it still does.
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

    bool Bound() const { return bound_; }
    bool Waiting() const { return waiting_; }
    // The object of the innermost creation still waiting on this thread, or
    // null: lets a callback of the creating code (a property sheet's
    // PSCB_PRECREATE) find it.
    static Window* PendingTarget();

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM w, LPARAM l);
    bool Matches(HWND created, const CREATESTRUCTA& cs) const;
    // Leaves the thread's list; the last one out removes the hook.
    void StopWaiting();

    Window& target_;
    const char* className_;
    HWND parent_;
    bool bound_ = false;
    bool waiting_ = false;
    CreationHook* outer_ = nullptr;
};

}  // namespace fw
