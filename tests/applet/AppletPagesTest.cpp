// The applet's sheet and its own pages (Playback, Record, 3D settings) on a
// legacy card of this process: the binding by place in the driver's fixed
// topology, the message box of a topology they were not made for, the 3D
// settings page's boxes and radios against the speaker store, and the short
// hover poll of the combo boxes on its pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AppletSheetRig.h"
#include "applet/PagePlayback.h"
#include "applet/PageRecord.h"
#include "applet/PageSettings.h"
#include "pages/PageEq.h"
#include "pages/PageMidi.h"
#include "pages/PageMisc.h"
#include "skin/CoolComboBox.h"
#include "sim/SimMixer.h"

namespace {

class AppletPagesTest : public AppletSheetRig {
protected:
    applet::CQVP4PagePlayback& Playback() { return PageOf<applet::CQVP4PagePlayback>(applet::AppletPage::kPlayback); }
    applet::CQVP4PageRecord& Record() { return PageOf<applet::CQVP4PageRecord>(applet::AppletPage::kRecord); }
    applet::CQVP4PageSettings& Settings() { return PageOf<applet::CQVP4PageSettings>(applet::AppletPage::kSettings); }
};

// Sources 1 and 2 (wave, synthesizer) have their volume at index 1 and their
// mute at index 0; every other line the other way round.
TEST_F(AppletPagesTest, ThePlaybackColumnsTakeTheirControlsByPlace) {
    // In German: the switches' captions are the library's, not the driver's names.
    const LCID locale = ::GetThreadLocale();
    ::SetThreadLocale(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT));
    ShowSheet();
    ::SetThreadLocale(locale);
    EXPECT_TRUE(Playback().Bound());
    const struct {
        int column, source, volume, mute;
        const char* label;
    } columns[] = {{0, -1, 0, 1, "Master"}, {1, 0, 0, 1, "Rear"}, {2, 1, 1, 0, "Wave"}, {3, 2, 1, 0, "Synth"},
                   {4, 3, 0, 1, "Aux"},     {5, 4, 0, 1, "CD"},   {6, 5, 0, 1, "Line"}, {7, 6, 0, 1, "Mic"}};
    for (const auto& c : columns) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Playback().Slider(c.column).CMixerLink::ControlId(), ControlId(0, c.source, c.volume));
        EXPECT_EQ(Playback().Mute(c.column).CMixerLink::ControlId(), ControlId(0, c.source, c.mute));
        EXPECT_EQ(Playback().Label(c.column).Text(), c.label);
        EXPECT_EQ(Playback().Mute(c.column).Text(), "Aus");
    }
    EXPECT_EQ(Playback().Boost().CMixerLink::ControlId(), ControlId(0, 6, 2));
    EXPECT_TRUE(boxes_.empty());
}

// Each source switch is the multiplexer's item of its own index, named after
// the source's level control.
TEST_F(AppletPagesTest, TheRecordSourcesAreTheMultiplexersItemsInOrder) {
    ShowSheet();
    EXPECT_TRUE(Record().Bound());
    const char* names[] = {"Aux", "CD", "Line", "Mic", "Mix"};
    for (int i = 0; i < applet::CQVP4PageRecord::kSources; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Record().Source(i).CMixerLink::ControlId(), ControlId(1, -1, 0));
        EXPECT_EQ(Record().Source(i).ItemIndex(), static_cast<DWORD>(i));
        EXPECT_EQ(Record().Source(i).Text(), names[i]);
        EXPECT_EQ(Record().Slider(i).CMixerLink::ControlId(), ControlId(1, i, 0));
    }
    EXPECT_EQ(Record().Boost().CMixerLink::ControlId(), ControlId(1, 3, 1));
    // Choosing a source sets its item, as another program sees it.
    ::SendMessageA(Record().Source(2).Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(sim::ControlValues(0, ControlId(1, -1, 0)), (std::vector<LONG>{0, 0, 1, 0, 0}));
}

// A driver whose mixer is not the legacy driver's: the page says so and
// stays empty; the other pages are there all the same.
TEST_F(AppletPagesTest, AnotherTopologyIsRefusedWithAMessageAndAnEmptyPage) {
    const struct {
        int destination;
        int delta;  // sources added (+1) or taken away (-1)
        const char* message;
    } cases[] = {{1, +1, "Error getting record Configuration: Pleas Check Driver & Appliction Version!"},
                 {1, -1, "Error getting record Configuration: Pleas Check Driver & Appliction Version!"},
                 {0, -1, "Error getting playback Configuration: Please Check Driver & Appliction Version!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<sim::DeviceSpec> devices = sim::EditionDevices(sim::Edition::Legacy);
        auto& sources = devices[0].destinations[static_cast<std::size_t>(c.destination)].sources;
        if (c.delta > 0)
            sources.push_back(sources.back());
        else
            sources.pop_back();
        sim::InstallDevices(devices);
        boxes_.clear();
        ShowSheet();
        EXPECT_EQ(boxes_, std::vector<std::string>{c.message});
        EXPECT_EQ(sheet_->PageCount(), applet::kAppletPageCount);
        if (c.destination == 1) {
            EXPECT_FALSE(Record().Bound());
            EXPECT_EQ(Record().Slider(0).CMixerLink::ControlId(), 0u);
            EXPECT_TRUE(Playback().Bound());
        } else {
            EXPECT_FALSE(Playback().Bound());
            EXPECT_EQ(Playback().Slider(0).CMixerLink::ControlId(), 0u);
            EXPECT_TRUE(Record().Bound());
        }
        sheet_.reset();
    }
}

TEST_F(AppletPagesTest, TheSettingsPageShowsTheSpeakerStoreAndPassesClicksOn) {
    ShowSheet();
    applet::CQVP4PageSettings& page = Settings();
    CLegacySpeakerStore& store = card_->Speakers();
    using P = applet::CQVP4PageSettings;
    auto checked = [&](int id) { return page.Button(id).Check() == BST_CHECKED; };
    auto enabled = [&](int id) { return ::IsWindowEnabled(page.Button(id).Handle()) != FALSE; };
    // The speaker radios follow the mode.
    const struct {
        int radio;
        DWORD mode;
    } radios[] = {{P::kQuad, CLegacySpeakerStore::kCodeQuad},
                  {P::kHeadphones, CLegacySpeakerStore::kCodeHeadphones},
                  {P::kStereo, CLegacySpeakerStore::kCodeStereo}};
    for (const auto& r : radios) {
        ::SendMessageA(page.Button(r.radio).Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ(store.SpeakerMode(), r.mode);
        for (int other : {P::kQuad, P::kStereo, P::kHeadphones}) EXPECT_EQ(checked(other), other == r.radio) << other;
    }
    // Acceleration off: the box clears and Sensaura cannot be set.
    ASSERT_TRUE(checked(P::kAcceleration));
    EXPECT_TRUE(enabled(P::kSensaura));
    ::SendMessageA(page.Button(P::kAcceleration).Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(store.AccelerationDisabled(), 1);
    EXPECT_FALSE(checked(P::kAcceleration));
    EXPECT_FALSE(enabled(P::kSensaura));
    ::SendMessageA(page.Button(P::kAcceleration).Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(store.AccelerationDisabled(), 0);
    EXPECT_TRUE(enabled(P::kSensaura));
    // The check boxes reach their settings, and show them.
    const struct {
        int box;
        int (CLegacySpeakerStore::*setting)() const;
    } boxes[] = {{P::kSensaura, &CLegacySpeakerStore::Sensaura3D},
                 {P::kStereoEnhancement, &CLegacySpeakerStore::StereoEnhancement},
                 {P::kA3dSplash, &CLegacySpeakerStore::A3dSplash},
                 {P::kMacroFx, &CLegacySpeakerStore::MacroFx}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        const int before = (store.*b.setting)();
        ::SendMessageA(page.Button(b.box).Handle(), BM_CLICK, 0, 0);
        EXPECT_EQ((store.*b.setting)(), before != 0 ? 0 : 1);
        EXPECT_EQ(checked(b.box), (store.*b.setting)() != 0);
    }
}

}  // namespace

namespace {

// The applet's hot keys, as the system hands them to the sheet.
TEST_F(AppletPagesTest, HotKeysChangeTheLinesByPlaceAndTheDriversSettings) {
    ShowSheet();
    // Switches: the key toggles the control of its place, once more toggles it back.
    const struct {
        int id;
        int destination, source, control;
    } toggles[] = {{2, 0, -1, 1}, {5, 0, 0, 1}, {6, 0, 1, 0}, {7, 0, 2, 0}, {8, 0, 3, 1},
                   {9, 0, 5, 1},  {10, 0, 4, 1}, {11, 0, 6, 1}, {13, 0, 6, 2}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.id);
        const DWORD id = ControlId(t.destination, t.source, t.control);
        ASSERT_NE(id, 0u);
        const std::vector<LONG> before = sim::ControlValues(0, id);
        ::SendMessageA(sheet_->Handle(), WM_HOTKEY, static_cast<WPARAM>(t.id), 0);
        std::vector<LONG> after = sim::ControlValues(0, id);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i] == 0 ? 1 : 0);
        ::SendMessageA(sheet_->Handle(), WM_HOTKEY, static_cast<WPARAM>(t.id), 0);
        EXPECT_EQ(sim::ControlValues(0, id), before);
    }
    // Volumes: one step up, one step down.
    const DWORD master = ControlId(0, -1, 0);
    const std::vector<LONG> volume = sim::ControlValues(0, master);
    ::SendMessageA(sheet_->Handle(), WM_HOTKEY, 1, 0);
    EXPECT_LT(sim::ControlValues(0, master)[0], volume[0]);
    ::SendMessageA(sheet_->Handle(), WM_HOTKEY, 0, 0);
    EXPECT_EQ(sim::ControlValues(0, master), volume);
    // The recording source.
    const DWORD mux = ControlId(1, -1, 0);
    const struct {
        int id;
        std::vector<LONG> items;
    } sources[] = {{14, {0, 0, 1, 0, 0}}, {15, {0, 1, 0, 0, 0}}, {16, {1, 0, 0, 0, 0}},
                   {17, {0, 0, 0, 1, 0}}, {18, {0, 0, 0, 0, 1}}};
    for (const auto& s : sources) {
        ::SendMessageA(sheet_->Handle(), WM_HOTKEY, static_cast<WPARAM>(s.id), 0);
        EXPECT_EQ(sim::ControlValues(0, mux), s.items) << s.id;
    }
    // The driver's settings, and the page that shows them.
    const int muted = card_->Spdif().Muted();
    const DWORD volumeCode = card_->Spdif().VolumeCode() & 0x7FFFFFFF;
    ::SendMessageA(sheet_->Handle(), WM_HOTKEY, 12, 0);
    EXPECT_EQ(card_->Spdif().Muted(), muted != 0 ? 0 : 1);
    EXPECT_EQ(card_->Spdif().VolumeCode() & 0x7FFFFFFF, volumeCode);
    const int eq = card_->Equalizer().GetEqEnabled();
    ::SendMessageA(sheet_->Handle(), WM_HOTKEY, 19, 0);
    EXPECT_EQ(card_->Equalizer().GetEqEnabled(), eq != 0 ? 0 : 1);
    const struct {
        int id;
        DWORD mode;
        int radio;
    } speakers[] = {{20, CLegacySpeakerStore::kCodeHeadphones, applet::CQVP4PageSettings::kHeadphones},
                    {22, CLegacySpeakerStore::kCodeQuad, applet::CQVP4PageSettings::kQuad},
                    {21, CLegacySpeakerStore::kCodeStereo, applet::CQVP4PageSettings::kStereo}};
    for (const auto& s : speakers) {
        ::SendMessageA(sheet_->Handle(), WM_HOTKEY, static_cast<WPARAM>(s.id), 0);
        EXPECT_EQ(card_->Speakers().SpeakerMode(), s.mode) << s.id;
        EXPECT_EQ(Settings().Button(s.radio).Check(), BST_CHECKED) << s.id;
    }
}

// The Misc page's box registers the 25 keys with the sheet's window.
TEST_F(AppletPagesTest, TheHotKeysBoxRegistersTheKeysAndKeepsTheSwitch) {
    ShowSheet();
    auto& misc = PageOf<CQVP4PageMisc>(applet::AppletPage::kMisc);
    const bool before = sheet_->HotKeysRegistered();
    ::SendMessageA(misc.HotKeysBox().Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(sheet_->HotKeysRegistered(), !before);
    EXPECT_EQ(card_->HotKeys().GetGlobalHotKeys(), before ? 0 : 1);
    // Ctrl+Alt+Space is the sheet's now (or free again): another window cannot take it (or can).
    HWND other = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const BOOL taken = ::RegisterHotKey(other, 1, MOD_CONTROL | MOD_ALT, VK_SPACE);
    EXPECT_EQ(taken != FALSE, before);
    if (taken) ::UnregisterHotKey(other, 1);
    ::DestroyWindow(other);
    ::SendMessageA(misc.HotKeysBox().Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(sheet_->HotKeysRegistered(), before);
}

// Whether the box still shows its hover when a thread timer of `period`
// milliseconds comes due, the mouse having left the box. The timers come due
// in the order of their times: armed after the hover began, the reference
// falls due after any poll shorter than itself; armed before, before any poll
// as long or longer. So neither answer depends on how fast the machine is.
bool HoveringWhenDue(CCoolComboBox& box, UINT period, bool armedFirst) {
    const RECT area = box.WindowRect();
    EXPECT_TRUE(::SetCursorPos(area.right + 40, area.bottom + 40));
    UINT_PTR reference = armedFirst ? ::SetTimer(nullptr, 0, period, nullptr) : 0;
    ::SendMessageA(box.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(box.IsHovering());
    if (!armedFirst) reference = ::SetTimer(nullptr, 0, period, nullptr);
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == WM_TIMER && message.wParam == reference) break;
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    ::KillTimer(nullptr, reference);
    return box.IsHovering();
}

// The applet's combo boxes poll the hover every 10 ms: a hover the mouse has
// left ends before 50 ms are up; a box at the skin's period (100 ms) still
// shows it then.
TEST_F(AppletPagesTest, TheComboBoxesPollTheHoverEvery10Milliseconds) {
    ShowSheet();
    auto& eq = PageOf<CQVP4PageEQ>(applet::AppletPage::kEq);
    auto& midi = PageOf<CQVP4PageMidi>(applet::AppletPage::kMidi);
    auto boxOf = [](CCoolPropertyPage& page, int id) {
        return dynamic_cast<CCoolComboBox*>(fw::Window::FromHandle(::GetDlgItem(page.Handle(), id)));
    };
    const std::vector<std::pair<const char*, CCoolComboBox*>> boxes = {
        {"EQ presets", &eq.PresetBox()},
        {"software voices", boxOf(midi, CQVP4PageMidi::kProgramIds.softwareVoices)},
        {"hardware voices", boxOf(midi, CQVP4PageMidi::kProgramIds.hardwareVoices)}};
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->HoverPeriod(), applet::CQVP4Sheet::kComboBoxHoverPeriod);
        EXPECT_FALSE(HoveringWhenDue(*box, 50, false));
    }

    fw::Scoped<CCoolComboBox> skinPeriod;
    ASSERT_TRUE(skinPeriod.CreateControl("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                         RECT{10, 10, 150, 100}, eq.Handle(), 4321));
    EXPECT_TRUE(HoveringWhenDue(skinPeriod, 50, true));
}

}  // namespace
