/*
 * Keeps one current application per process (the first object constructed, cleared only by its own
 * destructor) and runs the message loops around it. Both loops send each message through
 * DispatchOne, and destroying the registered main window posts the WM_QUIT that ends MessageLoop.
 */
#include "framework/Application.h"

#include <commctrl.h>

#include "framework/Window.h"

namespace fw {
namespace {

Application* g_current = nullptr;

// Offers a queued message to the object of its top-level window (modeless
// dialogs and property sheets need their keyboard navigation there).
bool PreTranslate(MSG& msg) {
    if (msg.hwnd == nullptr) return false;
    // Walks up from the message's window through its parents and stops after the first window
    // without WS_CHILD, so the owners of a top-level window are never asked.
    for (HWND h = msg.hwnd; h != nullptr; h = ::GetParent(h)) {
        if (Window* w = Window::FromHandle(h); w != nullptr && w->PreTranslateMessage(msg)) return true;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0) break;
    }
    return false;
}

void DispatchOne(MSG& msg) {
    if (PreTranslate(msg)) return;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

}  // namespace

Application::Application() : instance_(::GetModuleHandleA(nullptr)), resources_(instance_) {
    // A second Application leaves the first one current.
    if (g_current == nullptr) g_current = this;
}

Application::~Application() {
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

HWND Application::CurrentMainWindow() { return g_current != nullptr ? g_current->mainWindow_ : nullptr; }

void Application::WindowDestroyed(HWND window) {
    if (g_current == nullptr || window == nullptr || g_current->mainWindow_ != window) return;
    g_current->mainWindow_ = nullptr;
    ::PostQuitMessage(0);
}

bool Application::EnableCommonControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    return ::InitCommonControlsEx(&controls) != FALSE;
}

int Application::Run() {
    EnableCommonControls();
    if (!InitInstance()) return ExitInstance(0);
    return ExitInstance(MessageLoop());
}

int Application::MessageLoop() {
    MSG msg;
    for (;;) {
        BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT, whose wParam carries the code given to
        // PostQuitMessage; -1 means the call itself failed.
        if (got == 0) return static_cast<int>(msg.wParam);
        if (got == -1) return -1;
        DispatchOne(msg);
    }
}

bool Application::PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        DispatchOne(msg);
    }
    return true;
}

}  // namespace fw
