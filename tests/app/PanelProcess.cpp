/*
 * Runs the panel executable from the build tree with BRAVA_SIMULATED_CARD set in its environment,
 * answering any message boxes, within a 30-second deadline.
 */
#include "PanelProcess.h"

#include <vector>

namespace panel_test {
namespace {

constexpr DWORD kDeadlineMs = 30000;

}  // namespace

PanelRun RunPanel(const std::string& arguments, const char* simulatedCard) {
    std::vector<char> environment = fwtest::EnvironmentWith("BRAVA_SIMULATED_CARD", simulatedCard);
    return fwtest::RunAnsweringBoxes(fwtest::BuildTreePath(BRAVAPANEL_EXE), arguments, kDeadlineMs, &environment);
}

}  // namespace panel_test
