// The Sources page of the 5.1 card in the main sheet: its fixed columns, and
// how far it shows a card that does not have the 5.1 card's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PagesFixture.h"

namespace {

constexpr int kFirstSlider = 1269;
constexpr int kFirstLabel = 1276;
constexpr int kFirstMute = 1283;
constexpr int kBoost = 1290;

struct Expected {
    const char* line;  // long name, "" for a greyed column
    int volumeIndex;   // control indexes within the line, -1: that widget greyed
    int muteIndex;
};

class SourcesPageTest : public PagesFixture {
protected:
    HWND Item(int id) { return ::GetDlgItem(Sources().Handle(), id); }

    DWORD ControlAt(const char* lineName, int index) {
        for (int s = 0; s < Mixer().GetSourceCount(0); ++s) {
            MixerLineRecord* line = nullptr;
            if (!Mixer().GetLine(0, s, line) || std::string(line->line.szName) != lineName) continue;
            MixerControlRecord* control = nullptr;
            return Mixer().GetControl(0, s, index, control) ? control->control.dwControlID : 0;
        }
        return 0;
    }

    void ExpectColumns(const std::vector<Expected>& columns) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int column = static_cast<int>(i);
            const Expected& want = columns[i];
            SCOPED_TRACE("column " + std::to_string(i) + " " + want.line);
            const bool shown = *want.line != '\0';
            EXPECT_EQ(Enabled(Item(kFirstLabel + column)), shown);
            EXPECT_EQ(Enabled(Item(kFirstSlider + column)), shown && want.volumeIndex >= 0);
            EXPECT_EQ(Enabled(Item(kFirstMute + column)), shown && want.muteIndex >= 0);
            if (shown && want.volumeIndex >= 0) {
                EXPECT_EQ(Sources().Slider(column).CMixerLink::ControlId(), ControlAt(want.line, want.volumeIndex));
            } else {
                EXPECT_EQ(Sources().Slider(column).MainSlider(), nullptr);
            }
            if (shown && want.muteIndex >= 0) {
                EXPECT_EQ(Sources().Mute(column).CMixerLink::ControlId(), ControlAt(want.line, want.muteIndex));
                EXPECT_EQ(TextOf(Item(kFirstMute + column)), "Mute");
            } else {
                EXPECT_EQ(Sources().Mute(column).Mixer(), nullptr);
            }
        }
    }
};

TEST_F(SourcesPageTest, TheFiveOneCardShowsItsSevenInputsAndTheMicrophoneFromIndexesTwoAndThree) {
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    // The tab stands second, after Playback (then Record, Digital, MIDI).
    ASSERT_EQ(Sheet().PageCount(), 5);
    EXPECT_EQ(Sheet().Page(1), static_cast<fw::PropertyPage*>(&Sources()));
    // The English table has no frame text: the template's stays.
    EXPECT_EQ(TextOf(Item(1260)), "Volume Control (input)");
    ExpectColumns({{"Wave", 0, 1},
                   {"Wavetable Synth", 0, 1},
                   {"Auxiliary", 0, 1},
                   {"CD Audio", 0, 1},
                   {"Line In", 0, 1},
                   {"Microphone", 2, 3},
                   {"S/PDIF Input", 0, 1}});
    EXPECT_EQ(TextOf(Item(kFirstLabel)), "Wave");
    EXPECT_EQ(TextOf(Item(kFirstLabel + 1)), "Synth");
    EXPECT_EQ(TextOf(Item(kFirstLabel + 6)), "S/PDIF In");  // keeps the driver's name
    EXPECT_EQ(Sources().Boost().CMixerLink::ControlId(), ControlAt("Microphone", 1));
    EXPECT_EQ(TextOf(Item(kBoost)), "Boost");
}

// A German system: the frame text of the German table, the mutes' German word.
TEST_F(SourcesPageTest, GermanTextsComeFromTheGermanTable) {
    const LCID previous = ::GetThreadLocale();
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor);
    ShowSheet();
    ::SetThreadLocale(previous);
    EXPECT_EQ(TextOf(Item(1260)), "Wiedergabequellen");
    EXPECT_EQ(TextOf(Item(kFirstMute)), "Aus");
    EXPECT_EQ(TextOf(::GetDlgItem(Playback().Handle(), 1260)), "Wiedergabe");
    EXPECT_EQ(TextOf(::GetDlgItem(Record().Handle(), 1213)), "Immer");
}

TEST_F(SourcesPageTest, TheBravaCardHasNoSourcesPage) {
    StartPrivateCard(EditionCard(sim::Edition::Brava), sim::Edition::Brava);
    ShowSheet();
    EXPECT_EQ(Sheet().Sources(), nullptr);
    EXPECT_EQ(Sheet().PageCount(), 4);
}

TEST_F(SourcesPageTest, ElevenSourcesLeaveTheLastColumnGreyed) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Quintor);
    card[0].destinations[0].sources.pop_back();
    StartPrivateCard(card, sim::Edition::Quintor);
    ASSERT_EQ(Mixer().GetSourceCount(0), 11);
    ShowSheet();
    ExpectColumns({{"Wave", 0, 1},
                   {"Wavetable Synth", 0, 1},
                   {"Auxiliary", 0, 1},
                   {"CD Audio", 0, 1},
                   {"Line In", 0, 1},
                   {"Microphone", 2, 3},
                   {"", -1, -1}});
}

// Controls in another order than the 5.1 card's: each widget is bound only to
// a control of its own kind, the rest is greyed, never bound to the wrong one.
TEST_F(SourcesPageTest, ACardOfAnotherLayoutIsShownAsFarAsItFits) {
    std::vector<sim::DeviceSpec> card = EditionCard(sim::Edition::Quintor);
    auto& sources = card[0].destinations[0].sources;
    std::swap(sources[9].controls[0], sources[9].controls[1]);  // Aux: mute first
    sources[7].controls.resize(2);                             // Microphone: peak meter and boost only
    sources[7].controls[1].type = MIXERCONTROL_CONTROLTYPE_MUTE;  // and that a mute
    StartPrivateCard(card, sim::Edition::Quintor);
    ShowSheet();
    ExpectColumns({{"Wave", 0, 1},
                   {"Wavetable Synth", 0, 1},
                   {"Auxiliary", -1, -1},
                   {"CD Audio", 0, 1},
                   {"Line In", 0, 1},
                   {"Microphone", -1, -1},
                   {"S/PDIF Input", 0, 1}});
    EXPECT_FALSE(Enabled(Item(kBoost)));
    EXPECT_EQ(Sources().Boost().Mixer(), nullptr);
}

}  // namespace
