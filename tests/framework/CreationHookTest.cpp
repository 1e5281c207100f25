// When the library waits for windows the system creates for it: only until
// each is bound, and only on the thread that creates it.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "HookCount.h"
#include "SheetProbes.h"
#include "framework/Button.h"
#include "framework/CreationHook.h"
#include "framework/Window.h"

namespace fwtest {
namespace {

class CreationSeen : public fw::Button {
public:
    bool created = false;

protected:
    bool OnCreate(CREATESTRUCTA&) override { return created = true; }
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// While its modal sheet runs: notes the creation hooks set and what still
// waits for a window, makes a control of its own and a dialog that is no
// object's, then ends the sheet.
class WatchingPage : public ProbePage {
public:
    WatchingPage(EventLog& log, const DLGTEMPLATE* dialog, CbtHookCount& hooks)
        : ProbePage("watching", log, dialog), hooks_(hooks) {}

    int liveAtInit = -1;
    int liveAtActive = -1;
    int liveAfterCreations = -1;
    fw::Window* pendingAtActive = this;
    fw::Scoped<CreationSeen> control;
    bool plainDialogBound = true;

protected:
    bool OnInitDialog() override {
        liveAtInit = hooks_.Live();
        return ProbePage::OnInitDialog();
    }
    bool OnSetActive() override {
        liveAtActive = hooks_.Live();
        pendingAtActive = fw::CreationHook::PendingTarget();
        control.CreateControl(fw::Button::kClassName, "own", WS_CHILD, RECT{0, 0, 30, 12}, Handle(), 500);
        fw::DialogTemplate plain("plain", WS_POPUP, 0, 0, 40, 20);
        HWND other = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), plain.Get(), Handle(),
                                                  &PlainDialogProc, 0);
        plainDialogBound = other == nullptr || fw::Window::FromHandle(other) != nullptr;
        ::DestroyWindow(other);
        liveAfterCreations = hooks_.Live();
        ::PostMessageA(Parent(), WM_COMMAND, IDCANCEL, 0);
        return ProbePage::OnSetActive();
    }

private:
    CbtHookCount& hooks_;
};

TEST(CreationHook, AModalSheetHoldsNoHookOnceItAndItsPageAreBound) {
    CbtHookCount hooks;
    ASSERT_TRUE(hooks.Watching());
    fw::DialogTemplate pageTemplate = PageTemplate("Only");
    EventLog log;
    WatchingPage page(log, pageTemplate.Get(), hooks);
    fw::PropertySheet sheet("Modal");
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);

    EXPECT_EQ(page.liveAtInit, 0);
    EXPECT_EQ(page.liveAtActive, 0);
    EXPECT_EQ(page.pendingAtActive, nullptr);
    EXPECT_TRUE(page.control.created);  // a later creation still binds before its first message
    EXPECT_FALSE(page.plainDialogBound);
    EXPECT_EQ(page.liveAfterCreations, 0);
    EXPECT_GT(page.messagesBeforeInit, 0);
    EXPECT_EQ(hooks.Live(), 0);
    EXPECT_GE(hooks.Installed(), 2);  // the sheet's and the page's: the count does see them
}

TEST(CreationHook, WaitsOnlyForWindowsOfItsOwnThread) {
    HANDLE waiting = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    fw::Window other;
    std::thread elsewhere([&] {
        fw::CreationHook hook(other, fw::Button::kClassName);
        ::SetEvent(waiting);
        ::WaitForSingleObject(done, 5000);
    });
    ASSERT_EQ(::WaitForSingleObject(waiting, 5000), WAIT_OBJECT_0);

    EXPECT_EQ(fw::CreationHook::PendingTarget(), nullptr);
    fw::Scoped<fw::Window> parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    fw::Scoped<CreationSeen> mine;
    ASSERT_TRUE(mine.CreateControl(fw::Button::kClassName, "mine", WS_CHILD, RECT{0, 0, 20, 20}, parent.Handle(), 1));
    HWND plain = ::CreateWindowExA(0, "BUTTON", "plain", WS_CHILD, 0, 0, 20, 20, parent.Handle(), nullptr,
                                   nullptr, nullptr);
    EXPECT_TRUE(mine.created);
    EXPECT_EQ(fw::Window::FromHandle(mine.Handle()), &mine);
    EXPECT_EQ(fw::Window::FromHandle(plain), nullptr);
    EXPECT_EQ(other.Handle(), nullptr);

    ::SetEvent(done);
    elsewhere.join();
    ::CloseHandle(waiting);
    ::CloseHandle(done);
}

}  // namespace
}  // namespace fwtest
