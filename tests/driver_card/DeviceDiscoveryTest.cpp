/*
 * Checks OpenDriverDevice against the simulated driver and the host system: a present driver
 * interface yields a handle through which a CPropertyChannel sends requests, and an absent one
 * yields INVALID_HANDLE_VALUE.
 */
#include <gtest/gtest.h>

#include "driver/DeviceDiscovery.h"
#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

namespace {

class DeviceDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override { sim::ResetDriver(sim::Edition::Quintor); }
    void TearDown() override { sim::SetDriverPresent(true); }
};

TEST_F(DeviceDiscoveryTest, OpensTheDriverInterfaceForRequests) {
    CPropertyChannel channel(sim::SimulatedDriverIo());
    channel.SetHandle(OpenDriverDevice(sim::SimulatedDriverIo()));
    ASSERT_TRUE(channel.IsOpen());
    // Clearing the log after opening means the count of one covers the reload alone.
    sim::ClearDriverRequests();
    EXPECT_TRUE(channel.Command(SFCMD_EQ_RELOAD));
    ASSERT_EQ(sim::DriverRequests().size(), 1u);
}

TEST_F(DeviceDiscoveryTest, NoInterfaceGivesTheInvalidHandle) {
    sim::SetDriverPresent(false);
    EXPECT_EQ(OpenDriverDevice(sim::SimulatedDriverIo()), INVALID_HANDLE_VALUE);
}

TEST_F(DeviceDiscoveryTest, NoCardOnThisSystem) {
    // Wine has no device of the driver's interface class.
    EXPECT_EQ(OpenDriverDevice(SystemDriverIo()), INVALID_HANDLE_VALUE);
}

}  // namespace
