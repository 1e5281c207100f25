// Every hot key of both editions run against the simulated card, and what the
// card holds afterwards.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CardFixture.h"
#include "app/HotKeyActions.h"
#include "driver/DriverIo.h"
#include "framework/Application.h"
#include "mixer/MixerLink.h"

namespace {

using sim::Edition;

// Volume controls of the card: 0 to 65535 in 32 steps.
constexpr LONG kStep = 65535 / 32;
// A start value far from both ends of 0 to 65535, so one step of kStep = 65535 / 32 = 2047 either
// way (12047 or 7953) is never clamped.
constexpr LONG kStart = 10000;

// What a hot key is expected to do, which decides both the expected card values and the follow-up.
enum class Effect { kVolumeUp, kVolumeDown, kToggle, kRecordItem, kEqualizer, kSpeakers, kNothing, kLoad, kSave };

// One row per hot key id and edition. A controlId of 0 means the key changes no mixer control.
struct HotKeyCase {
    Edition edition;
    int id;
    Effect effect;
    DWORD controlId;      // the control that changes (volume, toggle, record)
    const char* control;  // its long name on the card
    int argument;         // record item or speaker code
};

// Lets gtest print a case in SCOPED_TRACE, for example "Brava hot key 21 (S/PDIF In Mute)".
void PrintTo(const HotKeyCase& c, std::ostream* os) {
    *os << (c.edition == Edition::Quintor ? "5.1" : "Brava") << " hot key " << c.id << " (" << c.control << ")";
}

constexpr Edition Q = Edition::Quintor;
constexpr Edition B = Edition::Brava;

const HotKeyCase kCases[] = {
    // 5.1 edition
    {Q, 0, Effect::kVolumeUp, 1, "Master Volume", 0},
    {Q, 1, Effect::kVolumeDown, 1, "Master Volume", 0},
    {Q, 2, Effect::kToggle, 2, "Master Mute", 0},
    {Q, 3, Effect::kVolumeUp, 7, "Front Volume", 0},
    {Q, 4, Effect::kVolumeDown, 7, "Front Volume", 0},
    {Q, 5, Effect::kToggle, 8, "Front Mute", 0},
    {Q, 6, Effect::kVolumeUp, 9, "Rear Volume", 0},
    {Q, 7, Effect::kVolumeDown, 9, "Rear Volume", 0},
    {Q, 8, Effect::kToggle, 10, "Rear Mute", 0},
    {Q, 9, Effect::kVolumeUp, 11, "Subwoofer Volume", 0},
    {Q, 10, Effect::kVolumeDown, 11, "Subwoofer Volume", 0},
    {Q, 11, Effect::kToggle, 12, "Subwoofer Mute", 0},
    {Q, 12, Effect::kVolumeUp, 13, "Center Volume", 0},
    {Q, 13, Effect::kVolumeDown, 13, "Center Volume", 0},
    {Q, 14, Effect::kToggle, 15, "Center Mute", 0},
    {Q, 15, Effect::kToggle, 5, "Wave Mute", 0},
    {Q, 16, Effect::kToggle, 28, "Synth Mute", 0},
    {Q, 17, Effect::kToggle, 26, "Aux Mute", 0},
    {Q, 18, Effect::kToggle, 24, "Line In Mute", 0},
    {Q, 19, Effect::kToggle, 19, "CD Mute", 0},
    {Q, 20, Effect::kToggle, 22, "Microphone Mute", 0},
    {Q, 21, Effect::kToggle, 30, "S/PDIF In Mute", 0},
    {Q, 22, Effect::kToggle, 14, "Microphone Boost", 0},
    {Q, 23, Effect::kRecordItem, 31, "Recording Source", 3},
    {Q, 24, Effect::kRecordItem, 31, "Recording Source", 1},
    {Q, 25, Effect::kRecordItem, 31, "Recording Source", 4},
    {Q, 26, Effect::kRecordItem, 31, "Recording Source", 2},
    {Q, 27, Effect::kRecordItem, 31, "Recording Source", 0},
    {Q, 28, Effect::kEqualizer, 0, "equalizer", 0},
    {Q, 29, Effect::kSpeakers, 0, "headphones", 1},
    {Q, 30, Effect::kSpeakers, 0, "two speakers", 4},
    {Q, 31, Effect::kSpeakers, 0, "four speakers", 3},
    {Q, 32, Effect::kSpeakers, 0, "six speakers", 6},
    {Q, 33, Effect::kLoad, 0, "load preset", 0},
    {Q, 34, Effect::kSave, 0, "save preset", 0},
    // Brava edition
    {B, 0, Effect::kVolumeUp, 1, "Master Volume", 0},
    {B, 1, Effect::kVolumeDown, 1, "Master Volume", 0},
    {B, 2, Effect::kToggle, 2, "Master Mute", 0},
    {B, 3, Effect::kVolumeUp, 7, "Front Volume", 0},
    {B, 4, Effect::kVolumeDown, 7, "Front Volume", 0},
    {B, 5, Effect::kToggle, 8, "Front Mute", 0},
    {B, 6, Effect::kVolumeUp, 9, "Rear Volume", 0},
    {B, 7, Effect::kVolumeDown, 9, "Rear Volume", 0},
    {B, 8, Effect::kToggle, 10, "Rear Mute", 0},
    {B, 9, Effect::kNothing, 0, "nothing", 0},
    {B, 10, Effect::kNothing, 0, "nothing", 0},
    {B, 11, Effect::kNothing, 0, "nothing", 0},
    {B, 12, Effect::kNothing, 0, "nothing", 0},
    {B, 13, Effect::kNothing, 0, "nothing", 0},
    {B, 14, Effect::kNothing, 0, "nothing", 0},
    {B, 15, Effect::kToggle, 5, "Wave Mute", 0},
    {B, 16, Effect::kToggle, 22, "Synth Mute", 0},
    {B, 17, Effect::kToggle, 20, "Aux Mute", 0},
    {B, 18, Effect::kToggle, 18, "Line In Mute", 0},
    {B, 19, Effect::kToggle, 12, "CD Mute", 0},
    {B, 20, Effect::kToggle, 16, "Microphone Mute", 0},
    {B, 21, Effect::kToggle, 24, "S/PDIF In Mute", 0},  // the one slot no other Brava key uses
    {B, 22, Effect::kToggle, 14, "Microphone Boost", 0},
    {B, 23, Effect::kRecordItem, 25, "Recording Source", 3},
    {B, 24, Effect::kRecordItem, 25, "Recording Source", 1},
    {B, 25, Effect::kRecordItem, 25, "Recording Source", 4},
    {B, 26, Effect::kRecordItem, 25, "Recording Source", 2},
    {B, 27, Effect::kRecordItem, 25, "Recording Source", 0},
    {B, 28, Effect::kEqualizer, 0, "equalizer", 0},
    {B, 29, Effect::kNothing, 0, "nothing", 0},
    {B, 30, Effect::kSpeakers, 0, "two speakers", 4},
    {B, 31, Effect::kSpeakers, 0, "four speakers", 3},
    {B, 32, Effect::kNothing, 0, "nothing", 0},
    {B, 33, Effect::kLoad, 0, "load preset", 0},
    {B, 34, Effect::kSave, 0, "save preset", 0},
};

// Only the equalizer, speaker, load and save keys ask the caller to do more. Volume, toggle,
// record and empty keys expect kNone.
HotKeyFollowUp ExpectedFollowUp(Effect effect) {
    switch (effect) {
        case Effect::kEqualizer: return HotKeyFollowUp::kRefreshEqPage;
        case Effect::kSpeakers: return HotKeyFollowUp::kShowSettingsPage;
        case Effect::kLoad: return HotKeyFollowUp::kLoadPreset;
        case Effect::kSave: return HotKeyFollowUp::kSavePreset;
        default: return HotKeyFollowUp::kNone;
    }
}

class HotKeyActionTest : public CardFixture {
protected:
    // The record multiplexer with exactly `item` selected.
    static std::vector<LONG> Selected(int item, size_t items) {
        std::vector<LONG> values(items, 0);
        values[item] = 1;
        return values;
    }
};

// For each case, a fresh card is set to a known state and snapshotted, and the key is applied. The
// later snapshot must equal the earlier one with only the case's control replaced by the expected
// values.
TEST_F(HotKeyActionTest, EveryHotKeyOfBothEditionsChangesItsControlAndNothingElse) {
    for (const HotKeyCase& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        StartCard(c.edition);
        if (c.controlId != 0) {
            // Confirms that the table's id names the control the row claims on this edition.
            ASSERT_EQ(ControlName(c.controlId), c.control);
        }
        std::vector<LONG> expected;
        switch (c.effect) {
            case Effect::kVolumeUp:
            case Effect::kVolumeDown: {
                const size_t channels = CardValues(c.controlId).size();
                // Every channel starts at kStart, so the expected value is kStart plus or minus
                // kStep on all of them.
                SetFromOutside(c.controlId, std::vector<LONG>(channels, kStart));
                expected.assign(channels, c.effect == Effect::kVolumeUp ? kStart + kStep : kStart - kStep);
                break;
            }
            case Effect::kToggle:
                expected = CardValues(c.controlId);
                ASSERT_EQ(expected.size(), 1u);
                // A toggle flips its single value: 0 becomes 1 and any non-zero value becomes 0.
                expected[0] = !expected[0];
                break;
            case Effect::kRecordItem: {
                const size_t items = CardValues(c.controlId).size();
                // The card starts at the item after the argument, wrapping round, so the key makes
                // a real change. With 5 items and argument 4, the start is item 0.
                SetFromOutside(c.controlId, Selected((c.argument + 1) % items, items));
                expected = Selected(c.argument, items);
                break;
            }
            default: break;
        }
        const bool eqBefore = sim::SimulatedDriverState().eqEnabled;
        // The speaker configuration is cleared, so any write the key makes can be seen below.
        sim::SimulatedDriverState().speakerConfig = 0;
        auto before = CardSnapshot();
        // Only requests the key itself sends are counted after this point.
        sim::ClearDriverRequests();

        EXPECT_EQ(ApplyHotKey(Mixer(), c.id), ExpectedFollowUp(c.effect));
        // Lets the change notifications reach the mixer before the second snapshot is taken.
        fw::Application::PumpPending();

        auto after = CardSnapshot();
        if (c.controlId != 0) {
            // The expected values stand in for the changed control only, and every other control
            // must be unchanged.
            for (auto& entry : before)
                if (entry.first == c.controlId) entry.second = expected;
        }
        EXPECT_EQ(after, before);
        // The equalizer key flips the flag exactly once, and every other key leaves it as it was.
        EXPECT_EQ(sim::SimulatedDriverState().eqEnabled, c.effect == Effect::kEqualizer ? !eqBefore : eqBefore);
        if (c.effect == Effect::kSpeakers) {
            // The configuration was 0 before the key, so its low byte must now be exactly the
            // speaker code.
            EXPECT_EQ(sim::SimulatedDriverState().speakerConfig & 0xFF, static_cast<DWORD>(c.argument));
        } else if (c.effect != Effect::kEqualizer) {
            // Keys without a driver feature send the driver nothing.
            EXPECT_TRUE(sim::DriverRequestsOf(IOCTL_SF_COMMAND).empty());
            EXPECT_EQ(sim::SimulatedDriverState().speakerConfig, 0u);
        }
    }
}

TEST_F(HotKeyActionTest, VolumeStepsStopAtTheBoundsOfTheRange) {
    struct Case {
        int id;
        LONG left, right;
        LONG expectedLeft, expectedRight;
    } cases[] = {
        {0, 65535, 65535, 65535, 65535},                // up at the maximum stays there
        {0, 65000, 64000, 65535, 65535},                // 32 steps of 2047 do not reach 65535: the clamp does
        {0, 65535 - kStep, 100, 65535, 100 + kStep},    // each channel for itself
        {1, 0, 0, 0, 0},                                // down at the minimum stays there
        {1, 1000, 30000, 0, 30000 - kStep},             // no wrap below 0
    };
    // Control 1 is Master Volume on 5.1, with left and right channels. Key 0 steps it up and key 1
    // steps it down.
    StartCard(Edition::Quintor);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hot key " << c.id << " from " << c.left << "/" << c.right);
        // Each case starts from values set from outside, not from the result of the case before.
        SetFromOutside(1, {c.left, c.right});
        ApplyHotKey(Mixer(), c.id);
        EXPECT_EQ(CardValues(1), (std::vector<LONG>{c.expectedLeft, c.expectedRight}));
    }
}

// Stands in for the Playback page's check box: it hears the mixer's notice.
class MuteBox : public CMixerLink {
public:
    // Counts the mixer's change notices.
    int changes = 0;
    void OnMixerChange(DWORD, bool) override { ++changes; }
    // Always reports success, so the link does nothing else.
    bool Update(bool) override { return true; }
};

TEST_F(HotKeyActionTest, MuteToggleUnmutesAMutedLineAndItsControlsHearOfIt) {
    StartCard(Edition::Quintor);
    // Master Mute starts muted.
    SetFromOutside(2, {1});
    MuteBox box;
    ASSERT_TRUE(Mixer().AddListener(2, &box));
    ApplyHotKey(Mixer(), 2);
    fw::Application::PumpPending();
    EXPECT_EQ(CardValues(2), std::vector<LONG>{0});
    // At least one notice, since the test does not pin down how many the change makes.
    EXPECT_GE(box.changes, 1);
    bool muted = true;
    // The mixer's own value must agree with the card, not only the card itself.
    EXPECT_TRUE(Mixer().GetValue(2, muted));
    EXPECT_FALSE(muted);
    // A second press mutes the line again.
    ApplyHotKey(Mixer(), 2);
    EXPECT_EQ(CardValues(2), std::vector<LONG>{1});
    Mixer().RemoveListener(2, &box);
}

TEST_F(HotKeyActionTest, UnknownIdsChangeNothing) {
    StartCard(Edition::Quintor);
    const auto before = CardSnapshot();
    // Ids below 0 and past 34 change nothing and ask for no follow-up.
    for (int id : {-1, 35, 1000}) EXPECT_EQ(ApplyHotKey(Mixer(), id), HotKeyFollowUp::kNone);
    EXPECT_EQ(CardSnapshot(), before);
}

}  // namespace
