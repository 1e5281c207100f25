// Preset files of the card mixer: the driver features' section and the mixer
// section, against the simulated 5.1 card and the real registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "mixer/MixerPresetSection.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

// Saved per fixture, so registry values that loads write, such as OverrideSetFilename, are put
// back after each test.
const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";
constexpr DWORD kMasterVolume = 1;

class CardPreset : public ::testing::Test {
protected:
    // The mixer is created before the request log is cleared, so tests see only the requests their
    // loads cause. GetTempFileNameA with 0 creates an empty file and writes its name into path.
    void SetUp() override {
        sim::ResetDriver(sim::Edition::Quintor);
        sim::ClearDriverRefusals();
        sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
        mixer = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
        ASSERT_TRUE(mixer->CreateMixer());
        sim::ClearDriverRequests();
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        GetTempFileNameA(dir, "msp", 0, path);
    }
    void TearDown() override {
        mixer.reset();
        DeleteFileA(path);
    }

    // SaveSettings writes through a text-mode stream and the file is read back in binary, so the
    // result keeps the line ends as stored on disk, which one test checks as "\r\n".
    std::string Save() {
        FILE* f = std::fopen(path, "w");
        EXPECT_TRUE(mixer->SaveSettings(f));
        std::fclose(f);
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Written in binary so the bytes are exact, then reopened in text mode for LoadSettings.
    bool Load(const std::string& text) {
        FILE* f = std::fopen(path, "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        f = std::fopen(path, "r");
        const bool ok = mixer->LoadSettings(f);
        std::fclose(f);
        return ok;
    }

    testreg::SavedTree savedDriverKey_{kDriverKey};
    std::unique_ptr<CCardMixer> mixer;
    char path[MAX_PATH] = {};
};

// Drops a trailing '\r' so lines compare the same whatever the line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(CardPreset, SavesTheFeaturesSectionThenTheMixerSection) {
    const std::vector<std::string> lines = Lines(Save());
    ASSERT_GT(lines.size(), 21u);
    EXPECT_EQ(lines[0], "Begin NonWSS Settings: Quintor 5.1+\t1281\t1 104");
    const char* keys[] = {"SPDIFInScanMode", "SPDIFOutCopyPerm", "SPDIFOutSource", "MicAECMode",
                          "Senaura", "MacroFX", "A3DSplash", "StereoEnhance", "EQEnabled",
                          "EQPresetName", "SourcePosPreset", "MidiSWVoices", "MidiHWVoices",
                          "MidiMemRes", "MidiVoiceAlloc", "MidiCustomSetName", "MidiUseDefaultSet"};
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(lines[1 + i].rfind(std::string(keys[i]) + " ", 0), 0u) << lines[1 + i];
    }
    EXPECT_EQ(lines[10], "EQPresetName " + mixer->Equalizer().CurrentPresetName());
    EXPECT_EQ(lines[11], "SourcePosPreset " + mixer->Positions().CurrentSchemeName());
    EXPECT_EQ(lines[12], "MidiSWVoices " + std::to_string(mixer->Synth().SwVoices()));
    EXPECT_EQ(lines[18], "End NonWSS Settings: Quintor 5.1+\t1281\t1 104");
    EXPECT_EQ(lines[19], "Begin settings: Quintor 5.1+\t1281\t1 104");
    EXPECT_EQ(lines.back(), "End settings: Quintor 5.1+\t1281\t1 104");
}

// Saving twice gives the same file. After every value changes, loading restores the features and
// the master volume, the AEC mode reaches the driver, and saving again matches the first file.
TEST_F(CardPreset, RoundTripRestoresFeaturesAndMixerAndSavingAgainGivesTheSameFile) {
    mixer->Spdif().SetSpdifOutputSource(1);
    mixer->Aec().SetAecMode(2);
    mixer->Speakers().SetMacroFx(1);
    mixer->Synth().SetSwVoices(128);
    ASSERT_TRUE(mixer->SetValue(kMasterVolume, DWORD{1234}, DWORD{4321}));
    const std::string saved = Save();
    EXPECT_EQ(Save(), saved);

    mixer->Spdif().SetSpdifOutputSource(0);
    mixer->Aec().SetAecMode(0);
    mixer->Speakers().SetMacroFx(0);
    mixer->Synth().SetSwVoices(64);
    ASSERT_TRUE(mixer->SetValue(kMasterVolume, DWORD{1}, DWORD{2}));

    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(mixer->Spdif().OutputSource(), 1);
    EXPECT_EQ(mixer->Aec().AecMode(), 2);
    EXPECT_EQ(mixer->Speakers().MacroFx(), 1);
    EXPECT_EQ(mixer->Synth().SwVoices(), 128);
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{1234, 4321}));
    EXPECT_EQ(sim::SimulatedDriverState().aecMode, 2u);
    EXPECT_EQ(Save(), saved);
}

// SPDIFOutPreEmph never appears in a saved file but is applied on load; the channel status command
// then carries 2 in word 12, which is pre-emphasis 1 plus 1.
TEST_F(CardPreset, PreEmphasisIsAppliedThoughNeverWritten) {
    EXPECT_EQ(Save().find("SPDIFOutPreEmph"), std::string::npos);
    ASSERT_EQ(mixer->Spdif().Preemphasis(), 0);
    ASSERT_TRUE(Load("SPDIFOutPreEmph 1\n"));
    EXPECT_EQ(mixer->Spdif().Preemphasis(), 1);
    const auto requests = sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_CHANNEL_STATUS);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Word(12), 2u) << "pre-emphasis + 1";
}

// Only the first word of a name is taken, and an empty name keeps the old one. With 600 letters,
// the first 510-character piece holds the 16 characters of "SourcePosPreset " and 494 letters, so
// the name is 494 letters long.
TEST_F(CardPreset, NamesAreOneWordAndAnEmptyNameChangesNothing) {
    ASSERT_TRUE(Load("SourcePosPreset Concert Hall Left\n"));
    EXPECT_EQ(mixer->Positions().CurrentSchemeName(), "Concert");
    ASSERT_TRUE(Load("SourcePosPreset \n"));
    EXPECT_EQ(mixer->Positions().CurrentSchemeName(), "Concert");
    ASSERT_TRUE(Load("SourcePosPreset " + std::string(600, 'n') + "\n"));
    EXPECT_EQ(mixer->Positions().CurrentSchemeName(), std::string(510 - 16, 'n'))
        << "a line is read in pieces of 510 characters";
}

// A DLS set below a folder whose name holds spaces, as under "Program Files".
class CustomSetFile : public CardPreset {
protected:
    // The folder name holds a space and the process id, and the empty "Orchestra set.dls" inside
    // it gives a path with two spaces.
    void SetUp() override {
        CardPreset::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "Brava sets " + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        set = folder + "\\Orchestra set.dls";
        FILE* f = std::fopen(set.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    void TearDown() override {
        DeleteFileA(set.c_str());
        RemoveDirectoryA(folder.c_str());
        CardPreset::TearDown();
    }
    std::string folder;
    std::string set;
};

// The whole path, spaces and all, becomes the custom set, is stored as OverrideSetFilename and
// reaches the driver's sample set.
TEST_F(CustomSetFile, AWholePathWithSpacesIsLoadedAndTheDriverToldOfIt) {
    ASSERT_TRUE(Load("MidiCustomSetName " + set + "\nMidiUseDefaultSet 0\n"));
    EXPECT_EQ(mixer->Synth().CustomSetFile(), set);
    const testreg::Stored stored = testreg::Read(kDriverKey + "\\Algorithms\\WaveTable", "OverrideSetFilename");
    EXPECT_EQ(stored.Text(), set);
    EXPECT_EQ(mixer->Synth().UseDefaultSet(), 0);
    EXPECT_EQ(std::string(sim::SimulatedDriverState().sampleSet), set) << "the driver loads the file that exists";
}

// Saved with "\r\n" through the text-mode stream and loaded back whole over another name.
TEST_F(CustomSetFile, SavedAndLoadedBackWhole) {
    ASSERT_TRUE(mixer->Synth().SetCustomSetFile(set.c_str()));
    const std::string saved = Save();
    EXPECT_NE(saved.find("MidiCustomSetName " + set + "\r\n"), std::string::npos) << "written as before";
    ASSERT_TRUE(mixer->Synth().SetCustomSetFile("C:\\other.dls"));
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(mixer->Synth().CustomSetFile(), set);
}

// None of these names is an existing file: a missing file, the folder itself, "C:\Program", and
// the set's path cut at its first space. Each load succeeds, yet the set stays.
TEST_F(CustomSetFile, ANameWithoutAFileChangesNothing) {
    ASSERT_TRUE(mixer->Synth().SetCustomSetFile(set.c_str()));
    for (const std::string& name : {folder + "\\missing.dls", folder, std::string("C:\\Program"),
                                    set.substr(0, set.find(' '))}) {
        ASSERT_TRUE(Load("MidiCustomSetName " + name + "\n"));
        EXPECT_EQ(mixer->Synth().CustomSetFile(), set) << name;
    }
}

// Unknown lines and a key with no value are skipped, and "0x80" is read as 128. 99999999999 does
// not fit in 32 bits and 7 is outside 0..2, so the AEC mode stays 1.
TEST_F(CardPreset, KeysStandAnywhereAndUnreadableValuesChangeNothing) {
    mixer->Aec().SetAecMode(1);
    mixer->Synth().SetSwVoices(64);
    ASSERT_TRUE(Load("junk\nMidiSWVoices 0x80\nMicAECMode 99999999999\nStereoEnhance\nMicAECMode 7\n"));
    EXPECT_EQ(mixer->Synth().SwVoices(), 128);
    EXPECT_EQ(mixer->Aec().AecMode(), 1) << "a number beyond 32 bits, then a mode outside 0..2";
}

// A file holding only the mixer section still sets control 1 to 700 and 800.
TEST_F(CardPreset, AFileWithTheMixerSectionOnlyAppliesIt) {
    // As the applet writes them: no features' section at all.
    ASSERT_TRUE(mixer->SetValue(kMasterVolume, DWORD{100}, DWORD{200}));
    ASSERT_TRUE(Load("Begin settings: Vox Brava 1024\t1\t1 104\n1\t2\t 700 800\t(Master Volume)\n"
                     "End settings: Vox Brava 1024\t1\t1 104\n"));
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{700, 800}));
}

TEST_F(CardPreset, AMixerSectionBeforeTheLastFoundKeyStillApplies) {
    ASSERT_TRUE(mixer->SetValue(kMasterVolume, DWORD{100}, DWORD{200}));
    ASSERT_TRUE(Load("Begin settings\n1\t2\t 9 10\nEnd settings\nMidiUseDefaultSet 1\n"));
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{9, 10}));
}

// Every write to a read-only stream fails, so SaveSettings returns false and the empty file from
// GetTempFileNameA stays empty.
TEST_F(CardPreset, AFailedWriteIsAFailedSave) {
    // Opened for reading only: every write fails, as on a full disk.
    FILE* f = std::fopen(path, "r");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(mixer->SaveSettings(f));
    std::fclose(f);
    EXPECT_EQ(std::ifstream(path, std::ios::binary).peek(), std::ifstream::traits_type::eof());

    // The program's own save: the same file as SaveSettings writes.
    const std::string expected = Save();
    ASSERT_TRUE(DeleteFileA(path));
    EXPECT_TRUE(SavePresetFile(*mixer, path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), expected);
}

// A null FILE makes both calls return false, with no driver request.
TEST_F(CardPreset, NoFileNoWork) {
    EXPECT_FALSE(mixer->SaveSettings(nullptr));
    EXPECT_FALSE(mixer->LoadSettings(nullptr));
    EXPECT_TRUE(sim::DriverRequests().empty());
}

}  // namespace
