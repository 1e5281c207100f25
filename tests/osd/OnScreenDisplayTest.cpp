// The on-screen display after a global hot key: what it says for every key of
// both editions, the bar it draws, that it never takes the focus, its fade,
// its switch, its place on a second monitor and what it costs over many keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "CardFixture.h"
#include "GuiObjectCount.h"
#include "MessagePump.h"
#include "OsdRig.h"
#include "app/HotKeyActions.h"
#include "app/OnScreenDisplay.h"
#include "app/OsdContent.h"
#include "driver/OsdSwitch.h"
#include "framework/ResourceChain.h"

namespace {

using sim::Edition;
using namespace osdtest;

constexpr Edition Q = Edition::Quintor;
constexpr Edition B = Edition::Brava;
constexpr DWORD kMasterVolume = 1;
constexpr LONG kVolumeMaximum = 0xFFFF;

// ---- What the display says, for every key of both editions ---------------

struct ContentCase {
    Edition edition;
    int id;
    bool shows;
    OsdKind kind;
    const char* name;
    const char* value;  // null: a level, its percentage read from the card
    DWORD volumeId;     // the volume control of a level
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << (c.edition == Q ? "5.1" : "Brava") << " hot key " << c.id << " (" << c.name << ")";
}

constexpr OsdKind L = OsdKind::kLevel;
constexpr OsdKind S = OsdKind::kSwitch;
constexpr OsdKind C = OsdKind::kChoice;

const ContentCase kContentCases[] = {
    // 5.1 edition; the card starts unmuted except the microphone
    {Q, 0, true, L, "Master", nullptr, 1},   {Q, 1, true, L, "Master", nullptr, 1},
    {Q, 2, true, S, "Master", "Muted", 0},   {Q, 3, true, L, "Front", nullptr, 7},
    {Q, 4, true, L, "Front", nullptr, 7},    {Q, 5, true, S, "Front", "Muted", 0},
    {Q, 6, true, L, "Rear", nullptr, 9},     {Q, 7, true, L, "Rear", nullptr, 9},
    {Q, 8, true, S, "Rear", "Muted", 0},     {Q, 9, true, L, "Subwoofer", nullptr, 11},
    {Q, 10, true, L, "Subwoofer", nullptr, 11}, {Q, 11, true, S, "Subwoofer", "Muted", 0},
    {Q, 12, true, L, "Center", nullptr, 13}, {Q, 13, true, L, "Center", nullptr, 13},
    {Q, 14, true, S, "Center", "Muted", 0},  {Q, 15, true, S, "Wave", "Muted", 0},
    {Q, 16, true, S, "Synth", "Muted", 0},   {Q, 17, true, S, "Aux", "Muted", 0},
    {Q, 18, true, S, "Line", "Muted", 0},    {Q, 19, true, S, "CD", "Muted", 0},
    {Q, 20, true, S, "Mic", "Sound on", 0},  {Q, 21, true, S, "S/PDIF In", "Muted", 0},
    {Q, 22, true, S, "Microphone boost", "On", 0},
    {Q, 23, true, C, "Recording source", "Line", 0}, {Q, 24, true, C, "Recording source", "CD", 0},
    {Q, 25, true, C, "Recording source", "Aux", 0},  {Q, 26, true, C, "Recording source", "Mic", 0},
    {Q, 27, true, C, "Recording source", "Mix", 0},
    {Q, 29, true, C, "Speakers", "Headphones", 0},   {Q, 30, true, C, "Speakers", "Two speakers", 0},
    {Q, 31, true, C, "Speakers", "Four speakers", 0}, {Q, 32, true, C, "Speakers", "5.1 (six speakers)", 0},
    {Q, 33, false, S, "load preset", nullptr, 0},    {Q, 34, false, S, "save preset", nullptr, 0},
    // Brava edition
    {B, 0, true, L, "Master", nullptr, 1},   {B, 1, true, L, "Master", nullptr, 1},
    {B, 2, true, S, "Master", "Muted", 0},   {B, 3, true, L, "Front", nullptr, 7},
    {B, 5, true, S, "Front", "Muted", 0},    {B, 7, true, L, "Rear", nullptr, 9},
    {B, 8, true, S, "Rear", "Muted", 0},     {B, 9, false, S, "no slot 3", nullptr, 0},
    {B, 12, false, S, "no slot 4", nullptr, 0}, {B, 14, false, S, "no slot 4", nullptr, 0},
    {B, 15, true, S, "Wave", "Muted", 0},    {B, 16, true, S, "Synth", "Muted", 0},
    {B, 17, true, S, "Aux", "Muted", 0},     {B, 18, true, S, "Line", "Muted", 0},
    {B, 19, true, S, "CD", "Muted", 0},      {B, 20, true, S, "Mic", "Sound on", 0},
    {B, 21, true, S, "S/PDIF In", "Muted", 0}, {B, 22, true, S, "Microphone boost", "On", 0},
    {B, 23, true, C, "Recording source", "Line", 0}, {B, 27, true, C, "Recording source", "Mix", 0},
    {B, 29, false, S, "no headphones key", nullptr, 0}, {B, 30, true, C, "Speakers", "Two speakers", 0},
    {B, 31, true, C, "Speakers", "Four speakers", 0},   {B, 32, false, S, "no six speakers", nullptr, 0},
    {B, 33, false, S, "load preset", nullptr, 0},
};

class OsdContentTest : public CardFixture, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(OsdContentTest, SaysWhatTheKeyDidToTheCard) {
    const ContentCase& c = GetParam();
    StartCard(c.edition);
    ::ApplyHotKey(Mixer(), c.id);
    const std::optional<OsdContent> content = DescribeHotKeyResult(Mixer(), c.id, fw::Resources());
    ASSERT_EQ(content.has_value(), c.shows);
    if (!c.shows) return;
    EXPECT_EQ(content->name, c.name);
    EXPECT_EQ(content->kind, c.kind);
    if (c.value != nullptr) {
        EXPECT_EQ(content->value, c.value);
        return;
    }
    // The louder channel of the card's value, as a share of its range.
    const std::vector<LONG> values = CardValues(c.volumeId);
    ASSERT_FALSE(values.empty());
    const double level = double(*std::max_element(values.begin(), values.end())) / kVolumeMaximum;
    EXPECT_NEAR(content->level, level, 1e-9);
    EXPECT_EQ(content->value, std::to_string(std::lround(level * 100)) + "%");
}

INSTANTIATE_TEST_SUITE_P(BothEditions, OsdContentTest, ::testing::ValuesIn(kContentCases));

class OsdEqualizerTest : public CardFixture {};

TEST_F(OsdEqualizerTest, KeyTellsTheStateItSwitchedTo) {
    StartCard(Q);
    const bool wasOn = Mixer().Equalizer().GetEqEnabled() != 0;
    for (const char* expected : {wasOn ? "Off" : "On", wasOn ? "On" : "Off"}) {
        ::ApplyHotKey(Mixer(), 28);
        const std::optional<OsdContent> content = DescribeHotKeyResult(Mixer(), 28, fw::Resources());
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(content->name, "Equalizer");
        EXPECT_EQ(content->kind, OsdKind::kSwitch);
        EXPECT_EQ(content->value, expected);
    }
}

TEST(OsdPercentText, TranslationsGiveOnlyTheNumberAndTheSign) {
    struct Case {
        const char* format;
        double level;
        const char* text;
    };
    const Case cases[] = {
        {"%d%%", 0.456, "46%"},  {"%d %%", 1.0, "100 %"}, {"%d%%", 0.0, "0%"},
        {"%d%%", 1.7, "100%"},   {"", 0.5, "50%"},        {"%s%n%d", 0.25, "%s%n25"},
    };
    for (const Case& c : cases) EXPECT_EQ(PercentText(c.format, c.level), c.text) << c.format;
}

TEST(OsdPlacement, BottomCentreInsideTheWorkArea) {
    struct Case {
        RECT area;
        SIZE size;
        RECT expected;
    };
    const Case cases[] = {
        // the primary monitor above a taskbar, a second one to its right, one to its left
        {{0, 0, 1024, 738}, {300, 80}, {362, 594, 662, 674}},
        {{1024, 0, 2304, 1024}, {300, 80}, {1514, 880, 1814, 960}},
        {{-1280, 100, 0, 1124}, {300, 80}, {-790, 980, -490, 1060}},
        // too small for the distance from the bottom: kept inside
        {{0, 0, 400, 100}, {300, 80}, {50, 20, 350, 100}},
        // too small altogether: from its top left corner
        {{500, 500, 700, 560}, {300, 80}, {500, 500, 800, 580}},
    };
    for (const Case& c : cases) {
        const RECT place = PlaceOnScreenDisplay(c.area, c.size);
        EXPECT_EQ(place.left, c.expected.left);
        EXPECT_EQ(place.top, c.expected.top);
        EXPECT_EQ(place.right, c.expected.right);
        EXPECT_EQ(place.bottom, c.expected.bottom);
    }
}

// ---- The display as a window ----------------------------------------------

class OsdWindowTest : public CardFixture {
protected:
    void SetUp() override {
        COsdSwitch().SetOn(true);
        StartCard(Q);
    }
    void TearDown() override {
        sheet_.reset();
        other_.reset();
        fw::Application::PumpPending();
    }
    CQVP4Sheet& Sheet(int show = SW_HIDE) {
        if (!sheet_) {
            other_ = std::make_unique<OtherProgram>();
            sheet_ = MakeSheet(Mixer(), show);
            // The program in front has the screen again.
            ::SetForegroundWindow(other_->Window());
            ::SetFocus(other_->Edit());
            fw::Application::PumpPending();
        }
        return *sheet_;
    }
    COnScreenDisplay& Display() { return Sheet().OnScreenDisplay(); }
    // Sets the master volume as another program would.
    void SetMaster(LONG value) { SetFromOutside(kMasterVolume, {value, value}); }
    // The filled length of the level bar, read from the picture's middle row.
    int FilledPixels() {
        const Picture picture = Capture(Display().Handle());
        const RECT bar = Display().Layout().bar;
        const int y = (bar.top + bar.bottom) / 2;
        const std::uint32_t groove = AsPixel(Sheet().Color(clrCtrlDark));
        int filled = 0;
        for (int x = bar.left; x < bar.right; ++x) filled += picture.At(x, y) != groove ? 1 : 0;
        return filled;
    }
    // Lets the timers run until the display is gone; the lowest alpha seen on the way.
    BYTE WaitUntilGone(DWORD limit) {
        BYTE lowest = 255;
        const DWORD start = ::GetTickCount();
        while (Display().IsShown() && ::GetTickCount() - start < limit) {
            fwtest::PumpFor(20);
            BYTE alpha = 0;
            DWORD flags = 0;
            if (Display().IsShown() && ::GetLayeredWindowAttributes(Display().Handle(), nullptr, &alpha, &flags))
                lowest = std::min(lowest, alpha);
        }
        return lowest;
    }

    std::unique_ptr<OtherProgram> other_;
    std::unique_ptr<fw::Scoped<CQVP4Sheet>> sheet_;
};

TEST_F(OsdWindowTest, VolumeKeyShowsNameAndABarFilledToTheValue) {
    CQVP4Sheet& sheet = Sheet();
    struct Case {
        LONG start;
        int id;
        LONG after;  // 65535 / 32 = 2047 a step
    };
    const Case cases[] = {{0, 1, 0}, {0, 0, 2047}, {30000, 0, 32047}, {40000, 1, 37953}, {65000, 0, 65535}};
    for (const Case& c : cases) {
        SetMaster(c.start);
        PressHotKey(sheet, c.id);
        ASSERT_EQ(CardValues(kMasterVolume), (std::vector<LONG>{c.after, c.after}));
        ASSERT_TRUE(Display().IsShown());
        const double level = double(c.after) / kVolumeMaximum;
        EXPECT_EQ(WindowText(Display().Handle()), "Master: " + std::to_string(std::lround(level * 100)) + "%");
        const RECT bar = Display().Layout().bar;
        const int width = bar.right - bar.left;
        ASSERT_GT(width, 100);
        EXPECT_NEAR(FilledPixels(), width * level, 1.0) << "after " << c.after;
    }
}

TEST_F(OsdWindowTest, NeverTakesTheFocusOrTheKeyboard) {
    for (int show : {SW_HIDE, SW_MINIMIZE}) {
        sheet_.reset();
        CQVP4Sheet& sheet = Sheet(show);
        ASSERT_EQ(::GetForegroundWindow(), other_->Window());
        ASSERT_EQ(::GetFocus(), other_->Edit());
        PressHotKey(sheet, 2);
        fw::Application::PumpPending();
        HWND display = Display().Handle();
        ASSERT_TRUE(Display().IsShown()) << "sheet shown with " << show;
        EXPECT_EQ(::GetForegroundWindow(), other_->Window());
        EXPECT_EQ(::GetActiveWindow(), other_->Window());
        EXPECT_EQ(::GetFocus(), other_->Edit());
        // Topmost, clicks pass through, no taskbar button, never activated, layered.
        const LONG_PTR ex = ::GetWindowLongPtrA(display, GWL_EXSTYLE);
        for (LONG_PTR bit : std::initializer_list<LONG_PTR>{WS_EX_TOPMOST, WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW, WS_EX_NOACTIVATE, WS_EX_LAYERED})
            EXPECT_EQ(ex & bit, bit);
        EXPECT_EQ(::SendMessageA(display, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
        EXPECT_EQ(::GetWindow(display, GW_OWNER), nullptr);
        EXPECT_FALSE(::IsWindowVisible(sheet.Handle()) && show == SW_HIDE);
    }
}

TEST_F(OsdWindowTest, RepeatedKeysUpdateTheSameWindowThenItFades) {
    CQVP4Sheet& sheet = Sheet();
    SetMaster(30000);
    PressHotKey(sheet, 0);
    HWND first = Display().Handle();
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(first, nullptr, &alpha, &flags));
    EXPECT_EQ(flags & LWA_ALPHA, DWORD{LWA_ALPHA});
    EXPECT_LT(alpha, 255);  // translucent
    EXPECT_GT(alpha, 90);
    const BYTE full = alpha;
    // A second key within the time: the same window, the new line and value.
    fwtest::PumpFor(300);
    const DWORD lastKey = ::GetTickCount();
    PressHotKey(sheet, 5);
    EXPECT_EQ(Display().Handle(), first);
    EXPECT_TRUE(Display().IsShown());
    EXPECT_EQ(WindowText(first), "Front: Muted");
    // Shown for a while after the last key (when this busy machine lets the
    // test look in time), then faded out and gone.
    fwtest::PumpFor(800);
    if (::GetTickCount() - lastKey < COnScreenDisplay::kHoldMilliseconds) EXPECT_TRUE(Display().IsShown());
    const BYTE lowest = WaitUntilGone(10000);
    EXPECT_FALSE(Display().IsShown());
    EXPECT_LT(lowest, full);
    EXPECT_TRUE(::IsWindow(first));
}

TEST_F(OsdWindowTest, ShowsOnlyForHotKeysAndWhileSwitchedOn) {
    CQVP4Sheet& sheet = Sheet();
    // Another program changes the card: nothing to show.
    SetMaster(12345);
    fwtest::PumpFor(50);
    EXPECT_FALSE(Display().IsShown());
    // Switched off: a key changes the card and shows nothing.
    ASSERT_TRUE(COsdSwitch().SetOn(false));
    PressHotKey(sheet, 0);
    EXPECT_EQ(CardValues(kMasterVolume)[0], 12345 + 2047);
    EXPECT_FALSE(Display().IsShown());
    // On again: the next key shows; off while it shows: the next key takes it away.
    ASSERT_TRUE(COsdSwitch().SetOn(true));
    PressHotKey(sheet, 0);
    EXPECT_TRUE(Display().IsShown());
    ASSERT_TRUE(COsdSwitch().SetOn(false));
    PressHotKey(sheet, 1);
    EXPECT_FALSE(Display().IsShown());
    // The preset keys' dialogs show themselves.
}

TEST_F(OsdWindowTest, FollowsTheSheetsSchemeAndTranslucency) {
    CQVP4Sheet& sheet = Sheet();
    sheet.SetColor(clrFace, RGB(0, 0, 128));
    sheet.SetStyle(COOL_TRANSLUCENT | COOL_AUTOSHADES);  // no reflections: a flat face
    sheet.SetOpacity(150);
    PressHotKey(sheet, 2);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(Display().Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 150);
    const Picture picture = Capture(Display().Handle());
    // Inside the frame, away from the text: the sheet's face colour.
    EXPECT_EQ(picture.At(picture.width - 4, picture.height - 4), AsPixel(RGB(0, 0, 128)));
}

TEST_F(OsdWindowTest, StaysInsideTheWorkAreaOfTheForegroundWindowsMonitor) {
    CQVP4Sheet& sheet = Sheet();
    // Two monitors side by side; the program in front is on the second.
    const RECT primary{0, 0, 1024, 738};
    const RECT second{1024, 0, 2304, 984};
    std::vector<HWND> asked;
    Display().SetWorkAreaFinder([&](HWND window, RECT& area) {
        asked.push_back(window);
        area = window == other_->Window() ? second : primary;
        return true;
    });
    PressHotKey(sheet, 0);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), other_->Window());
    RECT shown{};
    ::GetWindowRect(Display().Handle(), &shown);
    EXPECT_GE(shown.left, second.left);
    EXPECT_LE(shown.right, second.right);
    EXPECT_GE(shown.top, second.top);
    EXPECT_LE(shown.bottom, second.bottom);
    EXPECT_NEAR((shown.left + shown.right) / 2, (second.left + second.right) / 2, 1);
    EXPECT_GT(shown.top, (second.top + second.bottom) / 2);  // the lower half
}

TEST_F(OsdWindowTest, ObjectCountsStayFlatOverAThousandKeys) {
    CQVP4Sheet& sheet = Sheet();
    SetMaster(30000);
    PressHotKey(sheet, 0);
    PressHotKey(sheet, 2);
    fw::Application::PumpPending();
    const int gdi = fwtest::GdiObjectCount();
    const int windows = fwtest::ThreadWindowCount();
    const int keys[] = {0, 1, 2, 22, 27, 23};
    for (int i = 0; i < 1000; ++i) {
        PressHotKey(sheet, keys[i % 6]);
        if (i % 50 == 0) fw::Application::PumpPending();
    }
    fw::Application::PumpPending();
    EXPECT_TRUE(Display().IsShown());
    EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
}

}  // namespace
