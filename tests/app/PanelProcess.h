#pragma once
// Runs the real bravapanel.exe built by this tree as a child process, answers
// its message boxes with OK and reports what they showed.
#include <windows.h>

#include <string>
#include <vector>

namespace panel_test {

struct ShownBox {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // ids of the visible buttons
};

struct PanelRun {
    bool started = false;
    DWORD startError = 0;  // GetLastError of a failed start
    bool exited = false;  // false: still running at the deadline, then ended
    DWORD exitCode = 0;
    std::vector<ShownBox> boxes;
};

// `simulatedCard` becomes the child's BRAVA_SIMULATED_CARD; null leaves it
// unset (the system's mixer and driver).
PanelRun RunPanel(const std::string& arguments, const char* simulatedCard);

}  // namespace panel_test
