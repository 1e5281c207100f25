// The Digital page in the main sheet: the input mode and the receiver's
// status shown once a second, the input line's volume and mute, the output
// source and the copy bit; what the driver receives and what the registry
// keeps; and the page after the driver refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppletSheetRig.h"
#include "MessagePump.h"
#include "PagesFixture.h"
#include "driver/PropertyChannel.h"
#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"
#include "framework/Application.h"
#include "sim/SimDriver.h"
#include "sim/UserMemory.h"

namespace {

constexpr int kInputVolume = 1265;
constexpr int kInputMute = 1038;
constexpr int kRateFrame = 1031, kCopyrightFrame = 1032, kPreemphasisFrame = 1033;
constexpr int kRate = 1034, kCopyright = 1035, kPreemphasis = 1042;
constexpr int kAlwaysOn = 1041, kAutomatic = 1040, kOff = 1039;
constexpr int kVerticalTrackbar = 1037, kHorizontalTrackbar = 1036;
constexpr int kOutputPreemphasis = 1043, kCopyBit = 1045;
constexpr int kDvd = 1046, kDirect = 1047, kMix = 1048, kNoOutput = 1049;

constexpr int kStatusTexts[] = {kRate, kCopyright, kPreemphasis};
constexpr int kStatusControls[] = {kRateFrame, kCopyrightFrame, kPreemphasisFrame, kRate, kCopyright, kPreemphasis};

// The simulated driver, except that the receiver reports a status word of
// the test's choosing (the simulated receiver only makes well-formed ones).
class ReceiverWordDriver : public IDriverIo {
public:
    DWORD word = 0;

    HDEVINFO GetClassDevs(const GUID* g, const char* e, HWND p, DWORD f) override {
        return Sim().GetClassDevs(g, e, p, f);
    }
    BOOL EnumDeviceInterfaces(HDEVINFO s, SP_DEVINFO_DATA* d, const GUID* g, DWORD i,
                              SP_DEVICE_INTERFACE_DATA* data) override {
        return Sim().EnumDeviceInterfaces(s, d, g, i, data);
    }
    BOOL GetDeviceInterfaceDetail(HDEVINFO s, SP_DEVICE_INTERFACE_DATA* data, SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail,
                                  DWORD size, DWORD* required, SP_DEVINFO_DATA* d) override {
        return Sim().GetDeviceInterfaceDetail(s, data, detail, size, required, d);
    }
    BOOL ClassGuidsFromName(const char* n, GUID* g, DWORD s, DWORD* r) override {
        return Sim().ClassGuidsFromName(n, g, s, r);
    }
    BOOL EnumDeviceInfo(HDEVINFO s, DWORD i, SP_DEVINFO_DATA* d) override { return Sim().EnumDeviceInfo(s, i, d); }
    BOOL GetDeviceRegistryProperty(HDEVINFO s, SP_DEVINFO_DATA* d, DWORD p, DWORD* t, BYTE* b, DWORD size,
                                   DWORD* r) override {
        return Sim().GetDeviceRegistryProperty(s, d, p, t, b, size, r);
    }
    BOOL DestroyDeviceInfoList(HDEVINFO s) override { return Sim().DestroyDeviceInfoList(s); }
    HANDLE CreateFile(const char* p, DWORD a, DWORD s, DWORD d, DWORD f) override {
        return Sim().CreateFile(p, a, s, d, f);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output, DWORD outputLength,
                         DWORD* returned) override {
        const BOOL result = Sim().DeviceIoControl(device, code, input, inputLength, output, outputLength, returned);
        const auto* block = static_cast<const SfCommandBlock*>(input);
        if (code == IOCTL_SF_COMMAND && inputLength >= sizeof(SfCommandBlock) && block->command == SFCMD_RX_STATUS) {
            if (auto* status = static_cast<DWORD*>(sim::UserPointer(block->argument[2], sizeof(DWORD), true)))
                *status = word;
        }
        return result;
    }
    BOOL CloseHandle(HANDLE device) override { return Sim().CloseHandle(device); }

private:
    static IDriverIo& Sim() { return sim::SimulatedDriverIo(); }
};

class DigitalPageTest : public PagesFixture {
protected:
    // The 5.1 card of this process with the input mode the driver's key names.
    void Start(DWORD inputMode, IDriverIo* driverIo = nullptr) {
        CRegistryKey key = MachineKey(settings_keys::kSpdif);
        ASSERT_TRUE(WriteSettingWord(key, "SPDIFEnableInput", inputMode));
        StartPrivateCard(EditionCard(sim::Edition::Quintor), sim::Edition::Quintor, true, driverIo);
        ShowPage();
    }
    void ShowPage() {
        ShowSheet();
        ASSERT_TRUE(Sheet().SetActivePage(&Digital()));
        fw::Application::PumpPending();
    }

    HWND Item(int id) { return ::GetDlgItem(Digital().Handle(), id); }
    void Click(int id) {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        fw::Application::PumpPending();
    }
    std::string Text(int id) { return TextOf(Item(id)); }
    bool Visible(int id) { return ::IsWindowVisible(Item(id)) != FALSE; }

    // Until the rate shows `rate` (the next ticks of the one-second timer).
    bool ShowsRate(const std::string& rate) {
        return PumpUntil([&] { return Text(kRate) == rate; }, 10000);
    }

    static DWORD Stored(const char* name) {
        return ReadSettingWordOr(MachineKey(settings_keys::kSpdif), name, 0xFFFFFFFF);
    }
    // The argument words of every command request of `command`.
    static std::vector<std::vector<DWORD>> Sent(DWORD command) {
        std::vector<std::vector<DWORD>> sent;
        for (const sim::DriverRequest& r : sim::DriverRequestsOf(IOCTL_SF_COMMAND, command))
            sent.push_back({r.Word(8), r.Word(12)});
        return sent;
    }
};

TEST_F(DigitalPageTest, TheInputLineIsBoundWithoutAMeterAndTheTemplatesExtrasStayHidden) {
    Start(0);
    const DWORD volume = ControlOf("S/PDIF Input", MIXERCONTROL_CONTROLTYPE_VOLUME, 0);
    const DWORD mute = ControlOf("S/PDIF Input", MIXERCONTROL_CONTROLTYPE_MUTE, 0);
    ASSERT_NE(volume, 0u);
    EXPECT_EQ(Digital().InputVolume().CMixerLink::ControlId(), volume);
    EXPECT_FALSE(Digital().InputVolume().MeterAttached());
    EXPECT_EQ(Digital().InputMute().CMixerLink::ControlId(), mute);
    EXPECT_EQ(Text(kInputMute), "Mute");

    // The mute switch works on the card.
    Click(kInputMute);
    EXPECT_EQ(sim::ControlValues(0, mute), (std::vector<LONG>{1}));

    for (int id : {kVerticalTrackbar, kHorizontalTrackbar, kDvd}) {
        EXPECT_FALSE(Visible(id)) << id;
        EXPECT_FALSE(Enabled(Item(id))) << id;
    }
    EXPECT_FALSE(Visible(kOutputPreemphasis));
    EXPECT_EQ(Text(kMix), "Digital Mix / DVD");
    EXPECT_EQ(Text(kDirect), "Digital In Source (Direct)");
    EXPECT_EQ(Text(kAutomatic), "Automatic sensing");
    EXPECT_EQ(Text(1030), "Digital In");
    EXPECT_EQ(Text(1044), "Digital Out");
}

TEST_F(DigitalPageTest, WithTheInputOffTheStatusIsEmptyGreyAndNeverAskedFor) {
    Start(0);
    EXPECT_TRUE(Checked(Item(kOff)));
    EXPECT_FALSE(Checked(Item(kAutomatic)));
    EXPECT_FALSE(Checked(Item(kAlwaysOn)));
    EXPECT_FALSE(Digital().StatusTimerRunning());
    sim::ClearDriverRequests();
    fwtest::PumpFor(2500);  // more than two periods of the status timer
    EXPECT_TRUE(sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_RX_STATUS).empty());
    for (int id : kStatusControls) EXPECT_FALSE(Enabled(Item(id))) << id;
    for (int id : kStatusTexts) EXPECT_EQ(Text(id), "") << id;
}

TEST_F(DigitalPageTest, AutomaticSensingShowsTheStatusAtOnceAndOffEmptiesItAgain) {
    Start(0);
    sim::ClearDriverRequests();
    Click(kAutomatic);
    EXPECT_EQ(Sent(SFCMD_AUTOSENSE), (std::vector<std::vector<DWORD>>{{SFNODE_SPDIF_IN, SFNODE_MIX}}));
    EXPECT_EQ(Stored("SPDIFEnableInput"), 1u);
    EXPECT_TRUE(Checked(Item(kAutomatic)));
    EXPECT_FALSE(Checked(Item(kOff)));
    EXPECT_TRUE(Digital().StatusTimerRunning());
    for (int id : kStatusControls) EXPECT_TRUE(Enabled(Item(id))) << id;
    // No signal at the input, shown before the first tick.
    EXPECT_EQ(Text(kRate), "--- No Input ---");
    EXPECT_FALSE(Sent(SFCMD_RX_STATUS).empty());
    EXPECT_EQ(Text(kCopyright), "---");
    EXPECT_EQ(Text(kPreemphasis), "---");

    Click(kOff);
    EXPECT_EQ(Stored("SPDIFEnableInput"), 0u);
    EXPECT_FALSE(Digital().StatusTimerRunning());
    for (int id : kStatusTexts) EXPECT_EQ(Text(id), "") << id;
    for (int id : kStatusControls) EXPECT_FALSE(Enabled(Item(id))) << id;
}

TEST_F(DigitalPageTest, TheStatusWordShowsRateCopyrightAndPreemphasis) {
    // Outlives the fixture's mixer object, which uses it to the end.
    static ReceiverWordDriver driver;
    Start(2, &driver);
    struct Case {
        DWORD word;
        const char* rate;
        const char* copyright;
        const char* preemphasis;
    } cases[] = {
        {32000u << 12 | 0x1, "32kHz", "---", "---"},
        {44100u << 12 | 0x11, "44kHz", "active", "---"},
        {48000u << 12 | 0x101, "48kHz", "---", "active"},
        {96000u << 12 | 0x111, "96kHz", "active", "active"},
        {44100u << 12 | 0x110, "--- No Input ---", "---", "---"},  // bit 0 clear: nothing else counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        driver.word = c.word;
        ASSERT_TRUE(ShowsRate(c.rate)) << Text(kRate);
        EXPECT_EQ(Text(kCopyright), c.copyright);
        EXPECT_EQ(Text(kPreemphasis), c.preemphasis);
    }
}

TEST_F(DigitalPageTest, OutputSourceRadiosAndTheCopyBitFollowTheStore) {
    sim::SpdifInputSignal signal;
    signal.present = true;
    signal.sampleRate = 44100;
    signal.copyright = true;
    Start(2);
    sim::SetSpdifInput(signal);
    // The mix is the default output: the box is the copy permission sent (1: no box).
    EXPECT_TRUE(Checked(Item(kMix)));
    EXPECT_TRUE(Enabled(Item(kCopyBit)));
    EXPECT_FALSE(Checked(Item(kCopyBit)));

    sim::ClearDriverRequests();
    Click(kCopyBit);
    EXPECT_EQ(Sent(SFCMD_CHANNEL_STATUS), (std::vector<std::vector<DWORD>>{{1, 1}}));
    EXPECT_EQ(Stored("SPDIFMixOutputCP"), 0u);
    EXPECT_TRUE(Checked(Item(kCopyBit)));

    // The input passed through: the box shows the received stream's flag
    // inverted (copyright set: unchecked) and cannot be changed.
    Click(kDirect);
    EXPECT_EQ(Stored("SPDIFOutputSource"), 2u);
    EXPECT_EQ(sim::SimulatedDriverState().outputSourceNode, SFNODE_SPDIF_IN);
    EXPECT_TRUE(Checked(Item(kDirect)));
    EXPECT_FALSE(Checked(Item(kMix)));
    EXPECT_FALSE(Enabled(Item(kCopyBit)));
    ASSERT_TRUE(ShowsRate("44kHz"));
    Digital().Refresh();
    EXPECT_FALSE(Checked(Item(kCopyBit)));
    signal.copyright = false;
    sim::SetSpdifInput(signal);
    fwtest::PumpFor(1500);
    Digital().Refresh();
    EXPECT_TRUE(Checked(Item(kCopyBit)));

    Click(kNoOutput);
    EXPECT_EQ(Stored("SPDIFOutputSource"), 0u);
    EXPECT_TRUE(Checked(Item(kNoOutput)));

    sim::ClearDriverRequests();
    Click(kMix);
    EXPECT_EQ(Stored("SPDIFOutputSource"), 1u);
    EXPECT_EQ(Sent(SFCMD_CONNECT), (std::vector<std::vector<DWORD>>{{SFNODE_MIX, SFNODE_SPDIF_OUT}}));
    EXPECT_TRUE(Checked(Item(kMix)));
    EXPECT_TRUE(Enabled(Item(kCopyBit)));
    EXPECT_TRUE(Checked(Item(kCopyBit)));  // the permission chosen above
}

TEST_F(DigitalPageTest, ARefusingDriverLeavesThePageShowingTheCardsRealState) {
    Start(0);
    // The input cannot be connected: the mode ends off.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_CONNECT);
    Click(kAlwaysOn);
    EXPECT_TRUE(Checked(Item(kOff)));
    EXPECT_FALSE(Checked(Item(kAlwaysOn)));
    EXPECT_FALSE(Digital().StatusTimerRunning());
    EXPECT_FALSE(Enabled(Item(kRate)));
    EXPECT_EQ(Stored("SPDIFEnableInput"), 0u);
    EXPECT_FALSE(sim::SimulatedDriverState().inputRouted);

    // No output route can be made: off, and the off radio says so.
    Click(kDirect);
    EXPECT_EQ(Stored("SPDIFOutputSource"), 0u);
    EXPECT_TRUE(Checked(Item(kNoOutput)));
    EXPECT_FALSE(Checked(Item(kDirect)));
    EXPECT_EQ(sim::SimulatedDriverState().outputSourceNode, 0u);
    sim::ClearDriverRefusals();

    // The channel status is refused: the box keeps the permission the output sends.
    Click(kMix);
    ASSERT_TRUE(Checked(Item(kMix)));
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_CHANNEL_STATUS);
    Click(kCopyBit);
    EXPECT_FALSE(Checked(Item(kCopyBit)));
    EXPECT_EQ(Stored("SPDIFMixOutputCP"), 1u);
    EXPECT_EQ(sim::SimulatedDriverState().copyPermission, 1u);
}

TEST_F(DigitalPageTest, ASignalSwitchedOnByAnotherProgramAppearsWithinTheRefresh) {
    StartSharedCard(sim::Edition::Quintor);
    ShowPage();
    Click(kAutomatic);
    ASSERT_TRUE(ShowsRate("--- No Input ---"));

    ToolRun run = RunCardTool(sim::Edition::Quintor, "spdif-signal on 44100 copyright");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(ShowsRate("44kHz"));
    EXPECT_EQ(Text(kCopyright), "active");
    EXPECT_EQ(Text(kPreemphasis), "---");

    run = RunCardTool(sim::Edition::Quintor, "spdif-signal on 32000 pre-emphasis");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(ShowsRate("32kHz"));
    EXPECT_EQ(Text(kCopyright), "---");
    EXPECT_EQ(Text(kPreemphasis), "active");

    run = RunCardTool(sim::Edition::Quintor, "spdif-signal off");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(ShowsRate("--- No Input ---"));

    run = RunCardTool(sim::Edition::Quintor, "list");
    EXPECT_NE(run.output.find("autosense on"), std::string::npos) << run.output;
}

}  // namespace

// The applet's variant of the page on the legacy driver's S/PDIF store: the
// input level is the store's own, the outputs are software DVD, the direct
// input and the mix (no off), and the output pre-emphasis box is offered.
namespace {

using AppletDigitalPageTest = AppletSheetRig;

TEST_F(AppletDigitalPageTest, TheInputLevelIsTheStoresAndTheOutputsAreDvdDirectAndMix) {
    ShowSheet();
    auto& page = PageOf<CQVP4PageDigital>(applet::AppletPage::kDigital);
    const CQVP4PageDigital::Ids& ids = CQVP4PageDigital::kProgramIds;
    // Shown on its page (the page itself need not be the one in front).
    auto shown = [&](int id) { return (::GetWindowLongA(page.Item(id), GWL_STYLE) & WS_VISIBLE) != 0; };
    EXPECT_FALSE(shown(ids.inputVolume));
    EXPECT_TRUE(shown(ids.verticalSlider));
    EXPECT_TRUE(shown(ids.horizontalSlider));
    EXPECT_TRUE(shown(ids.dvdSource));
    EXPECT_FALSE(shown(ids.noOutput));
    EXPECT_TRUE(shown(ids.outputPreemphasis));
    EXPECT_EQ(TextOf(page.Item(ids.dvdSource)), "Software DVD (AC-3)");
    EXPECT_EQ(TextOf(page.Item(ids.mixSource)), "Digital Mix");
    // Without a signal at the input there is no level to set.
    EXPECT_FALSE(Enabled(page.Item(ids.verticalSlider)));
    EXPECT_FALSE(Enabled(page.Item(ids.inputMute)));
    // Each radio is the store's source of its place; the copy bit is the
    // applet's to set only for the mix.
    const struct {
        int radio;
        int source;
    } outputs[] = {{ids.mixSource, 2}, {ids.directSource, 1}, {ids.dvdSource, 0}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.source);
        ::SendMessageA(page.Item(o.radio), BM_CLICK, 0, 0);
        EXPECT_EQ(card_->Spdif().OutputSource(), o.source);
        for (int radio : {ids.dvdSource, ids.directSource, ids.mixSource})
            EXPECT_EQ(Checked(page.Item(radio)), radio == o.radio) << radio;
        EXPECT_EQ(Enabled(page.Item(ids.copyBit)), o.source == 2);
        EXPECT_EQ(Enabled(page.Item(ids.outputPreemphasis)), o.source != 1);
    }
    // The trackbars reach the store: the vertical one reads upwards.
    page.InputLevelSlider().SetPos(29, true);
    ::SendMessageA(page.Handle(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 29),
                   reinterpret_cast<LPARAM>(page.InputLevelSlider().Handle()));
    EXPECT_EQ(card_->Spdif().Volume(), 70);
    page.InputBalanceSlider().SetPos(8, true);
    ::SendMessageA(page.Handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 8),
                   reinterpret_cast<LPARAM>(page.InputBalanceSlider().Handle()));
    EXPECT_EQ(card_->Spdif().Balance(), 8);
}

}  // namespace
