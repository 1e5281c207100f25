// The switch between the system's mixer interface and the simulated card.
#include <gtest/gtest.h>

#include <windows.h>

#include "mixer/MixerDevice.h"
#include "sim/SimMixer.h"

namespace {

class SimulatedCardSwitch : public testing::Test {
protected:
    void SetUp() override {
        had_ = GetEnvironmentVariableA("BRAVA_SIMULATED_CARD", saved_, sizeof saved_) != 0;
    }
    void TearDown() override { SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", had_ ? saved_ : nullptr); }

private:
    char saved_[32] = {};
    bool had_ = false;
};

TEST_F(SimulatedCardSwitch, NamesTheInterfaceTheDeviceUses) {
    struct Case {
        const char* value;
        bool simulated;
    };
    for (const Case& c : {Case{"quintor", true}, Case{"brava", true}, Case{"legacy", true}, Case{nullptr, false},
                          Case{"", false}, Case{"other", false}}) {
        SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", c.value);
        IMixerApi* expected = c.simulated ? &sim::SimulatedMixerApi() : &SystemMixerApi();
        EXPECT_EQ(&DefaultMixerApi(), expected) << (c.value ? c.value : "(unset)");
    }
}

TEST_F(SimulatedCardSwitch, ADefaultDeviceOpensTheSimulatedEditionsCard) {
    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "quintor");
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    CMixerDevice mixer;
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    EXPECT_GT(mixer.GetDestinationCount(), 0);
    EXPECT_FALSE(mixer.ControlMap().Empty());
}

}  // namespace
