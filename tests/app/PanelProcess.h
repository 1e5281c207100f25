#pragma once
// Runs the real bravapanel.exe built by this tree as a child process, answers
// its message boxes with OK and reports what they showed.
#include <windows.h>

#include <string>

#include "ChildProcess.h"

namespace panel_test {

using ShownBox = fwtest::ShownBox;
using PanelRun = fwtest::ChildRun;

// `simulatedCard` becomes the child's BRAVA_SIMULATED_CARD; null leaves it
// unset (the system's mixer and driver).
PanelRun RunPanel(const std::string& arguments, const char* simulatedCard);

}  // namespace panel_test
