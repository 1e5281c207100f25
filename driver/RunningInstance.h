#pragma once
// The single-instance test of start-up.
#include <windows.h>

#include <functional>

// Looks for the main window of a running copy, captioned with the running
// edition's product name: true when there is none. A copy that runs is first
// handed to `toRunningCopy` (when given), then brought to the front (with its
// last active popup), restored.
bool NoOtherCopyRuns(bool sixChannel, const std::function<void(HWND)>& toRunningCopy = nullptr);
