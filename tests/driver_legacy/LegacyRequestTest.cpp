// The applet's device object request by request: what each operation sends
// the legacy driver's message device (exact words), what it writes to the
// registry, and what a refusal of the driver leaves behind.
#include <functional>

#include "LegacyFixture.h"
#include "sim/SimMixer.h"

namespace {

using Action = std::function<void(CLegacyCardMixer&)>;
using Check = std::function<::testing::AssertionResult(CLegacyCardMixer&)>;

// One registry value a case expects after its action: the key path, the value name and the DWORD
// that Word() must read back.
struct Value {
    const char* path;
    const char* name;
    DWORD word;
};

struct RequestCase;
void PrintTo(const RequestCase& c, std::ostream* out);

// One row drives two suites: the request suite runs `before`, then `act`, and compares the
// requests and registry values; the refusal suite reruns the row with `refuse` refused and asks
// `refused` about the state left.
struct RequestCase {
    const char* name;
    Action before;                  // brings the device to the case's starting state (requests not counted)
    // The operation under test; only the requests made here are compared with `expected`, because
    // Start() clears the ones made by `before`.
    Action act;
    std::vector<Message> expected;  // message device requests of `act`, in order
    // Registry values `act` must leave behind; an empty list means the row checks no value.
    std::vector<Value> written;
    DWORD refuse;                   // a property the driver refuses in the second run (0: none)
    Check refused;                  // the state that refusal leaves
};

constexpr const char* kIn = legacy_keys::kSpdifIn;
constexpr const char* kOut = legacy_keys::kSpdifOut;
constexpr const char* kPanel = legacy_keys::kControlPanel;
constexpr DWORD kFull = 100u * 42949672u;  // volume 100: 4294967200
// At volume 50 (kHalf = 2147483600) the rows expect balance 5 to leave both level fields equal,
// balance 2 to keep kHalf in the last field and put (kHalf / 5) * 2 = 858993440 in the one before
// it, and balance 8 to swap the two.
constexpr DWORD kHalf = 50u * 42949672u;

::testing::AssertionResult Holds(const char* what, long actual, long expected) {
    // Builds a failure that names the quantity and gives both numbers, so a two-part refusal check
    // shows which part failed.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " is " << actual << ", expected " << expected;
}

::testing::AssertionResult Both(const ::testing::AssertionResult& first, const ::testing::AssertionResult& second) {
    // Passes on the first failure only; when the first holds, the second result is returned whole,
    // message included.
    return !first ? first : second;
}

// Returns -1 for an absent value, so a check can tell a value that was never written from a stored
// 0.
long StoredWord(const std::string& path, const char* name) {
    const testreg::Stored stored = testreg::Read(path, name);
    return stored.present ? static_cast<long>(stored.Number()) : -1;
}

// In the S/PDIF rows the second field is 3, the instance the simulated driver hands out at
// start-up, and the third is 4096 (0x1000), the default output id; each input mode change ends by
// resending the volume message 0x20002. 0x20006 carries copy permission and then preemphasis, so
// turning either one off sends the other at its default of 1. Setting preemphasis to 1, its
// default, sends nothing.
const RequestCase kCases[] = {
    {"InputAutomaticToAlwaysOn", [](CLegacyCardMixer& c) { c.Spdif().SetSpdifInputMode(1); },
     [](CLegacyCardMixer& c) { c.Spdif().SetSpdifInputMode(2); },
     {{0x20004, 3, 0x1000, 0, 0}, {0x20001, 3, 0x1000, 0, 0}, {0x20000, 3, 0x1000, 0, 0}, {0x20002, 3, 4096, 0, kFull}},
     {{kIn, "Arming", 2}, {kIn, "VolumeCode", 0x000A0064}},
     0x20000, [](CLegacyCardMixer& c) { return Holds("mode", c.Spdif().InputMode(), 0); }},
    {"InputOffToAutomatic", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifInputMode(1); },
     {{0x20003, 3, 0x1000, 2000, 0}, {0x20002, 3, 4096, 0, kFull}},
     {{kIn, "Arming", 1}},
     0x20003, [](CLegacyCardMixer& c) {
         // Refusing 0x20003, the only mode request made when leaving Off, leaves mode 0 in the
         // object and Arming stored as 0.
         return Both(Holds("mode", c.Spdif().InputMode(), 0), Holds("Arming", StoredWord(kIn, "Arming"), 0));
     }},
    {"InputAlwaysOnToOff", [](CLegacyCardMixer& c) { c.Spdif().SetSpdifInputMode(2); },
     [](CLegacyCardMixer& c) { c.Spdif().SetSpdifInputMode(0); },
     {{0x20001, 3, 0x1000, 0, 0}, {0x20002, 3, 4096, 0, kFull}},
     {{kIn, "Arming", 0}},
     // A refused leave keeps the mode, in the device and in the registry.
     0x20001, [](CLegacyCardMixer& c) {
         return Both(Holds("mode", c.Spdif().InputMode(), 2), Holds("Arming", StoredWord(kIn, "Arming"), 2));
     }},
    {"VolumeFullInTheMiddle", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifVolume(100, 5, 0); },
     {{0x20002, 3, 4096, kFull, kFull}}, {}, 0, nullptr},
    {"VolumeHalfToTheLeft", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifVolume(50, 2, 0); },
     {{0x20002, 3, 4096, kHalf, (kHalf / 5) * 2}}, {}, 0, nullptr},
    {"VolumeHalfToTheRight", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifVolume(50, 8, 0); },
     {{0x20002, 3, 4096, 2 * (kHalf / 5), kHalf}}, {}, 0, nullptr},
    {"MuteKeepsVolumeAndBalance", [](CLegacyCardMixer& c) { c.Spdif().SetSpdifVolume(40, 3, 0); },
     [](CLegacyCardMixer& c) { c.Spdif().SetSpdifMute(1); }, {{0x20002, 3, 4096, 0, 0}}, {}, 0,
     [](CLegacyCardMixer& c) { return Holds("code", static_cast<long>(c.Spdif().VolumeCode()), 0x80030028L); }},
    {"LevelKeepsBalance", [](CLegacyCardMixer& c) { c.Spdif().SetSpdifVolume(10, 5, 0); },
     [](CLegacyCardMixer& c) { c.Spdif().SetSpdifLevel(100); }, {{0x20002, 3, 4096, kFull, kFull}}, {}, 0, nullptr},
    {"OutputSource3To5", [](CLegacyCardMixer& c) { c.Spdif().SetSpdifOutputSource(3); },
     [](CLegacyCardMixer& c) { c.Spdif().SetSpdifOutputSource(5); },
     {{0x20001, 0x1002, 0x1013, 0, 0}, {0x20000, 0x1003, 0x1013, 0, 0}},
     {{kOut, "SourceSelection", 5}},
     0x20000, [](CLegacyCardMixer& c) {
         // As in the first input row, where 0x20000 is also refused, the state falls to 0 rather
         // than back to the starting source 3: 0 in the object and 0 under SourceSelection.
         return Both(Holds("source", c.Spdif().OutputSource(), 0), Holds("SourceSelection", StoredWord(kOut, "SourceSelection"), 0));
     }},
    {"OutputSourceOffToInput", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifOutputSource(1); },
     {{0x20000, 3, 0x1013, 0, 0}}, {{kOut, "SourceSelection", 1}}, 0, nullptr},
    {"CopyPermissionOff", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifCopyPermission(0); },
     {{0x20006, 0, 1, 0, 0}}, {{kOut, "CopyOk", 0}}, 0, nullptr},
    {"PreemphasisOff", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifPreemphasis(0); },
     {{0x20006, 1, 0, 0, 0}}, {{kOut, "PreemphasisOn", 0}}, 0, nullptr},
    {"PreemphasisUnchangedSendsNothing", nullptr, [](CLegacyCardMixer& c) { c.Spdif().SetSpdifPreemphasis(1); }, {},
     {}, 0, nullptr},
    {"StereoEnhancementOn", nullptr, [](CLegacyCardMixer& c) { c.Speakers().SetStereoEnhancement(1); },
     {{0x30100, 0, 0, 0, 0}}, {{legacy_keys::kNarsilization, "Enabled", 1}},
     0x30100, [](CLegacyCardMixer& c) {
         // StoredWord returns -1 here, so a refused enhancement leaves Enabled unwritten and the
         // flag at 0.
         return Both(Holds("flag", c.Speakers().StereoEnhancement(), 0), Holds("Enabled", StoredWord(legacy_keys::kNarsilization, "Enabled"), -1));
     }},
    {"SpeakersQuad", nullptr, [](CLegacyCardMixer& c) { c.Speakers().SetSpeakerQuad(); },
     {{0x5010D, 0, 3, 0, 0}},
     {{kPanel, "Speaker Configuration", 3}, {kSpeakerConfigurationKey, "Speaker Configuration", 3},
      {kSpeakerTypeKey, "Speaker Type", 8}},
     0, nullptr},
    {"SpeakersHeadphones", nullptr, [](CLegacyCardMixer& c) { c.Speakers().SetSpeakerHeadphones(); },
     {{0x5010D, 0, 1, 0, 0}},
     {{kPanel, "Speaker Configuration", 1}, {kSpeakerTypeKey, "Speaker Type", 0}}, 0, nullptr},
    {"EqualizerBand", nullptr,
     [](CLegacyCardMixer& c) { c.Equalizer().SetBand(3, 10, -4, 250, 300); },
     {{0x30300, static_cast<DWORD>(-4), 250, 300, (3u << 16) | 10}}, {},
     0x30300, [](CLegacyCardMixer& c) { return Holds("gain", c.Equalizer().GetBandGain(3), 0); }},
    {"SampleSetResident", nullptr, [](CLegacyCardMixer& c) { c.Synth().SetSampleSetResident(1); },
     {{0x4000A, 1, 0, 0, 0}}, {{legacy_keys::kWaveTable, "StaticImage", 1}}, 0, nullptr},
    {"CustomSetChosenReloadsTheImage",
     [](CLegacyCardMixer& c) { c.Synth().SetCustomSetFile("C:\\Sets\\Piano.DLS"); },
     [](CLegacyCardMixer& c) { c.Synth().SetUseDefaultSet(0); },
     {{0x4000A, 1, 0, 0, 0}, {0x4000A, 0, 0, 0, 0}}, {{legacy_keys::kWaveTable, "UseDefaultSet", 0}}, 0, nullptr},
};

// googletest finds this PrintTo by argument-dependent lookup and prints each parameter by its case
// name instead of its raw bytes.
void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

// The fixture behind both parameterized suites; each test body gets its RequestCase from
// GetParam().
class LegacyRequestTest : public LegacyTest, public ::testing::WithParamInterface<RequestCase> {
protected:
    // The device opened with a DevNode (so the DirectSound keys are written),
    // brought to the case's start, with the requests of that forgotten.
    std::unique_ptr<CLegacyCardMixer> Start() {
        testreg::WriteString(legacy_keys::kControlPanel, "DevNode", kDevNode);
        auto card = OpenCard();
        // `before` may be null. A null card is returned unchanged and is stopped by the test's
        // ASSERT_TRUE.
        if (card && GetParam().before) GetParam().before(*card);
        // Cleared after `before`, so the request list holds only what `act` sends.
        sim::ClearLegacyRequests();
        return card;
    }
};

TEST_P(LegacyRequestTest, SendsTheBlocksAndWritesTheValues) {
    auto card = Start();
    ASSERT_TRUE(card);
    GetParam().act(*card);
    // The whole ordered list is compared, so an extra request, a missing request or a wrong word
    // all fail.
    EXPECT_EQ(Messages(), GetParam().expected);
    // The same rules hold for every message device request in any row: control code 0x2000, a
    // 24-byte block whose first word is its own length, the status word preset to 34 by the
    // simulator and set to 0 by the driver.
    for (const sim::LegacyRequest& request : sim::LegacyRequests()) {
        if (request.device != sim::LegacyDevice::Message) continue;
        EXPECT_EQ(request.code, 0x2000u);
        EXPECT_EQ(request.block.size(), 24u);
        EXPECT_EQ(request.Word(0), 24u);
        EXPECT_EQ(request.statusBefore, 34u) << "the status word is preset";
        EXPECT_EQ(request.status, 0u);
    }
    // Each expected value is read back after `act`. The value name is streamed so the failure
    // shows which one differs.
    for (const Value& value : GetParam().written) EXPECT_EQ(Word(value.path, value.name), value.word) << value.name;
}

// The operations whose refusal leaves a state of its own.
class LegacyRefusalTest : public LegacyRequestTest {};

TEST_P(LegacyRefusalTest, LeavesTheStateAsTheDriverHasIt) {
    auto card = Start();
    ASSERT_TRUE(card);
    // Armed after Start(), so `before` runs with the driver accepting everything and only `act`
    // meets the refusal.
    ASSERT_TRUE(sim::RefuseLegacyRequest(GetParam().refuse));
    GetParam().act(*card);
    // Each row with a nonzero `refuse` has a `refused` check, so this call never uses an empty
    // function.
    EXPECT_TRUE(GetParam().refused(*card));
}

std::string CaseName(const ::testing::TestParamInfo<RequestCase>& info) { return info.param.name; }

// Only rows with a nonzero property go into the refusal suite.
std::vector<RequestCase> RefusingCases() {
    std::vector<RequestCase> cases;
    for (const RequestCase& c : kCases)
        if (c.refuse != 0) cases.push_back(c);
    return cases;
}

// Both suites use the prefix Operations and take each instance name from CaseName, so every name
// in kCases must be unique and a valid googletest name.
INSTANTIATE_TEST_SUITE_P(Operations, LegacyRequestTest, ::testing::ValuesIn(kCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Operations, LegacyRefusalTest, ::testing::ValuesIn(RefusingCases()), CaseName);

// The speaker switches reach the card's mixer device (controls 1 and 2).
TEST_F(LegacyTest, SpeakerModesSetTheMixersTwoSwitches) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    card->Speakers().SetSpeakerQuad();
    // Values are read from controls 1 and 2 of mixer device 0. Quad sets 1 and clears 2,
    // headphones does the reverse, and stereo clears both.
    EXPECT_EQ(sim::ControlValues(0, 1), std::vector<LONG>{1});
    EXPECT_EQ(sim::ControlValues(0, 2), std::vector<LONG>{0});
    card->Speakers().SetSpeakerHeadphones();
    EXPECT_EQ(sim::ControlValues(0, 1), std::vector<LONG>{0});
    EXPECT_EQ(sim::ControlValues(0, 2), std::vector<LONG>{1});
    card->Speakers().SetSpeakerStereo();
    EXPECT_EQ(sim::ControlValues(0, 1), std::vector<LONG>{0});
    EXPECT_EQ(sim::ControlValues(0, 2), std::vector<LONG>{0});
}

// The echo cancellation mode goes to the engine device, not the message device.
TEST_F(LegacyTest, EchoCancellationGoesToTheEngine) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    // Done() must be true for an accepted mode. The one engine request has code 0x200B and a
    // 24-byte block with 24 in its first word and the mode, 2, in its third.
    EXPECT_TRUE(card->Aec().SetAecMode(2).Done());
    const auto engine = EngineRequests();
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].code, 0x200Bu);
    EXPECT_EQ(engine[0].block, (std::vector<BYTE>{24, 0, 0, 0, 7, 0, 4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Word(legacy_keys::kAec, "AECState"), 2u);
    // Mode 3 is rejected without being stored, and the earlier mode 2 stays.
    EXPECT_FALSE(card->Aec().SetAecMode(3).stored);
    EXPECT_EQ(card->Aec().AecMode(), 2);
    // A refused mode is still the user's choice: kept and written, reported as refused.
    ASSERT_TRUE(sim::RefuseLegacyRequest(0x200B));
    const LegacyAecChange refused = card->Aec().SetAecMode(1);
    EXPECT_TRUE(refused.stored);
    EXPECT_TRUE(refused.answer.Refused());
    EXPECT_EQ(Word(legacy_keys::kAec, "AECState"), 1u);
}

// Without the message device every request is skipped, the registry still written.
TEST_F(LegacyTest, WithoutTheMessageDeviceTheSettingsAreStillWritten) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    card->Channel().Close();
    // Cleared after Close(), so only the three setters below are checked against an empty list.
    sim::ClearLegacyRequests();
    card->Speakers().SetStereoEnhancement(1);
    // SetBand still reports success, and gain 5 is kept in the store even though no request is
    // sent.
    EXPECT_TRUE(card->Equalizer().SetBand(0, 10, 5, 20, 56));
    card->Spdif().SetSpdifCopyPermission(0);
    EXPECT_TRUE(sim::LegacyRequests().empty());
    EXPECT_EQ(Word(legacy_keys::kNarsilization, "Enabled"), 1u);
    EXPECT_EQ(card->Equalizer().GetBandGain(0), 5);
    EXPECT_EQ(Word(kOut, "CopyOk"), 0u);
}

// 3D options: Sensaura's value follows the acceleration switch; MacroFX is the user's.
TEST_F(LegacyTest, ThreeDOptionsWriteTheirComponentsValues) {
    // DisableAcceleration 1 with EnableSensaura 3 is stored before the open, so the start-up
    // itself overwrites the 3 with 0.
    testreg::WriteNumber(legacy_keys::kDSound, "DisableAcceleration", 1, REG_DWORD);
    testreg::WriteNumber(legacy_keys::kDSound, "EnableSensaura", 3, REG_DWORD);
    auto card = OpenCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(Word(legacy_keys::kDSound, "EnableSensaura"), 0u) << "acceleration off turns Sensaura off at start-up";
    EXPECT_EQ(card->Speakers().Sensaura3D(), 0);
    // While acceleration is disabled, asking for Sensaura leaves the stored value at 0.
    card->Speakers().SetSensaura3D(1);
    EXPECT_EQ(Word(legacy_keys::kDSound, "EnableSensaura"), 0u);
    // Turning acceleration back on writes EnableSensaura 3, not the 1 passed to SetSensaura3D.
    card->Speakers().SetAccelerationDisabled(0);
    EXPECT_EQ(Word(legacy_keys::kDSound, "DisableAcceleration"), 0u);
    EXPECT_EQ(Word(legacy_keys::kDSound, "EnableSensaura"), 3u);
    card->Speakers().SetA3dSplash(1);
    EXPECT_EQ(Word(legacy_keys::kA3d, "SplashScreen"), 1u);
    card->Speakers().SetMacroFx(1);
    EXPECT_EQ(ReadUserWord(legacy_keys::kSensauraMacroFx, "MacroFX", 7), 1u);
    EXPECT_TRUE(sim::LegacyRequests().empty()) << "no 3D option is a driver request";
}

TEST_F(LegacyTest, HotKeySwitchIsTheControlPanelsValue) {
    // Built on its own, with no card opened; it reads 0 before this test sets anything.
    CLegacyHotKeySwitch hotKeys;
    EXPECT_EQ(hotKeys.GetGlobalHotKeys(), 0);
    hotKeys.SetGlobalHotKeys(1);
    EXPECT_EQ(Word(legacy_keys::kControlPanel, "GlobalHotKeys"), 1u);
    // The value must be stored with type REG_DWORD, not only hold the number 1.
    EXPECT_EQ(testreg::Read(legacy_keys::kControlPanel, "GlobalHotKeys").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(hotKeys.GetGlobalHotKeys(), 1);
}
