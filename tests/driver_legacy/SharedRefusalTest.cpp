// Refusals across processes: the card tool, run as another program, makes the
// machine's card refuse requests; the device object in this process meets
// the refusal, and the tool takes it back.
#include "ChildProcess.h"
#include "LegacyFixture.h"
#include "driver/PropertyChannel.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

fwtest::CapturedRun Tool(const std::string& card, const std::string& arguments) {
    return fwtest::RunCapturingOutput(fwtest::BuildTreePath(SIMCARD_EXE), "--card " + card + " " + arguments, 30000);
}

// The machine's card, at its factory state; its kept state put back afterwards.
class SharedRefusalTest : public LegacyTest {
protected:
    void SetUp() override {
        saved_ = std::make_unique<testreg::SavedTree>(sim::kSharedCardKey);
        ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Legacy));
        ASSERT_TRUE(sim::ResetSharedCard());
    }
    void TearDown() override {
        sim::ResetSharedCard();
        sim::InstallDevices({});
        sim::ResetDriver(sim::Edition::None);
        sim::ResetLegacyDriver(false);
        saved_.reset();
    }
    std::unique_ptr<testreg::SavedTree> saved_;
};

}  // namespace

TEST_F(SharedRefusalTest, TheToolsRefusalReachesTheDeviceObject) {
    CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
    ASSERT_EQ(card.Open(), 1);

    fwtest::CapturedRun run = Tool("legacy", "refuse 0x20000");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    card.Spdif().SetSpdifOutputSource(2);
    EXPECT_EQ(card.Spdif().OutputSource(), 0) << "the route was refused";
    EXPECT_EQ(sim::LegacyDriverState().outputRoute, 0u);

    run = Tool("legacy", "list");
    EXPECT_NE(run.output.find("refused: 0x20000, every request"), std::string::npos) << run.output;

    // Only the second request from now: the first goes through.
    ASSERT_EQ(Tool("legacy", "refuse 0x30100 2").exitCode, 0u);
    card.Speakers().SetStereoEnhancement(1);
    EXPECT_EQ(card.Speakers().StereoEnhancement(), 1);
    card.Speakers().SetStereoEnhancement(0);
    card.Speakers().SetStereoEnhancement(1);
    EXPECT_EQ(card.Speakers().StereoEnhancement(), 0) << "the second switch-on was refused";

    run = Tool("legacy", "refuse off");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    card.Spdif().SetSpdifOutputSource(2);
    EXPECT_EQ(card.Spdif().OutputSource(), 2);
    EXPECT_EQ(sim::LegacyDriverState().outputRoute, 0x1000u) << "the route is the card's, seen by every process";
}

TEST_F(SharedRefusalTest, TheToolSaysWhatTheLegacyCardCannotDo) {
    struct Case {
        const char* arguments;
        DWORD exitCode;
    } cases[] = {
        {"caps quad off", 1},            // no WDM capabilities on this card
        {"caps synth older", 1},
        {"caps wavetable off", 0},
        {"refuse 0x12345", 2},           // no request of this driver
        {"refuse 0x200B 0", 2},
        {"spdif-signal on 44100 copyright", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Tool("legacy", c.arguments).exitCode, c.exitCode) << c.arguments;
    const sim::SharedLegacyFields state = sim::LegacyDriverState();
    EXPECT_EQ(state.wavetableHardware, 0u);
    EXPECT_EQ(state.signalPresent, 1u);
    EXPECT_EQ(state.signalRate, 44100u);
    EXPECT_EQ(state.signalCopyright, 1u);

    // The echo cancellation mode, set as the applet sets it, refused by the engine.
    ASSERT_EQ(Tool("legacy", "refuse 0x200B").exitCode, 0u);
    fwtest::CapturedRun run = Tool("legacy", "aec 2");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.output.find("driver refused, registry written"), std::string::npos) << run.output;
    EXPECT_EQ(Word(legacy_keys::kAec, "AECState"), 2u);
}

// The WDM card's requests are refused from outside the same way.
TEST_F(SharedRefusalTest, TheWdmCardsRequestsToo) {
    ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
    ASSERT_TRUE(sim::ResetSharedCard());
    CPropertyChannel channel(sim::SimulatedDriverIo());
    channel.SetHandle(sim::SimulatedDriverIo().CreateFile(sim::DriverDevicePath(), 0, 0, OPEN_EXISTING, 0));
    ASSERT_TRUE(channel.IsOpen());
    ASSERT_EQ(Tool("quintor", "refuse 0x30100").exitCode, 0u);
    EXPECT_FALSE(channel.Command(SFCMD_STEREO_EXPAND_ON));
    EXPECT_TRUE(channel.Command(SFCMD_STEREO_EXPAND_OFF));
    ASSERT_EQ(Tool("quintor", "refuse off").exitCode, 0u);
    EXPECT_TRUE(channel.Command(SFCMD_STEREO_EXPAND_ON));
    // A control code is refused as a whole.
    ASSERT_EQ(Tool("quintor", "refuse 0x1D202F 1").exitCode, 0u);
    EXPECT_FALSE(channel.Command(SFCMD_STEREO_EXPAND_OFF));
    EXPECT_TRUE(channel.Command(SFCMD_STEREO_EXPAND_OFF)) << "only the first";
    sim::ResetSharedCard();
}

// The legacy card keeps its driver's state when every process has ended, like
// the rest of the card: a process starting afresh finds the routes and levels.
TEST_F(SharedRefusalTest, TheLegacyDriversStateIsKept) {
    {
        CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
        ASSERT_EQ(card.Open(), 1);
        card.Spdif().SetSpdifOutputSource(2);
        card.Spdif().SetSpdifVolume(100, 5, 0);
        card.Aec().SetAecMode(1);
    }
    sim::RestartSharedCard();
    const sim::SharedLegacyFields state = sim::LegacyDriverState();
    EXPECT_EQ(state.outputRoute, 0x1000u);
    EXPECT_EQ(state.volumeLeft, 4294967200u);
    EXPECT_EQ(state.aecMode, 1u);
    fwtest::CapturedRun run = Tool("legacy", "list");
    EXPECT_NE(run.output.find("route mix (2)"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("echo cancellation mode 1"), std::string::npos) << run.output;
}
