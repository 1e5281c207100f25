/*
 * Tests CDriverIdentity against the simulated driver. Capability queries decide the Quad and
 * SixChannel flags. RegisterDriverKey finds a driver key path and stores it as DriverKey through a
 * registry-write request, and ResetDirectSoundAcceleration writes below that key. Parameterized
 * suites list the edition and refusal cases, the instance strings read from the WDM Enum key, and
 * the media device lists that are walked. In these tests, arguments 6 and 10 lead to a key built
 * from the Enum instance, and 4 leads to the media device walk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SettingsFixture.h"
#include "driver/DriverIdentity.h"
#include "driver/SettingsKeys.h"

namespace {

const std::string kBasics = settings_keys::kBasics;
// The value "0" under this key holds the instance that RegisterDriverKey appends to the profile
// Enum prefix.
const std::string kWdmEnum = "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum";
const char kCardId[] = "CRYSTAL\\SOUNDFUSION_WDM_INTERFACE";

class DriverIdentityTest : public SettingsTest {
protected:
    DriverIdentityTest() { DeleteStored(kBasics, "DriverKey"); }
    // Text() cuts at the first NUL, so an empty stored string and a missing value both read as "".
    std::string DriverKey() const { return ReadStored(kBasics, "DriverKey").Text(); }
    CDriverIdentity identity_{channel_};
};

// --- capabilities -----------------------------------------------------------

struct CapsCase {
    const char* name;
    sim::Edition edition;
    // A request code made to fail before the query; 0 leaves every request answered.
    DWORD refusedCode;  // 0: none
    int quad, sixChannel;
    // The number of driver requests the query sends; a refused instance request stops it after the
    // first.
    size_t requests;
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const CapsCase& c, std::ostream* out) { *out << c.name; }

class CapabilityTest : public DriverIdentityTest, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(CapabilityTest, TheDriverAnswerDecidesTheEdition) {
    const CapsCase& c = GetParam();
    StartDriver(c.edition);
    if (c.refusedCode != 0) sim::RefuseDriverRequest(c.refusedCode);
    // QueryCapabilities succeeds only when nothing is refused; after a failure both flags read 0.
    EXPECT_EQ(identity_.QueryCapabilities(), c.refusedCode == 0);
    EXPECT_EQ(identity_.Quad(), c.quad);
    EXPECT_EQ(identity_.SixChannel(), c.sixChannel);

    const auto& requests = sim::DriverRequests();
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(requests[0].code, IOCTL_SF_INSTANCE);
    EXPECT_EQ(requests[0].block.size(), 12u);
    EXPECT_EQ(requests[0].Word(0), 400u);
    if (c.requests < 2) return;
    EXPECT_EQ(requests[1].code, IOCTL_SF_CAPS);
    // Word(n) reads the word at byte offset n: the caps request sends 28 bytes of input, with 68
    // at offset 0 and, at offset 4, the instance the driver gave in answer to the first request.
    EXPECT_EQ(requests[1].block.size(), 28u) << "the 68-byte block goes with input length 28";
    EXPECT_EQ(requests[1].Word(0), 68u);
    EXPECT_EQ(requests[1].Word(4), sim::SimulatedDriverState().instance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapabilityTest,
    ::testing::Values(CapsCase{"Quintor", sim::Edition::Quintor, 0, 1, 1, 2},
                      CapsCase{"Brava", sim::Edition::Brava, 0, 1, 0, 2},
                      CapsCase{"InstanceRefused", sim::Edition::Quintor, IOCTL_SF_INSTANCE, 0, 0, 1},
                      CapsCase{"CapsRefused", sim::Edition::Quintor, IOCTL_SF_CAPS, 0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriverIdentityTest, SixChannelsAloneMakeTheFivePointOneEdition) {
    // The flags are kept as the driver gives them: six-channel 7 with quad 0 reads back as 7 and
    // 0.
    sim::SimulatedDriverState().quad = 0;
    sim::SimulatedDriverState().sixChannel = 7;
    ASSERT_TRUE(identity_.QueryCapabilities());
    EXPECT_EQ(identity_.SixChannel(), 7);
    EXPECT_EQ(identity_.Quad(), 0);
    EXPECT_EQ(identity_.Instance(), sim::SimulatedDriverState().instance);
}

TEST_F(DriverIdentityTest, ARefusalClearsEarlierAnswers) {
    ASSERT_TRUE(identity_.QueryCapabilities());
    ASSERT_NE(identity_.SixChannel(), 0);
    // With the caps request refused, the second query fails and resets the flags the first query
    // set instead of keeping them.
    sim::RefuseDriverRequest(IOCTL_SF_CAPS, 0, 2);
    EXPECT_FALSE(identity_.QueryCapabilities());
    EXPECT_EQ(identity_.SixChannel(), 0);
    EXPECT_EQ(identity_.Quad(), 0);
}

// --- the driver key ---------------------------------------------------------

TEST_F(DriverIdentityTest, OnNtTheWdmServiceInstanceNamesTheKey) {
    EXPECT_TRUE(identity_.RegisterDriverKey(6));
    EXPECT_EQ(DriverKey(), kProfileDriverKey);
    const auto& requests = sim::DriverRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, IOCTL_SF_REG_WRITE);
    // The 24-byte registry-write block holds 1 at offset 0, the type 2 for a string at offset 12,
    // and the string length including its NUL at offset 20.
    EXPECT_EQ(requests[0].block.size(), 24u);
    EXPECT_EQ(requests[0].Word(0), 1u);
    EXPECT_EQ(requests[0].Word(12), 2u) << "a string";
    EXPECT_EQ(requests[0].Word(20), DWORD(std::strlen(kProfileDriverKey) + 1));
}

struct EnumCase {
    const char* name;
    bool stored;
    std::string instance;
    std::string driverKey;
};
void PrintTo(const EnumCase& c, std::ostream* out) { *out << c.name; }

class WdmEnumTest : public DriverIdentityTest, public ::testing::WithParamInterface<EnumCase> {};

TEST_P(WdmEnumTest, AnUnusableInstanceGivesAnEmptyKey) {
    const EnumCase& c = GetParam();
    // The value is deleted first so the Missing case really finds none; SettingsTest restores the
    // Enum key afterwards.
    DeleteStored(kWdmEnum, "0");
    if (c.stored) WriteStoredText(kWdmEnum, "0", c.instance);
    identity_.RegisterDriverKey(10);
    EXPECT_EQ(DriverKey(), c.driverKey);
    EXPECT_TRUE(ReadStored(kBasics, "DriverKey").exists) << "an empty path is sent all the same";
}

// 127 characters is the longest instance accepted and gives prefix plus instance; 128 characters,
// or 5000, give an empty key.
const std::string kLongestInstance(127, 'i');
const std::string kProfilePrefix =
    "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum\\";

INSTANTIATE_TEST_SUITE_P(
    Cases, WdmEnumTest,
    ::testing::Values(EnumCase{"Missing", false, "", ""}, EnumCase{"Empty", true, "", ""},
                      EnumCase{"Longest", true, kLongestInstance, kProfilePrefix + kLongestInstance},
                      EnumCase{"TooLong", true, kLongestInstance + "j", ""},
                      EnumCase{"FarTooLong", true, std::string(5000, 'x'), ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct MediaCase {
    const char* name;
    std::vector<sim::MediaDevice> devices;
    std::string driverKey;
};
void PrintTo(const MediaCase& c, std::ostream* out) { *out << c.name; }

class MediaWalkTest : public DriverIdentityTest, public ::testing::WithParamInterface<MediaCase> {};

TEST_P(MediaWalkTest, OnWindows9xTheFirstMatchingMediaDeviceNamesTheKey) {
    const MediaCase& c = GetParam();
    // Replaces the simulated device list that the walk reads.
    sim::SetMediaDevices(c.devices);
    identity_.RegisterDriverKey(4);
    EXPECT_EQ(DriverKey(), c.driverKey);
}

const std::string kClass = kClassDriverKeyPrefix;

// The walk takes the first device whose first hardware ID contains the card ID with the same case;
// a match with an empty driver key ends the walk with no key, and an overlong hardware ID or
// driver key also gives no key.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaWalkTest,
    ::testing::Values(
        MediaCase{"TheCardAfterAnother", sim::DefaultMediaDevices(),
                  kClass + "{4D36E96C-E325-11CE-BFC1-08002BE10318}\\0001"},
        MediaCase{"FirstOfTwoCards", {{{kCardId}, "First\\0003"}, {{kCardId}, "Second\\0004"}}, kClass + "First\\0003"},
        MediaCase{"NoCard", {{{"PCI\\VEN_8086&DEV_2415"}, "Other\\0000"}}, ""},
        MediaCase{"NoDevices", {}, ""},
        MediaCase{"IdInsideTheFirstId", {{{std::string("PCI\\") + kCardId + "&REV_1"}, "Inside\\0001"}},
                  kClass + "Inside\\0001"},
        MediaCase{"OnlyTheSecondIdMatches", {{{"PCI\\VEN_1013", kCardId}, "Second\\0001"}}, ""},
        MediaCase{"CaseDiffers", {{{"crystal\\soundfusion_wdm_interface"}, "Lower\\0001"}}, ""},
        MediaCase{"MatchWithoutDriverKeyEndsTheWalk", {{{kCardId}, ""}, {{kCardId}, "Later\\0002"}}, ""},
        MediaCase{"HardwareIdTooLong", {{{std::string(300, 'h') + kCardId}, "Long\\0001"}}, ""},
        MediaCase{"DriverKeyTooLong", {{{kCardId}, std::string(200, 'd')}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- DirectSound acceleration ----------------------------------------------

TEST_F(DriverIdentityTest, AccelerationIsResetBelowTheDriverKey) {
    // Creates the profile key below which the acceleration value is written.
    ASSERT_TRUE(InstallCardHardwareKey());
    identity_.RegisterDriverKey(6);
    sim::ClearDriverRequests();
    identity_.ResetDirectSoundAcceleration(3);
    const auto& requests = sim::DriverRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, IOCTL_SF_REG_WRITE);
    // The write sends a 4-byte number and leaves Acceleration as a REG_DWORD 0 under
    // DirectSound\Mixer Defaults.
    EXPECT_EQ(requests[0].Word(12), 1u) << "a number";
    EXPECT_EQ(requests[0].Word(20), 4u);
    EXPECT_TRUE(HoldsWord(std::string(kProfileDriverKey) + "\\DirectSound\\Mixer Defaults", "Acceleration", 0,
                          REG_DWORD));
}

TEST_F(DriverIdentityTest, AccelerationNeedsFlagTwoAndADriverKey) {
    identity_.ResetDirectSoundAcceleration(3);  // no driver key yet
    identity_.RegisterDriverKey(6);
    sim::ClearDriverRequests();
    // Neither 1 nor 4 has the bit of value 2 that 3 has, so neither call sends a request.
    identity_.ResetDirectSoundAcceleration(1);
    identity_.ResetDirectSoundAcceleration(4);
    EXPECT_TRUE(sim::DriverRequests().empty());
}

}  // namespace
