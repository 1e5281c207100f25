// The legacy equalizer and wavetable stores: their registry layouts, round
// trips through them, and values that are missing, malformed or out of range.
#include "LegacyFixture.h"

namespace {

// Profile keys are laid out as equalization key, then rate, then N-Bands, then profile name. These
// tests use rate 48000 and the 10-band key.
const std::string kRate = std::string(legacy_keys::kEqualization) + "\\48000";
const std::string kTen = kRate + "\\10-Bands";
const std::string kWave = legacy_keys::kWaveTable;

// Lists the presets by index, so the tests check the store's enumeration order as well as its
// contents.
std::vector<std::string> PresetNames(CLegacyEqualizerStore& eq) {
    std::vector<std::string> names;
    for (int i = 0; i < eq.GetEqPresetCount(); ++i) names.push_back(eq.GetEqPresetName(i));
    return names;
}

}  // namespace

TEST_F(LegacyTest, BandCountsChooseTheirKey) {
    // Each case gives stored current and maximum counts and the expected loaded count and key. 10
    // with a maximum of 5 gives 5, 7 gives 2, a maximum of 0 gives 2, and 0xFFFFFFFF for both
    // gives 10.
    struct Case {
        DWORD current, maximum;
        int count;
        const char* key;
    } cases[] = {{10, 10, 10, "10-Bands"}, {5, 10, 5, "5-Bands"}, {7, 10, 2, "2-Bands"},
                 {10, 5, 5, "5-Bands"},    {10, 0, 2, "2-Bands"}, {0xFFFFFFFF, 0xFFFFFFFF, 10, "10-Bands"}};
    for (const Case& c : cases) {
        testreg::WriteNumber(kRate, "CurrentNoOfBands", c.current, REG_DWORD);
        testreg::WriteNumber(kRate, "MaxNoOfBands", c.maximum, REG_DWORD);
        // The Default profile is created under the key the case expects, so LoadEqPreset succeeds
        // from exactly that key.
        testreg::CreateKey(kRate + "\\" + c.key + "\\Default");
        // A fresh channel and store for each case, so nothing loaded earlier carries over.
        CLegacyChannel channel(sim::SimulatedLegacyIo());
        CLegacyEqualizerStore eq(channel);
        EXPECT_TRUE(eq.LoadEqPreset(nullptr)) << c.current << "/" << c.maximum;
        EXPECT_EQ(eq.BandCount(), c.count) << c.current << "/" << c.maximum;
        EXPECT_EQ(eq.GetBandGain(c.count), 0) << "no band past the count";
        // The profile stores no frequencies, so the last band reads its value from
        // kDefaultFrequencies.
        EXPECT_EQ(eq.Frequency(c.count - 1), static_cast<int>(CLegacyEqualizerStore::kDefaultFrequencies[c.count - 1]));
    }
}

TEST_F(LegacyTest, ProfilesRoundTripThroughTheirKeys) {
    testreg::WriteNumber(kTen + "\\Default", "Frequency1", 0, REG_DWORD);  // a band without frequency
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    CLegacyEqualizerStore eq(channel);
    ASSERT_TRUE(eq.LoadEqPreset(nullptr));
    EXPECT_EQ(eq.CurrentProfile(), "Default");
    EXPECT_EQ(eq.Frequency(1), 0);
    // Every band gets gain band - 5 (-5 through 4) and keeps its frequency and bandwidth; band 1
    // keeps its stored 0.
    for (int band = 0; band < 10; ++band) eq.SetBand(band, 10, band - 5, eq.Frequency(band), eq.Bandwidth(band));
    ASSERT_TRUE(eq.SaveEqPreset("Rock"));
    EXPECT_EQ(PresetNames(eq), (std::vector<std::string>{"Default", "Rock"}));
    EXPECT_EQ(testreg::Read(kTen, "CurrentProfile").Text(), "Rock");
    // -5 is stored as the DWORD 0xFFFFFFFB.
    EXPECT_EQ(Word(kTen + "\\Rock", "Gain0"), static_cast<DWORD>(-5));
    EXPECT_EQ(Word(kTen + "\\Rock", "Bandwidth9"), 10000u);
    EXPECT_FALSE(Exists(kTen + "\\Rock", "Frequency1")) << "a frequency of 0 is not written";

    // A second store on the same channel shows that the values come from the registry, not from
    // the first store's memory.
    CLegacyEqualizerStore again(channel);
    ASSERT_TRUE(again.LoadEqPreset(nullptr));
    EXPECT_EQ(again.CurrentProfile(), "Rock");
    for (int band = 0; band < 10; ++band) EXPECT_EQ(again.GetBandGain(band), band - 5) << band;
    EXPECT_EQ(again.Frequency(1), 75) << "a frequency not written reads the table's";
    EXPECT_FALSE(again.LoadEqPreset("Jazz")) << "no such profile";
    EXPECT_EQ(again.GetBandGain(9), 0) << "then the tables hold the defaults";
    EXPECT_EQ(again.Frequency(9), 15000);
}

TEST_F(LegacyTest, DeletingProfiles) {
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    CLegacyEqualizerStore eq(channel);
    testreg::CreateKey(kTen + "\\Default");
    ASSERT_TRUE(eq.LoadEqPreset(nullptr));
    // nullptr stands for the current profile. With only one profile the delete is refused and the
    // key stays.
    EXPECT_FALSE(eq.DeleteEqPreset(nullptr)) << "the only profile stays";
    EXPECT_TRUE(testreg::KeyExists(kTen + "\\Default"));

    // Alpha is written straight to the registry. Saving Zeta then leaves three profiles, with Zeta
    // current.
    testreg::WriteNumber(kTen + "\\Alpha", "Gain0", 7, REG_DWORD);
    ASSERT_TRUE(eq.SaveEqPreset("Zeta"));
    EXPECT_TRUE(eq.DeleteEqPreset("Default")) << "another profile: the current one stays";
    EXPECT_EQ(eq.CurrentProfile(), "Zeta");
    EXPECT_TRUE(eq.DeleteEqPreset(nullptr)) << "the current one: the first remaining is loaded";
    EXPECT_EQ(eq.CurrentProfile(), "Alpha");
    // Alpha's Gain0 of 7 shows its values were loaded, not only its name.
    EXPECT_EQ(eq.GetBandGain(0), 7);
    EXPECT_EQ(PresetNames(eq), std::vector<std::string>{"Alpha"});
    EXPECT_FALSE(eq.DeleteEqPreset("Nothing"));
}

// Names are subkey names: bounded, never a path of keys.
TEST_F(LegacyTest, ProfileNamesAreBoundedSubkeyNames) {
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    CLegacyEqualizerStore eq(channel);
    testreg::CreateKey(kTen + "\\Default");
    testreg::CreateKey(kTen + "\\" + std::string(120, 'x'));  // beyond the field: not listed
    // A 150-character CurrentProfile is ignored, and Default is loaded instead.
    testreg::WriteString(kTen, "CurrentProfile", std::string(150, 'y'));
    ASSERT_TRUE(eq.LoadEqPreset(nullptr));
    EXPECT_EQ(eq.CurrentProfile(), "Default");
    EXPECT_EQ(PresetNames(eq), std::vector<std::string>{"Default"});
    // A backslash is refused, so no nested Bad key is created; the last check confirms this.
    EXPECT_FALSE(eq.SaveEqPreset("Bad\\Name"));
    // 100 characters are refused and 99 accepted, so the bound lies between the two.
    EXPECT_FALSE(eq.SaveEqPreset(std::string(100, 'z').c_str()));
    EXPECT_TRUE(eq.SaveEqPreset(std::string(99, 'z').c_str()));
    EXPECT_FALSE(testreg::KeyExists(kTen + "\\Bad"));
}

TEST_F(LegacyTest, MalformedBandValuesReadAsTheirDefaults) {
    const std::string profile = kTen + "\\Default";
    testreg::WriteBinary(profile, "Gain0", {1, 2, 3, 4, 5});        // too long: 0
    testreg::WriteBinary(profile, "Frequency2", {0x10, 0x27});      // two bytes: 10000
    testreg::WriteString(profile, "Bandwidth3", "");                // one byte, the zero
    testreg::WriteNumber(profile, "Gain4", 0xFFFFFFF6, REG_DWORD);  // -10
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    CLegacyEqualizerStore eq(channel);
    ASSERT_TRUE(eq.LoadEqPreset(nullptr));
    EXPECT_EQ(eq.GetBandGain(0), 0);
    EXPECT_EQ(eq.Frequency(2), 10000);
    EXPECT_EQ(eq.Bandwidth(3), 0);
    EXPECT_EQ(eq.GetBandGain(4), -10);
}

TEST_F(LegacyTest, SwitchingTheEqualizerSendsEveryBand) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    CLegacyEqualizerStore& eq = card->Equalizer();
    eq.SetBand(4, 10, 3, 500, 600);
    sim::ClearLegacyRequests();
    eq.SetEqEnabled(1);
    std::vector<Message> messages = Messages();
    // Enabling sends 0x30301 and then one 0x30300 per band, 11 in all, so band 4 is messages[5].
    ASSERT_EQ(messages.size(), 11u);
    EXPECT_EQ(messages[0], (Message{0x30301, 0, 0, 0, 0}));
    // The band message carries gain, frequency and bandwidth, then the band index in the high 16
    // bits and the count in the low 16 bits.
    EXPECT_EQ(messages[5], (Message{0x30300, 3, 500, 600, (4u << 16) | 10}));
    EXPECT_EQ(Word(legacy_keys::kEqualization, "Enabled"), 1u);
    EXPECT_EQ(sim::LegacyDriverState().eqEnabled, 1u);
    sim::ClearLegacyRequests();
    eq.SetEqEnabled(0);
    // Disabling starts with 0x30302 and saves the working bands into the current profile.
    EXPECT_EQ(Messages().front(), (Message{0x30302, 0, 0, 0, 0}));
    EXPECT_EQ(Word(kTen + "\\Default", "Gain4"), 3u) << "switching off saves the working bands";
    EXPECT_EQ(eq.GetEqEnabled(), 0);
}

TEST_F(LegacyTest, SoftwareVoiceLimits) {
    // MaxSoft against the loaded maximum: absent or 0 gives 256, 100 gives 96, 8 gives 16, 1000
    // gives 256, and 23 gives 16.
    struct Case {
        bool present;
        DWORD maxSoft;
        int maximum;
    } cases[] = {{false, 0, 256}, {true, 0, 256}, {true, 100, 96}, {true, 8, 16}, {true, 1000, 256}, {true, 23, 16}};
    for (const Case& c : cases) {
        if (c.present)
            testreg::WriteNumber(legacy_keys::kControlPanel, "MaxSoft", c.maxSoft, REG_DWORD);
        else
            testreg::DeleteValue(legacy_keys::kControlPanel, "MaxSoft");
        // SoftVoices 200 is stored in every pass; the loaded count is cut to the maximum, for
        // example 96 when MaxSoft is 100.
        testreg::WriteNumber(kWave, "SoftVoices", 200, REG_DWORD);
        CLegacyChannel channel(sim::SimulatedLegacyIo());
        CLegacySynthStore synth(channel);
        synth.LoadSynthSettings();
        int minimum = 0, maximum = 0;
        synth.GetSwVoiceRange(&minimum, &maximum);
        EXPECT_EQ(minimum, 16);
        EXPECT_EQ(maximum, c.maximum) << c.maxSoft;
        EXPECT_EQ(synth.SwVoices(), std::min(200, c.maximum)) << c.maxSoft;
    }
    CLegacyChannel channel(sim::SimulatedLegacyIo());
    CLegacySynthStore synth(channel);
    // The last case left MaxSoft at 23, so this store's maximum is 16.
    synth.LoadSynthSettings();
    // With a maximum of 16, 0 and 976 are kept as asked; 8 and 15 are raised to 16 and 500 is cut
    // to 16. Each kept value is written to SoftVoices.
    for (auto [asked, kept] : std::vector<std::pair<int, int>>{{0, 0}, {976, 976}, {8, 16}, {500, 16}, {15, 16}}) {
        synth.SetSwVoices(asked);
        EXPECT_EQ(synth.SwVoices(), kept) << asked;
        EXPECT_EQ(Word(kWave, "SoftVoices"), static_cast<DWORD>(kept));
    }
    // Unlimited is a choice of its own, kept across a start whatever the maximum.
    synth.SetSwVoices(976);
    CLegacySynthStore again(channel);
    again.LoadSynthSettings();
    EXPECT_EQ(again.SwVoices(), 976);
}

TEST_F(LegacyTest, HardwareVoicesGoToTheEngine) {
    struct Case {
        bool hardware;
        DWORD selector;
    } cases[] = {{true, 0x122}, {false, 0x101}};
    for (const Case& c : cases) {
        sim::ResetLegacyDriver(true);
        // Set after the reset and before the open, so the start-up probe sees this hardware flag.
        sim::UpdateLegacyDriverState([&](sim::SharedLegacyFields& f) { f.wavetableHardware = c.hardware ? 1 : 0; });
        auto card = OpenCard();
        ASSERT_TRUE(card);
        CLegacySynthStore& synth = card->Synth();
        EXPECT_EQ(synth.HardwarePresent(), c.hardware ? 1 : 0);
        // 60 is cut to 48; below, 3 is raised to 16 and 0 is kept as 0.
        synth.SetHwVoices(60);
        EXPECT_EQ(synth.HwVoices(), 48);
        const auto engine = EngineRequests();
        ASSERT_EQ(engine.size(), 2u);
        EXPECT_EQ(engine[0].code, 0x2024u);
        EXPECT_EQ(engine[1].code, 0x2037u);
        // A 20-byte block: its length, then the selector (0x122 with hardware, 0x101 without), a
        // zero word, then 16 and 48.
        EXPECT_EQ(engine[1].block, (std::vector<BYTE>{20, 0, 0, 0, static_cast<BYTE>(c.selector), static_cast<BYTE>(c.selector >> 8), 0, 0,
                                                      0, 0, 0, 0, 16, 0, 0, 0, 48, 0, 0, 0}));
        EXPECT_EQ(sim::LegacyDriverState().hwVoices, 48u);
        synth.SetHwVoices(3);
        EXPECT_EQ(synth.HwVoices(), 16);
        synth.SetHwVoices(0);
        EXPECT_EQ(synth.HwVoices(), 0);
    }
}

TEST_F(LegacyTest, ARefusedSampleSetFallsBackToTheDefault) {
    auto card = OpenCard();
    ASSERT_TRUE(card);
    CLegacySynthStore& synth = card->Synth();
    ASSERT_TRUE(synth.SetCustomSetFile("C:\\Sets\\Piano.DLS"));
    // The path is stored in lowercase in the object and under OverrideSetL.
    EXPECT_EQ(synth.CustomSetFile(), "c:\\sets\\piano.dls");
    EXPECT_EQ(testreg::Read(kWave, "OverrideSetL").Text(), "c:\\sets\\piano.dls");
    EXPECT_TRUE(Exists(kWave, "OverrideSet"));
    synth.SetSampleSetResident(1);
    synth.SetUseDefaultSet(0);
    EXPECT_EQ(synth.UseDefaultSet(), 0);
    sim::ClearLegacyRequests();
    ASSERT_TRUE(sim::RefuseLegacyRequest(0x4000A, 2));  // the second image request: the set's load
    // The call still returns true although the driver refuses the load; the fallback shows in the
    // box and the values checked below.
    EXPECT_TRUE(synth.SetCustomSetFile("C:\\Sets\\Broken.dls"));
    EXPECT_EQ(boxes_, std::vector<std::string>{"Error opening Sample Set!"});
    EXPECT_EQ(synth.UseDefaultSet(), 1);
    EXPECT_EQ(Word(kWave, "UseDefaultSet"), 1u);
    EXPECT_FALSE(Exists(kWave, "OverrideSet"));
    EXPECT_FALSE(Exists(kWave, "OverrideSetL"));
    EXPECT_TRUE(synth.CustomSetFile().empty());
    // A 256-character path and an empty path are both refused.
    EXPECT_FALSE(synth.SetCustomSetFile(std::string(256, 'a').c_str())) << "longer than the field";
    EXPECT_FALSE(synth.SetCustomSetFile(""));
}

TEST_F(LegacyTest, WavetableValuesAtStartUp) {
    testreg::WriteString(kWave, "OverrideSetL", "");
    testreg::WriteNumber(kWave, "UseDefaultSet", 0, REG_DWORD);
    testreg::WriteNumber(kWave, "VoiceAllocationMethod", 5, REG_DWORD);
    auto card = OpenCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->Synth().UseDefaultSet(), 1) << "no custom file: only the default set can play";
    EXPECT_EQ(Word(kWave, "UseDefaultSet"), 1u);
    EXPECT_EQ(Word(kWave, "StaticImage"), 0u) << "written when missing";
    // The stored method 5 is read as 0; method 2 is rejected as well, while 1 is accepted and
    // written.
    EXPECT_EQ(card->Synth().VoiceAllocation(), 0);
    card->Synth().SetVoiceAllocation(2);
    EXPECT_EQ(Word(kWave, "VoiceAllocationMethod"), 5u) << "method 2 does not exist: nothing written";
    card->Synth().SetVoiceAllocation(1);
    EXPECT_EQ(Word(kWave, "VoiceAllocationMethod"), 1u);
}
