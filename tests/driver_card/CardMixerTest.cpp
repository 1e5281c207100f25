/*
 * Tests CCardMixer over the simulated driver and mixer API. SetUp resets the driver to the Quintor
 * edition and empties its refusals and request log; each test installs mixer devices, builds a
 * fresh mixer and calls CreateMixer, and TearDown clears refusals and makes the driver present
 * again. The driver's registry key is saved per test and put back afterwards. The tests cover
 * creation and its failures, the edition the capability answer picks and the line names that
 * follow it, the start-up request order, the stores read from the registry and the S/PDIF
 * write-back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CardDevices.h"
#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "framework/MessageBox.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

// Yields "(none)" when GetLine fails, so a missing line shows up in a failed comparison instead of
// being dereferenced; the tests pass source -1 for the destination line itself.
std::string ShortName(CMixerBase& mixer, int destination, int source) {
    MixerLineRecord* line = nullptr;
    return mixer.GetLine(destination, source, line) ? line->line.szShortName : "(none)";
}

class CardMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::ResetDriver(sim::Edition::Quintor);
        sim::ClearDriverRefusals();
        sim::ClearDriverRequests();
    }
    void TearDown() override {
        sim::ClearDriverRefusals();
        // Tests that take the driver away leave it absent; making it present here lets the next
        // test create mixers.
        sim::SetDriverPresent(true);
    }
    // Each call gives an uncreated mixer; tests call CreateMixer themselves, so construction alone
    // can be checked.
    std::unique_ptr<CCardMixer> NewMixer() {
        return std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    }

    // Saved when the fixture is built and put back when it goes, so registry values written by a
    // test or by the mixer stay within that test.
    testreg::SavedTree savedDriverKey_{kDriverKey};
};

// Construction opens no channel or mixer handle, loads no equalizer tables and sends no driver
// request; the band counts already read 10 before any load.
TEST_F(CardMixerTest, ConstructionTouchesNoDevice) {
    auto mixer = NewMixer();
    EXPECT_FALSE(mixer->Channel().IsOpen());
    EXPECT_EQ(mixer->MixerHandle(), nullptr);
    EXPECT_FALSE(mixer->Equalizer().HasTables());
    EXPECT_EQ(mixer->Equalizer().BandCount(), 10);
    EXPECT_EQ(mixer->Equalizer().MaxBandCount(), 10);
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// The installed device names its lines "Out" and "R0"; after creation the mixer reports the
// program's names instead, "Master" for destination 0 itself and "Mix" for recording source 0.
TEST_F(CardMixerTest, CreationOpensBothDevicesAndLoadsTheStores) {
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    auto mixer = NewMixer();
    ASSERT_TRUE(mixer->CreateMixer());
    EXPECT_NE(mixer->MixerHandle(), nullptr);
    EXPECT_TRUE(mixer->Channel().IsOpen());
    EXPECT_TRUE(mixer->Equalizer().HasTables());
    EXPECT_FALSE(mixer->Positions().CurrentSchemeName().empty());
    EXPECT_EQ(ShortName(*mixer, 0, -1), "Master");
    EXPECT_EQ(ShortName(*mixer, 1, 0), "Mix");
}

// Each case differs from the device the creation test accepts in name, letter case or ids, and
// creation fails before any request reaches the driver.
TEST_F(CardMixerTest, NoMixerDeviceOfTheThreeNamesFails) {
    struct Case {
        const char* name;
        WORD manufacturer;
        WORD product;
    } cases[] = {
        {"Quintor 5.1+", 2, 7},           // the card's name from another driver
        {"Crystal SoundFusion", 1, 103},  // not the WDM audio mixer
        {"quintor 5.1+", 1, 104},         // names match exactly
        {"Other Card", 1, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::InstallDevices({CardDevice(c.name, 11, c.manufacturer, c.product)});
        sim::ClearDriverRequests();
        auto mixer = NewMixer();
        EXPECT_FALSE(mixer->CreateMixer());
        EXPECT_FALSE(mixer->Channel().IsOpen());
        EXPECT_TRUE(sim::DriverRequests().empty());
    }
}

// Refuses the creation of the mixer device's notification window, as a
// system out of window resources would.
HHOOK g_refuseHook = nullptr;
// A CBT hook that returns nonzero for HCBT_CREATEWND cancels that window's creation; only the
// window titled "wss cb" is refused, and every other creation goes on to the next hook.
LRESULT CALLBACK RefuseNotificationWindow(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<CBT_CREATEWNDA*>(l);
        if (create->lpcs->lpszName != nullptr && std::string(create->lpcs->lpszName) == "wss cb") return 1;
    }
    return ::CallNextHookEx(g_refuseHook, code, w, l);
}

// The mixer device's two failures speak the user's language, with the same
// empty caption in every language.
TEST_F(CardMixerTest, TheMixerDevicesFailuresAreReportedInTheUsersLanguage) {
    // A null openFailed leaves that language's open-failure text uncompared; the checks on the
    // device name and the missing '%' still run.
    struct Case {
        LANGID language;
        const char* windowFailed;
        const char* openFailed;
    } cases[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "Error creating Callback Window Handle",
         "The specified audio mixer device could not be opened:\n\n\tQuintor 5.1+\n"},
        {MAKELANGID(LANG_DUTCH, SUBLANG_DUTCH), "Het meldingsvenster van de mixer kan niet worden gemaakt.",
         "Kan het opgegeven audiomixerapparaat niet openen:\n\n\tQuintor 5.1+\n"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN),
         "Das Benachrichtigungsfenster des Mixers konnte nicht erstellt werden.", nullptr},
    };
    // Its destructor restores the thread locale, the earlier message box observer and the open
    // refusal even when an ASSERT ends the test early.
    struct Restore {
        LCID locale = ::GetThreadLocale();
        fw::MessageBoxObserver observer;
        ~Restore() {
            ::SetThreadLocale(locale);
            fw::SetMessageBoxObserver(observer);
            sim::RefuseRequests(sim::Request::Open, false);
        }
    } restore;
    std::vector<fw::MessageBoxRequest> boxes;
    // Records each box and answers IDOK at once, so no dialog waits for a user.
    restore.observer = fw::SetMessageBoxObserver([&boxes](const fw::MessageBoxRequest& box) {
        boxes.push_back(box);
        return IDOK;
    });
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ::SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT));
        boxes.clear();
        {
            // The hook is installed only around the first creation: the refused notification
            // window gives the first box, yet CreateMixer still succeeds.
            g_refuseHook = ::SetWindowsHookExA(WH_CBT, RefuseNotificationWindow, nullptr, ::GetCurrentThreadId());
            auto mixer = NewMixer();
            EXPECT_TRUE(mixer->CreateMixer());
            ::UnhookWindowsHookEx(g_refuseHook);
        }
        // A refused open gives the second box, and this creation fails.
        sim::RefuseRequests(sim::Request::Open, true);
        EXPECT_FALSE(NewMixer()->CreateMixer());
        sim::RefuseRequests(sim::Request::Open, false);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, c.windowFailed);
        EXPECT_EQ(boxes[0].caption, "");
        if (c.openFailed != nullptr) {
            EXPECT_EQ(boxes[1].text, c.openFailed);
        }
        // The device's name goes where the translation has it, whatever it holds.
        EXPECT_EQ(boxes[1].text.find("%"), std::string::npos) << boxes[1].text;
        EXPECT_NE(boxes[1].text.find("\tQuintor 5.1+\n"), std::string::npos) << boxes[1].text;
        EXPECT_EQ(boxes[1].caption, "");
        EXPECT_EQ(boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    }
}

// With the driver absent, creation fails only after the mixer device is opened: the handle is set
// while the channel stays closed and no equalizer tables are loaded.
TEST_F(CardMixerTest, NoDriverDeviceFailsWithTheMixerOpen) {
    sim::InstallDevices({CardDevice("Vox Brava 1024", 8)});
    sim::SetDriverPresent(false);
    auto mixer = NewMixer();
    EXPECT_FALSE(mixer->CreateMixer());
    EXPECT_NE(mixer->MixerHandle(), nullptr);
    EXPECT_FALSE(mixer->Channel().IsOpen());
    EXPECT_FALSE(mixer->Equalizer().HasTables());
    // The failed object is deleted at once; its destructor copes.
    mixer.reset();
}

// The driver's six-channel and quad answers set SixChannel and Quad whatever the device's name or
// ids, and a refused capability request gives 0 and 0. For example, "Crystal SoundFusion"
// answering six 1 and quad 0 gives SixChannel 1 and Quad 0, and playback source 10 is named
// "Synth".
TEST_F(CardMixerTest, CapabilityAnswerDecidesTheEditionWhateverTheMixerName) {
    struct Case {
        const char* device;
        WORD manufacturer;
        WORD product;
        DWORD sixChannel;
        DWORD quad;
        bool refuseCaps;
        int expectedSix;
        int expectedQuad;
    } cases[] = {
        {"Quintor 5.1+", 1, 104, 1, 1, false, 1, 1},
        {"Vox Brava 1024", 1, 104, 1, 1, false, 1, 1},
        {"Crystal SoundFusion", 1, 104, 1, 0, false, 1, 0},
        {"Vox Brava 1024", 2, 7, 0, 1, false, 0, 1},  // any driver may carry the Brava name
        {"Quintor 5.1+", 1, 104, 0, 0, false, 0, 0},
        {"Quintor 5.1+", 1, 104, 1, 1, true, 0, 0},   // no answer: Brava without quad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " six " << c.sixChannel << " quad " << c.quad
                                        << (c.refuseCaps ? " refused" : ""));
        sim::InstallDevices({CardDevice(c.device, 11, c.manufacturer, c.product)});
        // Set before NewMixer so the capability request made during CreateMixer answers with these
        // values.
        sim::SimulatedDriverState().sixChannel = c.sixChannel;
        sim::SimulatedDriverState().quad = c.quad;
        if (c.refuseCaps) sim::RefuseDriverRequest(IOCTL_SF_CAPS);
        auto mixer = NewMixer();
        ASSERT_TRUE(mixer->CreateMixer());
        EXPECT_EQ(mixer->SixChannel(), c.expectedSix);
        EXPECT_EQ(mixer->Quad(), c.expectedQuad);
        // The line names follow the edition's table.
        EXPECT_EQ(ShortName(*mixer, 0, 10), c.expectedSix ? "Synth" : "P10");
        EXPECT_EQ(ShortName(*mixer, 0, 7), c.expectedSix ? "Mic" : "Synth");
        EXPECT_EQ(ShortName(*mixer, 0, 5), c.expectedSix ? "Phones" : "Line");
        sim::ClearDriverRefusals();
    }
}

// Each edition's own device set is installed after ResetDriver for that edition; the same
// positions carry different names, so playback source 5 is "Phones" on Quintor and "Line" on
// Brava.
TEST_F(CardMixerTest, SimulatedCardOfEachEditionComesUpWithTheProgramsNames) {
    struct Case {
        sim::Edition edition;
        int sixChannel;
        std::vector<std::pair<std::pair<int, int>, std::string>> names;
    } cases[] = {
        {sim::Edition::Quintor, 1,
         {{{0, -1}, "Master"}, {{0, 5}, "Phones"}, {{0, 6}, "CD"}, {{0, 7}, "Mic"}, {{0, 8}, "Line"},
          {{0, 3}, "Subwoofer"}, {{1, 0}, "Mix"}}},
        {sim::Edition::Brava, 0,
         {{{0, -1}, "Master"}, {{0, 3}, "CD"}, {{0, 4}, "Mic"}, {{0, 5}, "Line"}, {{0, 8}, "S/PDIF In"},
          {{1, 0}, "Mix"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sixChannel);
        sim::ResetDriver(c.edition);
        sim::InstallDevices(sim::EditionDevices(c.edition));
        auto mixer = NewMixer();
        ASSERT_TRUE(mixer->CreateMixer());
        EXPECT_EQ(mixer->SixChannel(), c.sixChannel);
        for (const auto& [line, name] : c.names) EXPECT_EQ(ShortName(*mixer, line.first, line.second), name);
    }
}

// Each request is kept as its code plus, for IOCTL_SF_COMMAND only, the value of Word(4) compared
// against the SFCMD_ numbers. The speaker configuration command appears twice, on either side of
// the instance and capability requests.
TEST_F(CardMixerTest, StartUpRequestsRunInTheLoadersOrder) {
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    auto mixer = NewMixer();
    ASSERT_TRUE(mixer->CreateMixer());
    std::vector<std::pair<DWORD, DWORD>> requests;
    for (const auto& request : sim::DriverRequests())
        requests.emplace_back(request.code, request.code == IOCTL_SF_COMMAND ? request.Word(4) : 0);
    const std::vector<std::pair<DWORD, DWORD>> expected = {
        {IOCTL_SF_REG_WRITE, 0},  // "DriverKey"
        {IOCTL_SF_REG_WRITE, 0},  // DirectSound acceleration
        {IOCTL_SF_COMMAND, SFCMD_SPEAKER_CONFIG},
        {IOCTL_SF_INSTANCE, 0},
        {IOCTL_SF_CAPS, 0},
        {IOCTL_SF_COMMAND, SFCMD_SPEAKER_CONFIG},
        {IOCTL_SF_SYNTH_PROBE, 0},
        {IOCTL_SF_COMMAND, SFCMD_RX_STATUS},
    };
    EXPECT_EQ(requests, expected);
}

// Values written before creation are read by it. The equalizer's current set "Gone" matches no
// preset, so the preset name is empty; the scheme "Mine" is taken as is, and AECState 2 becomes
// AecMode 2.
TEST_F(CardMixerTest, StoresHoldTheRegistryAfterCreation) {
    const std::string eq = kDriverKey + "\\Algorithms\\Equalization";
    testreg::WriteString(eq + "\\48000\\10-Bands\\CurrentSet", "Name", "Gone");
    testreg::WriteNumber(eq, "EnableEQPeakMeters", 1);
    testreg::WriteString(kDriverKey + "\\Algorithms\\Source Positioning\\CurrentScheme", "Name", "Mine");
    testreg::WriteNumber(kDriverKey + "\\Algorithms\\AEC", "AECState", 2);
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    auto mixer = NewMixer();
    ASSERT_TRUE(mixer->CreateMixer());
    EXPECT_EQ(mixer->Equalizer().MaxBandCount(), 10);
    EXPECT_EQ(mixer->Equalizer().PeakMetersEnabled(), 1);
    EXPECT_EQ(mixer->Equalizer().CurrentPresetName(), "");  // no preset of that name
    EXPECT_EQ(mixer->Positions().CurrentSchemeName(), "Mine");
    EXPECT_EQ(mixer->Aec().AecMode(), 2);
    EXPECT_EQ(mixer->Synth().HwMaximum(), 64);
}

// The loaded output source 2 is written back on destruction over the 0 written behind the mixer's
// back. A mixer whose creation failed writes nothing, so the value stays 2.
TEST_F(CardMixerTest, DestructionWritesTheSpdifSettingsBackOnlyAfterALoad) {
    const std::string spdif = kDriverKey + "\\Algorithms\\SPDIF";
    sim::InstallDevices({CardDevice("Quintor 5.1+", 11)});
    testreg::WriteNumber(spdif, "SPDIFOutputSource", 2);
    auto mixer = NewMixer();
    ASSERT_TRUE(mixer->CreateMixer());
    ASSERT_EQ(mixer->Spdif().OutputSource(), 2);
    testreg::WriteNumber(spdif, "SPDIFOutputSource", 0);
    mixer.reset();
    EXPECT_EQ(testreg::Read(spdif, "SPDIFOutputSource").Number(), 2u);

    // A creation that failed has no settings of its own to write over the user's.
    sim::SetDriverPresent(false);
    mixer = NewMixer();
    EXPECT_FALSE(mixer->CreateMixer());
    mixer.reset();
    EXPECT_EQ(testreg::Read(spdif, "SPDIFOutputSource").Number(), 2u);
}

}  // namespace
