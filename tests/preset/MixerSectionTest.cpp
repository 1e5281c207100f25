// The mixer section of preset files, written from and read into the simulated
// 5.1 card's mixer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mixer/MixerDevice.h"
#include "mixer/MixerPresetSection.h"
#include "sim/SimMixer.h"

namespace {

// Values the tests use to name controls. Control ids are written in hexadecimal in the saved
// section, so kMasterVolume appears as 1, kMicVolume (21) as 15 and kRecordSource (31) as 1F.
constexpr UINT kDevice = 0;
constexpr DWORD kMasterVolume = 1;  // stereo
constexpr DWORD kMasterMute = 2;
constexpr DWORD kMasterPeak = 3;    // meter
constexpr DWORD kMicVolume = 21;    // mono
constexpr DWORD kRecordSource = 31; // multiplexer, 6 items

// Records every change notification in order, with the control id and the description flag.
class Listener : public CMixerLink {
public:
    std::vector<std::pair<DWORD, bool>> calls;
    void OnMixerChange(DWORD id, bool descriptionChanged) override { calls.emplace_back(id, descriptionChanged); }
    // Reports success without doing anything, so only OnMixerChange calls are observed.
    bool Update(bool) override { return true; }
};

class MixerSection : public testing::Test {
protected:
    void SetUp() override {
        // The simulated devices are installed before Open, so the mixer finds the simulated card.
        // Open's two numbers reappear at the end of the section's header and trailer.
        sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
        ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
        char dir[MAX_PATH];
        GetTempPathA(MAX_PATH, dir);
        // Creates an empty temporary file under a unique name. Each test reuses this path for
        // every save and load, and TearDown deletes it.
        GetTempFileNameA(dir, "msp", 0, path);
    }
    void TearDown() override { DeleteFileA(path); }

    // Text mode, as the program writes presets. Contents then reads the file back in binary mode,
    // so the CR LF line ends can be checked.
    std::string Save() {
        FILE* f = std::fopen(path, "w");
        EXPECT_TRUE(mixer.SaveSettings(f));
        std::fclose(f);
        return Contents();
    }
    bool Load(const std::string& text) {
        // The exact bytes are written in binary mode, then the file is reopened in text mode for
        // LoadSettings. This way CR LF handling and the raw bytes in the cases match a real preset
        // file.
        FILE* f = std::fopen(path, "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        f = std::fopen(path, "r");
        const bool ok = mixer.LoadSettings(f);
        std::fclose(f);
        return ok;
    }
    std::string Contents() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Splits on LF only. Lines from a saved file therefore keep their trailing CR, which the
    // expected strings below include.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The device under test. SetUp opens it on the simulated card.
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    char path[MAX_PATH] = {};
};

TEST_F(MixerSection, SavesEveryValueControlInMapOrderAndNoMeters) {
    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{1000}, DWORD{2000}));
    const std::string text = Save();
    // Text mode: CR LF on disk.
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u);
    // The header holds the name passed to Open, a further number, then the two numbers passed to
    // Open. The trailer repeats them after "End settings".
    EXPECT_EQ(lines.front(), "Begin settings: Quintor 5.1+\t1281\t1 104\r");
    EXPECT_EQ(lines.back(), "End settings: Quintor 5.1+\t1281\t1 104\r");

    std::vector<DWORD> expectedOrder;
    // The expected order is computed from the mixer's own control map, keeping only the controls
    // IsSavedInPresets accepts, so the save must follow the map's order and filter.
    for (const auto& entry : mixer.ControlMap()) {
        if (IsSavedInPresets(*entry.second)) expectedOrder.push_back(entry.first);
    }
    std::vector<DWORD> writtenOrder;
    // Each body line starts with a hexadecimal id followed by a tab. With base 16, stoul stops at
    // the tab and returns that id.
    for (size_t i = 1; i + 1 < lines.size(); ++i) writtenOrder.push_back(std::stoul(lines[i], nullptr, 16));
    EXPECT_EQ(writtenOrder, expectedOrder);
    // Buckets of 16 ids in increasing order, the most recently entered id first:
    // the microphone boost (14) is entered after the centre mute (15).
    const std::vector<DWORD> head = {14, 15, 13, 12, 11, 10, 9, 8, 7, 5, 4, 2, 1, 0x1F, 0x1E};
    // The test needs at least as many written ids as the head list has, or the slice below would
    // run past the end.
    ASSERT_GE(writtenOrder.size(), head.size());
    EXPECT_EQ(std::vector<DWORD>(writtenOrder.begin(), writtenOrder.begin() + head.size()), head);

    // Line format: id in hex, tab, value count, tab, each value preceded by a blank, tab, control
    // name in parentheses.
    EXPECT_NE(text.find("1\t2\t 1000 2000\t(Master Volume)\r\n"), std::string::npos);
    // The recording source writes one value per item, 6 in all, with 1 marking the selected item.
    EXPECT_NE(text.find("1F\t6\t 1 0 0 0 0 0\t(Recording Source)\r\n"), std::string::npos);
    for (DWORD id : writtenOrder) {
        MixerControlRecord* record = nullptr;
        ASSERT_TRUE(mixer.LookupControl(id, record));
        // A second check on the filter: every written id is looked up, and none may belong to a
        // meter type.
        EXPECT_FALSE(IsMeterType(record->control.dwControlType)) << id;
    }
    EXPECT_EQ(text.find("Peak Meter"), std::string::npos);
}

TEST_F(MixerSection, RoundTripRestoresTheDeviceAndSavingTwiceGivesIdenticalFiles) {
    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{1111}, DWORD{2222}));
    ASSERT_TRUE(mixer.SetValue(kMicVolume, DWORD{3333}));
    ASSERT_TRUE(mixer.SetValue(kMasterMute, true));
    const std::string saved = Save();
    // Saving again without changes gives the same bytes, so saving itself changes nothing that is
    // written.
    EXPECT_EQ(Save(), saved);

    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{1}, DWORD{2}));
    ASSERT_TRUE(mixer.SetValue(kMicVolume, DWORD{4}));
    ASSERT_TRUE(mixer.SetValue(kMasterMute, false));
    // Loading the first save must restore all three controls over the changed values.
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(sim::ControlValues(kDevice, kMasterVolume), (std::vector<LONG>{1111, 2222}));
    EXPECT_EQ(sim::ControlValues(kDevice, kMicVolume), (std::vector<LONG>{3333}));
    // The mute was set with true and is stored in the simulation as 1.
    EXPECT_EQ(sim::ControlValues(kDevice, kMasterMute), (std::vector<LONG>{1}));
    // After the load, a new save matches the original byte for byte.
    EXPECT_EQ(Save(), saved);
}

TEST_F(MixerSection, ListenersHearOfEveryWrittenAndEveryAppliedControl) {
    Listener listener;
    ASSERT_TRUE(mixer.AddListener(kMasterVolume, &listener));
    Save();
    // Saving alone notifies the listener once for its control, with the description flag set.
    EXPECT_EQ(listener.calls, (std::vector<std::pair<DWORD, bool>>{{kMasterVolume, true}}));
    listener.calls.clear();
    // The header may carry no name. Applying the one line gives the same single notification.
    ASSERT_TRUE(Load("Begin settings\n1\t2\t 5 6\nEnd settings\n"));
    EXPECT_EQ(listener.calls, (std::vector<std::pair<DWORD, bool>>{{kMasterVolume, true}}));
    // Removes the listener before it is destroyed at the end of the test.
    mixer.RemoveListener(kMasterVolume, &listener);
}

struct LoadCase {
    const char* name;
    std::string body;             // lines between the section's header and trailer
    std::vector<LONG> master;     // Master Volume afterwards (starts at 100, 200)
    std::vector<LONG> mic;        // Microphone Volume afterwards (starts at 300)
};

TEST_F(MixerSection, LoadAppliesOnlyWhatAValidLineNames) {
    // Expected values per case. A line that is wrong in any part changes nothing. A single value
    // token applies only to the first channel. A value too large for 32 bits stops the line after
    // the values before it, so 5 is applied. A count of 4294967298 would be 2 if cut to 32 bits,
    // yet it is rejected, as is the out-of-range id. The raw-byte line is skipped and the line
    // after it still applies. A very long name does not stop the values on that line from being
    // applied.
    const LoadCase cases[] = {
        {"both values", "1\t2\t 7 8\t(Master Volume)", {7, 8}, {300}},
        {"one value token keeps the right channel", "1\t2\t 7\t(Master Volume)", {7, 200}, {300}},
        {"count differs from the control's", "1\t1\t 7\t(Master Volume)", {100, 200}, {300}},
        {"count missing", "1", {100, 200}, {300}},
        {"no value token", "1\t2\t(Master Volume)", {100, 200}, {300}},
        {"unknown id", "FFFF\t2\t 7 8", {100, 200}, {300}},
        {"hexadecimal and octal values", "1\t2\t 0x10 010\n15\t1\t 0x20", {16, 8}, {32}},
        {"mono control by id", "15\t1\t 9\t(Microphone Volume)", {100, 200}, {9}},
        {"value beyond 32 bits stops the line", "1\t2\t 5 99999999999", {5, 200}, {300}},
        {"id beyond 32 bits", "100000001\t2\t 5 6", {100, 200}, {300}},
        {"negative count", "1\t-2\t 5 6", {100, 200}, {300}},
        {"huge count", "1\t4294967298\t 5 6", {100, 200}, {300}},
        {"binary bytes", std::string("\x01\xfe\x7f\t\xff", 5) + "\n1\t2\t 3 4", {3, 4}, {300}},
        {"a line of 10,000 characters", "1\t2\t 41 42\t(" + std::string(10000, 'x') + ")", {41, 42}, {300}},
        {"garbage that starts like an id", "1 2 hello world", {100, 200}, {300}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same values, so it shows only what its own lines changed.
        ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{100}, DWORD{200}));
        ASSERT_TRUE(mixer.SetValue(kMicVolume, DWORD{300}));
        // The header names another device with other numbers, yet "both values" is applied, so the
        // section is used whatever its header says. The line after the trailer would set master to
        // 55 55, and no case may show that value.
        EXPECT_TRUE(Load("Begin settings: x\t0\t0 0\n" + c.body + "\nEnd settings: x\n1\t2\t 55 55\n"));
        EXPECT_EQ(sim::ControlValues(kDevice, kMasterVolume), c.master);
        // 0x15 is 21, the microphone volume. The body addresses it as "15", which is the same
        // number in hexadecimal.
        EXPECT_EQ(sim::ControlValues(kDevice, 0x15), c.mic);
    }
}

TEST_F(MixerSection, MultiplexerLineSelectsItsItem) {
    // Selects the third of the six items. The list must read back as 0 0 1 0 0 0.
    ASSERT_TRUE(Load("Begin settings\n1F\t6\t 0 0 1 0 0 0\nEnd settings\n"));
    EXPECT_EQ(sim::ControlValues(kDevice, kRecordSource), (std::vector<LONG>{0, 0, 1, 0, 0, 0}));
}

TEST_F(MixerSection, WithoutASectionOrAFileNothingIsApplied) {
    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{100}, DWORD{200}));
    // Lines outside a section, an empty file and a header with no trailer all load as success, yet
    // nothing is applied.
    EXPECT_TRUE(Load("1\t2\t 5 6\n"));
    EXPECT_TRUE(Load(""));
    EXPECT_TRUE(Load("Begin settings\n"));
    EXPECT_EQ(sim::ControlValues(kDevice, kMasterVolume), (std::vector<LONG>{100, 200}));
    // Only a missing stream is a failure, for loading and for saving alike.
    EXPECT_FALSE(mixer.LoadSettings(nullptr));
    EXPECT_FALSE(mixer.SaveSettings(nullptr));
}

TEST_F(MixerSection, AStreamThatRefusesWritesIsAFailedSave) {
    // Opened for reading only: every write fails, as on a full disk.
    FILE* f = std::fopen(path, "r");
    ASSERT_NE(f, nullptr);
    // Saving must report the failed writes, and nothing reaches the file.
    EXPECT_FALSE(mixer.SaveSettings(f));
    std::fclose(f);
    EXPECT_EQ(Contents(), "");
}

TEST_F(MixerSection, SavePresetFileWritesWhatSaveSettingsWritesOrSaysItCouldNot) {
    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{1000}, DWORD{2000}));
    const std::string expected = Save();
    ASSERT_TRUE(DeleteFileA(path));
    // The temporary file is deleted first, so SavePresetFile must create the file itself. Its
    // contents must match the bytes SaveSettings wrote.
    EXPECT_TRUE(SavePresetFile(mixer, path));
    EXPECT_EQ(Contents(), expected);

    const std::string missingFolder = std::string(path) + ".missing\\preset.msp";
    // The folder does not exist, so the file cannot be opened. The call reports failure instead of
    // writing elsewhere.
    EXPECT_FALSE(SavePresetFile(mixer, missingFolder.c_str()));
    EXPECT_FALSE(SavePresetFile(mixer, nullptr));
}

TEST_F(MixerSection, TheSectionIsSearchedFromTheStartOnlyWhenAskedTo) {
    ASSERT_TRUE(mixer.SetValue(kMasterVolume, DWORD{100}, DWORD{200}));
    // The section comes first and SomeKey after it, so finding SomeKey leaves the reader past the
    // section.
    const std::string text = "Begin settings\n1\t2\t 5 6\nEnd settings\nSomeKey 1\n";
    FILE* f = std::fopen(path, "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);

    f = std::fopen(path, "r");
    CPresetReader reader(f);
    std::string rest;
    ASSERT_TRUE(reader.FindKey("SomeKey", rest));
    // Searching on from the current position finds no section. The call still returns true but
    // applies nothing.
    EXPECT_TRUE(ReadMixerSection(mixer, reader, false));
    EXPECT_EQ(sim::ControlValues(kDevice, kMasterVolume), (std::vector<LONG>{100, 200}));
    // Asked to search from the start, the reader goes back to the top and finds the section, so 5
    // 6 is applied.
    EXPECT_TRUE(ReadMixerSection(mixer, reader, true));
    EXPECT_EQ(sim::ControlValues(kDevice, kMasterVolume), (std::vector<LONG>{5, 6}));
    std::fclose(f);
}

}  // namespace
