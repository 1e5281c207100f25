#pragma once
// A channel opened on the simulated driver of a freshly started card.
#include <gtest/gtest.h>

#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

class SimDriverTest : public ::testing::Test {
protected:
    void SetUp() override { StartCard(sim::Edition::Quintor); }
    void TearDown() override { sim::ResetDriver(sim::Edition::Quintor); }

    void StartCard(sim::Edition edition) {
        channel_.Close();
        sim::ResetDriver(edition);
        channel_.SetHandle(sim::SimulatedDriverIo().CreateFile(
            sim::DriverDevicePath(), GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
        ASSERT_TRUE(channel_.IsOpen());
    }

    // Sends a command and returns the status word the driver answered.
    DWORD CommandStatus(DWORD command, DWORD a1 = 0, DWORD a2 = 0, DWORD a3 = 0, DWORD a4 = 0) {
        channel_.Command(command, a1, a2, a3, a4);
        return sim::DriverRequests().back().status;
    }

    sim::DriverState& Driver() { return sim::SimulatedDriverState(); }

    CPropertyChannel channel_{sim::SimulatedDriverIo()};
};
