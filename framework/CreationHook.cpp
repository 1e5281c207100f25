#include "framework/CreationHook.h"

#include "framework/Window.h"

namespace fw {
namespace {
CreationHook* g_active = nullptr;  // the innermost creation waiting for its window
}

CreationHook::CreationHook(Window& target, const char* className)
    : target_(target), className_(className), outer_(g_active) {
    hook_ = ::SetWindowsHookExA(WH_CBT, &CreationHook::HookProc, nullptr, ::GetCurrentThreadId());
    g_active = this;
}

CreationHook::~CreationHook() {
    if (hook_ != nullptr) ::UnhookWindowsHookEx(hook_);
    g_active = outer_;
}

Window* CreationHook::PendingTarget() { return g_active != nullptr ? &g_active->target_ : nullptr; }

LRESULT CALLBACK CreationHook::HookProc(int code, WPARAM w, LPARAM l) {
    CreationHook* self = g_active;
    if (code == HCBT_CREATEWND && self != nullptr && !self->bound_) {
        HWND created = reinterpret_cast<HWND>(w);
        char name[64] = {};
        ::GetClassNameA(created, name, sizeof name);
        if (::lstrcmpiA(name, self->className_) == 0) self->bound_ = self->target_.Attach(created);
    }
    // Every hook of the chain is called; the handle argument is ignored nowadays.
    return ::CallNextHookEx(nullptr, code, w, l);
}

}  // namespace fw
