#pragma once
// bravapanel.exe running as a child process for as long as a test talks to
// its window: found by its caption, driven by messages, ended at the end.
#include <windows.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace panel_test {

class RunningPanel {
public:
    // `simulatedCard` becomes the child's BRAVA_SIMULATED_CARD.
    RunningPanel(const std::string& arguments, const char* simulatedCard);
    // Ends a panel that is still running (Exit, then by force).
    ~RunningPanel();
    RunningPanel(const RunningPanel&) = delete;
    RunningPanel& operator=(const RunningPanel&) = delete;

    bool Started() const { return child_.Started(); }
    // The panel's window (shown or hidden in the tray), once its message loop
    // runs; null when none came within the time.
    HWND WaitForWindow(const std::string& caption, DWORD milliseconds = 30000);
    // A message sent to the window, waiting until the panel has handled it.
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0);
    bool WaitForExit(DWORD milliseconds = 15000) { return child_.WaitForExit(milliseconds); }
    DWORD ExitCode() const { return child_.ExitCode(); }

private:
    fwtest::ChildProcess child_;
    HWND window_ = nullptr;
};

// The texts of the tabs of a sheet in another process.
std::vector<std::string> TabCaptions(HWND sheet);

}  // namespace panel_test
