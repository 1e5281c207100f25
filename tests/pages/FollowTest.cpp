// Every kind of widget on the mixer pages follows a change that another
// program makes on the machine's card (the card tool, a process of its own).
#include <gtest/gtest.h>

#include "PagesFixture.h"

namespace {

class FollowTest : public PagesFixture {
protected:
    void SetUp() override {
        StartSharedCard(sim::Edition::Quintor);
        ShowSheet();
    }
    HWND PlaybackItem(int id) { return ::GetDlgItem(Playback().Handle(), id); }
    HWND RecordItem(int id) { return ::GetDlgItem(Record().Handle(), id); }
    HWND SourcesItem(int id) { return ::GetDlgItem(Sources().Handle(), id); }
};

TEST_F(FollowTest, SlidersAndMutesFollowTheCardTool) {
    CMixerSliderEx& master = Playback().Slider(0);
    const int top = SliderPosition(master);
    ASSERT_GE(top, 0);
    ASSERT_EQ(RunCardTool(sim::Edition::Quintor, "set \"Master Volume\" 0").exitCode, 0u);
    EXPECT_TRUE(PumpUntil([&] { return SliderPosition(master) != top; }));
    // Silent is the bottom of the slider.
    const int bottom = static_cast<int>(::SendMessageA(master.MainSlider()->Handle(), TBM_GETRANGEMAX, 0, 0));
    EXPECT_EQ(SliderPosition(master), bottom);

    ASSERT_FALSE(Checked(PlaybackItem(1240)));
    ASSERT_EQ(RunCardTool(sim::Edition::Quintor, "set \"Master Mute\" 1").exitCode, 0u);
    EXPECT_TRUE(PumpUntil([&] { return Checked(PlaybackItem(1240)); }));

    // The Sources page's column of the CD input.
    ASSERT_EQ(RunCardTool(sim::Edition::Quintor, "set \"CD Audio/CD Mute\" 1").exitCode, 0u);
    EXPECT_TRUE(PumpUntil([&] { return Checked(SourcesItem(1283 + 3)); }));
    CMixerSliderEx& cd = Sources().Slider(3);
    const int before = SliderPosition(cd);
    ASSERT_EQ(RunCardTool(sim::Edition::Quintor, "set \"CD Audio/CD Volume\" 65535").exitCode, 0u);
    EXPECT_TRUE(PumpUntil([&] { return SliderPosition(cd) != before; }));
    EXPECT_EQ(SliderPosition(cd), 0);
}

TEST_F(FollowTest, TheRecordingSourceFollowsTheCardTool) {
    ASSERT_TRUE(Checked(RecordItem(1198)));  // the mix, as the card starts
    // Item 2 is the microphone: column 2.
    ASSERT_EQ(RunCardTool(sim::Edition::Quintor, "set \"Recording Control/Recording Source\" 0 0 1 0 0 0").exitCode,
              0u);
    EXPECT_TRUE(PumpUntil([&] { return Checked(RecordItem(1200)); }));
    EXPECT_FALSE(Checked(RecordItem(1198)));
}

// The driver sends no message when another program sets the echo
// cancellation mode: the page reads it again when it becomes the shown page.
// The card tool's reset puts the mode back to "never" like the rest.
TEST_F(FollowTest, TheEchoCancellationModeFollowsWhenThePageIsShownAndReset) {
    ASSERT_TRUE(Checked(RecordItem(1215)));  // "Never"
    const ToolRun set = RunCardTool(sim::Edition::Quintor, "aec 2");
    ASSERT_EQ(set.exitCode, 0u) << set.output;
    EXPECT_NE(set.output.find("driver accepted, registry written"), std::string::npos) << set.output;
    ASSERT_TRUE(Sheet().SetActivePage(&Record()));
    EXPECT_TRUE(Checked(RecordItem(1213)));
    EXPECT_FALSE(Checked(RecordItem(1215)));

    const ToolRun reset = RunCardTool(sim::Edition::Quintor, "reset");
    ASSERT_EQ(reset.exitCode, 0u) << reset.output;
    const ToolRun list = RunCardTool(sim::Edition::Quintor, "list");
    EXPECT_NE(list.output.find("echo cancellation mode 0"), std::string::npos) << list.output;
    ASSERT_TRUE(Sheet().SetActivePage(&Playback()));
    ASSERT_TRUE(Sheet().SetActivePage(&Record()));
    EXPECT_TRUE(Checked(RecordItem(1215)));
    EXPECT_FALSE(Checked(RecordItem(1213)));
}

}  // namespace
