#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "framework/Window.h"

namespace {

// Records what reaches the typed handlers.
class ProbeWindow : public fw::Window {
public:
    std::vector<UINT_PTR> timers;
    std::vector<UINT> commands;
    bool finalSeen = false;

protected:
    void OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        KillTimer(id);
    }
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
    void OnFinalMessage() override { finalSeen = true; }
};

// A subclassed system control that claims its own clicks.
class ProbeButton : public fw::Window {
public:
    int reflectedClicks = 0;

protected:
    bool OnReflected(UINT msg, WPARAM w, LPARAM, LRESULT& result) override {
        if (msg == WM_COMMAND && HIWORD(w) == BN_CLICKED) {
            ++reflectedClicks;
            result = 0;
            return true;
        }
        return false;
    }
};

TEST(Window, BindsAtCreationAndUnbindsAtNcDestroy) {
    ProbeWindow w;
    ASSERT_TRUE(w.CreateHidden("wss cb"));
    HWND h = w.Handle();
    EXPECT_EQ(fw::Window::FromHandle(h), &w);
    EXPECT_FALSE(IsWindowVisible(h));
    char caption[32] = {};
    GetWindowTextA(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "wss cb");

    DestroyWindow(h);
    EXPECT_TRUE(w.finalSeen);
    EXPECT_EQ(w.Handle(), nullptr);
    EXPECT_EQ(fw::Window::FromHandle(h), nullptr);
}

TEST(Window, DestructorDestroysOnlyOwnedWindows) {
    HWND owned;
    {
        ProbeWindow w;
        ASSERT_TRUE(w.CreateHidden("owned"));
        owned = w.Handle();
    }
    EXPECT_FALSE(IsWindow(owned));

    HWND foreign = CreateWindowExA(0, "STATIC", "foreign", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    {
        ProbeWindow w;
        ASSERT_TRUE(w.Attach(foreign));
        EXPECT_EQ(fw::Window::FromHandle(foreign), &w);
    }
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(fw::Window::FromHandle(foreign), nullptr);
    DestroyWindow(foreign);
}

TEST(Window, TimerReachesOnTimerThroughTheMessageLoop) {
    ProbeWindow w;
    ASSERT_TRUE(w.CreateHidden("timer"));
    ASSERT_NE(w.SetTimer(777, 10), 0u);
    for (int i = 0; i < 100 && w.timers.empty(); ++i) {
        Sleep(5);
        fw::Application::PumpPending();
    }
    ASSERT_EQ(w.timers.size(), 1u);
    EXPECT_EQ(w.timers[0], 777u);
}

TEST(Window, ControlNotificationIsReflectedToTheControlObjectFirst) {
    ProbeWindow parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20,
                                  parent.Handle(), reinterpret_cast<HMENU>(42),
                                  GetModuleHandleA(nullptr), nullptr);
    HWND plain = CreateWindowExA(0, "BUTTON", "p", WS_CHILD | BS_PUSHBUTTON, 0, 30, 20, 20,
                                 parent.Handle(), reinterpret_cast<HMENU>(43),
                                 GetModuleHandleA(nullptr), nullptr);
    ProbeButton probe;
    ASSERT_TRUE(probe.Attach(button));

    SendMessageA(button, BM_CLICK, 0, 0);
    SendMessageA(plain, BM_CLICK, 0, 0);

    EXPECT_EQ(probe.reflectedClicks, 1);
    // The bound button claimed its click; the plain one reached the parent.
    EXPECT_EQ(parent.commands, std::vector<UINT>{43});
}

TEST(MessageBoxHelper, ObserverSeesTextAndAnswers) {
    std::vector<fw::MessageBoxRequest> seen;
    auto previous = fw::SetMessageBoxObserver([&](const fw::MessageBoxRequest& r) {
        seen.push_back(r);
        return IDCANCEL;
    });
    EXPECT_EQ(fw::ShowMessageBox(nullptr, "text", "caption", MB_OKCANCEL), IDCANCEL);
    fw::SetMessageBoxObserver(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "text");
    EXPECT_EQ(seen[0].caption, "caption");
    EXPECT_EQ(seen[0].type, static_cast<UINT>(MB_OKCANCEL));
}

}  // namespace
