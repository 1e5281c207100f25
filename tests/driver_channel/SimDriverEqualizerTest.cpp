/*
 * Tests the simulated driver's equalizer against the installed registry working set under
 * kRateKey. Each test re-imports the installation registry before the card starts and again at
 * teardown, so values a test writes don't reach the next. Levels reads band level words into a low
 * buffer through SFCMD_EQ_LEVELS. The tests check that a reload takes gains and band count from
 * the registry, that levels follow input times gain, and that the moving signal repeats exactly.
 */
#include <string>
#include <vector>

#include "SimDriverFixture.h"
#include "sim/CardSetUp.h"
#include "sim/DriverEqualizer.h"

namespace {

const std::string kRateKey =
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization\\48000";
const std::string kTenBandSet = kRateKey + "\\10-Bands\\CurrentSet";

bool WriteBinary(const std::string& key, const char* name, const void* data, DWORD size) {
    return RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_BINARY, data, size) ==
           ERROR_SUCCESS;
}

// The driver reads the installation's working set; each test starts from it
// and puts it back.
class SimDriverEqualizerTest : public SimDriverTest {
protected:
    // Imported before the base SetUp starts the card, so the driver reads the installed set at
    // start.
    void SetUp() override {
        ASSERT_TRUE(sim::ImportDriverInstallRegistry(true));
        SimDriverTest::SetUp();
    }
    void TearDown() override {
        EXPECT_TRUE(sim::ImportDriverInstallRegistry(true));
        SimDriverTest::TearDown();
    }
    // The level words, or empty when the request was not done.
    std::vector<DWORD> Levels(DWORD bands, DWORD bytes) {
        // One level word per band; bytes is passed separately so a length not matching the band
        // count can be tried.
        CLowBuffer array(bands * 4);
        auto* words = static_cast<DWORD*>(array.Data());
        // Filled with a marker so a refused request that still wrote words is caught.
        for (DWORD i = 0; i < bands; ++i) words[i] = 0xDEADBEEF;
        if (!channel_.Command(SFCMD_EQ_LEVELS, array.Address(), bytes)) {
            for (DWORD i = 0; i < bands; ++i) EXPECT_EQ(words[i], 0xDEADBEEF) << "written on failure";
            return {};
        }
        return std::vector<DWORD>(words, words + bands);
    }
};

TEST_F(SimDriverEqualizerTest, StartsWithTheInstalledWorkingSet) {
    EXPECT_EQ(Driver().eqBandCount, 10u);
    EXPECT_EQ(std::vector<signed char>(Driver().eqGains, Driver().eqGains + 10), std::vector<signed char>(10, 0));
    EXPECT_EQ(Driver().eqFrequencies[5], 1000);
    EXPECT_EQ(Levels(10, 40), std::vector<DWORD>(10, 0)) << "equalizer off: silence";
}

TEST_F(SimDriverEqualizerTest, ReloadTakesTheRegistryGainsAndLevelsFollowThem) {
    const signed char gains[10] = {6, 0, -6, 10, 6, -10, 0, 0, 0, 1};
    ASSERT_TRUE(WriteBinary(kTenBandSet, "GainTable", gains, sizeof(gains)));
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_RELOAD));
    EXPECT_EQ(std::vector<signed char>(Driver().eqGains, Driver().eqGains + 10),
              std::vector<signed char>(gains, gains + 10));
    EXPECT_EQ(Driver().eqReloads, 1u);

    EXPECT_EQ(Levels(10, 40), std::vector<DWORD>(10, 0)) << "equalizer off: silence";
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_ON));
    Driver().eqSignalMoves = false;
    // With the signal frozen, each band's input is 8192 except band 4. Band 4 has gain 6: 30000 x
    // 1.9953 is about 59860, capped at 32768. Band 0 with the same gain gives 8192 x 1.9953 =
    // 16345, and band 9 with gain 1 gives 9192.
    Driver().eqInputLevels[4] = 30000;
    // 8192 x 10^(gain / 20), capped at full scale.
    EXPECT_EQ(Levels(10, 40),
              (std::vector<DWORD>{16345, 8192, 4106, 25905, 32768, 2591, 8192, 8192, 8192, 9192}));
    // The byte count must be exactly 4 per band, so 36 and 44 are refused for ten bands.
    EXPECT_TRUE(Levels(10, 36).empty());
    EXPECT_TRUE(Levels(10, 44).empty());
}

// The moving signal: each request a step further, the same steps for a
// driver started afresh, a spectrum that differs between bands, through the
// gains, and silence while the equalizer is off.
TEST_F(SimDriverEqualizerTest, MovingSignalDriftsDeterministicallyThroughTheGains) {
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_ON));
    std::vector<std::vector<DWORD>> first;
    // Each read advances the signal one step, and eqLevelReads counts them.
    for (int step = 0; step < 80; ++step) first.push_back(Levels(10, 40));
    EXPECT_EQ(Driver().eqLevelReads, 80u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[0][0], first[0][5]);
    for (const auto& levels : first) {
        for (DWORD level : levels) {
            // Every level must lie from one count below 21% of kEqInputLevel up to kEqInputLevel.
            EXPECT_GE(level, sim::kEqInputLevel * 21 / 100 - 1);
            EXPECT_LE(level, sim::kEqInputLevel);
        }
    }

    // Restarting the card resets the step, so the same 80 reads must come back level for level.
    StartCard(sim::Edition::Quintor);
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_ON));
    for (int step = 0; step < 80; ++step) ASSERT_EQ(Levels(10, 40), first[static_cast<std::size_t>(step)]) << step;

    const signed char gains[10] = {10, 0, 0, 0, 0, 0, 0, 0, 0, -10};
    ASSERT_TRUE(WriteBinary(kTenBandSet, "GainTable", gains, sizeof(gains)));
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_RELOAD));
    // Taken before the read, which uses this step; MovingInputLevel gives a band's input, before
    // gain, at that step.
    const DWORD step = Driver().eqLevelReads;
    const auto levels = Levels(10, 40);
    // 10^(10/20) is 3.1623 and 10^(-10/20) is 0.31623; band 4 has gain 0, so it must match
    // exactly.
    EXPECT_NEAR(levels[0], sim::MovingInputLevel(Driver(), 0, step) * 3.1623, 2.0);
    EXPECT_EQ(levels[4], sim::MovingInputLevel(Driver(), 4, step));
    EXPECT_NEAR(levels[9], sim::MovingInputLevel(Driver(), 9, step) * 0.31623, 2.0);

    EXPECT_TRUE(channel_.Command(SFCMD_EQ_OFF));
    EXPECT_EQ(Levels(10, 40), std::vector<DWORD>(10, 0));
}

TEST_F(SimDriverEqualizerTest, BandCountFollowsTheWorkingSetAndIncompleteSetsAreRefused) {
    const DWORD five = 5;
    // With 5 bands, 20 bytes are accepted and 40 refused.
    ASSERT_TRUE(WriteBinary(kRateKey, "CurrentNoOfBands", &five, 4));
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_RELOAD));
    EXPECT_EQ(Driver().eqBandCount, 5u);
    EXPECT_EQ(Levels(5, 20).size(), 5u);
    EXPECT_TRUE(Levels(10, 40).empty());

    // A count the driver has no band key for means two bands.
    const DWORD seven = 7;
    ASSERT_TRUE(WriteBinary(kRateKey, "CurrentNoOfBands", &seven, 4));
    EXPECT_TRUE(channel_.Command(SFCMD_EQ_RELOAD));
    EXPECT_EQ(Driver().eqBandCount, 2u);

    const DWORD ten = 10;
    ASSERT_TRUE(WriteBinary(kRateKey, "CurrentNoOfBands", &ten, 4));
    const signed char shortGains[9] = {};
    ASSERT_TRUE(WriteBinary(kTenBandSet, "GainTable", shortGains, sizeof(shortGains)));
    // A nine-entry gain table for ten bands fails the reload with SIM_STATUS_FAILED; the band
    // count stays at the previous 2 rather than taking 10.
    EXPECT_FALSE(channel_.Command(SFCMD_EQ_RELOAD));
    EXPECT_EQ(sim::DriverRequests().back().status, sim::SIM_STATUS_FAILED);
    EXPECT_EQ(Driver().eqBandCount, 2u);
}

// Re-import must delete a preset key the installation lacks, restore a changed preset's gains, and
// write the ControlPanel and cwcwdm Enum values.
TEST(DriverInstallRegistryTest, ReimportRestoresValuesAndDropsAddedPresets) {
    const std::string addedPreset = kRateKey + "\\10-Bands\\Added by test";
    const signed char loud[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(WriteBinary(addedPreset, "GainTable", loud, 10));
    ASSERT_TRUE(WriteBinary(kRateKey + "\\10-Bands\\Rock", "GainTable", loud, 10));

    ASSERT_TRUE(sim::ImportDriverInstallRegistry(true));
    HKEY key;
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, addedPreset.c_str(), 0, KEY_READ, &key),
              ERROR_SUCCESS);
    signed char rock[10] = {};
    DWORD size = sizeof(rock);
    ASSERT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, (kRateKey + "\\10-Bands\\Rock").c_str(),
                           "GainTable", RRF_RT_ANY, nullptr, rock, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(rock[0], 5);

    DWORD maxSoft = 0;
    size = sizeof(maxSoft);
    EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE,
                           "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\ControlPanel",
                           "MaxSoft", RRF_RT_ANY, nullptr, &maxSoft, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(maxSoft, 512u);
    char instance[128] = "";
    size = sizeof(instance);
    EXPECT_EQ(RegGetValueA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum",
                           "0", RRF_RT_REG_SZ, nullptr, instance, &size),
              ERROR_SUCCESS);
    // rfind from position 0 tests only for a prefix.
    EXPECT_EQ(std::string(instance).rfind("PCI\\VEN_1013&DEV_6003", 0), 0u);
}

}  // namespace
