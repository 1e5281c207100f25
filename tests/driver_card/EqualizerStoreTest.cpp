/*
 * Tests CEqualizerStore against registry trees written per test and the simulated driver's request
 * log. Each test rebuilds one installation under the 48000 rate key: a band count, three named
 * presets and a CurrentSet working set. Load reads that working set without telling the driver,
 * and the tests then check which registry values each operation rewrites and which
 * IOCTL_SF_COMMAND blocks reach the driver, in order. The fixture saves the driver key before each
 * test and puts it back afterwards, so these writes do not outlive a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DriverFixture.h"
#include "driver/EqualizerStore.h"

namespace {

const std::string kEq = kDriverKey + "\\Algorithms\\Equalization";
const std::string kRate = kEq + "\\48000";
const std::string kTen = kRate + "\\10-Bands";

using Bytes = std::vector<BYTE>;

// Each gain becomes one signed byte, so -1 is stored as 0xFF.
Bytes Gains(std::vector<int> gains) {
    Bytes bytes;
    for (int gain : gains) bytes.push_back(static_cast<BYTE>(static_cast<signed char>(gain)));
    return bytes;
}

// Packs each word low byte first, so 1000 (0x03E8) becomes E8 03; ten words make a 20-byte table.
Bytes Words16(const std::vector<WORD>& words) {
    Bytes bytes;
    for (WORD word : words) {
        bytes.push_back(static_cast<BYTE>(word & 0xFF));
        bytes.push_back(static_cast<BYTE>(word >> 8));
    }
    return bytes;
}

const Bytes kRock = Gains({4, 3, 2, 0, -1, -1, 0, 2, 3, 4});
const Bytes kVocal = Gains({-2, -1, 0, 2, 4, 4, 2, 0, -1, -2});
const Bytes kFlat = Gains({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
const Bytes kFrequencies = Words16({20, 75, 135, 250, 500, 1000, 2000, 4000, 8000, 16000});
const Bytes kBandwidths = Words16({10, 30, 50, 100, 200, 400, 800, 1600, 3200, 6400});

// A preset or working set is a key holding these three binary tables; the frequency and bandwidth
// tables default to the ten-band installation's.
void WriteSet(const std::string& key, const Bytes& gains, const Bytes& frequencies = kFrequencies,
              const Bytes& bandwidths = kBandwidths) {
    testreg::WriteBinary(key, "GainTable", gains);
    testreg::WriteBinary(key, "FrequencyTable", frequencies);
    testreg::WriteBinary(key, "BandwidthTable", bandwidths);
}

// Truncates each gain to a byte so it compares with the registry form, e.g. -3 becomes 0xFD.
Bytes StoreGains(const CEqualizerStore& store) {
    Bytes gains;
    for (int band = 0; band < store.BandCount(); ++band) gains.push_back(static_cast<BYTE>(store.GetBandGain(band)));
    return gains;
}

std::vector<std::string> StoreNames(const CEqualizerStore& store) {
    std::vector<std::string> names;
    for (int i = 0; i < store.GetEqPresetCount(); ++i) names.emplace_back(store.GetEqPresetName(i));
    return names;
}

// The installation's layout: ten bands, presets Flat, Rock and Vocal, the
// working set loaded from Rock.
class EqualizerStoreTest : public DriverFixture {
protected:
    // The registry layout is written first; the fixture's SetUp then resets the simulated driver,
    // opens the channel and clears the request log.
    void SetUp() override {
        WriteInstallation();
        DriverFixture::SetUp();
    }
    static void WriteInstallation() {
        // Deleting the whole equalization key drops band keys, presets and values left by an
        // earlier case.
        testreg::DeleteTree(kEq);
        testreg::WriteNumber(kRate, "CurrentNoOfBands", 10);
        testreg::WriteNumber(kRate, "MaxNoOfBands", 10);
        WriteSet(kTen + "\\Flat", kFlat);
        WriteSet(kTen + "\\Rock", kRock);
        WriteSet(kTen + "\\Vocal", kVocal);
        WriteSet(kTen + "\\CurrentSet", kRock);
        testreg::WriteString(kTen + "\\CurrentSet", "Name", "Rock");
    }
    // As CreateMixer leaves it.
    void Load() {
        // Loading with no name and no apply reads the working set and sends nothing; clearing the
        // log leaves later checks with only the requests the test itself causes.
        ASSERT_TRUE(store_.LoadEqPreset(nullptr, false));
        sim::ClearDriverRequests();
    }
    void ExpectOnlyReload() {
        ASSERT_EQ(sim::DriverRequests().size(), 1u);
        // A reload block is six words: the block size 24, the command, and four zero words.
        EXPECT_EQ(CommandWords(sim::DriverRequests()[0]), (std::vector<DWORD>{24, SFCMD_EQ_RELOAD, 0, 0, 0, 0}));
    }

    CEqualizerStore store_{channel_};
};

TEST_F(EqualizerStoreTest, StartUpLoadReadsWorkingSetWithoutTellingTheDriver) {
    ASSERT_TRUE(store_.LoadEqPreset(nullptr, false));
    EXPECT_EQ(store_.BandCount(), 10);
    EXPECT_EQ(store_.CurrentPresetName(), "Rock");
    EXPECT_EQ(StoreGains(store_), kRock);
    // FrequencyTable exposes the words in memory; on this little-endian platform its first 20
    // bytes equal the registry bytes.
    EXPECT_EQ(Bytes(reinterpret_cast<const BYTE*>(store_.FrequencyTable()),
                    reinterpret_cast<const BYTE*>(store_.FrequencyTable()) + 20),
              kFrequencies);
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Flat", "Rock", "Vocal"}));
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// The stored Name becomes current only when a preset of that name exists, so Gone gives an empty
// name; with no Name value a preset called new is taken if it exists. The gains come from the
// working set in every case.
TEST_F(EqualizerStoreTest, WorkingSetNameBecomesCurrentOnlyWhenSuchAPresetExists) {
    struct Case {
        const char* storedName;  // null: no "Name" value
        bool newPresetExists;
        const char* expected;
    } cases[] = {
        {"Vocal", false, "Vocal"},
        {"Gone", false, ""},
        {nullptr, false, ""},
        {nullptr, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedName ? c.storedName : "(no name)");
        if (c.storedName) testreg::WriteString(kTen + "\\CurrentSet", "Name", c.storedName);
        else testreg::DeleteValue(kTen + "\\CurrentSet", "Name");
        if (c.newPresetExists) WriteSet(kTen + "\\new", kVocal);
        else testreg::DeleteTree(kTen + "\\new");
        CEqualizerStore store(channel_);
        ASSERT_TRUE(store.LoadEqPreset(nullptr, false));
        EXPECT_EQ(store.CurrentPresetName(), c.expected);
        EXPECT_EQ(StoreGains(store), kRock);  // the working set, whatever its name
    }
}

// A current count of 10 or 5 selects that band key; any other value, including 0, 7 and
// 0xFFFFFFFF, falls to 2. A count above the maximum is cut to it (10 of 5 gives 5), and with both
// values missing the count is 10.
TEST_F(EqualizerStoreTest, StoredBandCountChoosesTheBandKey) {
    const DWORD kMissing = 0xDEADBEEF;
    struct Case {
        DWORD current;
        DWORD maximum;
        int expectedCount;
        const char* bandKey;
    } cases[] = {
        {10, 10, 10, "10-Bands"}, {5, 10, 5, "5-Bands"},         {7, 10, 2, "2-Bands"},
        {0, 10, 2, "2-Bands"},    {0xFFFFFFFF, 10, 2, "2-Bands"}, {10, 5, 5, "5-Bands"},
        {kMissing, kMissing, 10, "10-Bands"},
    };
    // Each band key's working set holds gains that tell it apart.
    const std::pair<const char*, int> keys[] = {{"10-Bands", 10}, {"5-Bands", 5}, {"2-Bands", 2}};
    for (const auto& [name, count] : keys) {
        Bytes gains;
        // The key for n bands holds gains n to 2n-1, so band 0 reads n and the last band 2n-1,
        // which identifies the key that was loaded.
        for (int band = 0; band < count; ++band) gains.push_back(static_cast<BYTE>(count + band));
        WriteSet(kRate + "\\" + name + "\\CurrentSet", gains, Bytes(2 * count, 1), Bytes(2 * count, 2));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " of " << c.maximum);
        if (c.current == kMissing) testreg::DeleteValue(kRate, "CurrentNoOfBands");
        else testreg::WriteNumber(kRate, "CurrentNoOfBands", c.current);
        if (c.maximum == kMissing) testreg::DeleteValue(kRate, "MaxNoOfBands");
        else testreg::WriteNumber(kRate, "MaxNoOfBands", c.maximum);

        CEqualizerStore store(channel_);
        ASSERT_TRUE(store.LoadEqPreset(nullptr, false));
        ASSERT_EQ(store.BandCount(), c.expectedCount);
        EXPECT_EQ(store.GetBandGain(0), c.expectedCount);
        EXPECT_EQ(store.GetBandGain(c.expectedCount - 1), 2 * c.expectedCount - 1);

        // Setting a gain writes CurrentNoOfBands back as the chosen count and the tables at that
        // size; for 7 of 10 that means 2 and a two-byte gain table under 2-Bands.
        ASSERT_TRUE(store.SetBandGain(0, -3));
        const std::string working = kRate + "\\" + c.bandKey + "\\CurrentSet";
        EXPECT_EQ(testreg::Read(kRate, "CurrentNoOfBands").Number(), static_cast<DWORD>(c.expectedCount));
        EXPECT_EQ(testreg::Read(working, "GainTable").data.size(), static_cast<size_t>(c.expectedCount));
        EXPECT_EQ(testreg::Read(working, "GainTable").data[0], static_cast<BYTE>(-3));
        EXPECT_EQ(testreg::Read(working, "FrequencyTable").data.size(), static_cast<size_t>(2 * c.expectedCount));
        // Undo the write for the next case.
        testreg::WriteBinary(working, "GainTable", [&] {
            Bytes gains;
            for (int band = 0; band < c.expectedCount; ++band) gains.push_back(static_cast<BYTE>(c.expectedCount + band));
            return gains;
        }());
    }
}

TEST_F(EqualizerStoreTest, BandGainIsWrittenAndReloaded) {
    struct Case {
        int band;
        int gain;
        // The stored byte is the gain's low eight bits with no clamping: -10 gives 0xF6, 300 gives
        // 300-256 = 44, -129 gives -129+256 = 127.
        BYTE stored;
    } cases[] = {{0, 6, 6}, {9, -10, 0xF6}, {4, 300, 44}, {5, -129, 127}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "band " << c.band << " gain " << c.gain);
        sim::ClearDriverRequests();
        Bytes expected = StoreGains(store_);
        expected[c.band] = c.stored;

        ASSERT_TRUE(store_.SetBandGain(c.band, c.gain));
        EXPECT_EQ(store_.GetBandGain(c.band), static_cast<signed char>(c.stored));
        const auto gains = testreg::Read(kTen + "\\CurrentSet", "GainTable");
        EXPECT_EQ(gains.type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(gains.data, expected);
        // Only the gain table changes; the other tables and the REG_SZ Name stay as loaded, and
        // CurrentNoOfBands ends up REG_BINARY.
        EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "FrequencyTable").data, kFrequencies);
        EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "BandwidthTable").data, kBandwidths);
        EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "Name").Text(), "Rock");
        EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "Name").type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(testreg::Read(kRate, "CurrentNoOfBands").type, static_cast<DWORD>(REG_BINARY));
        ExpectOnlyReload();
        EXPECT_EQ(sim::DriverRequests()[0].status, 0u);
    }
}

TEST_F(EqualizerStoreTest, RefusedReloadFailsButTheRegistryHoldsTheGain) {
    // Both a pending and a failed status count as refusal: SetBandGain returns false, yet the
    // registry write made before the reload stays.
    for (DWORD status : {SF_STATUS_PENDING, sim::SIM_STATUS_FAILED}) {
        SCOPED_TRACE(status);
        Load();
        sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_EQ_RELOAD, status);
        EXPECT_FALSE(store_.SetBandGain(2, -7));
        EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "GainTable").data[2], static_cast<BYTE>(-7));
        ExpectOnlyReload();
        EXPECT_EQ(sim::DriverRequests()[0].status, status);
        sim::ClearDriverRefusals();
    }
}

// Bands below 0 or at or above the band count are refused before any registry write or request,
// and reading one gives 0.
TEST_F(EqualizerStoreTest, BandOutsideTheBandCountIsRefusedUntouched) {
    testreg::WriteNumber(kRate, "CurrentNoOfBands", 2);
    WriteSet(kRate + "\\2-Bands\\CurrentSet", Gains({1, 2}), Bytes(4, 1), Bytes(4, 2));
    Load();
    ASSERT_EQ(store_.BandCount(), 2);
    for (int band : {-1, 2, 9, 10}) {
        SCOPED_TRACE(band);
        EXPECT_FALSE(store_.SetBandGain(band, 5));
        EXPECT_EQ(store_.GetBandGain(band), 0);
    }
    EXPECT_EQ(testreg::Read(kRate + "\\2-Bands\\CurrentSet", "GainTable").data, Gains({1, 2}));
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// Each switch sends the on or off command and then a reload, and stores EnableEQ as four
// little-endian REG_BINARY bytes.
TEST_F(EqualizerStoreTest, SwitchingSendsTheSwitchThenReloads) {
    struct Case {
        int on;
        DWORD command;
    } cases[] = {{1, SFCMD_EQ_ON}, {0, SFCMD_EQ_OFF}, {1, SFCMD_EQ_ON}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        sim::ClearDriverRequests();
        store_.SetEqEnabled(c.on);
        EXPECT_EQ(Commands(), (std::vector<DWORD>{c.command, SFCMD_EQ_RELOAD}));
        const auto stored = testreg::Read(kEq, "EnableEQ");
        EXPECT_EQ(stored.type, static_cast<DWORD>(REG_BINARY));
        EXPECT_EQ(stored.data, (Bytes{static_cast<BYTE>(c.on), 0, 0, 0}));
        EXPECT_EQ(store_.GetEqEnabled(), c.on);
    }
}

// Both switches read 0 when their value is missing and otherwise read the stored number whether it
// is REG_BINARY or REG_DWORD; reading sends no request.
TEST_F(EqualizerStoreTest, SwitchesReadZeroWhenMissingAndAnyTypeOtherwise) {
    struct Case {
        const char* name;
        bool present;
        DWORD type;
        DWORD value;
        int expected;
    } cases[] = {
        {"missing", false, 0, 0, 0},
        {"binary on", true, REG_BINARY, 1, 1},
        {"dword on", true, REG_DWORD, 1, 1},
        {"binary off", true, REG_BINARY, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* value : {"EnableEQ", "EnableEQPeakMeters"}) {
            if (c.present) testreg::WriteNumber(kEq, value, c.value, c.type);
            else testreg::DeleteValue(kEq, value);
        }
        EXPECT_EQ(store_.GetEqEnabled(), c.expected);
        EXPECT_EQ(store_.Enabled(), c.expected);
        EXPECT_EQ(store_.GetEqPeakMeters(), c.expected);
        EXPECT_EQ(store_.PeakMetersEnabled(), c.expected);
    }
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// The peak-meter switch only writes EnableEQPeakMeters and sends no driver request.
TEST_F(EqualizerStoreTest, PeakMeterSwitchIsWrittenWithoutARequest) {
    store_.SetEqPeakMeters(1);
    EXPECT_EQ(store_.PeakMetersEnabled(), 1);
    const auto stored = testreg::Read(kEq, "EnableEQPeakMeters");
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(stored.data, (Bytes{1, 0, 0, 0}));
    store_.SetEqPeakMeters(0);
    EXPECT_EQ(testreg::Read(kEq, "EnableEQPeakMeters").Number(), 0u);
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// The simulated signal is held still with zero gains, so the words read back equal eqInputLevels.
// A buffer shorter than the band count or a null buffer is refused before any request; otherwise
// the block carries the buffer address at offset 8 and its size at 12, 10 bands times 4 bytes
// giving 40.
TEST_F(EqualizerStoreTest, BandLevelsComeFromTheDriverForTheBandCountOnly) {
    Load();
    auto& state = sim::SimulatedDriverState();
    state.eqEnabled = true;
    std::fill(state.eqGains, state.eqGains + 10, 0);
    state.eqSignalMoves = false;
    for (DWORD band = 0; band < 10; ++band) state.eqInputLevels[band] = 100 * (band + 1);
    DWORD levels[10] = {};

    EXPECT_FALSE(store_.ReadBandLevels(levels, 5));
    EXPECT_FALSE(store_.ReadBandLevels(nullptr, 10));
    EXPECT_TRUE(sim::DriverRequests().empty());

    ASSERT_TRUE(store_.ReadBandLevels(levels, 10));
    ASSERT_EQ(sim::DriverRequests().size(), 1u);
    const auto& request = sim::DriverRequests()[0];
    EXPECT_EQ(request.code, IOCTL_SF_COMMAND);
    EXPECT_EQ(request.block.size(), 24u);
    EXPECT_EQ(request.Word(0), 24u);
    EXPECT_EQ(request.Word(4), SFCMD_EQ_LEVELS);
    EXPECT_NE(request.Word(8), 0u);  // the address of the level words
    EXPECT_EQ(request.Word(12), 40u);
    EXPECT_EQ(request.Word(16), 0u);
    EXPECT_EQ(request.Word(20), 0u);
    EXPECT_EQ(std::vector<DWORD>(levels, levels + 10),
              std::vector<DWORD>(state.eqInputLevels, state.eqInputLevels + 10));
}

// A refused level request still returns true and zeroes every word, so the meters show silence
// rather than the 7s left in the buffer.
TEST_F(EqualizerStoreTest, UnansweredLevelRequestShowsSilence) {
    Load();
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_EQ_LEVELS);
    DWORD levels[10] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_TRUE(store_.ReadBandLevels(levels, 10));
    EXPECT_EQ(std::vector<DWORD>(levels, levels + 10), std::vector<DWORD>(10, 0));
}

// With no working set key nothing is loaded, so apply, band set, save and delete all fail without
// creating keys, deleting presets or sending requests.
TEST_F(EqualizerStoreTest, WithoutTablesNothingIsWrittenOrSent) {
    testreg::DeleteTree(kTen + "\\CurrentSet");
    EXPECT_FALSE(store_.ApplyEqualizer());
    EXPECT_FALSE(store_.SetBandGain(0, 3));
    EXPECT_FALSE(store_.SaveEqPreset("Jazz"));
    EXPECT_FALSE(store_.DeleteEqPreset("Rock"));
    EXPECT_TRUE(sim::DriverRequests().empty());
    EXPECT_FALSE(testreg::KeyExists(kTen + "\\CurrentSet"));
    EXPECT_FALSE(testreg::KeyExists(kTen + "\\Jazz"));
    EXPECT_TRUE(testreg::KeyExists(kTen + "\\Rock"));
}

// Loading with apply copies the preset's tables and name into the working set and sends one
// reload.
TEST_F(EqualizerStoreTest, LoadingAPresetAppliesIt) {
    Load();
    ASSERT_TRUE(store_.LoadEqPreset("Vocal", true));
    EXPECT_EQ(store_.CurrentPresetName(), "Vocal");
    EXPECT_EQ(StoreGains(store_), kVocal);
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "GainTable").data, kVocal);
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "Name").Text(), "Vocal");
    ExpectOnlyReload();
}

// A new name is appended after the listed presets, gets Flags stored as four REG_BINARY bytes
// holding 1, becomes the working set's Name, and the save sends one reload; Rock keeps its own
// gains.
TEST_F(EqualizerStoreTest, SavingANewNameAddsItAtTheEnd) {
    Load();
    store_.SetBandGain(3, 8);
    sim::ClearDriverRequests();
    ASSERT_TRUE(store_.SaveEqPreset("Jazz"));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Flat", "Rock", "Vocal", "Jazz"}));
    EXPECT_EQ(store_.CurrentPresetName(), "Jazz");
    Bytes expected = kRock;
    expected[3] = 8;
    EXPECT_EQ(testreg::Read(kTen + "\\Jazz", "GainTable").data, expected);
    EXPECT_EQ(testreg::Read(kTen + "\\Jazz", "FrequencyTable").data, kFrequencies);
    EXPECT_EQ(testreg::Read(kTen + "\\Jazz", "BandwidthTable").data, kBandwidths);
    EXPECT_EQ(testreg::Read(kTen + "\\Jazz", "Flags").data, (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(testreg::Read(kTen + "\\Jazz", "Flags").type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "Name").Text(), "Jazz");
    EXPECT_EQ(testreg::Read(kTen + "\\Rock", "GainTable").data, kRock);
    ExpectOnlyReload();
}

// Saving to an existing name replaces its tables without changing the list order; after that save
// Vocal is current, so the save with no name writes Vocal again and Rock stays untouched.
TEST_F(EqualizerStoreTest, SavingAnExistingNameOverwritesItsTablesOnly) {
    Load();
    store_.SetBandGain(0, -9);
    ASSERT_TRUE(store_.SaveEqPreset("Vocal"));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Flat", "Rock", "Vocal"}));
    Bytes expected = kRock;
    expected[0] = static_cast<BYTE>(-9);
    EXPECT_EQ(testreg::Read(kTen + "\\Vocal", "GainTable").data, expected);
    // Without a name the current preset is saved.
    store_.SetBandGain(1, 1);
    ASSERT_TRUE(store_.SaveEqPreset());
    expected[1] = 1;
    EXPECT_EQ(testreg::Read(kTen + "\\Vocal", "GainTable").data, expected);
    EXPECT_EQ(testreg::Read(kTen + "\\Rock", "GainTable").data, kRock);
}

// Deleting the current preset loads the first remaining name, Flat, into the working set and sends
// one reload.
TEST_F(EqualizerStoreTest, DeletingTheCurrentPresetLoadsAndAppliesTheFirstLeft) {
    Load();
    ASSERT_TRUE(store_.DeleteEqPreset("Rock"));
    EXPECT_FALSE(testreg::KeyExists(kTen + "\\Rock"));
    EXPECT_EQ(StoreNames(store_), (std::vector<std::string>{"Flat", "Vocal"}));
    EXPECT_EQ(store_.CurrentPresetName(), "Flat");
    EXPECT_EQ(StoreGains(store_), kFlat);
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "GainTable").data, kFlat);
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "Name").Text(), "Flat");
    ExpectOnlyReload();
}

// Unknown names are refused, and so is deleting the only preset left, by name or by default to the
// current one. The relist after removing two keys leaves Rock as the store's sole entry.
TEST_F(EqualizerStoreTest, DeleteIsRefusedForTheLastOrAnUnknownPreset) {
    Load();
    EXPECT_FALSE(store_.DeleteEqPreset("Jazz"));
    testreg::DeleteTree(kTen + "\\Flat");
    testreg::DeleteTree(kTen + "\\Vocal");
    ASSERT_TRUE(store_.ListEqPresets());
    ASSERT_EQ(store_.GetEqPresetCount(), 1);
    EXPECT_FALSE(store_.DeleteEqPreset("Rock"));
    EXPECT_FALSE(store_.DeleteEqPreset());
    EXPECT_TRUE(testreg::KeyExists(kTen + "\\Rock"));
    EXPECT_EQ(store_.CurrentPresetName(), "Rock");
    EXPECT_TRUE(sim::DriverRequests().empty());
}

// Each name is handed back as c_str of the string GetEqPresetName returns while ListEqPresets and
// LoadEqPreset rebuild the list.
TEST_F(EqualizerStoreTest, NamesFromTheListCanBeHandedBackToOperationsThatRelist) {
    // Names long enough to live outside the list's own storage, as the page
    // hands them back.
    const std::vector<std::string> names = {"Classical with a long name", "Dance floor with a long name"};
    for (const auto& name : names) WriteSet(kTen + "\\" + name, kVocal);
    Load();
    for (const auto& name : names) {
        const auto listed = StoreNames(store_);
        const int index = static_cast<int>(std::find(listed.begin(), listed.end(), name) - listed.begin());
        ASSERT_LT(index, store_.GetEqPresetCount());
        bool found = false;
        ASSERT_TRUE(store_.ListEqPresets(store_.GetEqPresetName(index).c_str(), &found));
        EXPECT_TRUE(found) << name;
        ASSERT_TRUE(store_.LoadEqPreset(store_.GetEqPresetName(index).c_str(), true));
        EXPECT_EQ(store_.CurrentPresetName(), name);
        EXPECT_EQ(StoreGains(store_), kVocal);
    }
    // An index past the end gives an empty name.
    EXPECT_EQ(store_.GetEqPresetName(store_.GetEqPresetCount()), "") << "outside the list";
}

// A short gain table fills its leading bands and the rest read 0; the 60-byte frequency table
// exceeds the store's 20 bytes, so it is skipped and applying writes 20 zero bytes.
TEST_F(EqualizerStoreTest, ShortOrOversizedTablesNeverOverrun) {
    // Three gains for ten bands fill the first three; a table longer than the
    // store's is not read at all.
    WriteSet(kTen + "\\CurrentSet", Gains({5, 6, 7}), Bytes(60, 0xAA), kBandwidths);
    Load();
    EXPECT_EQ(StoreGains(store_), Gains({5, 6, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(store_.FrequencyTable()[0], 0);
    ASSERT_TRUE(store_.ApplyEqualizer());
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "GainTable").data, Gains({5, 6, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(testreg::Read(kTen + "\\CurrentSet", "FrequencyTable").data, Bytes(20, 0));

    // A short preset over a loaded working set keeps the bands it lacks.
    testreg::WriteBinary(kTen + "\\Vocal", "GainTable", Gains({-1}));
    // Vocal's one-byte gain table replaces band 0 only, so bands 1 and 2 keep 6 and 7, while its
    // full frequency table is read, putting 75 in band 1.
    ASSERT_TRUE(store_.LoadEqPreset("Vocal", true));
    EXPECT_EQ(StoreGains(store_), Gains({-1, 6, 7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(store_.FrequencyTable()[1], 75);
}

// Listing walks subkeys in registry order, skips CurrentSet and stops with false at the first name
// of 100 or more characters; the names before it stay listed, and a 99-character name is accepted.
TEST_F(EqualizerStoreTest, ListingEndsAtANameLongerThan99Characters) {
    const std::string longest(99, 'A');
    const std::string tooLong(100, 'B');
    WriteSet(kTen + "\\" + longest, kFlat);
    WriteSet(kTen + "\\" + tooLong, kFlat);
    const auto order = testreg::Subkeys(kTen);
    std::vector<std::string> expected;
    for (const auto& name : order) {
        if (name == tooLong) break;
        if (name != "CurrentSet") expected.push_back(name);
    }
    // At least one name must follow the long one so that stopping there is distinguishable from
    // reaching the end.
    ASSERT_LT(expected.size(), order.size() - 1);  // the long name is not last

    bool found = true;
    EXPECT_FALSE(store_.ListEqPresets("Vocal", &found));
    EXPECT_EQ(StoreNames(store_), expected);
    EXPECT_NE(std::find(expected.begin(), expected.end(), longest), expected.end());
}

// Names of 100 characters and empty names are refused before any key is written or request sent;
// 99 characters is accepted and listed as a fourth preset.
TEST_F(EqualizerStoreTest, PresetNamesTheListingCannotReadAreNotSaved) {
    Load();
    EXPECT_FALSE(store_.SaveEqPreset(std::string(100, 'C').c_str()));
    EXPECT_FALSE(store_.SaveEqPreset(""));
    EXPECT_EQ(testreg::Subkeys(kTen), (std::vector<std::string>{"CurrentSet", "Flat", "Rock", "Vocal"}));
    EXPECT_EQ(store_.CurrentPresetName(), "Rock");
    EXPECT_TRUE(sim::DriverRequests().empty());

    ASSERT_TRUE(store_.SaveEqPreset(std::string(99, 'C').c_str()));
    ASSERT_TRUE(store_.ListEqPresets());
    EXPECT_EQ(store_.GetEqPresetCount(), 4);
}

// A backslash in the name creates Outer with a subkey Inner; the listing shows no such name, so
// deleting it by that name is refused.
TEST_F(EqualizerStoreTest, BackslashNameMakesNestedKeysTheListingDoesNotShow) {
    Load();
    ASSERT_TRUE(store_.SaveEqPreset("Outer\\Inner"));
    EXPECT_EQ(testreg::Read(kTen + "\\Outer\\Inner", "GainTable").data, kRock);
    ASSERT_TRUE(store_.ListEqPresets());
    const auto names = StoreNames(store_);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Outer\\Inner"), names.end());
    EXPECT_FALSE(store_.DeleteEqPreset("Outer\\Inner"));
}

// The match compares the working set's three tables with those of the preset its Name names. A
// differing table, a missing Name, preset or table each give false, while a Name pointing at
// another preset with equal tables gives true.
TEST_F(EqualizerStoreTest, MatchesExactlyWhenWorkingSetEqualsItsNamedPreset) {
    struct Case {
        const char* name;
        void (*change)();
        bool expected;
    } cases[] = {
        {"same", [] {}, true},
        {"gain differs", [] { testreg::WriteBinary(kTen + "\\Rock", "GainTable", kVocal); }, false},
        {"frequency differs",
         [] { testreg::WriteBinary(kTen + "\\Rock", "FrequencyTable", Words16({21, 75, 135, 250, 500, 1000, 2000, 4000, 8000, 16000})); },
         false},
        {"bandwidth differs", [] { testreg::WriteBinary(kTen + "\\Rock", "BandwidthTable", Bytes(20, 0)); }, false},
        {"no name", [] { testreg::DeleteValue(kTen + "\\CurrentSet", "Name"); }, false},
        {"preset gone", [] { testreg::DeleteTree(kTen + "\\Rock"); }, false},
        {"preset lacks a table", [] { testreg::DeleteValue(kTen + "\\Rock", "BandwidthTable"); }, false},
        {"named another equal preset",
         [] {
             testreg::WriteString(kTen + "\\CurrentSet", "Name", "Vocal");
             WriteSet(kTen + "\\Vocal", kRock);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh installation and load, since the previous case changed
        // the registry.
        WriteInstallation();
        Load();
        c.change();
        EXPECT_EQ(store_.MatchesEqPreset(), c.expected);
    }
    // A band change makes the working set differ from its preset.
    WriteInstallation();
    Load();
    ASSERT_TRUE(store_.MatchesEqPreset());
    // Rock's band 0 is 4, so setting it to 0 makes the working set differ from the preset.
    store_.SetBandGain(0, 0);
    EXPECT_FALSE(store_.MatchesEqPreset());
}

}  // namespace
