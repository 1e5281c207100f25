// bravapanel.exe as a process: what a user sees when the card is missing, and
// a second start while a copy runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelProcess.h"
#include "RegistryTree.h"
#include "framework/Window.h"

namespace {

const std::string kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Each test gets a fresh fixture, so these three SavedTree members are made before each test and
// destroyed after it. Whatever they do with their keys brackets every test.
class PanelProcessTest : public ::testing::Test {
protected:
    // The run key, and what the shared simulated card and its driver keep.
    testreg::SavedTree savedRunKey_{kRunKey};
    testreg::SavedTree savedDriverKey_{"SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x"};
    testreg::SavedTree savedCard_{"SOFTWARE\\BravaSimulatedCard"};
};

// Two cases, one with no card variable and one with "legacy". Each must show exactly one error
// box, delete both autostart values and exit with code 1.
TEST_F(PanelProcessTest, WithoutTheCardTheProgramSaysSoDeletesBothAutostartValuesAndEnds) {
    struct Case {
        const char* what;
        const char* card;
    } cases[] = {{"the system's mixer and driver", nullptr}, {"the legacy card (no WDM driver)", "legacy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values are written inside the loop, so the second case starts with them present
        // even though the first run deleted them.
        testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
        testreg::WriteString(kRunKey, "Brava", "Brava.exe /minimize");
        const panel_test::PanelRun run = panel_test::RunPanel("", c.card);
        ASSERT_TRUE(run.started) << "start failed with error " << run.startError;
        EXPECT_TRUE(run.exited);
        // Exactly one box: a second box, or none, fails before its fields are read.
        ASSERT_EQ(run.boxes.size(), 1u);
        EXPECT_EQ(run.boxes[0].caption, "Error");
        EXPECT_EQ(run.boxes[0].text, "Unable to create Mixer! Please check driver & Hardware.");
        EXPECT_EQ(run.boxes[0].buttons, std::vector<int>{IDOK});
        EXPECT_FALSE(testreg::Read(kRunKey, "QUINTOR").present);
        EXPECT_FALSE(testreg::Read(kRunKey, "Brava").present);
        EXPECT_EQ(run.exitCode, 1u);
    }
}

// The test's own window, carrying the panel's caption, plays the running copy. The started child
// must end with code 0 and show no box, and the window must come back whether it was hidden or
// minimized.
TEST_F(PanelProcessTest, ASecondStartBringsBackTheRunningCopyAndEnds) {
    struct Case {
        const char* what;
        const char* card;
        const char* caption;
        int show;
    } cases[] = {
        {"5.1 copy hidden in the tray", "quintor", "Quintor 5.1+", SW_HIDE},
        {"Brava copy minimized", "brava", "Vox Brava 1024", SW_SHOWMINIMIZED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case gets a window of its own.
        fw::Scoped<fw::Window> running;
        ASSERT_TRUE(running.Create(c.caption, 0x00CA0000, 0, nullptr, 0, 0, 300, 200));
        ::ShowWindow(running.Handle(), c.show);
        const panel_test::PanelRun run = panel_test::RunPanel("", c.card);
        ASSERT_TRUE(run.started) << "start failed with error " << run.startError;
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_TRUE(run.boxes.empty());
        // Visible and not iconic together cover both starting states: SW_HIDE fails the first
        // check and SW_SHOWMINIMIZED the second.
        EXPECT_TRUE(::IsWindowVisible(running.Handle()));
        EXPECT_FALSE(::IsIconic(running.Handle()));
    }
}

}  // namespace
