// Without devices installed by anyone, the card shows the edition the
// environment names; this runs in a process of its own for that reason.
#include <gtest/gtest.h>

#include "sim/SimMixer.h"

TEST(DefaultDevices, FirstUseInstallsTheEditionOfTheEnvironment) {
    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "brava");
    IMixerApi& api = sim::SimulatedMixerApi();
    ASSERT_EQ(api.GetNumDevs(), 1u);
    MIXERCAPSA caps{};
    ASSERT_EQ(api.GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Vox Brava 1024");

    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "legacy");
    sim::SimulatedMixerApi().GetNumDevs();
    ASSERT_EQ(api.GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Vox Brava 1024") << "installed once, on first use";
    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr);
}
