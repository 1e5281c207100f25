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
    EXPECT_EQ(panel_test::TabCaptions(window),
              (std::vector<std::string>{"&Playback", "&Sources", "&Record", "3D &Settings"}));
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

// A trackbar of the panel's current page: a control the user may be on.
HWND TrackbarIn(HWND window) {
    HWND found = nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM out) {
            char cls[32] = {};
            ::GetClassNameA(child, cls, sizeof cls);
            if (lstrcmpiA(cls, "msctls_trackbar32") != 0 || !::IsWindowVisible(child)) return TRUE;
            *reinterpret_cast<HWND*>(out) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Posts `msg` to `window` and waits until the panel has taken it: a posted
// minimize behind it is handled only afterwards. False when the window went.
bool PostAndWait(HWND window, UINT msg, WPARAM w, LPARAM l) {
    ::PostMessageA(window, msg, w, l);
    ::PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (::IsWindow(window) && !::IsIconic(window) && ::GetTickCount64() < deadline) ::Sleep(20);
    if (!::IsWindow(window)) return false;
    ::SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    return true;
}

TEST_F(PanelSheetProcessTest, EscapeAndEnterLeaveThePanelRunningAndCloseFollowsTheTrayFlag) {
    for (bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "with the Run value" : "without the Run value");
        if (tray) testreg::WriteString(kRunKey, "QUINTOR", "QUINTOR.exe /minimize");
        else testreg::DeleteValue(kRunKey, "QUINTOR");
        panel_test::RunningPanel panel("", "quintor");
        HWND window = panel.WaitForWindow("Quintor 5.1+");
        ASSERT_NE(window, nullptr);
        HWND control = TrackbarIn(window);
        ASSERT_NE(control, nullptr);
        for (UINT key : {VK_ESCAPE, VK_RETURN}) {
            EXPECT_TRUE(PostAndWait(control, WM_KEYDOWN, key, 1)) << key;
            EXPECT_FALSE(panel.WaitForExit(0)) << key;
        }
        ASSERT_TRUE(::IsWindow(window));
        EXPECT_TRUE(::IsWindowVisible(window));

        ::PostMessageA(window, WM_CLOSE, 0, 0);
        if (tray) {
            // Hidden in the tray, as by the close box.
            const ULONGLONG deadline = ::GetTickCount64() + 10000;
            while (::IsWindowVisible(window) && ::GetTickCount64() < deadline) ::Sleep(20);
            EXPECT_FALSE(::IsWindowVisible(window));
            EXPECT_FALSE(panel.WaitForExit(500));
        } else {
            ASSERT_TRUE(panel.WaitForExit());
            EXPECT_EQ(panel.ExitCode(), 0u);
        }
    }
}

TEST_F(PanelSheetProcessTest, ExitEndsThePanelAndASecondStartShowsTheFirst) {
    panel_test::RunningPanel first("", "brava");
    HWND window = first.WaitForWindow("Vox Brava 1024");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(panel_test::TabCaptions(window), (std::vector<std::string>{"&Playback", "&Record", "3D &Settings"}));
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
