// Every kind of widget on the mixer pages follows a change that another
// program makes on the machine's card (the card tool, a process of its own).
#include <gtest/gtest.h>

#include <algorithm>

#include "PagesFixture.h"
#include "sim/SimDriver.h"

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

// The program's mixer interface, passed through to the card, with every
// write the program sends.
class WriteLog : public IMixerApi {
public:
    std::vector<DWORD> writes;  // control ids, in order

    UINT GetNumDevs() override { return Card().GetNumDevs(); }
    MMRESULT GetDevCaps(UINT_PTR deviceId, MIXERCAPSA* caps, UINT size) override {
        return Card().GetDevCaps(deviceId, caps, size);
    }
    MMRESULT Open(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override {
        return Card().Open(mixer, deviceId, callback, instance, flags);
    }
    MMRESULT Close(HMIXER mixer) override { return Card().Close(mixer); }
    MMRESULT GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override {
        return Card().GetLineInfo(mixer, line, flags);
    }
    MMRESULT GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) override {
        return Card().GetLineControls(mixer, controls, flags);
    }
    MMRESULT GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        return Card().GetControlDetails(mixer, details, flags);
    }
    MMRESULT SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        writes.push_back(details->dwControlID);
        return Card().SetControlDetails(mixer, details, flags);
    }

private:
    static IMixerApi& Card() { return sim::SimulatedMixerApi(); }
};

// A card whose driver raises a change for every write, also for a value
// that did not change: the pages hear of their own writes at once.
class EchoTest : public PagesFixture {
protected:
    void SetUp() override {
        StartSharedCard(sim::Edition::Quintor, &log_);
        const ToolRun echo = RunCardTool(sim::Edition::Quintor, "echo on");
        ASSERT_EQ(echo.exitCode, 0u) << echo.output;
        ShowSheet();
        ASSERT_TRUE(Sheet().SetActivePage(&Playback()));
        fw::Application::PumpPending();
        log_.writes.clear();
        sim::ClearDriverRequests();
    }
    // Every message the writes raised, and then some.
    void Settle() { PumpUntil([] { return false; }, 400); }
    size_t WritesOf(DWORD controlId) const {
        return static_cast<size_t>(std::count(log_.writes.begin(), log_.writes.end(), controlId));
    }
    HWND PlaybackItem(int id) { return ::GetDlgItem(Playback().Handle(), id); }

    WriteLog log_;
};

// Each step of a drag is written once; the echo of each reaches the slider,
// which stays where the user put it, and sends nothing more to the card or
// its driver.
TEST_F(EchoTest, ADraggedSliderWritesEachStepOnceAndStaysWhereItWasPut) {
    ASSERT_TRUE(sim::ChangeEcho());
    CMixerSliderEx& master = Playback().Slider(0);
    const DWORD control = master.CMixerLink::ControlId();
    HWND slider = master.MainSlider()->Handle();
    const int range = static_cast<int>(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
    ASSERT_GT(range, 8);
    const int steps[] = {range / 8, range / 4, range / 2, range / 2 + 1};
    for (int position : steps) {
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        ::SendMessageA(master.Handle(), WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(position)),
                       reinterpret_cast<LPARAM>(slider));
        fw::Application::PumpPending();
    }
    ::SendMessageA(master.Handle(), WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
    Settle();
    // Four steps and the end of the drag, each written once.
    EXPECT_EQ(WritesOf(control), 5u);
    EXPECT_EQ(log_.writes.size(), 5u) << "no other control is written";
    EXPECT_EQ(SliderPosition(master), range / 2 + 1);
    const std::vector<LONG> value = sim::ControlValues(0, control);
    ASSERT_EQ(value.size(), 2u);
    EXPECT_EQ(value[0], value[1]);
    EXPECT_LT(value[0], 0x8000) << "below the middle of the control's span";
    EXPECT_TRUE(sim::DriverRequests().empty()) << sim::DriverRequests().size() << " driver requests";
}

// A switch clicked on a page is written once, and its echo leaves it as the
// user set it.
TEST_F(EchoTest, AClickedMuteIsWrittenOnceAndStaysSet) {
    HWND mute = PlaybackItem(1240);
    ASSERT_FALSE(Checked(mute));
    ::SendMessageA(mute, BM_CLICK, 0, 0);
    Settle();
    EXPECT_TRUE(Checked(mute));
    EXPECT_EQ(log_.writes.size(), 1u);
    EXPECT_EQ(sim::ControlValues(0, log_.writes.empty() ? 0 : log_.writes[0]), std::vector<LONG>{1});
    EXPECT_TRUE(sim::DriverRequests().empty()) << sim::DriverRequests().size() << " driver requests";
}

}  // namespace
