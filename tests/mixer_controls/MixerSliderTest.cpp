// The mixer slider: its layouts, the balance rule both ways, the failure
// paths, the second-click reset and the meter in the groove, on the test
// device; and following the shared card when the card tool changes it.
#include <commctrl.h>

#include "ControlFixture.h"
#include "mixer/MixerSliderEx.h"

namespace mixtest {
namespace {

using Slider = fw::Scoped<CMixerSliderEx>;

// Each test builds its own sliders on the fixture's mixer. The `other` handle changes controls the
// way a second program would, so the sliders learn of the change only through the message that
// `PumpFor` delivers.
class SliderTest : public PrivateCard {
protected:
    // A slider window of 35 x `height` pixels bound to the named control.
    void Make(Slider& slider, int height = 200) {
        // The rectangle is 35 pixels wide and `height` tall. Every layout rectangle in the tests
        // below is measured inside it.
        ASSERT_TRUE(slider.Create("Test", WS_CHILD | WS_VISIBLE, RECT{10, 10, 45, 10 + height}, host.Handle(), 1000));
        // A null main slider would mean binding failed, and the tests dereference it without
        // checking, so this is asserted first.
        ASSERT_NE(slider.MainSlider(), nullptr);
    }
    // Another program sets the control; the change message arrives.
    void SetFromOutside(const char* name, DWORD left, DWORD right) {
        ASSERT_TRUE(other.SetValue(Id(name), left, right));
        // Without the pump, the change message would not yet have reached the slider, and `Pos()`
        // would still show the old value.
        PumpFor(30);
    }
    // `GetWindowRect` gives screen coordinates. Mapping both corners into the parent's client area
    // makes the result comparable with the layout table. `r` starts zeroed, so a failed call
    // yields an empty rectangle.
    static RECT RectIn(HWND child, HWND parent) {
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
};

// In every layout the main slider has 32 steps (0 to 31) and control ID 789. The second slider,
// when there is one, has ID 790.
TEST_F(SliderTest, LayoutsFollowTheChannelsAndTheChosenForm) {
    struct Case {
        const char* control;
        bool separate;
        RECT main;
        bool second;
        DWORD secondStyle;
        RECT secondRect;
        int secondMin, secondMax;
    };
    // 35 x 200 pixels; 32 steps.
    const Case cases[] = {
        {"Mono Volume", false, {0, 1, 35, 199}, false, 0, {}, 0, 0},
        {"Master Volume", false, {0, 1, 35, 178}, true, CMixerSliderEx::kBalanceStyle, {0, 179, 35, 199}, -31, 31},
        {"Master Volume", true, {0, 1, 17, 199}, true, CMixerSliderEx::kVerticalStyle, {17, 1, 35, 199}, 0, 31},
    };
    // `SCOPED_TRACE` names the case, because two cases share "Master Volume" and differ only in
    // the separate flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.separate ? " separate" : ""));
        const DWORD id = Id(c.control);
        Slider slider(&mixer, LineOf(mixer, id), id, 0, c.separate);
        Make(slider);
        EXPECT_TRUE(::GetWindowLongA(slider.Handle(), GWL_STYLE) & WS_CLIPCHILDREN);
        CAudioSlider& main = *slider.MainSlider();
        EXPECT_EQ(main.ControlId(), 789);
        // `WS_DISABLED` is masked out, so the style check holds whether or not the control is
        // greyed.
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(main.Handle(), GWL_STYLE)) & ~WS_DISABLED,
                  CMixerSliderEx::kVerticalStyle);
        const RECT m = RectIn(main.Handle(), slider.Handle());
        EXPECT_TRUE(::EqualRect(&m, &c.main)) << m.left << "," << m.top << "," << m.right << "," << m.bottom;
        EXPECT_EQ(main.RangeMin(), 0);
        EXPECT_EQ(main.RangeMax(), 31);
        // The split meter is expected only in the balance layout, where one groove serves a stereo
        // control.
        EXPECT_EQ((main.Options() & CAudioSlider::kSplitMeter) != 0, c.second && !c.separate);
        ASSERT_EQ(slider.SecondSlider() != nullptr, c.second);
        // The mono case has no second slider, so the checks of its rectangle and range are
        // skipped.
        if (!c.second) continue;
        CAudioSlider& second = *slider.SecondSlider();
        EXPECT_EQ(second.ControlId(), 790);
        EXPECT_EQ(static_cast<DWORD>(::GetWindowLongA(second.Handle(), GWL_STYLE)), c.secondStyle);
        const RECT s = RectIn(second.Handle(), slider.Handle());
        EXPECT_TRUE(::EqualRect(&s, &c.secondRect)) << s.left << "," << s.top << "," << s.right << "," << s.bottom;
        EXPECT_EQ(second.RangeMin(), c.secondMin);
        EXPECT_EQ(second.RangeMax(), c.secondMax);
    }
}

TEST_F(SliderTest, TheAppletsSliderKeepsTwoPixelsOffTheEdges) {
    const DWORD id = Id("Master Volume");
    Slider slider;
    slider.SetVariant(CMixerSliderEx::Variant::Applet);
    ASSERT_TRUE(slider.Create("Test", WS_CHILD | WS_VISIBLE, RECT{10, 10, 45, 210}, host.Handle(), 1000));
    // The Applet variant can be created without a control. Its sliders appear only after `Attach`.
    EXPECT_EQ(slider.MainSlider(), nullptr);  // unbound: no sliders
    ASSERT_TRUE(slider.Attach(&mixer, LineOf(mixer, id), id));
    const RECT main = RectIn(slider.MainSlider()->Handle(), slider.Handle());
    const RECT balance = RectIn(slider.SecondSlider()->Handle(), slider.Handle());
    // The main slider runs from 2 to 176 and the balance slider from 178 to 198. That leaves 2
    // pixels at the top, 2 at the bottom and a 2-pixel gap between them.
    EXPECT_EQ(main.top, 2);
    EXPECT_EQ(main.bottom, 176);
    EXPECT_EQ(balance.top, 178);
    EXPECT_EQ(balance.bottom, 198);
}

TEST_F(SliderTest, BalanceLayoutShowsAndWritesTheBalanceRule) {
    const DWORD id = Id("Master Volume");
    Slider slider(&mixer, LineOf(mixer, id), id);
    Make(slider);
    CAudioSlider& volume = *slider.MainSlider();
    CAudioSlider& balance = *slider.SecondSlider();

    // Left at full scale, right at half: volume at the top, the balance
    // halfway to the left end.
    SetFromOutside("Master Volume", 65535, 32767);
    // Position 0 is the top of the scale, so the louder channel (65535) sets the volume.
    EXPECT_EQ(volume.Pos(), 0);
    EXPECT_EQ(balance.Pos(), -15);

    // Both channels at 0: the volume at the bottom, the balance stays.
    SetFromOutside("Master Volume", 0, 0);
    // With both channels at 0 no ratio can be taken, so the test expects the last balance (-15) to
    // be kept.
    EXPECT_EQ(volume.Pos(), 31);
    EXPECT_EQ(balance.Pos(), -15);

    // The balance slider moved by the user to its right end: left 0, right
    // the larger value.
    SetFromOutside("Master Volume", 0xC000, 0x8000);
    balance.Send(WM_KEYDOWN, VK_END);
    balance.Send(WM_KEYUP, VK_END);
    // The louder of the two values (0xC000) stays as the volume and goes to the right channel,
    // while the left channel is cut to 0.
    EXPECT_EQ(Values("Master Volume"), (std::vector<LONG>{0, 0xC000}));

    // The volume slider moved by the user: span x (R - p) / R, with the
    // balance of the balance slider (at its right end: left 0).
    balance.SetPos(-10);
    volume.SetPos(8);
    volume.Send(WM_KEYDOWN, VK_DOWN);  // to 9
    volume.Send(WM_KEYUP, VK_DOWN);
    // The volume goes down one step to 9: 65535 × 22 / 31 = 46508.7, which integer division turns
    // into 46508.
    const DWORD expected = 65535u * (31 - 9) / 31;  // 46508
    // A balance of -10 leans left, so the left channel keeps the full 46508 and the right is
    // scaled by 21/31: 31505.4 + 0.5, truncated, is 31505.
    const DWORD right = static_cast<DWORD>(std::trunc((1 - 10.0 / 31) * expected + 0.5));
    EXPECT_EQ(Values("Master Volume"), (std::vector<LONG>{static_cast<LONG>(expected), static_cast<LONG>(right)}));
}

TEST_F(SliderTest, SeparateChannelsWriteAndFollowEachChannel) {
    const DWORD id = Id("Master Volume");
    Slider slider(&mixer, LineOf(mixer, id), id, 0, true);
    Make(slider);
    CAudioSlider& left = *slider.MainSlider();
    CAudioSlider& right = *slider.SecondSlider();
    // 2114 × 21 is 21 steps above the bottom, so the right slider is expected at 31 − 21 = 10.
    SetFromOutside("Master Volume", 65535, 2114 * 21);
    EXPECT_EQ(left.Pos(), 0);
    EXPECT_EQ(right.Pos(), 10);

    right.SetPos(30);
    // No key-up follows here; the check below expects the key-down alone to have written the
    // value. Position 29 gives 65535 × 2 / 31 = 4228 for the right channel, and the left stays at
    // 65535.
    right.Send(WM_KEYDOWN, VK_UP);  // to 29
    // span x (R - p) / R: the top is the control's maximum.
    EXPECT_EQ(Values("Master Volume"), (std::vector<LONG>{65535, 65535 * 2 / 31}));
}

TEST_F(SliderTest, MonoWritesSpanTimesPositionsFromTheBottomOverRange) {
    const DWORD id = Id("Mono Volume");
    Slider slider(&mixer, LineOf(mixer, id), id);
    Make(slider);
    CAudioSlider& main = *slider.MainSlider();
    // 0x8000 / 2114 is 15 in integer division, so the thumb starts at position 16.
    EXPECT_EQ(main.Pos(), 31 - 0x8000 / 2114);
    // Home moves to position 0 and writes the full 65535. End moves to position 31 and writes 0.
    main.Send(WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(Values("Mono Volume"), (std::vector<LONG>{65535}));
    main.Send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(Values("Mono Volume"), (std::vector<LONG>{0}));
}

TEST_F(SliderTest, FailurePathsLeaveThePositionsAlone) {
    // A control that cannot be found: no sliders.
    {
        // Neither this line ID nor control 4711 exists on the test device. The window is still
        // created, but it gets no child windows and `Init` reports failure.
        Slider missing(&mixer, 0xFFFF0000, 4711);
        ASSERT_TRUE(missing.Create("Test", WS_CHILD | WS_VISIBLE, RECT{0, 0, 35, 200}, host.Handle(), 1000));
        EXPECT_EQ(missing.MainSlider(), nullptr);
        EXPECT_EQ(::GetWindow(missing.Handle(), GW_CHILD), nullptr);
        EXPECT_FALSE(missing.Init());
    }
    // Bounds maximum equal to minimum.
    {
        const DWORD id = Id("Flat Volume");
        Slider flat(&mixer, LineOf(mixer, id), id);
        Make(flat);
        const int before = flat.MainSlider()->Pos();
        // For a control whose bounds are equal, `Update` must fail before it moves the thumb.
        EXPECT_FALSE(flat.Update(true));
        EXPECT_EQ(flat.MainSlider()->Pos(), before);
    }
    // A meter that cannot be found is detached.
    {
        const DWORD id = Id("Mono Volume");
        Slider slider(&mixer, LineOf(mixer, id), id, 4711);
        Make(slider);
        EXPECT_FALSE(slider.MeterAttached());
        // With the meter not found, the slider keeps its 32 steps instead of one position per
        // pixel.
        EXPECT_EQ(slider.MainSlider()->RangeMax(), 31);
    }
}

// A meter gives one position per pixel; on a control of fewer values than
// positions (0 to 100 under some 147 positions) span / R is 0: moving the
// thumb must still write span x (R - p) / R, and a value from outside must
// still move the thumb.
TEST_F(SliderTest, MorePositionsThanValuesStillWriteAndFollow) {
    const DWORD id = Id("Fine Volume");
    for (bool separate : {false, true}) {
        SCOPED_TRACE(separate ? "separate" : "balance");
        Slider fine(&mixer, LineOf(mixer, id), id, Id("Fine Peak Meter"), separate);
        // The balance layout gets a taller window because the balance slider takes room below the
        // main one. This gives both layouts more than 100 positions.
        Make(fine, separate ? 148 : 170);
        CAudioSlider& main = *fine.MainSlider();
        const int range = main.RangeMax();
        ASSERT_GT(range, 100);
        // A centred balance makes the two channels equal, so both are expected to hold the same
        // value.
        if (!separate) fine.SecondSlider()->SetPos(0);
        main.SetPos(range / 2 - 1);
        main.Send(WM_KEYDOWN, VK_DOWN);  // to range / 2
        main.Send(WM_KEYUP, VK_DOWN);
        // For a range of 147, for example, 100 × (147 − 73) / 147 = 50, which is not 0.
        const LONG expected = static_cast<LONG>(100 * (range - range / 2) / range);
        ASSERT_GT(expected, 0);
        EXPECT_EQ(Values("Fine Volume")[0], expected);
        if (!separate) {
            EXPECT_EQ(Values("Fine Volume")[1], expected);
        }

        SetFromOutside("Fine Volume", 25, 25);
        EXPECT_TRUE(fine.Update(true));
        // The value is rounded to the nearest position. For a range of 147, (25 × 147 + 50) / 100
        // = 37, which puts the thumb at 110.
        EXPECT_EQ(main.Pos(), range - (25 * range + 50) / 100);
        SetFromOutside("Fine Volume", 100, 100);
        EXPECT_EQ(main.Pos(), 0);
    }
}

TEST_F(SliderTest, ASecondQuickClickPutsTheThumbBackWhereBindingFoundIt) {
    const DWORD id = Id("Mono Volume");
    Slider slider(&mixer, LineOf(mixer, id), id);
    Make(slider);
    CAudioSlider& main = *slider.MainSlider();
    // The position found when binding, 16 for 0x8000, is the one a quick second click returns to.
    const int bound = main.Pos();
    ASSERT_EQ(main.DefaultPosition(), bound);

    ASSERT_TRUE(other.SetValue(id, DWORD{2114 * 30}));
    PumpFor(30);
    // 2114 × 30 is 30 steps up, which is position 1.
    ASSERT_EQ(main.Pos(), 1);
    const RECT thumb = main.ThumbRect();
    // Clicking the thumb's centre means the clicks land on the thumb itself and not on the track
    // beside it.
    const LPARAM at = MAKELPARAM((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    for (int click = 0; click < 2; ++click) {
        main.Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        main.Send(WM_LBUTTONUP, 0, at);
    }
    EXPECT_EQ(main.Pos(), bound);
    // Returning to position 16 also writes 2114 × 15 = 31710 to the card.
    EXPECT_EQ(Values("Mono Volume"), (std::vector<LONG>{static_cast<LONG>(2114 * (31 - bound))}));

    // A new description makes the position then the one to go back to.
    ASSERT_TRUE(other.SetValue(id, DWORD{2114 * 20}));
    // `Notify` with true re-reads the description. At 2114 × 20 the thumb is at 11, which becomes
    // the new default.
    mixer.Notify(id, true);
    EXPECT_EQ(main.Pos(), 11);
    EXPECT_EQ(main.DefaultPosition(), 11);
}

TEST_F(SliderTest, MeterBarsRiseInOnePollAndFallFourPositionsAPoll) {
    struct Case {
        const char* volume;
        const char* meter;
        bool stereo;
    };
    for (const Case c : {Case{"Master Volume", "Master Peak Meter", true}, Case{"Mono Volume", "Mono Peak Meter", false}}) {
        SCOPED_TRACE(c.volume);
        const DWORD id = Id(c.volume), meter = Id(c.meter);
        Slider slider(&mixer, LineOf(mixer, id), id, meter);
        Make(slider);
        CAudioSlider& main = *slider.MainSlider();
        EXPECT_TRUE(::GetWindowLongA(main.Handle(), GWL_STYLE) & TBS_ENABLESELRANGE);
        EXPECT_TRUE(main.Options() & CAudioSlider::kMeterToggle);
        // With a meter, the range follows the groove's pixels instead of the 32 steps.
        ASSERT_EQ(main.RangeMax(), 199);  // one position per pixel
        ASSERT_EQ(main.LevelA(), 199);    // empty

        meters.readings[meter] = {32767, 16384};
        mixer.PollMeters();
        EXPECT_EQ(main.LevelA(), 0);
        // The right reading, 16384, gives 199 − 3260416 / 32767 = 199 − 99 = 100. A mono meter has
        // no second bar, so LevelB stays empty at 199.
        EXPECT_EQ(main.LevelB(), c.stereo ? 199 - 199 * 16384 / 32767 : 199);

        meters.readings[meter] = {0, 0};
        int polls = 0;
        // The limit of 1000 polls keeps a meter that never falls from hanging the test.
        while (main.LevelA() < 199 && polls < 1000) {
            mixer.PollMeters();
            ++polls;
            EXPECT_EQ(main.LevelA(), std::min(4 * polls, 199));
        }
        // Falling 4 positions a poll from 0 to 199 takes 199 / 4 = 49.75 polls, rounded up to 50.
        EXPECT_EQ(polls, 50);  // range / 4, rounded up
    }
}

TEST_F(SliderTest, SeparateChannelsShowTheRightMeterInTheSecondSlider) {
    const DWORD id = Id("Master Volume"), meter = Id("Master Peak Meter");
    Slider slider(&mixer, LineOf(mixer, id), id, meter, true);
    Make(slider);
    meters.readings[meter] = {0, 32767};
    mixer.PollMeters();
    // In the separate layout the left bar stays empty because the left reading is 0.
    EXPECT_EQ(slider.MainSlider()->LevelA(), 199);
    EXPECT_EQ(slider.SecondSlider()->LevelA(), 0);
    meters.readings[meter] = {0, 0};
    mixer.PollMeters();
    // One poll after the reading drops, the right bar has fallen 4 positions from full.
    EXPECT_EQ(slider.SecondSlider()->LevelA(), 4);
}

TEST_F(SliderTest, DestroyedOrReboundSlidersLeaveNoRegistration) {
    const DWORD volume = Id("Master Volume"), meter = Id("Master Peak Meter"), mono = Id("Mono Volume");
    {
        Slider slider(&mixer, LineOf(mixer, volume), volume, meter);
        Make(slider);
        EXPECT_NE(mixer.ChangeListeners().Find(volume), nullptr);
        EXPECT_NE(mixer.MeterTimer(), 0u);
        // Rebinding drops the old control and the meter.
        ASSERT_TRUE(slider.Attach(&mixer, LineOf(mixer, mono), mono));
        EXPECT_EQ(mixer.ChangeListeners().Find(volume), nullptr);
        EXPECT_EQ(mixer.MeterListeners().Find(meter), nullptr);
        EXPECT_EQ(mixer.MeterTimer(), 0u);
        // The second slider is hidden, not destroyed, because the mono control needs none. Its
        // handle is still valid to query.
        EXPECT_FALSE(::IsWindowVisible(slider.SecondSlider()->Handle()));
    }
    // Destroying the slider at the end of the scope must remove its remaining registration for the
    // mono control.
    EXPECT_TRUE(mixer.ChangeListeners().Empty());
}

TEST_F(SliderTest, TheDisabledFlagGreysTheSlidersAtTheNextDescription) {
    const DWORD id = Id("Master Volume");
    Slider slider(&mixer, LineOf(mixer, id), id);
    Make(slider);
    EXPECT_TRUE(::IsWindowEnabled(slider.Handle()));
    MixerControlRecord* record = nullptr;
    ASSERT_TRUE(mixer.LookupControl(id, record));
    record->control.fdwControl |= CMixerSliderEx::kDisabledFlag;
    // `Notify` with false only refreshes the values, so the new flag has no effect yet.
    mixer.Notify(id, false);
    EXPECT_TRUE(::IsWindowEnabled(slider.Handle()));
    mixer.Notify(id, true);
    EXPECT_FALSE(::IsWindowEnabled(slider.Handle()));
    EXPECT_FALSE(::IsWindowEnabled(slider.MainSlider()->Handle()));
    EXPECT_FALSE(::IsWindowEnabled(slider.SecondSlider()->Handle()));
    // The flag is cleared again so that the record shared through `LookupControl` is back as it
    // was.
    record->control.fdwControl &= ~CMixerSliderEx::kDisabledFlag;
}

class SharedCardSlider : public SharedCard {};

TEST_F(SharedCardSlider, FollowsTheCardToolAsAnotherProgram) {
    const DWORD id = Id("Master Volume");
    ASSERT_EQ(id, 1u);
    fw::Scoped<CMixerSliderEx> slider(&mixer, 0xFFFF0000, id);
    ASSERT_TRUE(slider.Create("Test", WS_CHILD | WS_VISIBLE, RECT{0, 0, 35, 200}, host.Handle(), 1000));
    // The card tool runs as a separate process. Its change reaches this process only through the
    // shared card, which is why the pump below is longer.
    const ToolRun run = RunCardTool("set \"Master Volume\" 65535 32767");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    PumpFor(100);
    EXPECT_EQ(slider.MainSlider()->Pos(), 0);
    // These are the same values that the balance test expects for 65535 and 32767.
    EXPECT_EQ(slider.SecondSlider()->Pos(), -15);
}

}  // namespace
}  // namespace mixtest
