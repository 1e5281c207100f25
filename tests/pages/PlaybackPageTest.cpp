// The Playback page in the main sheet: which line each column shows, on both
// editions and on the cards that test the search by component type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesFixture.h"
#include "pages/MixerPageSupport.h"

namespace {

constexpr int kFirstLabel = 1217;
constexpr int kFirstSlider = 1228;
constexpr int kFirstMute = 1240;
constexpr int kBoost = 1251;

class PlaybackPageTest : public PagesFixture {
protected:
    HWND Item(int id) { return ::GetDlgItem(Playback().Handle(), id); }

    // Each column shows the line of that long name (or nothing for ""): its
    // label, its volume slider and its mute switch.
    void ExpectColumns(const std::vector<std::string>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("column " + std::to_string(i) + " " + lines[i]);
            const int column = static_cast<int>(i);
            if (lines[i].empty()) {
                EXPECT_EQ(Playback().Slider(column).MainSlider(), nullptr);
                EXPECT_EQ(Playback().Mute(column).Mixer(), nullptr);
                continue;
            }
            const DWORD volume = ControlOf(lines[i], MIXERCONTROL_CONTROLTYPE_VOLUME, 0);
            const DWORD mute = ControlOf(lines[i], MIXERCONTROL_CONTROLTYPE_MUTE, 0);
            ASSERT_NE(volume, 0u);
            EXPECT_EQ(Playback().Slider(column).CMixerLink::ControlId(), volume);
            EXPECT_NE(Playback().Slider(column).MainSlider(), nullptr);
            EXPECT_EQ(Playback().Mute(column).CMixerLink::ControlId(), mute);
            EXPECT_EQ(TextOf(Item(kFirstMute + column)), "Mute");
            MixerControlRecord* control = nullptr;
            MixerLineRecord* line = nullptr;
            ASSERT_TRUE(Mixer().LookupControl(volume, control));
            ASSERT_TRUE(Mixer().LookupLine(Playback().Slider(column).LineId(), line));
            EXPECT_EQ(TextOf(Item(kFirstLabel + column)), MixerName(line->line.szShortName));
        }
    }
};

TEST_F(PlaybackPageTest, TheFiveOneCardShowsTheMasterAndFiveWaveOutLinesButNotLineZero) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    // Template 120: six columns, no boost switch.
    EXPECT_NE(Item(kFirstSlider + 5), nullptr);
    EXPECT_EQ(Item(kFirstSlider + 6), nullptr);
    EXPECT_EQ(Item(kBoost), nullptr);
    EXPECT_EQ(TextOf(Item(1260)), "Playback");
    // "Wave" (line id 0) is the card's first wave-out line; it is left to the Sources page.
    ExpectColumns({"Master Volume", "Front Speakers", "Rear Speakers", "Subwoofer (LFE)", "Center Speaker",
                   "Headphones"});
    EXPECT_EQ(TextOf(Item(kFirstLabel)), "Master");
    EXPECT_EQ(TextOf(Item(kFirstLabel + 1)), "Front");
}

TEST_F(PlaybackPageTest, TheBravaCardShowsNineColumnsAndTheBoostOfThisWindowsVersion) {
    StartPrivateCard(EditionCard(sim::Edition::Brava), sim::Edition::Brava);
    ShowSheet();
    EXPECT_NE(Item(kFirstSlider + 8), nullptr);
    // Three wave-out lines in source order (line id 0 included), then one line of each type.
    ExpectColumns({"Master Volume", "Wave", "Front Speakers", "Rear Speakers", "CD Audio", "Line In", "Auxiliary",
                   "Wavetable Synth", "Microphone"});
    // Wine reports a Windows later than XP: the on/off control 14.
    EXPECT_EQ(Playback().Boost().CMixerLink::ControlId(), 14u);
    EXPECT_EQ(TextOf(Item(kBoost)), "Boost");
    MixerControlRecord* boost = nullptr;
    ASSERT_TRUE(Mixer().LookupControl(14, boost));
    EXPECT_STREQ(boost->control.szShortName, "Boost");
    // The switch drives the card's control.
    ::SendMessageA(Item(kBoost), BM_CLICK, 0, 0);
    EXPECT_EQ(sim::ControlValues(0, 14), std::vector<LONG>{1});
}

TEST_F(PlaybackPageTest, ACardWithNeitherSpeakerCapabilityBindsNothing) {
    StartPrivateCard(EditionCard(sim::Edition::Brava), sim::Edition::Brava, false);
    ShowSheet();
    ASSERT_FALSE(Mixer().Quad());
    EXPECT_NE(Item(kFirstSlider + 8), nullptr);  // template 119
    const std::vector<LONG> masterMute = sim::ControlValues(0, 2);
    for (int column = 0; column < CQVP4PagePlayback::kColumns; ++column) {
        EXPECT_EQ(::GetWindow(Item(kFirstSlider + column), GW_CHILD), nullptr) << column;
        EXPECT_EQ(TextOf(Item(kFirstLabel + column)), "") << column;
        ::SendMessageA(Item(kFirstMute + column), BM_CLICK, 0, 0);
    }
    ::SendMessageA(Item(kBoost), BM_CLICK, 0, 0);
    EXPECT_EQ(sim::ControlValues(0, 2), masterMute);
    EXPECT_EQ(sim::ControlValues(0, 14), std::vector<LONG>{0});
}

// The six-column layout has no boost switch; a boost control on one of its
// lines still gets the program's name, which every other view then shows.
TEST_F(PlaybackPageTest, TheBoostIsRenamedAlsoWhereTheLayoutHasNoBoostSwitch) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Quintor);
    auto& sources = card[0].destinations[0].sources;
    sim::ControlSpec boost;
    for (auto& source : sources) {
        for (auto at = source.controls.begin(); at != source.controls.end(); ++at) {
            if (at->controlId != 14) continue;
            boost = *at;
            source.controls.erase(at);
            break;
        }
    }
    ASSERT_EQ(boost.controlId, 14u);
    boost.shortName = "Amp";
    for (auto& source : sources) {
        if (source.name == "Front Speakers") source.controls.push_back(boost);
    }
    StartPrivateCard(card, sim::Edition::Quintor);
    ShowSheet();
    EXPECT_EQ(Item(kBoost), nullptr);
    MixerControlRecord* renamed = nullptr;
    ASSERT_TRUE(Mixer().LookupControl(14, renamed));
    EXPECT_STREQ(renamed->control.szShortName, "Boost");
}

// The pages' binding helper shows the line's meter unless told not to (a
// page whose slider has no room for one).
TEST_F(PlaybackPageTest, TheBindingHelperShowsTheMeterOnlyWhenAsked) {
    StartPrivateCard(EditionCard(sim::Edition::Brava), sim::Edition::Brava);
    ShowSheet();
    MixerLineRecord* master = nullptr;
    ASSERT_TRUE(Mixer().GetLine(0, -1, master));
    const DWORD volume = ControlOf("Master Volume", MIXERCONTROL_CONTROLTYPE_VOLUME, 0);
    for (pages::SliderMeter meter : {pages::SliderMeter::kLinePeak, pages::SliderMeter::kNone}) {
        fw::Scoped<CMixerSliderEx> slider;
        ASSERT_TRUE(slider.Create("Test", WS_CHILD, RECT{0, 0, 35, 200}, Playback().Handle(), 4000));
        pages::AttachSlider(slider, &Mixer(), *master, volume, meter);
        EXPECT_NE(slider.MainSlider(), nullptr);
        EXPECT_EQ(slider.MeterAttached(), meter == pages::SliderMeter::kLinePeak);
    }
}

// One wave-out line: it fills the first wave-out column only, the other two stay empty.
TEST_F(PlaybackPageTest, ALineFillsOneColumnAtMost) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Brava);
    auto& sources = card[0].destinations[0].sources;
    sources.erase(sources.begin() + 1, sources.begin() + 3);  // Front and Rear
    StartPrivateCard(card, sim::Edition::Brava);
    ShowSheet();
    ExpectColumns({"Master Volume", "Wave", "", "", "CD Audio", "Line In", "Auxiliary", "Wavetable Synth",
                   "Microphone"});
}

// The driver fills a short name's whole field and then leaves no terminator:
// the label shows those 16 characters and nothing of the fields after them.
TEST_F(PlaybackPageTest, AShortNameThatFillsItsFieldIsShownWhole) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Quintor);
    auto& sources = card[0].destinations[0].sources;
    sources[3].shortName = "Subwoofer Output";
    sources[11].shortName = "S/PDIF In Stereo";
    ASSERT_EQ(sources[3].shortName.size(), sizeof(MIXERLINEA{}.szShortName));
    ASSERT_EQ(sources[11].shortName.size(), sizeof(MIXERLINEA{}.szShortName));
    StartPrivateCard(card, sim::Edition::Quintor);
    ShowSheet();
    EXPECT_EQ(TextOf(Item(kFirstLabel + 3)), "Subwoofer Output");
    EXPECT_EQ(TextOf(::GetDlgItem(Sources().Handle(), 1276 + 6)), "S/PDIF In Stereo");
}

}  // namespace
