// The process's choice of mixer interface, made by its start-up.
#include <gtest/gtest.h>

#include <windows.h>

#include "mixer/MixerDevice.h"
#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"

namespace {

// Setting null after every test restores the system's interface, so a simulated choice, even one
// left by a failed assertion, cannot reach later tests.
class DefaultMixerApiChoice : public testing::Test {
protected:
    void TearDown() override { SetDefaultMixerApi(nullptr); }
};

TEST_F(DefaultMixerApiChoice, IsTheSystemsUntilStartUpHandsInAnother) {
    EXPECT_EQ(&DefaultMixerApi(), &SystemMixerApi());
    SetDefaultMixerApi(&sim::SimulatedMixerApi());
    EXPECT_EQ(&DefaultMixerApi(), &sim::SimulatedMixerApi());
    SetDefaultMixerApi(nullptr);
    EXPECT_EQ(&DefaultMixerApi(), &SystemMixerApi());
}

// The simulated devices are installed before Open, so the test mixer's name can only be found
// through the chosen interface; destinations and controls show the open really read from it.
TEST_F(DefaultMixerApiChoice, ADefaultDeviceOpensOnTheChosenInterface) {
    sim::InstallDevices(sim::TestDevices());
    SetDefaultMixerApi(&sim::SimulatedMixerApi());
    CMixerDevice mixer;
    ASSERT_TRUE(mixer.Open(sim::kTestMixerName, 0, 0));
    EXPECT_GT(mixer.GetDestinationCount(), 0);
    EXPECT_FALSE(mixer.ControlMap().Empty());
}

}  // namespace
