// bravapanel.exe when the machine's simulated card cannot be had: it does not
// fall back to a card of its own process but says the card is missing. A
// program of its own, because the card's mapping must not exist yet: every
// process that maps it keeps it until its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "PanelProcess.h"
#include "RegistryTree.h"
#include "sim/SharedCard.h"

namespace {

TEST(PanelSharedCardMissing, ThePanelSaysTheCardIsMissingAndEnds) {
    testreg::SavedTree savedRunKey{"Software\\Microsoft\\Windows\\CurrentVersion\\Run"};
    // The mapping's name taken by an object of another kind: the card cannot be mapped.
    HANDLE blocker = ::CreateMutexA(nullptr, FALSE, sim::SharedCard::MappingName().c_str());
    if (blocker == nullptr || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (blocker != nullptr) ::CloseHandle(blocker);
        GTEST_SKIP() << "another program has the shared card mapped now";
    }
    const panel_test::PanelRun run = panel_test::RunPanel("", "quintor");
    ::CloseHandle(blocker);
    ASSERT_TRUE(run.started) << "start failed with error " << run.startError;
    EXPECT_TRUE(run.exited);
    ASSERT_EQ(run.boxes.size(), 1u);
    EXPECT_EQ(run.boxes[0].caption, "Error");
    EXPECT_EQ(run.boxes[0].text, "Unable to create Mixer! Please check driver & Hardware.");
}

}  // namespace
