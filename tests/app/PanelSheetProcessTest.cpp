// bravapanel.exe with its sheet as a process, driven through its window as
// the system, its tray icon and the uninstaller drive it; what it changed is
// read from the shared simulated card and the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegistryTree.h"
#include "RunningPanel.h"
#include "sim/SimCard.h"
#include "sim/SimMixer.h"

namespace {

const std::string kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr DWORD kMasterVolume = 1;
constexpr LONG kStep = 65535 / 32;

class PanelSheetProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
        ASSERT_TRUE(sim::ResetSharedCard());
    }
    void TearDown() override { sim::ResetSharedCard(); }

    testreg::SavedTree savedRunKey_{kRunKey};
    testreg::SavedTree savedDriverKey_{"SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x"};
    testreg::SavedTree savedCard_{"SOFTWARE\\BravaSimulatedCard"};
};

TEST_F(PanelSheetProcessTest, TheTrayTheHotKeysAndTheUninstallerDriveTheRunningPanel) {
    testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
    ASSERT_TRUE(sim::SetControlFromOutside(0, kMasterVolume, {10000, 10000}));
    panel_test::RunningPanel panel("/minimize", "quintor");
    HWND window = panel.WaitForWindow("Quintor 5.1+");
    ASSERT_NE(window, nullptr);
    // Started into the tray: hidden until the icon is double-clicked.
    EXPECT_FALSE(::IsWindowVisible(window));
    panel.Send(1300, 1, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(panel_test::TabCaptions(window), (std::vector<std::string>{"&Playback", "&Sources", "&Record"}));
    // Closing keeps it in the tray; "Show" brings it back.
    panel.Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(::IsWindowVisible(window));
    panel.Send(WM_COMMAND, 32773);
    EXPECT_TRUE(::IsWindowVisible(window));

    panel.Send(WM_HOTKEY, 0);  // Ctrl+Space
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{10000 + kStep, 10000 + kStep}));

    // The uninstaller's request ends the panel.
    ::PostMessageA(window, 0x8004, 0, 0);
    ASSERT_TRUE(panel.WaitForExit());
    EXPECT_EQ(panel.ExitCode(), 0u);
    EXPECT_EQ(::FindWindowA(nullptr, "Quintor 5.1+"), nullptr);
}

TEST_F(PanelSheetProcessTest, ExitEndsThePanelAndASecondStartShowsTheFirst) {
    panel_test::RunningPanel first("", "brava");
    HWND window = first.WaitForWindow("Vox Brava 1024");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(panel_test::TabCaptions(window), (std::vector<std::string>{"&Playback", "&Record"}));
    ::ShowWindow(window, SW_MINIMIZE);
    {
        panel_test::RunningPanel second("", "brava");
        ASSERT_TRUE(second.WaitForExit(30000));
        EXPECT_EQ(second.ExitCode(), 0u);
    }
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_FALSE(::IsIconic(window));
    first.Send(WM_COMMAND, 32772);
    ASSERT_TRUE(first.WaitForExit());
    EXPECT_EQ(first.ExitCode(), 0u);
}

}  // namespace
