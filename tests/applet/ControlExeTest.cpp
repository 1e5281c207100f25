// brava.cpl opened as a user opens it: the system's Control Panel runner
// ("control.exe brava.cpl") in a process of its own, on the machine's
// simulated legacy card. The sheet shows its seven pages; the uninstaller's
// request to end closes it and the runner ends.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ChildProcess.h"
#include "RegistryTree.h"

namespace {

const char kCaption[] = "Vox Brava 1024";
constexpr UINT kUninstallerCloseRequest = 0x8004;

// The applet's sheet of another process, once it shows.
HWND WaitForSheet(const fwtest::ChildProcess& child, DWORD milliseconds) {
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    while (::GetTickCount64() < deadline && !child.WaitForExit(0)) {
        HWND sheet = ::FindWindowA(nullptr, kCaption);
        if (sheet != nullptr && ::IsWindowVisible(sheet)) return sheet;
        ::Sleep(100);
    }
    return nullptr;
}

TEST(ControlExeTest, TheControlPanelRunnerShowsTheSheetUntilTheUninstallerAsksItToEnd) {
    testreg::SavedTree crystal("SOFTWARE\\Crystal Semiconductor");
    testreg::SavedTree card("SOFTWARE\\BravaSimulatedCard");
    testreg::SavedTree aureal("Software\\Aureal");
    std::vector<char> environment = fwtest::EnvironmentWith("BRAVA_SIMULATED_CARD", "legacy");
    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, sizeof system);
    fwtest::ChildProcess control;
    ASSERT_TRUE(control.Start(std::string(system) + "\\control.exe", fwtest::BuildTreePath(BRAVA_APPLET_CPL),
                              &environment));
    HWND sheet = WaitForSheet(control, 30000);
    ASSERT_NE(sheet, nullptr) << "no sheet; the runner ended with " << control.ExitCode();
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 7);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(sheet, &owner);
    EXPECT_EQ(owner, control.Id());
    ASSERT_TRUE(::PostMessageA(sheet, kUninstallerCloseRequest, 0, 0));
    const bool ended = control.WaitForExit(15000);
    if (!ended) ::TerminateProcess(control.Handle(), 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(control.ExitCode(), 0u);
    EXPECT_EQ(::FindWindowA(nullptr, kCaption), nullptr);
}

}  // namespace
