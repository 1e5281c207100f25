// The 3D Settings page in the program's main sheet on the simulated card:
// what the user sees (the mode list, the options, the restart button, the
// speaker buttons, the positioner) and what the driver, the registry, the
// sound device (a recording stand-in of DirectSound) and the restart steps
// (a stand-in: nothing restarts) get.
#include <windows.h>
#include <windowsx.h>
#include <mmreg.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "PagesFixture.h"
#include "StandInSound.h"
#include "driver/PropertyChannel.h"
#include "driver/SettingValue.h"
#include "framework/MessageBox.h"
#include "framework/RegistryKey.h"
#include "pages/PageSettings.h"
#include "pages/SystemRestart.h"
#include "sim/SimDriver.h"

namespace {

using sim::Edition;

// The driver's Basics key under HKEY_LOCAL_MACHINE; the tests read the speaker configuration and
// the option switches (Sensaura 3D, reverb, MP3 acceleration, stereo expansion) from it.
constexpr char kBasics[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Basics";
// Holds one subkey per scheme ("Default", "CurrentScheme", and preset names such as "Live"), each
// with BalanceTable, FaderTable and Flags values.
constexpr char kSchemes[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Source Positioning";

// The restart's system steps, recorded; each step fails with its code when given.
class StandInRestart final : public ISystemRestart {
public:
    // Decides what NtFamily reports; with false the page is expected to go straight to Reboot
    // without asking for the privilege.
    bool nt = true;
    // Returned by EnableShutdownPrivilege; a non-zero code is expected to stop the restart before
    // Reboot and to appear in decimal in the error box (ERROR_NOT_ALL_ASSIGNED shows as 1300).
    DWORD privilegeError = 0;
    DWORD rebootError = 0;
    // Every call appends its name in call order, so a test can compare the whole sequence at once.
    std::vector<std::string> steps;
    bool NtFamily() override { return nt; }
    DWORD EnableShutdownPrivilege() override {
        steps.push_back("privilege");
        return privilegeError;
    }
    DWORD Reboot() override {
        steps.push_back("reboot");
        return rebootError;
    }
};

DWORD MachineWord(const char* path, const char* name, const char* sub = nullptr) {
    CRegistryKey key = MachineKey(path);
    DWORD value = 0xDEADBEEF;
    BYTE bytes[4] = {};
    // The bytes are copied in memory order, so a binary entry compares like the DWORD the same
    // bytes would make.
    if (key.QueryBinary(name, bytes, 4, sub)) std::memcpy(&value, bytes, 4);
    else key.QueryDWORD(name, &value, sub);
    return value;
}

std::vector<BYTE> MachineTable(const char* name, const char* scheme) {
    CRegistryKey key = MachineKey(kSchemes);
    std::vector<BYTE> table(19, 0xEE);
    key.QueryBinary(name, table.data(), 19, scheme);
    return table;
}

class SettingsPageTest : public PagesFixture {
protected:
    // The hooks go in before any case calls Open, so the page is built against this fixture's
    // sound device, restart steps and message-box answers.
    SettingsPageTest() {
        // MacroFX lives outside the driver's key, in Sensaura's: every case
        // starts without it and leaves none behind (a preset loaded by another
        // test program may have set it).
        ForgetMacroFx();
        // Both stay set for the object's lifetime; the destructor resets them to nullptr in
        // reverse order.
        SetDirectSoundEntry(&sound_);
        SetSystemRestart(&restart_);
        // Records every message box and answers with the next queued value in answers_. An empty
        // queue answers IDCANCEL, so an unexpected box is cancelled instead of waiting for a user.
        // The previous observer is kept so the destructor can put it back.
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            if (answers_.empty()) return IDCANCEL;
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~SettingsPageTest() override {
        // The sheet goes after this object's stand-ins: the player lets go of them now.
        if (opened_ && Page() != nullptr) Page()->Player().Shutdown();
        fw::SetMessageBoxObserver(previousObserver_);
        SetSystemRestart(nullptr);
        SetDirectSoundEntry(nullptr);
        ForgetMacroFx();
    }
    // Opens the key with KEY_SET_VALUE only and returns early when the key is absent. The result
    // of RegDeleteValueA is ignored, so a value that is already missing is no failure.
    static void ForgetMacroFx() {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Sensaura\\crlds3d", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
        ::RegDeleteValueA(key, "MacroFX");
        ::RegCloseKey(key);
    }
    // The page shown in a sheet on a card of this process.
    void Open(Edition edition, bool quad = true, int speakerMode = 0) {
        // The speaker mode goes to the mixer before ShowSheet, so the page finds it when it first
        // fills its mode list; 0 leaves the card's own mode.
        StartPrivateCard(EditionCard(edition), edition, quad);
        if (speakerMode != 0) Mixer().Speakers().SetSpeakerMode(speakerMode);
        ShowSheet();
        opened_ = true;
        ASSERT_NE(nullptr, Page());
        Sheet().SetActivePage(Page());
        fw::Application::PumpPending();
        sim::ClearDriverRequests();
    }
    CQVP51PageSettings* Page() { return static_cast<CQVP51PageSettings*>(Sheet().PageIn(PageSlot::kSettings)); }
    HWND Item(int id) { return Page()->Item(id); }
    // BM_CLICK is handled synchronously; the pump then delivers anything the handler posted before
    // the caller checks results.
    void Click(int id) {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        fw::Application::PumpPending();
    }
    // Reads the control's own WS_VISIBLE bit, so the result does not depend on whether the sheet
    // window is on screen.
    bool Shown(int id) { return (::GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    // Returns the item data of the mode combo (id 1296) in list order. Codes can repeat, as 3 and
    // 4 do on the Quintor quad card.
    std::vector<LPARAM> ModeCodes() {
        std::vector<LPARAM> codes;
        HWND list = Item(1296);
        for (int i = 0, n = int(::SendMessageA(list, CB_GETCOUNT, 0, 0)); i < n; ++i)
            codes.push_back(::SendMessageA(list, CB_GETITEMDATA, WPARAM(i), 0));
        return codes;
    }
    // Gives CB_ERR (-1) when no item is selected.
    int ModeIndex() { return int(::SendMessageA(Item(1296), CB_GETCURSEL, 0, 0)); }
    // CB_SETCURSEL raises no notification, so the CBN_SELCHANGE the page reacts to is sent to it
    // by hand.
    void SelectMode(int index) {
        ::SendMessageA(Item(1296), CB_SETCURSEL, WPARAM(index), 0);
        ::SendMessageA(Page()->Handle(), WM_COMMAND, MAKEWPARAM(1296, CBN_SELCHANGE), LPARAM(Item(1296)));
        fw::Application::PumpPending();
    }
    // Each coordinate is cut to its low 16 bits, the way real mouse messages carry a negative
    // position.
    void Mouse(UINT msg, POINT at, WPARAM keys) {
        ::SendMessageA(Page()->Positioner().Handle(), msg, keys, MAKELPARAM(WORD(at.x), WORD(at.y)));
    }
    // The source positions the driver was sent, as (source, balance, fader).
    std::vector<std::vector<DWORD>> PositionsSent() {
        std::vector<std::vector<DWORD>> sent;
        // Requests come back in the order they were made, so drag steps and the drop can be
        // checked as one sequence.
        for (const sim::DriverRequest& r : sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_SOURCE_POSITION))
            sent.push_back({r.Word(8), r.Word(12), r.Word(16)});
        return sent;
    }

    tone::StandInSound sound_;
    StandInRestart restart_;
    bool opened_ = false;
    std::vector<fw::MessageBoxRequest> boxes_;
    std::deque<int> answers_;
    fw::MessageBoxObserver previousObserver_;
};

// The shown index is the first item carrying the card's mode code. For example, Quintor with mode
// 6 shows index 0, and the card without quad with mode 1 shows index 3. On Brava, mode 1 has no
// item, so index 1 stays.
TEST_F(SettingsPageTest, TheModeListOffersWhatTheCardCanDrive) {
    const struct {
        Edition edition;
        bool quad;
        int mode;
        std::vector<LPARAM> codes;
        int shown;
    } cases[] = {
        {Edition::Quintor, true, 6, {6, 3, 4, 1, 3, 4}, 0},
        {Edition::Quintor, false, 1, {6, 3, 4, 1}, 3},
        {Edition::Brava, true, 3, {3, 4}, 0},
        // No headphones item on a quad-only card: the first guess stays.
        {Edition::Brava, true, 1, {3, 4}, 1},
    };
    // Each case opens a fresh card and sheet on the same fixture, so the checks always see the
    // last one opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.codes.size()) + " items, mode " + std::to_string(c.mode));
        Open(c.edition, c.quad, c.mode);
        EXPECT_EQ(c.codes, ModeCodes());
        EXPECT_EQ(c.shown, ModeIndex());
    }
}

// Item 0 carries code 6, which lands in the low byte of both the driver state and the registry's
// Speaker Configuration. Item 4 carries code 3 again, and the list then shows index 1, the first
// item with that code.
TEST_F(SettingsPageTest, ChoosingAModeSetsTheCard) {
    Open(Edition::Quintor);
    SelectMode(0);  // 5.1
    EXPECT_EQ(6u, sim::SimulatedDriverState().speakerConfig & 0xFF);
    EXPECT_EQ(6u, MachineWord(kBasics, "Speaker Configuration") & 0xFF);
    SelectMode(4);  // quad, the second time in the list
    EXPECT_EQ(3u, sim::SimulatedDriverState().speakerConfig & 0xFF);
    EXPECT_EQ(1, ModeIndex()) << "the first item of the code";
}

// The restart button (1266) appears only while the Sensaura switch (1021) differs from its state
// at startup. MacroFX (1022) is enabled only while Sensaura is on, and its value goes outside the
// driver's key.
TEST_F(SettingsPageTest, OptionsReachTheirSettingsAndSensauraAsksForARestart) {
    Open(Edition::Quintor);
    EXPECT_FALSE(Shown(1266));
    EXPECT_TRUE(Shown(1024)) << "MP3 acceleration on a 5.1 card";
    EXPECT_FALSE(Shown(1026)) << "no A3D component";
    EXPECT_FALSE(::IsWindowEnabled(Item(1022))) << "MacroFX waits for Sensaura";

    Click(1021);
    EXPECT_EQ(1u, MachineWord(kBasics, "EnableSensaura3D"));
    EXPECT_TRUE(Shown(1266));
    EXPECT_TRUE(::IsWindowEnabled(Item(1266)));
    EXPECT_TRUE(::IsWindowEnabled(Item(1022)));
    Click(1022);
    EXPECT_EQ(1u, MachineWord("Software\\Sensaura\\crlds3d", "MacroFX"));
    Click(1023);
    EXPECT_EQ(1u, MachineWord(kBasics, "EnableReverb"));
    Click(1024);
    EXPECT_EQ(1u, MachineWord(kBasics, "EnableMP3Acceleration"));
    Click(1025);
    EXPECT_TRUE(sim::SimulatedDriverState().stereoExpansion);
    EXPECT_EQ(1u, MachineWord(kBasics, "EnableStereoExpansion"));

    Click(1021);  // back as Windows started: no restart needed
    EXPECT_EQ(0u, MachineWord(kBasics, "EnableSensaura3D"));
    EXPECT_FALSE(Shown(1266));
    EXPECT_FALSE(::IsWindowEnabled(Item(1266)));
    EXPECT_FALSE(::IsWindowEnabled(Item(1022)));
}

TEST_F(SettingsPageTest, ARefusedSwitchLeavesThePageShowingTheCard) {
    Open(Edition::Quintor);
    // From here on, the driver rejects only the stereo-expansion-on command; other requests still
    // pass.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_STEREO_EXPAND_ON);
    Click(1025);
    EXPECT_FALSE(sim::SimulatedDriverState().stereoExpansion);
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(Item(1025), BM_GETCHECK, 0, 0));
    EXPECT_NE(1u, MachineWord(kBasics, "EnableStereoExpansion")) << "nothing written";
}

// On Brava, the MP3 switch is hidden and disabled, and stereo enhancement (1025) takes the top
// edge the MP3 switch keeps.
TEST_F(SettingsPageTest, BravaHidesTheMp3SwitchWithoutAGap) {
    Open(Edition::Brava);
    EXPECT_FALSE(Shown(1024));
    EXPECT_FALSE(::IsWindowEnabled(Item(1024)));
    auto top = [this](int id) {
        RECT rect{};
        ::GetWindowRect(Item(id), &rect);
        return rect.top;
    };
    RECT mp3{};
    ::GetWindowRect(Item(1024), &mp3);
    EXPECT_EQ(mp3.top, top(1025)) << "stereo enhancement moved up";
    EXPECT_LT(top(1023), top(1025));
}

// Restart: one box for the question, then one more only when a step fails. This gives 1, 2, 4 and
// 6 boxes across the four clicks, and the error text quotes the failing code in decimal.
TEST_F(SettingsPageTest, RestartAsksThenRunsItsStepsAndReportsAFailure) {
    Open(Edition::Quintor);
    Click(1021);
    ASSERT_TRUE(Shown(1266));

    answers_ = {IDNO};
    Click(1266);
    ASSERT_EQ(1u, boxes_.size());
    EXPECT_EQ("Do you really want to restart?", boxes_[0].text);
    EXPECT_EQ(UINT(MB_YESNOCANCEL | MB_ICONQUESTION), boxes_[0].type);
    EXPECT_TRUE(restart_.steps.empty());

    answers_ = {IDYES};
    Click(1266);
    EXPECT_EQ((std::vector<std::string>{"privilege", "reboot"}), restart_.steps);
    EXPECT_EQ(2u, boxes_.size()) << "no message when the restart began";

    // The privilege is refused: no reboot, the message with the code.
    restart_.steps.clear();
    restart_.privilegeError = ERROR_NOT_ALL_ASSIGNED;
    answers_ = {IDYES, IDOK};
    Click(1266);
    EXPECT_EQ(std::vector<std::string>{"privilege"}, restart_.steps);
    ASSERT_EQ(4u, boxes_.size());
    EXPECT_EQ("Error restarting. 1300 failed.\nUse Ctrl+Alt+del to restart.", boxes_[3].text);
    EXPECT_TRUE(Shown(1266)) << "nothing else changes";
    EXPECT_EQ(1u, MachineWord(kBasics, "EnableSensaura3D"));

    // Outside the NT family there is no privilege step; the reboot's failure.
    restart_.steps.clear();
    restart_.nt = false;
    restart_.rebootError = ERROR_ACCESS_DENIED;
    answers_ = {IDYES, IDOK};
    Click(1266);
    EXPECT_EQ(std::vector<std::string>{"reboot"}, restart_.steps);
    ASSERT_EQ(6u, boxes_.size());
    EXPECT_EQ("Error restarting. 5 failed.\nUse Ctrl+Alt+del to restart.", boxes_[5].text);
}

// Test mode (1292 in, 1293 out) swaps the mode list and presets for one button per speaker that
// the current mode drives. Each speaker gets a 44100-byte looping buffer that plays while its
// button is pressed in.
TEST_F(SettingsPageTest, SpeakerTestShowsTheModesSpeakersAndPlaysWhileHeld) {
    Open(Edition::Quintor);
    EXPECT_TRUE(Shown(1291));
    EXPECT_TRUE(Shown(1297));
    for (int id = 1010; id <= 1015; ++id) EXPECT_FALSE(Shown(id)) << id;

    Click(1292);
    EXPECT_TRUE(Page()->TestMode());
    EXPECT_FALSE(Shown(1291));
    EXPECT_FALSE(Shown(1297));
    // Stereo: the two front speakers.
    EXPECT_TRUE(Shown(1010));
    EXPECT_TRUE(Shown(1011));
    for (int id : {1012, 1013, 1014, 1015}) EXPECT_FALSE(Shown(id)) << id;
    SelectMode(0);  // 5.1: all six
    for (int id = 1010; id <= 1015; ++id) EXPECT_TRUE(Shown(id)) << id;
    SelectMode(1);  // quad: no centre, no subwoofer
    for (int id : {1010, 1011, 1012, 1013}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_FALSE(Shown(1014));
    EXPECT_FALSE(Shown(1015));

    // The player uses the sound device and the shipped sound.
    ASSERT_TRUE(Page()->Player().IsInitialized());
    const std::vector<tone::BufferRecord*> buffers = sound_.Secondaries();
    ASSERT_EQ(6u, buffers.size());
    EXPECT_EQ(44100u, buffers[0]->bytes);
    Click(1013);  // rear left pressed in: its buffer loops
    EXPECT_TRUE(buffers[2]->playing);
    EXPECT_EQ("play 1 at 0", buffers[2]->calls.back());
    Click(1013);  // released: stopped and rewound
    EXPECT_FALSE(buffers[2]->playing);
    EXPECT_EQ("position 0", buffers[2]->calls.back());

    // Leaving the test while a speaker plays silences it.
    Click(1010);
    EXPECT_TRUE(buffers[0]->playing);
    // Leaving test mode releases every sound object (liveObjects falls to 0), and the pressed
    // button is unchecked.
    Click(1293);
    EXPECT_FALSE(Page()->TestMode());
    EXPECT_EQ(0, sound_.liveObjects) << "the player was shut down";
    EXPECT_FALSE(Page()->Player().IsInitialized());
    EXPECT_EQ(BST_UNCHECKED, ::SendMessageA(Item(1010), BM_GETCHECK, 0, 0));
    for (int id = 1010; id <= 1015; ++id) EXPECT_FALSE(Shown(id)) << id;
    EXPECT_TRUE(Shown(1291));
    // Back again: a fresh player.
    Click(1292);
    EXPECT_TRUE(Page()->Player().IsInitialized());
}

// Each mouse move sends one position request and the drop sends the final one again, so two moves
// give three requests. The drop writes only the CurrentScheme tables and its Flags; the Default
// preset keeps its byte.
TEST_F(SettingsPageTest, DraggingAChannelSendsEveryStepAndStoresTheDrop) {
    Open(Edition::Quintor);
    C2dPositioner& positioner = Page()->Positioner();
    EXPECT_TRUE(positioner.IsImageVisible(3));
    EXPECT_FALSE(positioner.IsImageVisible(17));
    // The selected source is picked first, wherever the others stand.
    positioner.SetSelected(3);
    int x3 = 0;
    int y3 = 0;
    ASSERT_TRUE(positioner.GetPosition(3, &x3, &y3));
    const POINT start = positioner.LogicalToClient(x3, y3);
    const BYTE presetBalance = MachineTable("BalanceTable", "Default")[3];
    Mouse(WM_LBUTTONDOWN, start, MK_LBUTTON);
    const POINT step1 = positioner.LogicalToClient(40, 30);
    const POINT step2 = positioner.LogicalToClient(20, 90);
    Mouse(WM_MOUSEMOVE, step1, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, step2, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, step2, 0);
    fw::Application::PumpPending();
    const std::vector<std::vector<DWORD>> expected = {{3, 40, 30}, {3, 20, 90}, {3, 20, 90}};
    EXPECT_EQ(expected, PositionsSent());
    EXPECT_EQ(20, sim::SimulatedDriverState().balance[3]);
    EXPECT_EQ(90, sim::SimulatedDriverState().fader[3]);
    EXPECT_EQ(20, MachineTable("BalanceTable", "CurrentScheme")[3]);
    EXPECT_EQ(90, MachineTable("FaderTable", "CurrentScheme")[3]);
    EXPECT_EQ(64u, MachineWord(kSchemes, "Flags", "CurrentScheme"));
    EXPECT_EQ(presetBalance, MachineTable("BalanceTable", "Default")[3]) << "the preset is untouched";
    EXPECT_TRUE(Page()->Modified());
    EXPECT_TRUE(::IsWindowEnabled(Item(1298)));
    EXPECT_TRUE(::IsWindowEnabled(Item(1300)));
}

// The MIDI group command selects image 17 and hides images 1 to 16. A drop of 17 then writes the
// same balance and fader into entries 1 to 17. Entries 0 and 18 keep their earlier bytes.
TEST_F(SettingsPageTest, TheMidiGroupMovesAllSixteenChannels) {
    Open(Edition::Quintor);
    C2dPositioner& positioner = Page()->Positioner();
    ::SendMessageA(positioner.Handle(), WM_COMMAND, MAKEWPARAM(32792, 0), 0);  // "MIDI 1-16 " in the menu
    EXPECT_EQ(17, positioner.GetSelected());
    for (int i = 1; i <= 16; ++i) EXPECT_FALSE(positioner.IsImageVisible(i)) << i;
    EXPECT_TRUE(positioner.IsImageVisible(17));

    int x17 = 0;
    int y17 = 0;
    ASSERT_TRUE(positioner.GetPosition(17, &x17, &y17));
    const std::vector<BYTE> balanceBefore = MachineTable("BalanceTable", "CurrentScheme");
    const POINT from = positioner.LogicalToClient(x17, y17);
    const POINT to = positioner.LogicalToClient(100, 50);
    Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, to, 0);
    fw::Application::PumpPending();
    EXPECT_EQ(96u, MachineWord(kSchemes, "Flags", "CurrentScheme"));
    const std::vector<BYTE> balance = MachineTable("BalanceTable", "CurrentScheme");
    const std::vector<BYTE> fader = MachineTable("FaderTable", "CurrentScheme");
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(100, balance[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(50, fader[static_cast<std::size_t>(i)]) << i;
        int x = 0;
        int y = 0;
        positioner.GetPosition(i, &x, &y);
        EXPECT_EQ(100, x) << i;
    }
    EXPECT_EQ(balanceBefore[0], balance[0]) << "the 2D stream stays";
    EXPECT_EQ(balanceBefore[18], balance[18]) << "the effects stay";
}

// A typed name matching a preset regardless of case is applied at once and disables Add (1299). An
// unknown name sets NamePending, enables Add and disables Delete (1301). Add stores the current
// tables under the name and makes it the current scheme.
TEST_F(SettingsPageTest, TypingAPresetNameAppliesItAndAddDeleteWork) {
    Open(Edition::Quintor);
    HWND presets = Item(1297);
    ASSERT_GE(::SendMessageA(presets, CB_GETCOUNT, 0, 0), 3);
    auto type = [&](const char* text) {
        ::SetWindowTextA(presets, text);
        ::SendMessageA(Page()->Handle(), WM_COMMAND, MAKEWPARAM(1297, CBN_EDITCHANGE), LPARAM(presets));
        fw::Application::PumpPending();
    };
    type("orchestra");  // any case: applied at once
    EXPECT_EQ(0x04, sim::SimulatedDriverState().balance[1]);
    EXPECT_EQ(0x6e, sim::SimulatedDriverState().fader[18]);
    EXPECT_TRUE(::IsWindowEnabled(Item(1298)));
    EXPECT_TRUE(::IsWindowEnabled(Item(1300)));
    EXPECT_FALSE(::IsWindowEnabled(Item(1299)));

    type("Live");  // a new name
    EXPECT_TRUE(Page()->NamePending());
    EXPECT_TRUE(::IsWindowEnabled(Item(1299)));
    EXPECT_FALSE(::IsWindowEnabled(Item(1301)));
    Click(1299);
    EXPECT_FALSE(Page()->NamePending());
    EXPECT_EQ(0x04, MachineTable("BalanceTable", "Live")[1]);
    EXPECT_EQ("Live", Mixer().Positions().CurrentSchemeName());
    EXPECT_NE(CB_ERR, ::SendMessageA(presets, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Live")));

    // Delete asks first; Cancel keeps the preset.
    const int live = int(::SendMessageA(presets, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Live")));
    ::SendMessageA(presets, CB_SETCURSEL, WPARAM(live), 0);
    // Cancel is answered to the delete question, so both the preset's registry key and its list
    // entry must remain.
    answers_ = {IDCANCEL};
    Click(1301);
    ASSERT_EQ(1u, boxes_.size());
    EXPECT_EQ("Do you really want to delete this preset?", boxes_[0].text);
    EXPECT_EQ(0x04, MachineTable("BalanceTable", "Live")[1]);
    answers_ = {IDOK};
    Click(1301);
    // The scheme's key is gone, so no byte is read and the table keeps its 0xEE fill.
    EXPECT_EQ(0xEE, MachineTable("BalanceTable", "Live")[1]) << "the preset's key is gone";
    EXPECT_EQ(CB_ERR, ::SendMessageA(presets, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Live")));
}

}  // namespace
