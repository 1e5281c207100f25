/*
 * Checks NoOtherCopyRuns, which takes the edition as a six-channel flag. With no matching
 * top-level window it returns true and start-up goes on. When a window with the chosen edition's
 * caption exists, it returns false and restores that window from minimized to visible. A window
 * with the other edition's caption is ignored and stays minimized.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "driver/RunningInstance.h"

namespace {

// A top-level window standing in for a running copy's main window.
class RunningCopy {
public:
    // A plain STATIC-class top-level window with the given caption. The destructor destroys it, so
    // each loop case starts with no copy running.
    explicit RunningCopy(const char* caption)
        : window_(::CreateWindowExA(0, "STATIC", caption, WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr,
                                    nullptr, ::GetModuleHandleA(nullptr), nullptr)) {}
    ~RunningCopy() { ::DestroyWindow(window_); }
    HWND Handle() const { return window_; }

private:
    HWND window_;
};

TEST(RunningInstance, NoOtherCopyLetsStartUpGoOn) {
    EXPECT_TRUE(NoOtherCopyRuns(false));
    EXPECT_TRUE(NoOtherCopyRuns(true));
}

TEST(RunningInstance, RunningCopyOfTheEditionIsRestoredAndStartUpEnds) {
    struct Case {
        const char* caption;
        bool sixChannel;
    } cases[] = {{"Vox Brava 1024", false}, {"Quintor 5.1+", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        RunningCopy copy(c.caption);
        ASSERT_NE(copy.Handle(), nullptr);
        ::ShowWindow(copy.Handle(), SW_MINIMIZE);
        ASSERT_TRUE(::IsIconic(copy.Handle()));
        // The other edition's caption is another program.
        EXPECT_TRUE(NoOtherCopyRuns(!c.sixChannel));
        EXPECT_TRUE(::IsIconic(copy.Handle()));

        EXPECT_FALSE(NoOtherCopyRuns(c.sixChannel));
        EXPECT_FALSE(::IsIconic(copy.Handle()));
        EXPECT_TRUE(::IsWindowVisible(copy.Handle()));
    }
}

}  // namespace
