#include "framework/CreationHook.h"

#include "framework/Window.h"

namespace fw {
namespace {

// This thread's objects waiting for their windows, innermost first, and the
// hook that serves them while there are any.
struct ThreadCreations {
    CreationHook* innermost = nullptr;
    HHOOK hook = nullptr;
};
thread_local ThreadCreations t_creations;

}  // namespace

CreationHook::CreationHook(Window& target, const char* className, HWND parent)
    : target_(target), className_(className), parent_(parent) {
    if (t_creations.hook == nullptr) {
        t_creations.hook = ::SetWindowsHookExA(WH_CBT, &CreationHook::HookProc, nullptr, ::GetCurrentThreadId());
        if (t_creations.hook == nullptr) return;  // never binds; the creator attaches afterwards
    }
    outer_ = t_creations.innermost;
    t_creations.innermost = this;
    waiting_ = true;
}

CreationHook::~CreationHook() { StopWaiting(); }

void CreationHook::StopWaiting() {
    if (!waiting_) return;
    waiting_ = false;
    for (CreationHook** link = &t_creations.innermost; *link != nullptr; link = &(*link)->outer_) {
        if (*link == this) {
            *link = outer_;
            break;
        }
    }
    outer_ = nullptr;
    if (t_creations.innermost == nullptr && t_creations.hook != nullptr) {
        ::UnhookWindowsHookEx(t_creations.hook);
        t_creations.hook = nullptr;
    }
}

Window* CreationHook::PendingTarget() {
    return t_creations.innermost != nullptr ? &t_creations.innermost->target_ : nullptr;
}

bool CreationHook::Matches(HWND created, const CREATESTRUCTA& cs) const {
    if (parent_ != nullptr && (cs.hwndParent != parent_ || (cs.style & WS_CHILD) == 0)) return false;
    char name[64] = {};
    ::GetClassNameA(created, name, sizeof name);
    return ::lstrcmpiA(name, className_) == 0;
}

LRESULT CALLBACK CreationHook::HookProc(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_CREATEWND && l != 0) {
        HWND created = reinterpret_cast<HWND>(w);
        const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(l)->lpcs;
        for (CreationHook* waiting = t_creations.innermost; waiting != nullptr && cs != nullptr;
             waiting = waiting->outer_) {
            if (!waiting->Matches(created, *cs)) continue;
            waiting->bound_ = waiting->target_.Attach(created);
            // Found its window either way: it waits no longer (and the hook
            // goes with the last one waiting).
            waiting->StopWaiting();
            break;
        }
    }
    // Every hook of the chain is called; the handle argument is ignored nowadays.
    return ::CallNextHookEx(nullptr, code, w, l);
}

}  // namespace fw
