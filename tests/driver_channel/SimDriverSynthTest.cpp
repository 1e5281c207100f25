/*
 * Tests the two synthesizer request forms by edition. The Quintor card answers the probe and sets
 * hardware voices with SFSYNTH_SET_NEW. The Brava card fails the probe and gets and sets with
 * SFSYNTH_OLD. Each form is refused on the other edition, as are 65 voices, a minimum of 8 and a
 * size word of 24. Refused sets leave hwVoices unchanged.
 */
#include "SimDriverFixture.h"

namespace {

using SimDriverSynthTest = SimDriverTest;

// Status of a synthesizer request; the block is updated in place.
DWORD Synth(CPropertyChannel& channel, DWORD code, SfSynthBlock& block) {
    DWORD status = 0;
    channel.Send(code, &block, sizeof(block), &status);
    return status;
}

TEST_F(SimDriverSynthTest, NewerInterfaceAnswersTheProbeAndSetsWith0x122) {
    StartCard(sim::Edition::Quintor);
    SfSynthBlock probe = {20, SFSYNTH_PROBE_NEW, 0, 0, 0};
    EXPECT_EQ(Synth(channel_, IOCTL_SF_SYNTH_PROBE, probe), 0u);
    SfSynthBlock set = {20, SFSYNTH_SET_NEW, 0, 16, 40};
    EXPECT_EQ(Synth(channel_, IOCTL_SF_SYNTH_SET, set), 0u);
    EXPECT_EQ(Driver().hwVoices, 40u);
    // The recorded request holds the whole 20-byte block.
    EXPECT_EQ(sim::DriverRequests().back().block.size(), 20u);

    SfSynthBlock old = {20, SFSYNTH_OLD, 0, 16, 30};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_SET, old), 0u);
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_GET, old), 0u);
    SfSynthBlock tooMany = {20, SFSYNTH_SET_NEW, 0, 16, 65};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_SET, tooMany), 0u);
    SfSynthBlock off = {20, SFSYNTH_SET_NEW, 0, 16, 0};  // hardware synthesis disabled
    // Zero voices is accepted and stored, unlike 65.
    EXPECT_EQ(Synth(channel_, IOCTL_SF_SYNTH_SET, off), 0u);
    EXPECT_EQ(Driver().hwVoices, 0u);
}

TEST_F(SimDriverSynthTest, OlderInterfaceFailsTheProbeAndReadsAndSetsWith0x101) {
    StartCard(sim::Edition::Brava);
    SfSynthBlock probe = {20, SFSYNTH_PROBE_NEW, 0, 0, 0};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_PROBE, probe), 0u);

    SfSynthBlock get = {20, SFSYNTH_OLD, 0, 0, 0};
    EXPECT_EQ(Synth(channel_, IOCTL_SF_SYNTH_GET, get), 0u);
    EXPECT_EQ(get.value1, 16u);  // hardware minimum
    EXPECT_EQ(get.value2, 32u);  // current hardware voices

    SfSynthBlock set = {20, SFSYNTH_OLD, 0, 16, 48};
    EXPECT_EQ(Synth(channel_, IOCTL_SF_SYNTH_SET, set), 0u);
    EXPECT_EQ(Driver().hwVoices, 48u);
    SfSynthBlock newer = {20, SFSYNTH_SET_NEW, 0, 16, 20};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_SET, newer), 0u);
    SfSynthBlock wrongMinimum = {20, SFSYNTH_OLD, 0, 8, 20};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_SET, wrongMinimum), 0u);
    SfSynthBlock wrongSize = {24, SFSYNTH_OLD, 0, 0, 0};
    EXPECT_NE(Synth(channel_, IOCTL_SF_SYNTH_GET, wrongSize), 0u);
    EXPECT_EQ(Driver().hwVoices, 48u);
}

}  // namespace
