/*
 * Tests the framework's Window binding and message routing. The probe classes record what reaches
 * their typed handlers, so each test can check which object saw which message. The tests cover
 * binding at creation and unbinding at WM_NCDESTROY, the order of destruction between a window and
 * its derived object, and borrowed windows. They also cover timers, reflection of child
 * notifications to control objects, CreateControl with OnCreate, ShownWithParents, ending the
 * Application loop, window and GDI counts over repeated round trips, and the message box helper
 * with an observer and with a real box answered from a timer.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "GuiObjectCount.h"
#include "SheetProbes.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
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
    bool OnTimer(UINT_PTR id) override {
        timers.push_back(id);
        // Killing the timer inside its own handler makes it fire once, which the timer test's
        // exact count relies on.
        KillTimer(id);
        return true;
    }
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
    // Set when the framework delivers its last call for this window.
    void OnFinalMessage() override { finalSeen = true; }
};

// A subclassed system control that claims its own clicks.
class ProbeButton : public fw::Window {
public:
    // This ProbeButton is a plain Window subclass, separate from fwtest::ProbeButton in
    // SheetProbes.h.
    int reflectedClicks = 0;

protected:
    // Claims only BN_CLICKED commands. Every other reflected message stays unclaimed.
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
    fw::Scoped<ProbeWindow> w;
    ASSERT_TRUE(w.CreateHidden("wss cb"));
    HWND h = w.Handle();
    EXPECT_EQ(fw::Window::FromHandle(h), &w);
    EXPECT_FALSE(IsWindowVisible(h));
    char caption[32] = {};
    GetWindowTextA(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "wss cb");

    // The window is destroyed directly, not through the object, yet the unbinding still clears the
    // handle and the handle-to-object lookup.
    DestroyWindow(h);
    EXPECT_TRUE(w.finalSeen);
    EXPECT_EQ(w.Handle(), nullptr);
    EXPECT_EQ(fw::Window::FromHandle(h), nullptr);
}

// Records the end of its window in its own handlers, which only run while
// the whole object exists.
class EndProbe : public fw::Window {
public:
    explicit EndProbe(std::vector<std::string>& log) : log_(log) {}

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // Logged before the base dispatches, so the order is WM_DESTROY, then OnDestroy, then
        // final.
        if (msg == WM_DESTROY) log_.push_back("WM_DESTROY");
        return fw::Window::WindowProc(msg, w, l);
    }
    void OnDestroy() override { log_.push_back("OnDestroy"); }
    void OnFinalMessage() override { log_.push_back("final"); }

private:
    std::vector<std::string>& log_;
};

TEST(Window, OwnerDestroysTheWindowWhileTheDerivedObjectStillHandlesItsEnd) {
    std::vector<std::string> log;
    const std::vector<std::string> wholeEnd{"WM_DESTROY", "OnDestroy", "final"};
    HWND h;
    {
        EndProbe w(log);
        ASSERT_TRUE(w.CreateHidden("owned"));
        h = w.Handle();
        // Destroying before the object leaves scope lets the derived handlers run while the whole
        // object exists.
        w.Destroy();
        EXPECT_EQ(w.Handle(), nullptr);
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(log, wholeEnd);

    // A Scoped object is its own owner: its window goes first, then the object.
    log.clear();
    {
        // A Scoped object destroys its window in its own destructor, so the same three entries
        // appear.
        fw::Scoped<EndProbe> w(log);
        ASSERT_TRUE(w.CreateHidden("scoped"));
        h = w.Handle();
    }
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(log, wholeEnd);
}

TEST(Window, DestructorOnlyUnbindsABorrowedWindow) {
    HWND foreign = CreateWindowExA(0, "STATIC", "foreign", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(foreign, nullptr);
    {
        ProbeWindow w;
        // Attach borrows the window. The destructor only unbinds it and leaves it alive.
        ASSERT_TRUE(w.Attach(foreign));
        EXPECT_EQ(fw::Window::FromHandle(foreign), &w);
    }
    EXPECT_TRUE(IsWindow(foreign));
    EXPECT_EQ(fw::Window::FromHandle(foreign), nullptr);
    // The test created the window, so it destroys it too.
    DestroyWindow(foreign);
}

TEST(Window, AWindowLeftToTheDestructorIsAFaultAndNeverReachesTheGoneObject) {
    std::vector<std::string> log;
    HWND h = nullptr;
    // The object leaves scope with its window still alive.
    auto leave = [&] {
        EndProbe w(log);
        w.CreateHidden("left");
        h = w.Handle();
    };
    // A debug build stops at the fault; a release build unbinds, then removes
    // the window so that nothing lingers.
    EXPECT_DEBUG_DEATH(leave(), "Destroy first");
#ifdef NDEBUG
    // The empty log shows that none of EndProbe's handlers ran for the window destroyed after the
    // object was gone.
    EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(log.empty());
#endif
}

TEST(Window, TimerReachesOnTimerThroughTheMessageLoop) {
    fw::Scoped<ProbeWindow> w;
    ASSERT_TRUE(w.CreateHidden("timer"));
    // SetTimer returns nonzero on success.
    ASSERT_NE(w.SetTimer(777, 10), 0u);
    // Pumps for up to 100 rounds of 5 ms each, stopping at the first tick.
    for (int i = 0; i < 100 && w.timers.empty(); ++i) {
        Sleep(5);
        fw::Application::PumpPending();
    }
    ASSERT_EQ(w.timers.size(), 1u);
    EXPECT_EQ(w.timers[0], 777u);
}

TEST(Window, SubclassedControlKeepsItsOwnTimers) {
    // Holding the button down in a trackbar's channel pages once at once and
    // again on the trackbar's own timer, which its object does not handle.
    fw::Scoped<ProbeWindow> parent;
    ASSERT_TRUE(parent.Create("parent", WS_POPUP | WS_VISIBLE, 0, nullptr, 0, 0, 300, 60));
    fw::Scoped<fwtest::ProbeTrackbar> slider;
    ASSERT_TRUE(slider.CreateControl(fw::Trackbar::kClassName, "", WS_CHILD | WS_VISIBLE | TBS_HORZ,
                                     RECT{0, 0, 300, 40}, parent.Handle(), 1000));
    slider.SetRange(0, 100);
    // With a page size of 10, the first press in the channel to the right of the thumb moves the
    // position from 0 to 10.
    slider.SetPageSize(10);
    RECT channel = slider.ChannelRect();
    // The point lies 2 pixels inside the right end of the channel, at mid-height, which puts it
    // right of the thumb.
    POINT held{channel.right - 2, (channel.top + channel.bottom) / 2};
    POINT screen = held;
    ClientToScreen(slider.Handle(), &screen);
    // The real cursor is placed on the same point, in screen coordinates, while the button is
    // held.
    SetCursorPos(screen.x, screen.y);
    SendMessageA(slider.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(held.x, held.y));
    EXPECT_EQ(slider.Pos(), 10);
    // Pumps for up to 300 rounds of 5 ms each, until the position reaches 30, which takes at least
    // two more pages. ProbeTrackbar does not handle timers, so those pages come from the control's
    // own procedure.
    for (int i = 0; i < 300 && slider.Pos() < 30; ++i) {
        Sleep(5);
        fw::Application::PumpPending();
    }
    SendMessageA(slider.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(held.x, held.y));
    EXPECT_GE(slider.Pos(), 30);
}

TEST(Window, ControlNotificationIsReflectedToTheControlObjectFirst) {
    fw::Scoped<ProbeWindow> parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20,
                                  parent.Handle(), reinterpret_cast<HMENU>(42),
                                  GetModuleHandleA(nullptr), nullptr);
    HWND plain = CreateWindowExA(0, "BUTTON", "p", WS_CHILD | BS_PUSHBUTTON, 0, 30, 20, 20,
                                 parent.Handle(), reinterpret_cast<HMENU>(43),
                                 GetModuleHandleA(nullptr), nullptr);
    // A plain stack object declared after the parent, so it unbinds before the parent's Scoped
    // destructor destroys the windows.
    ProbeButton probe;  // borrows the button
    ASSERT_TRUE(probe.Attach(button));

    SendMessageA(button, BM_CLICK, 0, 0);
    SendMessageA(plain, BM_CLICK, 0, 0);

    EXPECT_EQ(probe.reflectedClicks, 1);
    // The bound button claimed its click; the plain one reached the parent.
    EXPECT_EQ(parent.commands, std::vector<UINT>{43});
}

// A control created by the library, which must see its own creation.
class CreatedButton : public fw::Button {
public:
    bool createdSeen = false;
    int checkAtCreate = -1;

protected:
    bool OnCreate(CREATESTRUCTA& cs) override {
        createdSeen = true;
        // The button's own creation has run: it answers its messages already.
        checkAtCreate = Check();
        // Refuses creation unless WS_CHILD is set. A refusal makes CreateControl fail, as the next
        // test shows.
        return (cs.style & WS_CHILD) != 0;
    }
};

TEST(Window, CreatedControlSeesItsCreationAndIsOwned) {
    fw::Scoped<ProbeWindow> parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    HWND h;
    {
        // The button's window goes when this scope ends, even though the parent lives on.
        fw::Scoped<CreatedButton> button;
        ASSERT_TRUE(button.CreateControl(fw::Button::kClassName, "Mute", WS_CHILD | BS_AUTOCHECKBOX,
                                         RECT{0, 0, 40, 20}, parent.Handle(), 1128));
        h = button.Handle();
        EXPECT_TRUE(button.createdSeen);
        EXPECT_EQ(button.checkAtCreate, BST_UNCHECKED);
        EXPECT_EQ(fw::Window::FromHandle(h), &button);
        EXPECT_EQ(button.ControlId(), 1128);
        EXPECT_EQ(button.Text(), "Mute");
        // Clicking an auto checkbox changes its state from unchecked to checked.
        button.Click();
        EXPECT_EQ(button.Check(), BST_CHECKED);
    }
    EXPECT_FALSE(IsWindow(h));
}

TEST(Window, CreateControlFailsWhenOnCreateRefuses) {
    CreatedButton button;
    // No WS_CHILD: OnCreate refuses, so creation fails and nothing is left bound.
    EXPECT_FALSE(button.CreateControl(fw::Button::kClassName, "x", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0));
    EXPECT_TRUE(button.createdSeen);
    EXPECT_EQ(button.Handle(), nullptr);
}

TEST(Window, ReflectedClickCanBeSentToTheControl) {
    fw::Scoped<ProbeWindow> parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    fw::Scoped<fwtest::ProbeButton> button;
    ASSERT_TRUE(button.CreateControl(fw::Button::kClassName, "b", WS_CHILD, RECT{0, 0, 20, 20},
                                     parent.Handle(), 7));
    // The message number is pinned here, so any change to it shows up in this test.
    EXPECT_EQ(fw::kReflectedCommand, 0xBD11u);
    WPARAM clicked = MAKEWPARAM(7, BN_CLICKED);
    LPARAM from = reinterpret_cast<LPARAM>(button.Handle());
    // Sending the reflected command straight to the control returns TRUE when the control object
    // claims it.
    EXPECT_EQ(SendMessageA(button.Handle(), fw::kReflectedCommand, clicked, from), TRUE);
    EXPECT_EQ(button.clicks, 1);
    // A control that lets the click pass answers FALSE: its parent is to be notified.
    button.passOn = true;
    EXPECT_EQ(SendMessageA(button.Handle(), fw::kReflectedCommand, clicked, from), FALSE);
    EXPECT_EQ(button.clicks, 2);
    // Neither send went through the parent, so the parent recorded no command.
    EXPECT_TRUE(parent.commands.empty());
}

TEST(Window, ScrollOfAChildTrackbarIsReflectedToItsObject) {
    fw::Scoped<ProbeWindow> parent;
    ASSERT_TRUE(parent.Create("parent", WS_OVERLAPPEDWINDOW));
    fw::Scoped<fwtest::ProbeTrackbar> slider;
    ASSERT_TRUE(slider.CreateControl(fw::Trackbar::kClassName, "", WS_CHILD | TBS_VERT, RECT{0, 0, 30, 100},
                                     parent.Handle(), 1000));
    slider.SetRange(0, 20);
    // Page Down on the vertical trackbar yields TB_PAGEDOWN. No key-up is sent, so no TB_ENDTRACK
    // follows.
    SendMessageA(slider.Handle(), WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(slider.scrollCodes, std::vector<int>{TB_PAGEDOWN});
    EXPECT_GT(slider.Pos(), 0);
}

TEST(Window, ShownWithParentsAgreesWithIsWindowVisibleAlongAChain) {
    fw::Scoped<ProbeWindow> top, middle, leaf;
    ASSERT_TRUE(top.Create("top", WS_OVERLAPPEDWINDOW));
    ASSERT_TRUE(middle.Create("middle", WS_CHILD | WS_VISIBLE, 0, top.Handle(), 0, 0, 50, 50));
    ASSERT_TRUE(leaf.Create("leaf", WS_CHILD | WS_VISIBLE, 0, middle.Handle(), 0, 0, 20, 20));
    struct Step {
        int showTop, showMiddle, showLeaf;
    };
    // The steps in order: top hidden, all shown, middle hidden, and leaf hidden. SW_SHOWNA shows
    // the top window without activating it. After each step, ShownWithParents must match
    // IsWindowVisible for all three windows.
    for (const Step& step : {Step{SW_HIDE, SW_SHOW, SW_SHOW}, Step{SW_SHOWNA, SW_SHOW, SW_SHOW},
                             Step{SW_SHOWNA, SW_HIDE, SW_SHOW}, Step{SW_SHOWNA, SW_SHOW, SW_HIDE}}) {
        ShowWindow(top.Handle(), step.showTop);
        ShowWindow(middle.Handle(), step.showMiddle);
        ShowWindow(leaf.Handle(), step.showLeaf);
        for (HWND window : {top.Handle(), middle.Handle(), leaf.Handle()}) {
            EXPECT_EQ(fw::ShownWithParents(window), IsWindowVisible(window) != FALSE);
        }
    }
    // A null handle counts as not shown.
    EXPECT_FALSE(fw::ShownWithParents(nullptr));
}

TEST(Application, DestroyingTheMainWindowEndsTheMessageLoop) {
    fw::Application application;
    fw::Scoped<ProbeWindow> main;
    ASSERT_TRUE(main.CreateHidden("main"));
    application.SetMainWindow(main.Handle());
    EXPECT_EQ(fw::Application::CurrentMainWindow(), main.Handle());
    // Posted, so WM_CLOSE is handled inside MessageLoop. The main window's destruction ends the
    // loop with 0 and clears the application's main window.
    main.Post(WM_CLOSE);
    EXPECT_EQ(fw::Application::MessageLoop(), 0);
    EXPECT_FALSE(main.IsWindow());
    EXPECT_EQ(application.MainWindow(), nullptr);
}

TEST(GuiObjects, HundredWindowsCreatedAndDestroyedLeaveTheCountsUnchanged) {
    fw::DialogTemplate memory("d", WS_POPUP, 0, 0, 50, 50, "MS Sans Serif");
    memory.AddControl("Button", "b", 1, WS_VISIBLE, 0, 0, 20, 10);
    // Each round trip creates a top window, two created controls, a borrowed static child and a
    // modeless dialog from the memory template. Leaving the lambda unbinds or destroys them in
    // reverse order, and the static goes with its parent. Any failure returns false for the
    // ASSERT.
    auto roundTrip = [&memory] {
        fw::Scoped<ProbeWindow> top;
        if (!top.Create("top", WS_OVERLAPPEDWINDOW)) return false;
        fw::Scoped<CreatedButton> child;
        fw::Scoped<fwtest::ProbeTrackbar> slider;
        if (!child.CreateControl(fw::Button::kClassName, "c", WS_CHILD, RECT{0, 0, 10, 10}, top.Handle(), 5)) return false;
        if (!slider.CreateControl(fw::Trackbar::kClassName, "", WS_CHILD, RECT{0, 10, 10, 40}, top.Handle(), 6)) return false;
        HWND foreign = CreateWindowExA(0, "STATIC", "f", WS_CHILD, 0, 0, 5, 5, top.Handle(), nullptr, nullptr, nullptr);
        ProbeButton attached;
        if (!attached.Attach(foreign)) return false;
        fw::Scoped<fw::Dialog> dialog(memory.Get());
        return dialog.CreateModeless(top.Handle());
    };
    ASSERT_TRUE(roundTrip());  // classes and caches of the first use stay
    int windowsBefore = fwtest::ThreadWindowCount();
    int gdiBefore = fwtest::GdiObjectCount();
    // After 100 more round trips, the thread's window count and the GDI object count must equal
    // those taken after the first run.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(roundTrip());
    EXPECT_EQ(fwtest::ThreadWindowCount(), windowsBefore);
    EXPECT_EQ(fwtest::GdiObjectCount(), gdiBefore);

    // The window count does see windows: one left behind shows (with the
    // input-method window that Wine adds for a thread's first top-level window).
    fw::Scoped<ProbeWindow> kept;
    ASSERT_TRUE(kept.CreateHidden("kept"));
    EXPECT_GT(fwtest::ThreadWindowCount(), windowsBefore);
}

TEST(MessageBoxHelper, ObserverSeesTextAndAnswers) {
    std::vector<fw::MessageBoxRequest> seen;
    // The observer stands in for the real box. The previous observer it returns is restored
    // afterwards.
    auto previous = fw::SetMessageBoxObserver([&](const fw::MessageBoxRequest& r) {
        seen.push_back(r);
        return IDCANCEL;
    });
    // The observer's IDCANCEL becomes the box's result.
    EXPECT_EQ(fw::ShowMessageBox(nullptr, "text", "caption", MB_OKCANCEL), IDCANCEL);
    fw::SetMessageBoxObserver(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "text");
    EXPECT_EQ(seen[0].caption, "caption");
    EXPECT_EQ(seen[0].type, static_cast<UINT>(MB_OKCANCEL));
}

}  // namespace

namespace {

// Answers the real message box from inside its own modal loop: reads its
// caption and text and presses "No".
struct BoxAnswer {
    std::string caption;
    std::string text;
};
// The timer callback takes no user data, so the answer is reached through this global.
BoxAnswer* g_answer = nullptr;

BOOL CALLBACK FindBoxText(HWND child, LPARAM) {
    char cls[16] = {};
    GetClassNameA(child, cls, sizeof cls);
    char text[128] = {};
    GetWindowTextA(child, text, sizeof text);
    // Each Static child with text overwrites the answer, so the last one enumerated is kept.
    if (lstrcmpiA(cls, "Static") == 0 && text[0] != 0) g_answer->text = text;
    return TRUE;
}

// The box of this thread: another test program on the same desktop may show
// an "Error" box of its own.
BOOL CALLBACK FindErrorBox(HWND window, LPARAM found) {
    char cls[16] = {}, caption[16] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, caption, sizeof caption);
    // #32770 is the standard dialog class. Only a window with the exact caption "Error" matches.
    if (lstrcmpA(cls, "#32770") != 0 || lstrcmpA(caption, "Error") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE stops the enumeration at the box that was found.
    return FALSE;
}

// The timer fires inside the box's modal loop. Until the box exists the callback returns at once.
// After that, the timer is killed so the box is answered only once.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindErrorBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) return;
    KillTimer(nullptr, timer);
    char caption[64] = {};
    GetWindowTextA(box, caption, sizeof caption);
    g_answer->caption = caption;
    EnumChildWindows(box, &FindBoxText, 0);
    // Posting IDNO presses "No", so the box returns IDNO.
    PostMessageA(box, WM_COMMAND, IDNO, 0);
}

TEST(MessageBoxHelper, RealBoxShowsTheTextAndReturnsTheButtonPressed) {
    BoxAnswer answer;
    g_answer = &answer;
    // A thread timer with no window, firing every 20 ms.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &AnswerBox);
    int result = fw::ShowMessageBox(nullptr, "Unable to create Mixer! Please check driver & Hardware.", "Error",
                                    MB_YESNO | MB_ICONWARNING);
    // The callback kills the timer only once it has found the box, so it is killed here as well.
    KillTimer(nullptr, timer);
    g_answer = nullptr;
    EXPECT_EQ(result, IDNO);
    EXPECT_EQ(answer.caption, "Error");
    EXPECT_EQ(answer.text, "Unable to create Mixer! Please check driver & Hardware.");
}

}  // namespace
