/*
 * Tests how CSynthStore loads and saves the wavetable synthesizer settings against a simulated
 * driver and the settings store of the SettingsTest fixture. Each test first starts a card with
 * StartCard, which also runs the CDriverIdentity capability query and clears the request log. It
 * then calls LoadSynthSettings with the identity's six-channel flag before using any getter or
 * setter. SynthRequests turns the logged synth requests into six-word records so that whole
 * request sequences compare with one EXPECT_EQ, while Commands and HoldsWord check the commands
 * sent and the values stored. Parameterised suites cover the stored sample-set file, the MaxSoft
 * bound on software voices and the hardware voice setter.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingsFixture.h"
#include "driver/DriverIdentity.h"
#include "driver/SettingsKeys.h"
#include "driver/SynthStore.h"

namespace {

const std::string kWaveTable = settings_keys::kWaveTable;
const std::string kControlPanel = settings_keys::kControlPanel;

// One synth request as the tests see it: the request code, then the five DWORDs at offsets 0, 4,
// 8, 12 and 16 of its 20-byte block, in the order SynthRequests reads them. Equality needs all six
// to match.
struct SynthWords {
    DWORD code, size, subCode, zero, value1, value2;
    bool operator==(const SynthWords& o) const {
        return code == o.code && size == o.size && subCode == o.subCode && zero == o.zero &&
               value1 == o.value1 && value2 == o.value2;
    }
};
// Lets gtest print a mismatched record; std::hex stays set on the stream after this returns.
std::ostream& operator<<(std::ostream& out, const SynthWords& w) {
    return out << std::hex << "{" << w.code << ": " << w.size << " " << w.subCode << " " << w.zero
               << " " << w.value1 << " " << w.value2 << "}";
}

// On either interface the probe is the first synth request the store sends after the log is
// cleared; kGet follows it only on the older interface.
const SynthWords kProbe{IOCTL_SF_SYNTH_PROBE, 20, SFSYNTH_PROBE_NEW, 0, 0, 0};
const SynthWords kGet{IOCTL_SF_SYNTH_GET, 20, SFSYNTH_OLD, 0, 0, 0};

class SynthStoreTest : public SettingsTest {
protected:
    // Removes the whole wavetable key but only the MaxSoft value, so no value stored by an earlier
    // test reaches LoadSynthSettings.
    SynthStoreTest() {
        DeleteStoredKey(kWaveTable);
        DeleteStored(kControlPanel, "MaxSoft");
    }
    // Starts the driver of an edition, or of a 5.1 card with the older
    // synthesizer interface, and learns the edition from it.
    void StartCard(sim::Edition edition, bool newerSynth) {
        StartDriver(edition);
        // Set after StartDriver and before the store probes, so the probe in LoadSynthSettings
        // sees this interface.
        sim::SimulatedDriverState().newerSynth = newerSynth;
        ASSERT_TRUE(identity_.QueryCapabilities());
        // Drops the capability query's requests so that SynthRequests shows only what the store
        // sends.
        sim::ClearDriverRequests();
    }
    std::vector<SynthWords> SynthRequests() const {
        std::vector<SynthWords> words;
        for (const sim::DriverRequest& r : sim::DriverRequests()) {
            // Command requests are left out here; tests check them through Commands.
            if (r.code == IOCTL_SF_COMMAND) continue;
            EXPECT_EQ(r.block.size(), 20u);
            words.push_back({r.code, r.Word(0), r.Word(4), r.Word(8), r.Word(12), r.Word(16)});
        }
        return words;
    }

    // Declared before store_, so identity_ is built first; both share the fixture's channel_.
    CDriverIdentity identity_{channel_};
    CSynthStore store_{channel_};
};

// With nothing stored, the newer interface sends only the probe, takes the defaults (hardware 64
// within 16..64 on Quintor, software 256 within 16..896) and writes five of them back, leaving
// OverrideSetFilename absent.
TEST_F(SynthStoreTest, NewerInterfaceWritesBackEveryMissingValue) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());

    EXPECT_EQ(SynthRequests(), std::vector<SynthWords>{kProbe});
    EXPECT_EQ(store_.NewSynthInterface(), 1);
    EXPECT_EQ(store_.UseDefaultSet(), 1);
    EXPECT_STREQ(store_.CustomSetFile(), "");
    EXPECT_EQ(store_.SampleSetResident(), 0);
    EXPECT_EQ(store_.HwVoices(), 64);
    EXPECT_EQ(store_.HwMinimum(), 16);
    EXPECT_EQ(store_.HwMaximum(), 64);
    EXPECT_EQ(store_.SwVoices(), 256);
    EXPECT_EQ(store_.SwMinimum(), 16);
    EXPECT_EQ(store_.SwMaximum(), 896);
    EXPECT_EQ(store_.VoiceAllocation(), 0);
    EXPECT_TRUE(HoldsWord(kWaveTable, "OverrideDefaultSet", 0));
    EXPECT_TRUE(HoldsWord(kWaveTable, "StaticImage", 0));
    EXPECT_TRUE(HoldsWord(kWaveTable, "CurrentHWVoicesLimit", 64));
    EXPECT_TRUE(HoldsWord(kWaveTable, "CurrentSWVoicesLimit", 256));
    EXPECT_TRUE(HoldsWord(kWaveTable, "VoiceAllocationMethod", 0));
    EXPECT_FALSE(ReadStored(kWaveTable, "OverrideSetFilename").exists);
}

TEST_F(SynthStoreTest, NewerInterfaceReadsTheStoredValues) {
    StartCard(sim::Edition::Brava, true);
    WriteStoredText(kWaveTable, "OverrideSetFilename", "C:\\Sets\\Orchestra.dls");
    WriteStoredBinaryWord(kWaveTable, "OverrideDefaultSet", 1);
    WriteStoredBinaryWord(kWaveTable, "StaticImage", 1);
    WriteStoredBinaryWord(kWaveTable, "CurrentHWVoicesLimit", 40);
    WriteStoredBinaryWord(kWaveTable, "CurrentSWVoicesLimit", 128);
    WriteStoredBinaryWord(kWaveTable, "VoiceAllocationMethod", 1);
    // Every stored value is taken as written; the hardware maximum is 48 here, as for flag 0 in
    // the test at 122.
    store_.LoadSynthSettings(identity_.SixChannel());

    EXPECT_EQ(store_.UseDefaultSet(), 0);
    EXPECT_STREQ(store_.CustomSetFile(), "C:\\Sets\\Orchestra.dls");
    EXPECT_EQ(store_.SampleSetResident(), 1);
    EXPECT_EQ(store_.HwVoices(), 40);
    EXPECT_EQ(store_.HwMaximum(), 48) << "the Brava edition";
    EXPECT_EQ(store_.SwVoices(), 128);
    EXPECT_EQ(store_.VoiceAllocation(), 1);
}

// On the older interface the store asks the driver with kGet and takes minimum 20 and voices 30
// from it, keeps the maximum at 48 even on Quintor, ignores the stored sample-set values and
// writes no hardware limit back.
TEST_F(SynthStoreTest, OlderInterfaceAsksTheDriverForTheRangeAndReadsNoSampleSet) {
    StartCard(sim::Edition::Quintor, false);
    sim::SimulatedDriverState().hwMinimum = 20;
    sim::SimulatedDriverState().hwVoices = 30;
    WriteStoredText(kWaveTable, "OverrideSetFilename", "C:\\Sets\\Orchestra.dls");
    WriteStoredBinaryWord(kWaveTable, "OverrideDefaultSet", 1);
    WriteStoredBinaryWord(kWaveTable, "StaticImage", 1);
    store_.LoadSynthSettings(identity_.SixChannel());

    EXPECT_EQ(SynthRequests(), (std::vector<SynthWords>{kProbe, kGet}));
    EXPECT_EQ(store_.NewSynthInterface(), 0);
    EXPECT_EQ(store_.HwMinimum(), 20);
    EXPECT_EQ(store_.HwVoices(), 30);
    EXPECT_EQ(store_.HwMaximum(), 48) << "even on the 5.1 edition";
    EXPECT_EQ(store_.UseDefaultSet(), 1);
    EXPECT_STREQ(store_.CustomSetFile(), "");
    EXPECT_EQ(store_.SampleSetResident(), 0);
    EXPECT_FALSE(ReadStored(kWaveTable, "CurrentHWVoicesLimit").exists);
}

TEST_F(SynthStoreTest, TheHardwareMaximumFollowsTheFlagItIsGiven) {
    // No capability query has run: the flag passed in is all the store knows.
    StartDriver(sim::Edition::Brava);
    sim::SimulatedDriverState().newerSynth = true;
    // Each pair is (six-channel flag, expected maximum): 1 gives 64 and 0 gives 48, with minimum
    // 16 both times; a new store per pass keeps the passes apart.
    for (const auto& [sixChannel, maximum] : {std::pair{1, 64}, {0, 48}}) {
        CSynthStore store(channel_);
        store.LoadSynthSettings(sixChannel);
        EXPECT_EQ(store.HwMaximum(), maximum) << sixChannel;
        EXPECT_EQ(store.HwMinimum(), 16);
    }
}

TEST_F(SynthStoreTest, ARefusedRangeRequestGivesTheOlderDefaults) {
    StartCard(sim::Edition::Brava, false);
    // With kGet refused, the store falls back to minimum 16, maximum 48 and 24 voices.
    sim::RefuseDriverRequest(IOCTL_SF_SYNTH_GET);
    store_.LoadSynthSettings(identity_.SixChannel());
    EXPECT_EQ(store_.HwMinimum(), 16);
    EXPECT_EQ(store_.HwMaximum(), 48);
    EXPECT_EQ(store_.HwVoices(), 24);
}

// --- sample set choice at start-up -----------------------------------------

struct SetFileCase {
    // One start-up case: the stored file bytes with their type, the OverrideDefaultSet value
    // written first, the expected choice and file name after loading, and the override the store
    // leaves stored.
    const char* name;
    bool fileStored;
    std::string file;
    DWORD fileType;
    int overrideStored;  // -1: missing
    int useDefault;
    std::string loadedFile;
    DWORD overrideAfter;
};
// Names the case in gtest output instead of printing every field.
void PrintTo(const SetFileCase& c, std::ostream* out) { *out << c.name; }

class SynthSetFileTest : public SynthStoreTest, public ::testing::WithParamInterface<SetFileCase> {};

TEST_P(SynthSetFileTest, TheCustomSetIsUsedOnlyWithAFile) {
    const SetFileCase& c = GetParam();
    StartCard(sim::Edition::Quintor, true);
    if (c.fileStored)
        WriteStored(kWaveTable, "OverrideSetFilename", c.fileType, c.file.data(), DWORD(c.file.size()));
    if (c.overrideStored >= 0) WriteStoredBinaryWord(kWaveTable, "OverrideDefaultSet", DWORD(c.overrideStored));
    store_.LoadSynthSettings(identity_.SixChannel());
    EXPECT_EQ(store_.UseDefaultSet(), c.useDefault);
    EXPECT_EQ(std::string(store_.CustomSetFile()), c.loadedFile);
    // The store writes the override back as 0 whenever the file cannot be used.
    EXPECT_TRUE(HoldsWord(kWaveTable, "OverrideDefaultSet", c.overrideAfter));
}

// kPath255 is 3 + 252 = 255 characters, 256 bytes with its terminator, which is the longest path
// that loads; kPath256 with its terminator is 257 bytes and is treated as missing.
const std::string kPath255 = "C:\\" + std::string(252, 'a');
const std::string kPath256 = kPath255 + "b";

// A custom set needs a usable file and an override of 1. An empty name, a path over 255
// characters, or REG_BINARY data with no terminator within 256 bytes forces the default and stores
// 0. A usable file with override 0 still loads its name but keeps the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthSetFileTest,
    ::testing::Values(
        SetFileCase{"NoFileNoChoice", false, "", REG_SZ, -1, 1, "", 0},
        SetFileCase{"NoFileCustomChosen", false, "", REG_SZ, 1, 1, "", 0},
        SetFileCase{"FileCustomChosen", true, std::string("C:\\x.dls", 9), REG_SZ, 1, 0, "C:\\x.dls", 1},
        SetFileCase{"FileDefaultChosen", true, std::string("C:\\x.dls", 9), REG_SZ, 0, 1, "C:\\x.dls", 0},
        SetFileCase{"EmptyFileForcesTheDefault", true, std::string(1, '\0'), REG_SZ, 1, 1, "", 0},
        SetFileCase{"LongestPath", true, kPath255 + '\0', REG_SZ, 1, 0, kPath255, 1},
        SetFileCase{"PathTooLongCountsAsMissing", true, kPath256 + '\0', REG_SZ, 1, 1, "", 0},
        SetFileCase{"UnterminatedBinaryTooLong", true, std::string(300, 'z'), REG_BINARY, 1, 1, "", 0},
        SetFileCase{"UnterminatedBinaryOfFieldSize", true, std::string(256, 'z'), REG_BINARY, 1, 1, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- software maximum -------------------------------------------------------

struct MaxSoftCase {
    // One MaxSoft case: the raw value bytes, the software voices stored first, and the maximum and
    // voices expected after loading.
    const char* name;
    std::vector<BYTE> maxSoft;  // empty: missing
    DWORD storedVoices;
    int maximum;
    int voices;
};
void PrintTo(const MaxSoftCase& c, std::ostream* out) { *out << c.name; }

class SynthMaxSoftTest : public SynthStoreTest, public ::testing::WithParamInterface<MaxSoftCase> {};

TEST_P(SynthMaxSoftTest, BoundsTheSoftwareVoices) {
    const MaxSoftCase& c = GetParam();
    StartCard(sim::Edition::Quintor, true);
    if (!c.maxSoft.empty())
        WriteStored(kControlPanel, "MaxSoft", REG_BINARY, c.maxSoft.data(), DWORD(c.maxSoft.size()));
    WriteStoredBinaryWord(kWaveTable, "CurrentSWVoicesLimit", c.storedVoices);
    store_.LoadSynthSettings(identity_.SixChannel());
    EXPECT_EQ(store_.SwMaximum(), c.maximum);
    EXPECT_EQ(store_.SwVoices(), c.voices);
    EXPECT_EQ(store_.SwMinimum(), 16);
}

// As these cases show, the four bytes are read little-endian. {0xD0, 0x07} is 2000, above 896, so
// the maximum stays 896. {0, 2} is 512, which lowers stored 600 to 512 but keeps 100. {10} rises
// to the minimum 16 and caps 256 to 16. Missing, zero, all bits set and a five-byte value all
// leave 896, and a stored 976 is kept above it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthMaxSoftTest,
    ::testing::Values(MaxSoftCase{"Missing", {}, 976, 896, 976},
                      MaxSoftCase{"Zero", {0, 0, 0, 0}, 976, 896, 976},
                      MaxSoftCase{"BelowTheMinimum", {10, 0, 0, 0}, 256, 16, 16},
                      MaxSoftCase{"AboveTheMaximum", {0xD0, 0x07, 0, 0}, 256, 896, 256},
                      MaxSoftCase{"LowersTheVoices", {0, 2, 0, 0}, 600, 512, 512},
                      MaxSoftCase{"KeepsFewerVoices", {0, 2, 0, 0}, 100, 512, 100},
                      MaxSoftCase{"AllBitsSetIsLarge", {0xFF, 0xFF, 0xFF, 0xFF}, 256, 896, 256},
                      MaxSoftCase{"TooLongIsMissing", {0, 2, 0, 0, 0}, 600, 896, 600}),
    [](const auto& info) { return std::string(info.param.name); });

// --- setters ----------------------------------------------------------------

TEST_F(SynthStoreTest, SoftwareVoicesAreClampedExceptOffAndUnlimited) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    const struct {
        int count, stored;
    } cases[] = {{976, 976}, {5000, 896}, {0, 0}, {8, 16}, {100, 100}, {-5, 16}, {896, 896}};
    for (const auto& c : cases) {
        store_.SetSwVoices(c.count);
        EXPECT_EQ(store_.SwVoices(), c.stored) << c.count;
        EXPECT_TRUE(HoldsWord(kWaveTable, "CurrentSWVoicesLimit", DWORD(c.stored))) << c.count;
    }
    // The log was cleared in StartCard, so its one request is the load's probe: setting software
    // voices sends nothing to the driver.
    EXPECT_TRUE(sim::DriverRequests().size() == 1) << "only the probe at start-up";
}

// subCode is the one the set request must carry: SFSYNTH_SET_NEW on the newer interface and
// SFSYNTH_OLD on the older one.
struct HwVoicesCase {
    const char* name;
    sim::Edition edition;
    bool newerSynth;
    int count;
    int stored;
    DWORD subCode;
};
void PrintTo(const HwVoicesCase& c, std::ostream* out) { *out << c.name; }

class SynthHwVoicesTest : public SynthStoreTest, public ::testing::WithParamInterface<HwVoicesCase> {};

TEST_P(SynthHwVoicesTest, IsClampedWrittenAndSentThroughTheProbedInterface) {
    const HwVoicesCase& c = GetParam();
    StartCard(c.edition, c.newerSynth);
    store_.LoadSynthSettings(identity_.SixChannel());
    sim::ClearDriverRequests();
    store_.SetHwVoices(c.count);
    EXPECT_EQ(store_.HwVoices(), c.stored);
    EXPECT_TRUE(HoldsWord(kWaveTable, "CurrentHWVoicesLimit", DWORD(c.stored)));
    const SynthWords set{IOCTL_SF_SYNTH_SET, 20, c.subCode, 0, DWORD(store_.HwMinimum()), DWORD(c.stored)};
    // The log was cleared after loading, yet the expected sequence starts with a probe, so the
    // setter probes again before its set. value1 carries the current minimum and value2 the
    // clamped count.
    EXPECT_EQ(SynthRequests(), (std::vector<SynthWords>{kProbe, set}));
    EXPECT_EQ(sim::SimulatedDriverState().hwVoices, DWORD(c.stored));
}

// 100 is clamped to 64 on Quintor and 60 to 48 on Brava, 3 rises to the minimum 16, and 0 is kept
// as the disabled value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthHwVoicesTest,
    ::testing::Values(HwVoicesCase{"NewerInRange", sim::Edition::Quintor, true, 40, 40, SFSYNTH_SET_NEW},
                      HwVoicesCase{"NewerAboveTheSixChannelMaximum", sim::Edition::Quintor, true, 100, 64,
                                   SFSYNTH_SET_NEW},
                      HwVoicesCase{"NewerAboveTheBravaMaximum", sim::Edition::Brava, true, 60, 48,
                                   SFSYNTH_SET_NEW},
                      HwVoicesCase{"Disabled", sim::Edition::Quintor, true, 0, 0, SFSYNTH_SET_NEW},
                      HwVoicesCase{"BelowTheMinimum", sim::Edition::Quintor, true, 3, 16, SFSYNTH_SET_NEW},
                      HwVoicesCase{"Older", sim::Edition::Brava, false, 40, 40, SFSYNTH_OLD}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthStoreTest, HardwareVoicesAreSentEvenWhenUnchanged) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    sim::ClearDriverRequests();
    store_.SetHwVoices(store_.HwVoices());
    // The probe and the set are both sent even though the count equals the current one.
    EXPECT_EQ(SynthRequests().size(), 2u);
}

TEST_F(SynthStoreTest, VoiceAllocationAcceptsOnlyDynamicAndDls) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    store_.SetVoiceAllocation(1);
    EXPECT_TRUE(HoldsWord(kWaveTable, "VoiceAllocationMethod", 1));
    // Values other than 0 and 1 are ignored, so both calls leave 1 in memory and in the store.
    store_.SetVoiceAllocation(2);
    store_.SetVoiceAllocation(-1);
    EXPECT_EQ(store_.VoiceAllocation(), 1);
    EXPECT_TRUE(HoldsWord(kWaveTable, "VoiceAllocationMethod", 1));
}

TEST_F(SynthStoreTest, ResidencyIsWrittenAndSentOnceChanged) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    sim::ClearDriverRequests();
    store_.SetSampleSetResident(1);
    store_.SetSampleSetResident(1);
    // The second call with the same value sends no command, so only one is logged.
    EXPECT_EQ(Commands(), (std::vector<CommandWords>{{SFCMD_SAMPLE_RESIDENT, 1, 0, 0, 0}}));
    EXPECT_TRUE(HoldsWord(kWaveTable, "StaticImage", 1));
    EXPECT_TRUE(sim::SimulatedDriverState().sampleResident);
}

TEST_F(SynthStoreTest, ChoosingTheSetMakesTheDriverReloadIt) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    store_.SetSampleSetResident(1);
    ASSERT_TRUE(store_.SetCustomSetFile("C:\\Sets\\Orchestra.dls"));
    sim::ClearDriverRequests();

    // With the set resident and a custom file chosen, the store sends residency 0 and then 1,
    // after which the simulated driver holds the custom path.
    store_.SetUseDefaultSet(0);
    EXPECT_EQ(store_.UseDefaultSet(), 0);
    EXPECT_TRUE(HoldsWord(kWaveTable, "OverrideDefaultSet", 1));
    const std::vector<CommandWords> reload{{SFCMD_SAMPLE_RESIDENT, 0, 0, 0, 0},
                                           {SFCMD_SAMPLE_RESIDENT, 1, 0, 0, 0}};
    EXPECT_EQ(Commands(), reload);
    EXPECT_STREQ(sim::SimulatedDriverState().sampleSet, "C:\\Sets\\Orchestra.dls");
}

TEST_F(SynthStoreTest, WithoutACustomFileTheDefaultSetStays) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    ASSERT_TRUE(store_.SetCustomSetFile(""));
    // An empty custom file makes the request for the custom set fall back: the choice stays 1 and
    // 0 is stored.
    store_.SetUseDefaultSet(0);
    EXPECT_EQ(store_.UseDefaultSet(), 1);
    EXPECT_TRUE(HoldsWord(kWaveTable, "OverrideDefaultSet", 0));
}

TEST_F(SynthStoreTest, ARefusedUnloadSendsNoReload) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    store_.SetCustomSetFile("C:\\x.dls");
    sim::ClearDriverRequests();
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_SAMPLE_RESIDENT);
    EXPECT_FALSE(store_.SetUseDefaultSet(0));
    // The only command logged is the refused one, and nothing is sent after it.
    EXPECT_EQ(Commands(), (std::vector<CommandWords>{{SFCMD_SAMPLE_RESIDENT, 1, 0, 0, 0}}));
    // The driver goes on with the default set, and so does the choice it reads.
    EXPECT_EQ(store_.UseDefaultSet(), 1);
    EXPECT_TRUE(HoldsWord(kWaveTable, "OverrideDefaultSet", 0));
}

TEST_F(SynthStoreTest, ARefusedResidencyKeepsTheFlag) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_SAMPLE_RESIDENT);
    // A refused residency change returns false and leaves the flag at 0 in memory, in the store
    // and in the driver.
    EXPECT_FALSE(store_.SetSampleSetResident(1));
    EXPECT_EQ(store_.SampleSetResident(), 0);
    EXPECT_TRUE(HoldsWord(kWaveTable, "StaticImage", 0));
    EXPECT_FALSE(sim::SimulatedDriverState().sampleResident);
}

TEST_F(SynthStoreTest, CustomSetPathsBeyondTheFieldAreRefusedWhole) {
    StartCard(sim::Edition::Quintor, true);
    store_.LoadSynthSettings(identity_.SixChannel());
    ASSERT_TRUE(store_.SetCustomSetFile(kPath255.c_str()));
    EXPECT_EQ(ReadStored(kWaveTable, "OverrideSetFilename").Text(), kPath255);
    // An accepted path is stored as REG_SZ under both OverrideSetFilename and
    // OverrideSetFilename0.
    EXPECT_EQ(ReadStored(kWaveTable, "OverrideSetFilename0").Text(), kPath255);
    EXPECT_EQ(ReadStored(kWaveTable, "OverrideSetFilename").type, DWORD(REG_SZ));

    for (const std::string& tooLong : {kPath256, std::string(260, 'p'), std::string(5000, 'q')}) {
        // A path longer than 255 characters is refused whole: the earlier 255-character path stays
        // in memory and in the store.
        EXPECT_FALSE(store_.SetCustomSetFile(tooLong.c_str())) << tooLong.size();
        EXPECT_EQ(std::string(store_.CustomSetFile()), kPath255);
        EXPECT_EQ(ReadStored(kWaveTable, "OverrideSetFilename").Text(), kPath255);
    }
    // A null path is refused as well.
    EXPECT_FALSE(store_.SetCustomSetFile(nullptr));
}

}  // namespace
