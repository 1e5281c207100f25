// The EQ page in the main sheet on a simulated card of this process: the band
// sliders and what the store and the driver receive, the preset box and its
// buttons through a preset's whole life, the refresh after a hot key and a
// preset file, and the band meters (timer, mapping, pixels, objects).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AppletSheetRig.h"
#include "FileContent.h"
#include "GuiObjectCount.h"
#include "PagesFixture.h"
#include "PixelCanvas.h"
#include "app/CurveHandOver.h"
#include "app/PresetFiles.h"
#include "driver/PropertyChannel.h"
#include "framework/ErrorText.h"
#include "framework/Format.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"
#include "resources/resource.h"
#include "mixer/MixerPresetSection.h"
#include "pages/EqCurveFile.h"
#include "pages/PageEq.h"
#include "sim/CardSetUp.h"
#include "sim/SimDriver.h"

namespace {

const std::string kEqualization = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization";
const std::string kBandKey = kEqualization + "\\48000\\10-Bands";
const std::string kCurrentSet = kBandKey + "\\CurrentSet";

constexpr int kFirstSlider = 1060;
constexpr int kFirstValue = 1087;
constexpr int kFirstFrequency = 1077;
constexpr int kEnable = 1076;
constexpr int kMeters = 1104;
constexpr int kAdd = 1100;
constexpr int kDelete = 1101;
constexpr int kSave = 1102;
constexpr int kRestore = 1103;
constexpr int kPresetBox = 1098;

class EqPageTest : public PagesFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim::ImportDriverInstallRegistry(true));
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override { fw::SetMessageBoxObserver(previousObserver_); }

    // The card with the equalizer and its meters switched as given, the
    // sheet shown on the EQ tab.
    void ShowEq(bool on, bool meters, sim::Edition edition = sim::Edition::Quintor) {
        testreg::WriteNumber(kEqualization, "EnableEQ", on ? 1 : 0);
        testreg::WriteNumber(kEqualization, "EnableEQPeakMeters", meters ? 1 : 0);
        StartPrivateCard(EditionCard(edition), edition);
        ShowSheet();
        ASSERT_NE(Sheet().PageIn(PageSlot::kEq), nullptr);
        ASSERT_TRUE(Sheet().SetActivePage(&Eq()));
        fw::Application::PumpPending();
    }
    CQVP4PageEQ& Eq() { return *static_cast<CQVP4PageEQ*>(Sheet().PageIn(PageSlot::kEq)); }
    HWND Item(int id) { return ::GetDlgItem(Eq().Handle(), id); }
    int Position(int band) { return static_cast<int>(::SendMessageA(Item(kFirstSlider + band), TBM_GETPOS, 0, 0)); }
    std::string Value(int band) { return TextOf(Item(kFirstValue + band)); }

    // The user moves band `band`'s thumb to `position`: the trackbar moves
    // and tells the page, as during a drag.
    void Drag(int band, int position, int code = TB_THUMBTRACK) {
        HWND slider = Item(kFirstSlider + band);
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        ::SendMessageA(Eq().Handle(), WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
                       reinterpret_cast<LPARAM>(slider));
    }
    // The user types `text` into the preset box.
    void Type(const std::string& text) {
        HWND box = Item(kPresetBox);
        ::SetWindowTextA(box, text.c_str());
        ::SendMessageA(Eq().Handle(), WM_COMMAND, MAKEWPARAM(kPresetBox, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box));
    }
    // The user picks `name` from the list.
    void Pick(const std::string& name) {
        HWND box = Item(kPresetBox);
        const LRESULT index = ::SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        ASSERT_GE(index, 0) << name;
        ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(Eq().Handle(), WM_COMMAND, MAKEWPARAM(kPresetBox, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    void Click(int id) {
        ::SendMessageA(Eq().Handle(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
    }
    // Clicks a push-like switch as the user does: its check state flips.
    void Toggle(int id) {
        ::SendMessageA(Item(id), BM_SETCHECK, Checked(Item(id)) ? BST_UNCHECKED : BST_CHECKED, 0);
        Click(id);
    }
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        HWND box = Item(kPresetBox);
        const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            names.emplace_back(text);
        }
        return names;
    }
    std::string Selected() {
        HWND box = Item(kPresetBox);
        const LRESULT index = ::SendMessageA(box, CB_GETCURSEL, 0, 0);
        if (index < 0) return "(none)";
        char text[128] = {};
        ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Add, Save, Restore and Delete enabled, as a string "ASRD" with '-' for disabled.
    std::string Buttons() {
        std::string state;
        const std::pair<int, char> buttons[] = {{kAdd, 'A'}, {kSave, 'S'}, {kRestore, 'R'}, {kDelete, 'D'}};
        for (const auto& [id, letter] : buttons) state += Enabled(Item(id)) ? letter : '-';
        return state;
    }
    static std::vector<signed char> Gains(const std::string& key) {
        const testreg::Stored stored = testreg::Read(key, "GainTable");
        return std::vector<signed char>(stored.data.begin(), stored.data.end());
    }
    static std::size_t Reloads() { return sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_EQ_RELOAD).size(); }
    // A fixed signal at the driver's band inputs, flat gains.
    static void FixedSignal(std::vector<DWORD> levels) {
        sim::DriverState& driver = sim::SimulatedDriverState();
        driver.eqSignalMoves = false;
        std::fill(driver.eqGains, driver.eqGains + sim::kDriverEqBands, 0);
        std::fill(driver.eqInputLevels, driver.eqInputLevels + sim::kDriverEqBands, 0);
        std::copy_n(levels.begin(), std::min<size_t>(levels.size(), sim::kDriverEqBands), driver.eqInputLevels);
    }

    std::vector<fw::MessageBoxRequest> boxes_;
    int answer_ = IDOK;

private:
    fw::MessageBoxObserver previousObserver_;
};

TEST_F(EqPageTest, OpensWithTheWorkingSetThePresetsAndTheSwitches) {
    testreg::WriteBinary(kCurrentSet, "GainTable", {5, 4, 2, 0xFF, 0xFE, 0, 2, 4, 5, 5});  // as "Rock"
    testreg::WriteString(kCurrentSet, "Name", "Rock");
    ShowEq(true, false);
    EXPECT_TRUE(Checked(Item(kEnable)));
    EXPECT_FALSE(Checked(Item(kMeters)));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Bass Boost", "Classical", "Flat", "Jazz", "Pop", "Rock"}));
    EXPECT_EQ(Selected(), "Rock");
    const int positions[] = {-50, -40, -20, 10, 20, 0, -20, -40, -50, -50};
    const char* values[] = {"5", "4", "2", "-1", "-2", "0", "2", "4", "5", "5"};
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(Position(band), positions[band]) << band;
        EXPECT_EQ(Value(band), values[band]) << band;
        EXPECT_EQ(::SendMessageA(Item(kFirstSlider + band), TBM_GETRANGEMIN, 0, 0), -100);
        EXPECT_EQ(::SendMessageA(Item(kFirstSlider + band), TBM_GETRANGEMAX, 0, 0), 100);
    }
    EXPECT_EQ(TextOf(Item(kFirstFrequency + 5)), "1k");
    // The sliders are the preset's: nothing to save or restore.
    EXPECT_EQ(Buttons(), "---D");
    // The driver was switched afresh.
    EXPECT_TRUE(sim::SimulatedDriverState().eqEnabled);
    EXPECT_FALSE(sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_EQ_OFF).empty());

    // Sliders that differ from the preset offer Save and Restore at once.
    testreg::WriteBinary(kCurrentSet, "GainTable", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ShowEq(true, false);
    EXPECT_EQ(Position(0), -10);
    EXPECT_EQ(Buttons(), "-SRD");
}

// Every scroll notification of a drag: one store write, one driver reload,
// the label; the fraction of a position is dropped, and a refresh puts the
// thumb on the whole decibel.
TEST_F(EqPageTest, EachNotificationOfADragWritesTheBandAndItsLabel) {
    ShowEq(true, false);
    EXPECT_EQ(Buttons(), "---D");
    sim::ClearDriverRequests();
    const struct {
        int position;
        signed char gain;
        const char* label;
    } steps[] = {{-5, 0, "0"}, {-23, 2, "2"}, {-95, 9, "9"}, {-100, 10, "10"},
                 {37, -3, "-3"}, {100, -10, "-10"}};
    std::size_t notifications = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.position);
        Drag(3, step.position);
        ++notifications;
        EXPECT_EQ(Reloads(), notifications);
        EXPECT_EQ(Gains(kCurrentSet)[3], step.gain);
        EXPECT_EQ(sim::SimulatedDriverState().eqGains[3], step.gain);
        EXPECT_EQ(Value(3), step.label);
        EXPECT_TRUE(Eq().Modified());
        EXPECT_EQ(Buttons(), "-SRD");
    }
    // The end of the drag is a notification too.
    Drag(3, -95, TB_ENDTRACK);
    EXPECT_EQ(Reloads(), notifications + 1);
    EXPECT_EQ(Value(3), "9");
    EXPECT_EQ(Position(3), -95);
    Eq().Refresh();
    EXPECT_EQ(Position(3), -90);
    EXPECT_EQ(Value(3), "9");
    EXPECT_EQ(Buttons(), "-SRD");  // still not the preset's sliders
}

TEST_F(EqPageTest, TheNameBoxDecidesWhichButtonsOffer) {
    ShowEq(true, false);
    const struct {
        const char* typed;
        const char* buttons;
        bool pending;
    } cases[] = {
        {"rock", "-SR-", false},  // an existing name, in any case: Save and Restore
        {"My Set", "A---", true},  // a new name: Add only
        {"My Set 2", "A---", true},
        {"", "----", true},  // no name, nothing to add
        {"Left\\Right", "----", true},  // a backslash would make a key the list never shows
        {"Jazz", "-SR-", false},
        {"Jazz Club", "A---", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(c.typed);
        EXPECT_EQ(Buttons().substr(0, 3), std::string(c.buttons).substr(0, 3));
        EXPECT_EQ(Eq().NamePending(), c.pending);
        if (c.pending) EXPECT_FALSE(Enabled(Item(kDelete)));
        else EXPECT_TRUE(Enabled(Item(kDelete)));
    }
    // The box takes no name longer than the store keeps.
    EXPECT_EQ(::SendMessageA(::GetWindow(Item(kPresetBox), GW_CHILD), EM_GETLIMITTEXT, 0, 0), 99);
}

// Add, change, save, restore, delete down to one preset; names with spaces
// and of 99 characters; what the registry keeps at each step.
TEST_F(EqPageTest, APresetsWholeLife) {
    ShowEq(true, false);
    const std::string longName = "Long name " + std::string(89, 'x');
    ASSERT_EQ(longName.size(), 99u);
    for (const std::string& name : {std::string("Live at the Club"), longName}) {
        SCOPED_TRACE(name.size());
        Drag(0, -60);
        Type(name);
        EXPECT_EQ(Buttons(), "A---");
        Click(kAdd);
        EXPECT_EQ(Selected(), name);
        EXPECT_EQ(Buttons(), "---D");
        EXPECT_FALSE(Eq().NamePending());
        EXPECT_EQ(Gains(kBandKey + "\\" + name)[0], 6);
        EXPECT_EQ(testreg::Read(kBandKey + "\\" + name, "Flags").Number(), 1u);
        EXPECT_EQ(testreg::Read(kCurrentSet, "Name").Text(), name);
    }
    EXPECT_EQ(ListedNames().size(), 8u);

    // Changed, then saved under the current preset, whatever the box says.
    Drag(1, 30);
    EXPECT_EQ(Buttons(), "-SRD");
    Click(kSave);
    EXPECT_EQ(Buttons(), "---D");
    EXPECT_EQ(Gains(kBandKey + "\\" + longName)[1], -3);

    // Changed, then restored: the preset's sliders come back.
    Drag(1, -100);
    Drag(2, 50);
    EXPECT_EQ(Gains(kCurrentSet)[1], 10);
    Click(kRestore);
    EXPECT_EQ(Buttons(), "---D");
    EXPECT_EQ(Position(1), 30);
    EXPECT_EQ(Value(1), "-3");
    EXPECT_EQ(Position(2), 0);
    EXPECT_EQ(Gains(kCurrentSet)[1], -3);

    // Picking another preset loads and applies it.
    Pick("Rock");
    EXPECT_EQ(Position(0), -50);
    EXPECT_EQ(Gains(kCurrentSet)[0], 5);
    EXPECT_EQ(sim::SimulatedDriverState().eqGains[0], 5);
    EXPECT_EQ(testreg::Read(kCurrentSet, "Name").Text(), "Rock");

    // Delete asks first; Cancel keeps the preset.
    answer_ = IDCANCEL;
    Click(kDelete);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Do you really want to delete this preset?");
    EXPECT_EQ(boxes_[0].type & 0xF, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_TRUE(testreg::KeyExists(kBandKey + "\\Rock"));
    // OK deletes it down to the last one, each time loading the first left.
    answer_ = IDOK;
    for (std::size_t left = 7; left >= 1; --left) {
        SCOPED_TRACE(left);
        const std::string gone = Selected();
        Click(kDelete);
        EXPECT_FALSE(testreg::KeyExists(kBandKey + "\\" + gone));
        const std::vector<std::string> stored = testreg::Subkeys(kBandKey);
        EXPECT_EQ(ListedNames().size(), left);
        const std::string first = stored[0] == "CurrentSet" ? stored[1] : stored[0];
        EXPECT_EQ(Selected(), first);
        EXPECT_EQ(testreg::Read(kCurrentSet, "Name").Text(), first);
        EXPECT_EQ(Gains(kCurrentSet), Gains(kBandKey + "\\" + first));
        EXPECT_EQ(Buttons(), left > 1 ? "---D" : "----");
    }
    // The last one stays, even when asked.
    const std::string last = Selected();
    Click(kDelete);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{last});
    EXPECT_TRUE(testreg::KeyExists(kBandKey + "\\" + last));
}

TEST_F(EqPageTest, AFailedDriverReloadLeavesTheSlidersAsTheUserSetThem) {
    ShowEq(true, false);
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_EQ_RELOAD);
    Drag(4, -70);
    EXPECT_EQ(Position(4), -70);
    EXPECT_EQ(Value(4), "7");
    EXPECT_EQ(Gains(kCurrentSet)[4], 7);  // the registry is written all the same
    EXPECT_NE(sim::SimulatedDriverState().eqGains[4], 7);
    EXPECT_TRUE(boxes_.empty());
    Pick("Pop");
    EXPECT_EQ(Position(4), -30);
    EXPECT_EQ(Gains(kCurrentSet)[4], 3);
}

TEST_F(EqPageTest, OffDisablesEveryBandControlAndStopsTheMeters) {
    ShowEq(true, true);
    EXPECT_TRUE(Eq().MetersRunning());
    Toggle(kEnable);
    EXPECT_FALSE(sim::SimulatedDriverState().eqEnabled);
    EXPECT_EQ(testreg::Read(kEqualization, "EnableEQ").Number(), 0u);
    EXPECT_FALSE(Eq().MetersRunning());
    for (int band = 0; band < 10; ++band) {
        EXPECT_FALSE(Enabled(Item(kFirstSlider + band))) << band;
        EXPECT_FALSE(Enabled(Item(kFirstValue + band))) << band;
        EXPECT_FALSE(Enabled(Item(kFirstFrequency + band))) << band;
    }
    for (int id = 1070; id <= 1075; ++id) EXPECT_FALSE(Enabled(Item(id))) << id;
    EXPECT_FALSE(Enabled(Item(kMeters)));
    // The presets stay usable.
    EXPECT_TRUE(Enabled(Item(kPresetBox)));

    Toggle(kEnable);
    EXPECT_TRUE(sim::SimulatedDriverState().eqEnabled);
    EXPECT_TRUE(Eq().MetersRunning());
    EXPECT_TRUE(Enabled(Item(kFirstSlider + 9)));
    EXPECT_TRUE(Enabled(Item(kMeters)));

    // The meters switch alone.
    Toggle(kMeters);
    EXPECT_FALSE(Eq().MetersRunning());
    EXPECT_EQ(testreg::Read(kEqualization, "EnableEQPeakMeters").Number(), 0u);
    EXPECT_EQ(::GetWindowLongA(Item(kFirstSlider), GWL_STYLE) & TBS_ENABLESELRANGE, 0);
    Toggle(kMeters);
    EXPECT_TRUE(Eq().MetersRunning());
    EXPECT_EQ(testreg::Read(kEqualization, "EnableEQPeakMeters").Number(), 1u);
    EXPECT_NE(::GetWindowLongA(Item(kFirstSlider), GWL_STYLE) & TBS_ENABLESELRANGE, 0);
}

TEST_F(EqPageTest, TheMetersRunOnlyWhileTheTabIsShown) {
    ShowEq(true, true);
    EXPECT_TRUE(Eq().MetersRunning());
    // The levels move (the simulated signal drifts with every read).
    CAudioSlider& slider = *Eq().AudioSlider(2);
    const int before = slider.LevelA();
    EXPECT_TRUE(PumpUntil([&] { return slider.LevelA() != before; }, 3000));
    EXPECT_LT(slider.LevelA(), 100);

    ASSERT_TRUE(Sheet().SetActivePage(0));
    EXPECT_FALSE(Eq().MetersRunning());
    sim::ClearDriverRequests();
    PumpUntil([] { return false; }, 200);
    EXPECT_TRUE(sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_EQ_LEVELS).empty());

    ASSERT_TRUE(Sheet().SetActivePage(&Eq()));
    EXPECT_TRUE(Eq().MetersRunning());
    EXPECT_TRUE(PumpUntil([] { return !sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_EQ_LEVELS).empty(); }, 3000));

    // Out of sight in the tray: no reads either.
    ::ShowWindow(Sheet().Handle(), SW_HIDE);
    fw::Application::PumpPending();
    EXPECT_FALSE(Eq().MetersRunning());
    ::ShowWindow(Sheet().Handle(), SW_SHOWNORMAL);
    fw::Application::PumpPending();
    EXPECT_TRUE(Eq().MetersRunning());

    // Meters switched on while the equalizer is off do not run.
    ShowEq(false, true);
    EXPECT_FALSE(Eq().MetersRunning());
}

// The driver's level words on the slider scale, the hold that sinks one unit
// per tick, and its mark.
TEST_F(EqPageTest, LevelWordsHoldAndMark) {
    ShowEq(true, false);  // no timer: the test ticks
    FixedSignal({0, 32768, 3277, 100, 0xFFFFFFFFu, 8192, 0, 0, 0, 0});
    Eq().MeterTick();
    const int levels[] = {100, -100, 45, 98, -100, -2, 100, 100, 100, 100};
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(Eq().AudioSlider(band)->LevelA(), levels[band]) << band;
        EXPECT_EQ(Eq().AudioSlider(band)->LevelB(), 100) << band;
        EXPECT_EQ(Eq().AudioSlider(band)->PeakHold(), levels[band]) << band;
    }
    // The hold mark shows once something was held.
    CAudioSlider& loud = *Eq().AudioSlider(1);
    CAudioSlider& quiet = *Eq().AudioSlider(0);
    EXPECT_EQ(loud.Options() & CAudioSlider::kHoldMark, 0u);  // the hold before was the bottom
    EXPECT_EQ(loud.Options() & CAudioSlider::kMeterToggle, 0u);

    FixedSignal(std::vector<DWORD>(10, 0));
    for (int tick = 1; tick <= 3; ++tick) {
        Eq().MeterTick();
        EXPECT_EQ(loud.LevelA(), 100);
        EXPECT_EQ(loud.PeakHold(), -100 + tick);
        EXPECT_NE(loud.Options() & CAudioSlider::kHoldMark, 0u);
        EXPECT_EQ(quiet.PeakHold(), 100);
        EXPECT_EQ(quiet.Options() & CAudioSlider::kHoldMark, 0u);
    }
    // An unanswered request reads as silence: the hold goes on sinking.
    FixedSignal(std::vector<DWORD>(10, 32768));
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_EQ_LEVELS);
    Eq().MeterTick();
    EXPECT_EQ(loud.PeakHold(), -96);
    EXPECT_EQ(quiet.LevelA(), 100);
}

// The meter as the user sees it: a full band is lit where a silent one is not.
TEST_F(EqPageTest, TheMetersDrawInTheSliders) {
    ShowEq(true, true);
    ::KillTimer(Eq().Handle(), CQVP4PageEQ::kMeterTimer);  // the test ticks
    // The slider's pixels as the screen has them.
    const auto capture = [this](int band) {
        HWND slider = Item(kFirstSlider + band);
        ::RedrawWindow(slider, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client{};
        ::GetClientRect(slider, &client);
        PixelCanvas canvas(client.right, client.bottom);
        HDC source = ::GetDC(slider);
        ::BitBlt(canvas.DC(), 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
        ::ReleaseDC(slider, source);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(canvas.At(x, y));
        return pixels;
    };
    // Both bands at the same position, so that only the meter can differ.
    FixedSignal({0, 32768, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int i = 0; i < 3; ++i) Eq().MeterTick();
    const std::vector<COLORREF> silent = capture(0), full = capture(1);
    ASSERT_EQ(silent.size(), full.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < silent.size(); ++i) differing += silent[i] != full[i] ? 1 : 0;
    EXPECT_GT(differing, silent.size() / 20) << "the full meter lights a good part of the slider";

    // Silence again: band 1 shows its hold mark only, close to band 0's look.
    FixedSignal(std::vector<DWORD>(10, 0));
    Eq().MeterTick();
    const std::vector<COLORREF> fallen = capture(1);
    std::size_t still = 0;
    for (std::size_t i = 0; i < silent.size(); ++i) still += silent[i] != fallen[i] ? 1 : 0;
    EXPECT_LT(still, differing / 4);
}

TEST_F(EqPageTest, TenThousandMeterTicksLeaveTheObjectCountsAsTheyWere) {
    ShowEq(true, true);
    ::KillTimer(Eq().Handle(), CQVP4PageEQ::kMeterTimer);
    for (int i = 0; i < 50; ++i) Eq().MeterTick();  // caches made
    fw::Application::PumpPending();
    const int gdi = fwtest::GdiObjectCount(), windows = fwtest::ThreadWindowCount();
    for (int i = 0; i < 10000; ++i) {
        Eq().MeterTick();
        if (i % 100 == 0) fw::Application::PumpPending();
    }
    fw::Application::PumpPending();
    EXPECT_EQ(fwtest::GdiObjectCount(), gdi);
    EXPECT_EQ(fwtest::ThreadWindowCount(), windows);
    EXPECT_GE(sim::SimulatedDriverState().eqLevelReads, 10000u);
}

TEST_F(EqPageTest, AHotKeyAndAPresetFileRefreshThePage) {
    ShowEq(true, true);
    // Ctrl+Alt+E switches the equalizer off: the page follows.
    Sheet().Send(WM_HOTKEY, 28, 0);
    EXPECT_FALSE(sim::SimulatedDriverState().eqEnabled);
    EXPECT_FALSE(Checked(Item(kEnable)));
    EXPECT_FALSE(Enabled(Item(kFirstSlider)));
    EXPECT_FALSE(Eq().MetersRunning());
    Sheet().Send(WM_HOTKEY, 28, 0);
    EXPECT_TRUE(Checked(Item(kEnable)));
    EXPECT_TRUE(Eq().MetersRunning());

    // A preset file made with the equalizer off on "Jazz".
    Pick("Jazz");
    Toggle(kEnable);
    char folder[MAX_PATH] = {};
    ::GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "eq-page-test.msp";
    ASSERT_TRUE(SavePresetFile(Mixer(), path.c_str()));
    Toggle(kEnable);
    Pick("Classical");
    Drag(0, 80);
    EXPECT_EQ(Buttons(), "-SRD");
    ASSERT_EQ(LoadPresetFile(Mixer(), path), PresetLoad::kApplied);
    ::DeleteFileA(path.c_str());
    Sheet().RefreshPages();
    EXPECT_FALSE(Checked(Item(kEnable)));
    EXPECT_FALSE(Enabled(Item(kFirstSlider)));
    EXPECT_FALSE(Eq().MetersRunning());
    EXPECT_EQ(Selected(), "Jazz");
    EXPECT_EQ(Position(0), -30);
    EXPECT_EQ(Value(0), "3");
    EXPECT_EQ(Position(4), 10);
    EXPECT_EQ(Buttons(), "---D");
    EXPECT_FALSE(Eq().Modified());
}

// Every text of the page fits its control in each of the six languages: a
// skinned static keeps its width less 4 pixels for text, a button less 6.
TEST_F(EqPageTest, EveryTextFitsItsControlInEachLanguage) {
    const LCID previous = ::GetThreadLocale();
    for (LANGID language : {0x0407, 0x0409, 0x040C, 0x0410, 0x0413, 0x0C0A}) {
        SCOPED_TRACE(language);
        ::SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
        ShowEq(true, true);
        ::SetThreadLocale(previous);
        // The widest value the labels show.
        Drag(0, 100);
        std::vector<int> ids = {kEnable, kMeters, kAdd, kDelete, kSave, kRestore};
        for (int id = 1070; id <= 1075; ++id) ids.push_back(id);
        for (int band = 0; band < 10; ++band) ids.push_back(kFirstFrequency + band);
        ids.push_back(kFirstValue);
        for (int id : ids) {
            HWND item = Item(id);
            char className[16] = {};
            ::GetClassNameA(item, className, sizeof className);
            const bool button = std::string(className) == "Button";
            const std::string text = TextOf(item);
            RECT client{};
            ::GetClientRect(item, &client);
            HDC dc = ::GetDC(item);
            HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(item, WM_GETFONT, 0, 0)));
            SIZE size{};
            ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            ::SelectObject(dc, old);
            ::ReleaseDC(item, dc);
            EXPECT_LE(size.cx, client.right - (button ? 6 : 4)) << id << " \"" << text << "\"";
        }
        // The frames' captions, in the bold face the skin gives them, end
        // before the first control in their way: the presets' before Save.
        const auto boldWidth = [](HWND item, const std::string& text) {
            LOGFONTA face{};
            ::GetObjectA(reinterpret_cast<HFONT>(::SendMessageA(item, WM_GETFONT, 0, 0)), sizeof face, &face);
            face.lfWeight = FW_BOLD;
            HFONT bold = ::CreateFontIndirectA(&face);
            HDC dc = ::GetDC(item);
            HGDIOBJ old = ::SelectObject(dc, bold);
            SIZE size{};
            ::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            ::SelectObject(dc, old);
            ::ReleaseDC(item, dc);
            ::DeleteObject(bold);
            return static_cast<int>(size.cx);
        };
        RECT frame{}, save{}, page{};
        ::GetWindowRect(Item(1099), &frame);
        ::GetWindowRect(Item(kSave), &save);
        ::GetWindowRect(Item(1097), &page);
        EXPECT_LE(boldWidth(Item(1099), TextOf(Item(1099))), save.left - frame.left - 12) << TextOf(Item(1099));
        EXPECT_LE(boldWidth(Item(1097), TextOf(Item(1097))), frame.left - page.left - 12) << TextOf(Item(1097));
    }
}

TEST_F(EqPageTest, TheBravaEditionHasThePageToo) {
    ShowEq(false, false, sim::Edition::Brava);
    EXPECT_FALSE(Checked(Item(kEnable)));
    EXPECT_FALSE(Enabled(Item(kFirstSlider)));
    EXPECT_EQ(Selected(), "Flat");
}

// Equalizer curves of other programs. The example files lie beside the test
// program; an import is copied to a file of the test's own name first.
class EqCurvePageTest : public EqPageTest {
protected:
    void TearDown() override {
        for (const std::string& file : files_) ::DeleteFileA(file.c_str());
        EqPageTest::TearDown();
    }
    // A copy of example `example` in the temporary folder as `name`.
    std::string Copy(const std::string& example, const std::string& name) {
        const std::string bytes = fwtest::ReadAll(fwtest::NextToProgram("eq-examples\\" + example));
        EXPECT_FALSE(bytes.empty()) << example;
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof temp, temp);
        const std::string copy = std::string(temp) + name;
        fwtest::WriteAll(copy, bytes);
        files_.push_back(copy);
        return copy;
    }
    std::vector<int> SliderGains() {
        std::vector<int> gains;
        for (int band = 0; band < 10; ++band) gains.push_back(-Position(band) / 10);
        return gains;
    }
    static std::vector<signed char> AsBytes(const std::vector<int>& gains) {
        return std::vector<signed char>(gains.begin(), gains.end());
    }
    // The menu the page shows for a context-menu message to `target`: its
    // items' texts, read while it is open and then closed as Escape would;
    // empty when no menu opened.
    std::vector<std::string> ContextMenu(HWND target, LPARAM where) {
        menuTexts_.clear();
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, ReadOpenMenu);
        ::SendMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), where);
        ::KillTimer(nullptr, timer);
        return menuTexts_;
    }
    static void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
        HWND popup = ::FindWindowA("#32768", nullptr);
        if (popup == nullptr || !::IsWindowVisible(popup)) return;
        HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0));
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[64] = {};
            ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            menuTexts_.emplace_back(text);
        }
        ::EndMenu();
    }
    static LPARAM ScreenPoint(HWND window) {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return MAKELPARAM(rect.left + 3, rect.top + 3);
    }

    std::vector<std::string> files_;
    static std::vector<std::string> menuTexts_;
};
std::vector<std::string> EqCurvePageTest::menuTexts_;

TEST_F(EqCurvePageTest, AnImportMakesANewPresetNeverOverwritesOneAndSaysHowCloseItCame) {
    ShowEq(true, false);
    Pick("Rock");
    const std::size_t reloads = Reloads();
    const std::string file = Copy("headphone-parametric.txt", "Headphone HD 600.txt");
    ASSERT_TRUE(Eq().ImportCurveFile(file));
    const std::vector<int> fitted = Eq().LastFit().gains;
    ASSERT_EQ(fitted.size(), 10u);
    // A new preset, selected and applied: the sliders, the working set, the
    // preset's key and the driver all hold the fitted gains.
    EXPECT_EQ(Selected(), "Headphone HD 600");
    EXPECT_EQ(SliderGains(), fitted);
    EXPECT_EQ(Gains(kCurrentSet), AsBytes(fitted));
    EXPECT_EQ(Gains(kBandKey + "\\Headphone HD 600"), AsBytes(fitted));
    EXPECT_EQ(testreg::Read(kCurrentSet, "Name").Text(), "Headphone HD 600");
    EXPECT_GT(Reloads(), reloads);
    const signed char* gains = sim::SimulatedDriverState().eqGains;
    EXPECT_EQ(std::vector<signed char>(gains, gains + sim::SimulatedDriverState().eqBandCount), AsBytes(fitted));
    EXPECT_EQ(Buttons(), "---D");
    // Rock is as it was.
    EXPECT_EQ(Gains(kBandKey + "\\Rock"), (std::vector<signed char>{5, 4, 2, -1, -2, 0, 2, 4, 5, 5}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    // Not the sheet's caption, by which a second start finds the running copy.
    EXPECT_EQ(boxes_[0].caption, TextOf(Sheet().Handle()) + " Control Panel");
    const std::string rms = fw::Format("%.1f", Eq().LastFit().rmsError);
    const std::string centre = fw::Format("%.1f", Eq().LastFit().centreRmsError);
    EXPECT_EQ(boxes_[0].text, "The preset \x93Headphone HD 600\x94 was made from this file:\n" + file +
                                  "\n\nDistance from the file's curve: " + rms +
                                  " dB (RMS); reading the curve at the band centres would give " + centre +
                                  " dB.\nBands held at the \xB1" "10 dB limit: 16 kHz.");

    // Again, and under a name that differs only in case: new names each time.
    ASSERT_TRUE(Eq().ImportCurveFile(file));
    EXPECT_EQ(Selected(), "Headphone HD 600 (2)");
    ASSERT_TRUE(Eq().ImportCurveFile(Copy("off-and-comments.txt", "ROCK.txt")));
    EXPECT_EQ(Selected(), "ROCK (2)");
    EXPECT_EQ(Gains(kBandKey + "\\Rock"), (std::vector<signed char>{5, 4, 2, -1, -2, 0, 2, 4, 5, 5}));
    // Filters the equalizer cannot follow are named.
    EXPECT_NE(boxes_.back().text.find("Filters left out, as this equalizer cannot follow them: line 7 (LP), "
                                      "line 8 (HP), line 12 (NO)."),
              std::string::npos)
        << boxes_.back().text;
    EXPECT_EQ(ListedNames().size(), 9u);

    // The name is kept within the store's limit, also with its number.
    const std::string longName(120, 'n');
    ASSERT_TRUE(Eq().ImportCurveFile(Copy("room-graphic.txt", longName + ".txt")));
    EXPECT_EQ(Selected(), std::string(99, 'n'));
    ASSERT_TRUE(Eq().ImportCurveFile(Copy("room-graphic.txt", longName + ".txt")));
    EXPECT_EQ(Selected(), std::string(95, 'n') + " (2)");
}

TEST_F(EqCurvePageTest, AFileThatCannotBeReadChangesNothing) {
    ShowEq(true, false);
    Pick("Jazz");
    Drag(2, -60);
    const std::vector<signed char> working = Gains(kCurrentSet);
    const std::vector<std::string> names = ListedNames();
    const std::size_t reloads = Reloads();
    const std::string comma = Copy("decimal-comma.txt", "comma.txt");
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string missing = std::string(temp) + "no-such-curve.txt";
    const std::string empty = Copy("decimal-comma.txt", "empty.txt");
    fwtest::WriteAll(empty, "# nothing here\r\n");
    const std::string large = Copy("decimal-comma.txt", "large.txt");
    fwtest::WriteAll(large, std::string(eqcurve::kMaxFileBytes + 10, '#'));
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {comma, "Line 2 cannot be read:\nFilter 1: ON PK Fc 1000 Hz Gain 3,5 dB Q 1,41"},
        {missing, fw::SystemErrorText(ERROR_FILE_NOT_FOUND)},
        {empty, "The file holds no equalizer settings (no Preamp, Filter or GraphicEQ line)."},
        {large, "The file is too large to hold equalizer settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes_.clear();
        EXPECT_FALSE(Eq().ImportCurveFile(c.path));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, "The equalizer settings could not be imported:\n" + c.path + "\n\n" + c.reason);
        EXPECT_EQ(boxes_[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(Gains(kCurrentSet), working);
        EXPECT_EQ(ListedNames(), names);
        EXPECT_EQ(Reloads(), reloads);
        EXPECT_EQ(Selected(), "Jazz");
        EXPECT_EQ(Buttons(), "-SRD");
    }
}

TEST_F(EqCurvePageTest, ExportWritesTheEqualizersOwnCurveWhichImportsAsTheSameGains) {
    ShowEq(true, false);
    Pick("Rock");
    Drag(9, 100);  // -10 dB at 16 kHz, unsaved: the sliders are exported
    const std::vector<int> gains = {5, 4, 2, -1, -2, 0, 2, 4, 5, -10};
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string file = std::string(temp) + "Rock export.txt";
    files_.push_back(file);
    ASSERT_TRUE(Eq().ExportCurveFile(file));
    EXPECT_TRUE(boxes_.empty());
    const std::string text = fwtest::ReadAll(file);
    EXPECT_EQ(text.rfind("GraphicEQ: 20 ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 14), "; 20000 -1.6\r\n") << text;  // the -10 dB band's skirt
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 126);

    Pick("Flat");
    ASSERT_TRUE(Eq().ImportCurveFile(file));
    EXPECT_EQ(Selected(), "Rock export");
    EXPECT_EQ(SliderGains(), gains);
    EXPECT_LT(Eq().LastFit().rmsError, 0.1);

    // A folder that is not there: the user is told, nothing is left behind.
    boxes_.clear();
    const std::string nowhere = std::string(temp) + "no-such-folder\\curve.txt";
    EXPECT_FALSE(Eq().ExportCurveFile(nowhere));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "The equalizer curve could not be exported:\n" + nowhere + "\n\n" +
                                  fw::SystemErrorText(ERROR_PATH_NOT_FOUND));
}

TEST_F(EqCurvePageTest, ADroppedFileIsImported) {
    ShowEq(true, false);
    EXPECT_NE(::GetWindowLongA(Eq().Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    const std::string file = Copy("room-graphic.txt", "Living room.txt");
    // What the shell hands a window a file is dropped on.
    const std::size_t size = sizeof(DROPFILES) + file.size() + 2;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    ASSERT_NE(memory, nullptr);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), file.c_str(), file.size());
    ::GlobalUnlock(memory);
    ::SendMessageA(Eq().Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    EXPECT_EQ(Selected(), "Living room");
    EXPECT_EQ(SliderGains(), Eq().LastFit().gains);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text.rfind("The preset \x93Living room\x94 was made", 0), 0u) << boxes_[0].text;
}

TEST_F(EqCurvePageTest, TheContextMenuOfThePresetsBoxAndFrame) {
    ShowEq(true, false);
    const std::vector<std::string> items = {"&Import...", "&Export..."};
    HWND box = Item(kPresetBox);
    HWND field = ::GetWindow(box, GW_CHILD);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ContextMenu(box, ScreenPoint(box)), items);
    EXPECT_EQ(ContextMenu(field, ScreenPoint(field)), items);  // the name field's right click
    EXPECT_EQ(ContextMenu(Item(1099), ScreenPoint(Item(1099))), items);
    EXPECT_EQ(ContextMenu(box, -1), items);  // the keyboard's menu key
    // Elsewhere on the page: no menu.
    EXPECT_TRUE(ContextMenu(Item(kFirstSlider), ScreenPoint(Item(kFirstSlider))).empty());
    EXPECT_TRUE(ContextMenu(Item(kEnable), ScreenPoint(Item(kEnable))).empty());
    EXPECT_TRUE(boxes_.empty());

    // Each language has the two items.
    for (LANGID language : {0x0407, 0x040C, 0x0410, 0x0413, 0x0C0A}) {
        for (UINT id : {IDS_EQ_IMPORT, IDS_EQ_EXPORT}) {
            EXPECT_TRUE(fw::Resources().HasText(id, language)) << language << " " << id;
            EXPECT_NE(fw::Resources().Text(id, language), fw::Resources().Text(id, 0x0409)) << language;
        }
    }
}

TEST_F(EqCurvePageTest, ACurveHandedOverByASecondStartShowsTheEqPageWithIt) {
    ShowEq(true, false);
    ASSERT_TRUE(Sheet().SetActivePage(0));
    const std::string file = Copy("fixed-band.txt", "Fixed bands.txt");
    std::string bytes = file + '\0';
    COPYDATASTRUCT data = {kCurveFileHandOver, static_cast<DWORD>(bytes.size()), bytes.data()};
    ::ShowWindow(Sheet().Handle(), SW_MINIMIZE);
    EXPECT_EQ(Sheet().Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), TRUE);
    // The sender is answered first; the import follows.
    EXPECT_TRUE(boxes_.empty());
    fw::Application::PumpPending();
    EXPECT_EQ(Sheet().ActivePage(), &Eq());
    EXPECT_FALSE(::IsIconic(Sheet().Handle()));
    EXPECT_EQ(Selected(), "Fixed bands");
    EXPECT_EQ(SliderGains(), Eq().LastFit().gains);
    EXPECT_EQ(boxes_.size(), 1u);

    // Another kind of data, or a relative path: refused, nothing imported.
    const std::vector<std::string> names = ListedNames();
    data.dwData = kCurveFileHandOver + 1;
    EXPECT_EQ(Sheet().Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), FALSE);
    std::string relative = "Fixed bands.txt" + std::string(1, '\0');
    COPYDATASTRUCT other = {kCurveFileHandOver, static_cast<DWORD>(relative.size()), relative.data()};
    EXPECT_EQ(Sheet().Send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other)), FALSE);
    fw::Application::PumpPending();
    EXPECT_EQ(ListedNames(), names);
    EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace

// The applet's variant of the page on the legacy driver's equalizer: plain
// sliders from -10 to +10 whose position is the negated gain, no meters and
// no Restore; a moved band reaches the driver at once.
namespace {

using AppletEqPageTest = AppletSheetRig;

TEST_F(AppletEqPageTest, PlainSlidersWithoutMetersOrRestoreSendEachBand) {
    ShowSheet();
    auto& page = PageOf<CQVP4PageEQ>(applet::AppletPage::kEq);
    const EqPageVariant& variant = CQVP4PageEQ::ProgramVariant();
    EXPECT_EQ(page.AudioSlider(0), nullptr);
    HWND slider = page.Slider(3).Handle();
    EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), -10);
    EXPECT_EQ(::SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 10);
    EXPECT_EQ(::GetWindowLongA(page.Item(variant.meters), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_EQ(::GetWindowLongA(page.Item(variant.restore), GWL_STYLE) & WS_VISIBLE, 0);
    sim::ClearLegacyRequests();
    page.Slider(3).SetPos(-4, true);
    ::SendMessageA(page.Handle(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, static_cast<WORD>(-4)),
                   reinterpret_cast<LPARAM>(slider));
    EXPECT_EQ(card_->Equalizer().GetBandGain(3), 4);
    const std::vector<Message> sent = Messages();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[0], legacy::kEqBand);
    EXPECT_EQ(sent.back()[4] >> 16, 3u);
    // The page offers Save for the changed bands.
    EXPECT_TRUE(::IsWindowEnabled(page.Item(variant.save)));
}

}  // namespace
