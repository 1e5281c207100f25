/*
 * Tests the speaker store and the driver identity it shares a channel with. Covered are the
 * loader's request order and the words it writes for DirectSound and the control panel, and how a
 * stored configuration is reduced to what the card's quad and six-channel capabilities allow. Also
 * covered are SetSpeakerMode, behaviour without a usable driver key, and the 3D switches, which
 * only touch the registry. A configuration word carries the mode code in its low byte and a
 * geometry from bit 16 up, so stereo 0x140004 is code 4 with geometry 0x14. The fixture deletes
 * the Basics values and the Sensaura software key, and SetUp installs the card's hardware key
 * first.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "driver/DriverIdentity.h"
#include "driver/SettingsKeys.h"
#include "driver/SpeakerStore.h"

namespace {

const std::string kBasics = settings_keys::kBasics;
const std::string kControlPanel = settings_keys::kControlPanel;
// DirectSound's speaker words live in subkeys of the card's driver key, here the Windows NT
// profile key.
const std::string kDsConfiguration = std::string(kProfileDriverKey) + "\\DirectSound\\Speaker Configuration";
const std::string kDsType = std::string(kProfileDriverKey) + "\\DirectSound\\Speaker Type";
// The WDM service's list of device instances; removing its value "0" leaves the loader with no
// driver key.
const std::string kWdmEnum = "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum";

class SpeakerStoreTest : public SettingsTest {
protected:
    SpeakerStoreTest() {
        for (const char* name : {"Speaker Configuration", "SpeakerGeometry", "DriverKey", "EnableSensaura3D",
                                 "EnableReverb", "EnableMP3Acceleration", "EnableStereoExpansion"})
            DeleteStored(kBasics, name);
        DeleteStoredKey("Software\\Sensaura");
    }
    // If the hardware key cannot be created the assertion fails in SetUp and the test body does
    // not run.
    void SetUp() override { ASSERT_TRUE(InstallCardHardwareKey()); }
    // Sets the flags the simulated driver reports to the capabilities request, which the loader
    // reads into the identity.
    void SetCapabilities(DWORD quad, DWORD sixChannel) {
        sim::SimulatedDriverState().quad = quad;
        sim::SimulatedDriverState().sixChannel = sixChannel;
    }
    // The configuration codes the driver was sent in the change form.
    std::vector<DWORD> SpeakerCodes() const {
        std::vector<DWORD> codes;
        for (const CommandWords& words : Commands()) {
            EXPECT_EQ(words[0], DWORD(SFCMD_SPEAKER_CONFIG));
            EXPECT_EQ(words[2], 0u);
            codes.push_back(words[1]);
        }
        return codes;
    }

    // Declared before store_, so it is constructed first, since members are initialized in
    // declaration order and the store takes it as an argument.
    CDriverIdentity identity_{channel_};
    CSpeakerStore store_{channel_, identity_};
};

// Two registry writes go through the driver, then a change-form speaker command with the stored
// code, then the instance and capabilities requests. Last comes the instance-form command carrying
// the instance number and the configuration. The driver is left in form 2, and DriverKey names the
// profile key.
TEST_F(SpeakerStoreTest, LoaderSendsItsRequestsInOrder) {
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 6);
    store_.LoadSpeakerSettings();

    const std::vector<DWORD> codes{IOCTL_SF_REG_WRITE, IOCTL_SF_REG_WRITE, IOCTL_SF_COMMAND,
                                   IOCTL_SF_INSTANCE,  IOCTL_SF_CAPS,      IOCTL_SF_COMMAND};
    EXPECT_EQ(Codes(), codes);
    const DWORD instance = sim::SimulatedDriverState().instance;
    const std::vector<CommandWords> commands{{SFCMD_SPEAKER_CONFIG, 6, 0, 0, 0},
                                             {SFCMD_SPEAKER_CONFIG, instance, 6, 0, 0}};
    EXPECT_EQ(Commands(), commands);
    EXPECT_EQ(ReadStored(kBasics, "DriverKey").Text(), kProfileDriverKey);
    EXPECT_EQ(sim::SimulatedDriverState().speakerConfig, 6u);
    EXPECT_EQ(sim::SimulatedDriverState().speakerConfigForm, 2);
}

// With no Basics word stored the first change-form command carries 3, quad.
TEST_F(SpeakerStoreTest, FirstRequestCarriesTheStoredCodeOrQuad) {
    store_.LoadSpeakerSettings();
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().front(), (CommandWords{SFCMD_SPEAKER_CONFIG, 3, 0, 0, 0}));
}

// The configuration goes to DirectSound and the control panel as REG_DWORD, with speaker type 1
// for stereo and Acceleration reset to 0. The Basics word stays a REG_BINARY.
TEST_F(SpeakerStoreTest, LoaderWritesDirectSoundTheControlPanelAndResetsAcceleration) {
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 0x140004);
    store_.LoadSpeakerSettings();
    EXPECT_TRUE(HoldsWord(kDsConfiguration, "Speaker Configuration", 0x140004, REG_DWORD));
    EXPECT_TRUE(HoldsWord(kDsType, "Speaker Type", 1, REG_DWORD));
    EXPECT_TRUE(HoldsWord(kControlPanel, "Speaker Configuration", 0x140004, REG_DWORD));
    EXPECT_TRUE(HoldsWord(std::string(kProfileDriverKey) + "\\DirectSound\\Mixer Defaults", "Acceleration", 0,
                          REG_DWORD));
    EXPECT_TRUE(HoldsWord(kBasics, "Speaker Configuration", 0x140004)) << "the Basics word is left alone";
}

// On the older systems the start walks the "MEDIA" devices instead of the WDM
// service's list: DirectSound's words go below the class key the card names.
TEST_F(SpeakerStoreTest, OnTheOlderSystemsTheLoaderWritesBelowTheMediaDevicesKey) {
    // With major version 4 the driver key is the class key the card names, and DirectSound's words
    // go there instead of below the profile key.
    const std::string classKey = std::string(kClassDriverKeyPrefix) + "{4D36E96C-E325-11CE-BFC1-08002BE10318}\\0001";
    identity_.SetOperatingSystemMajorVersion(4);
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 0x140004);
    store_.LoadSpeakerSettings();
    EXPECT_EQ(ReadStored(kBasics, "DriverKey").Text(), classKey);
    EXPECT_TRUE(HoldsWord(classKey + "\\DirectSound\\Speaker Configuration", "Speaker Configuration", 0x140004,
                          REG_DWORD));
    EXPECT_TRUE(HoldsWord(classKey + "\\DirectSound\\Speaker Type", "Speaker Type", 1, REG_DWORD));
    EXPECT_FALSE(ReadStored(kDsConfiguration, "Speaker Configuration").exists);
}

struct Normalization {
    const char* name;
    DWORD quad, sixChannel;
    DWORD stored;  // DirectSound's word
    DWORD configuration;
    DWORD type;
};
void PrintTo(const Normalization& c, std::ostream* out) { *out << c.name; }

class SpeakerNormalizationTest : public SpeakerStoreTest, public ::testing::WithParamInterface<Normalization> {};

// Basics holds 4, yet the results follow the DirectSound word, so that word takes precedence when
// it exists. The geometry is the configuration shifted right by 16.
TEST_P(SpeakerNormalizationTest, TheStoredModeBecomesOneTheCardCanDrive) {
    const Normalization& c = GetParam();
    SetCapabilities(c.quad, c.sixChannel);
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 4);
    WriteStored(kDsConfiguration, "Speaker Configuration", REG_DWORD, &c.stored, 4);
    store_.LoadSpeakerSettings();

    EXPECT_EQ(identity_.Quad(), int(c.quad));
    EXPECT_EQ(identity_.SixChannel(), int(c.sixChannel));
    EXPECT_EQ(store_.SpeakerConfiguration(), c.configuration);
    EXPECT_EQ(store_.DirectSoundSpeakerConfiguration(), c.configuration);
    EXPECT_EQ(store_.SpeakerType(), c.type);
    EXPECT_EQ(store_.SpeakerGeometry(), c.configuration >> 16);
    EXPECT_TRUE(HoldsWord(kDsConfiguration, "Speaker Configuration", c.configuration, REG_DWORD));
    EXPECT_TRUE(HoldsWord(kDsType, "Speaker Type", c.type, REG_DWORD));
    EXPECT_TRUE(HoldsWord(kControlPanel, "Speaker Configuration", c.configuration, REG_DWORD));
    EXPECT_EQ(Commands().back(),
              (CommandWords{SFCMD_SPEAKER_CONFIG, sim::SimulatedDriverState().instance, c.configuration, 0, 0}));
}

// Six-channel cards turn 5 or 6 into 6 (type 10) and keep a geometry such as 0x0A0006. Quad cards
// turn 6 into 3 (type 8). Stereo cards, mono, and unknown codes such as 0x77 end as stereo
// 0x140004 (type 1), unless a stereo word already has a geometry. Headphones stay 1 with type 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerNormalizationTest,
    ::testing::Values(Normalization{"FivePointOne", 1, 1, 6, 6, 10},
                      Normalization{"SurroundOnSixChannels", 1, 1, 5, 6, 10},
                      Normalization{"GeometryIsKept", 1, 1, 0x0A0006, 0x0A0006, 10},
                      Normalization{"FivePointOneOnQuad", 1, 0, 6, 3, 8},
                      Normalization{"QuadOnQuad", 1, 0, 3, 3, 8},
                      Normalization{"QuadOnStereo", 0, 0, 3, 0x140004, 1},
                      Normalization{"FivePointOneOnStereo", 0, 0, 6, 0x140004, 1},
                      Normalization{"MonoBecomesStereo", 0, 1, 2, 0x140004, 1},
                      Normalization{"StereoKeepsItsGeometry", 0, 0, 0x050004, 0x050004, 1},
                      Normalization{"Headphones", 0, 0, 1, 1, 0},
                      Normalization{"UnknownCode", 1, 1, 0x77, 0x140004, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With no DirectSound word the Basics code 5 is normalized to 6 and written to DirectSound as
// well.
TEST_F(SpeakerStoreTest, WithoutDirectSoundTheBasicsWordIsNormalized) {
    SetCapabilities(1, 1);
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 5);
    store_.LoadSpeakerSettings();
    EXPECT_EQ(store_.SpeakerConfiguration(), 6u);
    EXPECT_TRUE(HoldsWord(kDsConfiguration, "Speaker Configuration", 6, REG_DWORD));
}

TEST_F(SpeakerStoreTest, WithoutBasicsWordTheDefaultIsQuad) {
    SetCapabilities(1, 0);
    store_.LoadSpeakerSettings();
    EXPECT_EQ(store_.SpeakerConfiguration(), 3u);
    EXPECT_EQ(store_.SpeakerType(), 8u);
}

// Removing the enum value leaves DriverKey as empty text. The control panel still gets the stereo
// word, but nothing is written below any driver key, and one registry-write request disappears.
TEST_F(SpeakerStoreTest, WithoutDriverKeyNothingIsWrittenBelowADriverKey) {
    DeleteStored(kWdmEnum, "0");
    SetCapabilities(0, 0);
    WriteStoredBinaryWord(kBasics, "Speaker Configuration", 3);
    store_.LoadSpeakerSettings();

    EXPECT_EQ(ReadStored(kBasics, "DriverKey").Text(), "");
    EXPECT_EQ(store_.SpeakerConfiguration(), 0x140004u);
    EXPECT_TRUE(HoldsWord(kControlPanel, "Speaker Configuration", 0x140004, REG_DWORD));
    EXPECT_FALSE(ReadStored("DirectSound\\Speaker Configuration", "Speaker Configuration").exists);
    EXPECT_FALSE(ReadStored(kDsConfiguration, "Speaker Configuration").exists);
    const std::vector<DWORD> codes{IOCTL_SF_REG_WRITE, IOCTL_SF_COMMAND, IOCTL_SF_INSTANCE, IOCTL_SF_CAPS,
                                   IOCTL_SF_COMMAND};
    EXPECT_EQ(Codes(), codes) << "no acceleration request without a driver key";
}

struct ModeChoice {
    const char* name;
    DWORD quad, sixChannel;
    int code;
    std::vector<DWORD> sent;  // change-form codes, in order
    DWORD configuration;
    DWORD type;
};
void PrintTo(const ModeChoice& c, std::ostream* out) { *out << c.name; }

class SpeakerModeTest : public SpeakerStoreTest, public ::testing::WithParamInterface<ModeChoice> {};

// Only the change-form commands sent by SetSpeakerMode are compared. The driver holds only the
// code, so it is checked against the configuration's low byte.
TEST_P(SpeakerModeTest, AppliesTheChoiceOrWhatTheCardCanDrive) {
    const ModeChoice& c = GetParam();
    SetCapabilities(c.quad, c.sixChannel);
    store_.LoadSpeakerSettings();
    sim::ClearDriverRequests();

    store_.SetSpeakerMode(c.code);

    EXPECT_EQ(SpeakerCodes(), c.sent);
    EXPECT_EQ(store_.SpeakerConfiguration(), c.configuration);
    EXPECT_EQ(store_.DirectSoundSpeakerConfiguration(), c.configuration);
    EXPECT_EQ(store_.SpeakerType(), c.type);
    EXPECT_TRUE(HoldsWord(kBasics, "Speaker Configuration", c.configuration));
    EXPECT_TRUE(HoldsWord(kDsConfiguration, "Speaker Configuration", c.configuration));
    EXPECT_TRUE(HoldsWord(kDsType, "Speaker Type", c.type));
    EXPECT_EQ(sim::SimulatedDriverState().speakerConfig, c.configuration & 0xFF);
}

// Choosing 5 or 6 sends 6 first, then the code the card ends on (6, 3 or 4). Any other choice
// sends one command with the final code: quad on stereo and mono both send 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerModeTest,
    ::testing::Values(ModeChoice{"Headphones", 1, 1, 1, {1}, 1, 0},
                      ModeChoice{"FivePointOne", 1, 1, 6, {6, 6}, 6, 10},
                      ModeChoice{"SurroundMeansFivePointOne", 1, 1, 5, {6, 6}, 6, 10},
                      ModeChoice{"FivePointOneOnQuad", 1, 0, 6, {6, 3}, 3, 8},
                      ModeChoice{"FivePointOneOnStereo", 0, 0, 6, {6, 4}, 0x140004, 1},
                      ModeChoice{"Quad", 1, 0, 3, {3}, 3, 8},
                      ModeChoice{"QuadOnStereo", 0, 0, 3, {4}, 0x140004, 1},
                      ModeChoice{"Stereo", 1, 1, 4, {4}, 0x140004, 1},
                      ModeChoice{"Mono", 1, 1, 2, {4}, 0x140004, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A stereo choice keeps the geometry 0x05 read from DirectSound instead of the default 0x14.
TEST_F(SpeakerStoreTest, StereoKeepsAGeometryOtherThanZero) {
    SetCapabilities(0, 0);
    const DWORD stored = 0x050004;
    WriteStored(kDsConfiguration, "Speaker Configuration", REG_DWORD, &stored, 4);
    store_.LoadSpeakerSettings();
    store_.SetSpeakerMode(4);
    EXPECT_EQ(store_.SpeakerConfiguration(), 0x050004u);
}

// Without a load, DriverKey is still deleted, so applying and changing the mode send nothing and
// write nothing.
TEST_F(SpeakerStoreTest, ApplyWithoutDriverKeyDoesNothing) {
    store_.ApplySpeakerConfiguration();
    store_.SetSpeakerMode(1);
    EXPECT_TRUE(sim::DriverRequests().empty());
    EXPECT_FALSE(ReadStored(kBasics, "Speaker Configuration").exists);
}

TEST_F(SpeakerStoreTest, ADriverKeyTooLongForItsFieldCountsAsMissing) {
    // A key of 307 characters is too long for the store's field and is treated as missing: nothing
    // is sent or written.
    WriteStoredText(kBasics, "DriverKey", "SYSTEM\\" + std::string(300, 'k'));
    store_.SetSpeakerMode(1);
    EXPECT_TRUE(sim::DriverRequests().empty());
    EXPECT_FALSE(ReadStored(kBasics, "Speaker Configuration").exists);
}

// --- 3D switches ------------------------------------------------------------

TEST_F(SpeakerStoreTest, SwitchesAreReadAtStartUpWithZeroWhenMissing) {
    WriteStoredBinaryWord(kBasics, "EnableSensaura3D", 1);
    WriteStoredBinaryWord(kBasics, "EnableMP3Acceleration", 1);
    const DWORD on = 1;
    WriteStored("Software\\Sensaura\\crlds3d", "MacroFX", REG_DWORD, &on, 4);
    store_.LoadSpeakerSettings();
    EXPECT_EQ(store_.Sensaura3D(), 1);
    EXPECT_EQ(store_.Mp3Acceleration(), 1);
    EXPECT_EQ(store_.MacroFx(), 1);
    EXPECT_EQ(store_.Reverb(), 0);
    EXPECT_EQ(store_.StereoExpansion(), 0);
    EXPECT_EQ(store_.SplashScreen(), 0);
    EXPECT_EQ(store_.SplashScreenAvailable(), 0);
}

// Switches are written to the registry only, with MacroFX and SplashScreen as REG_DWORD under the
// Sensaura keys, and no driver request is made.
TEST_F(SpeakerStoreTest, SwitchesAreWrittenWithoutARequest) {
    store_.SetReverb(1);
    store_.SetMp3Acceleration(1);
    store_.SetSensaura3D(1);
    store_.SetMacroFx(1);
    store_.SetA3dSplash(1);
    store_.SetSensaura3D(1);  // always runs
    EXPECT_TRUE(sim::DriverRequests().empty());
    EXPECT_TRUE(HoldsWord(kBasics, "EnableReverb", 1));
    EXPECT_TRUE(HoldsWord(kBasics, "EnableMP3Acceleration", 1));
    EXPECT_TRUE(HoldsWord(kBasics, "EnableSensaura3D", 1));
    EXPECT_TRUE(HoldsWord("Software\\Sensaura\\crlds3d", "MacroFX", 1, REG_DWORD));
    EXPECT_TRUE(HoldsWord("Software\\Sensaura\\Audio3D\\Settings", "SplashScreen", 1, REG_DWORD));
    EXPECT_EQ(store_.MacroFx(), 1);
    EXPECT_EQ(store_.SplashScreen(), 1);
}

// Stereo expansion goes to the driver first and is stored only if accepted. A refused off leaves
// the field, the registry and the card at 1. Setting the current value sends nothing, and after
// the refusals are cleared the off goes through.
TEST_F(SpeakerStoreTest, StereoExpansionIsWrittenOnlyWhenTheDriverAgrees) {
    store_.SetStereoExpansion(1);
    EXPECT_TRUE(HoldsWord(kBasics, "EnableStereoExpansion", 1));
    EXPECT_TRUE(sim::SimulatedDriverState().stereoExpansion);

    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_STEREO_EXPAND_OFF);
    store_.SetStereoExpansion(0);
    EXPECT_EQ(store_.StereoExpansion(), 1) << "the field keeps what the card still does";
    EXPECT_TRUE(HoldsWord(kBasics, "EnableStereoExpansion", 1)) << "and so does the registry";
    EXPECT_TRUE(sim::SimulatedDriverState().stereoExpansion);

    const std::vector<CommandWords> sent{{SFCMD_STEREO_EXPAND_ON, 0, 0, 0, 0}, {SFCMD_STEREO_EXPAND_OFF, 0, 0, 0, 0}};
    EXPECT_EQ(Commands(), sent);
    sim::ClearDriverRefusals();
    store_.SetStereoExpansion(1);
    EXPECT_EQ(Commands().size(), 2u) << "unchanged: nothing sent";
    store_.SetStereoExpansion(0);
    EXPECT_EQ(store_.StereoExpansion(), 0);
    EXPECT_TRUE(HoldsWord(kBasics, "EnableStereoExpansion", 0));
}

}  // namespace
