// The MIDI page in the main sheet: the voice lists as the store's ranges and
// counts make them, the allocation and residency switches, and the sample set
// with its file dialog (answered from a timer in the dialog's own loop); what
// the driver receives and loads, and what the registry keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppletSheetRig.h"
#include "PagesFixture.h"
#include "driver/PropertyChannel.h"
#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"
#include "framework/Application.h"
#include "sim/SimDriver.h"

namespace {

// Dialog item ids on the MIDI page, looked up through Item(): the hardware and software voice
// lists, which Entries, Selected and Choose read and drive as combo boxes.
constexpr int kHardware = 1106, kSoftware = 1108;
// The two voice-allocation radios; the tests expect kDls to store VoiceAllocationMethod 1 and
// kDynamic to store 0.
constexpr int kDynamic = 1109, kDls = 1110;
// The residency switch, the default and custom set radios, the browse button, and the item whose
// text shows only the file-name part of the chosen set.
constexpr int kResident = 1116, kDefaultSet = 1118, kCustomSet = 1117, kBrowse = 1115, kSetFile = 1114;

// Answers the next file dialogs of this thread: with a path and OK, or with
// Cancel when the path is empty; counts the dialogs it answered.
class FileDialogAnswer {
public:
    // Arms a thread timer with no window, so Tick runs from any message loop this thread pumps,
    // including a modal file dialog's own loop, every 30 ms. The path and the count are static
    // because a timer callback gets no instance pointer, so only one of these objects may be live
    // at a time, and each construction resets the count.
    explicit FileDialogAnswer(std::string path) {
        path_ = std::move(path);
        answered_ = 0;
        timer_ = ::SetTimer(nullptr, 0, 30, &FileDialogAnswer::Tick);
    }
    // Stops answering; the tests keep each answerer in its own block so the timer is gone before
    // the checks that follow it.
    ~FileDialogAnswer() { ::KillTimer(nullptr, timer_); }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
    static int Answered() { return answered_; }
    static const std::string& Caption() { return caption_; }

private:
    // Runs once for each top-level window of the thread. Returning TRUE moves on to the next
    // window, and returning FALSE stops the walk, so one tick answers at most one dialog. A
    // disabled dialog is skipped because it is waiting on a window of its own.
    static BOOL CALLBACK Answer(HWND window, LPARAM) {
        char cls[16] = {};
        ::GetClassNameA(window, cls, sizeof cls);
        if (std::string(cls) != "#32770" || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
        // A standard dialog without either name box is not treated as a file dialog and is passed
        // over.
        HWND name = ::GetDlgItem(window, 0x47C);  // the file name box
        if (name == nullptr) name = ::GetDlgItem(window, 0x480);
        if (name == nullptr) return TRUE;
        // The count goes up before the answer, so a cancelled dialog counts too; the cancel cases
        // expect Answered() to be 1.
        ++answered_;
        // An empty path means Cancel. The command is posted, not sent, so the dialog handles it in
        // its own loop after this callback returns.
        if (path_.empty()) {
            ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return FALSE;
        }
        ::SetWindowTextA(name, path_.c_str());
        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, IDOK)));
        // Ends the walk after OK has been posted with the button's handle, as a real click would
        // post it.
        return FALSE;
    }
    // Each tick scans only this thread's windows, where the page's file dialog lives.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &FileDialogAnswer::Answer, 0);
    }

    static std::string path_;
    static std::string caption_;
    static int answered_;
    UINT_PTR timer_ = 0;
};
std::string FileDialogAnswer::path_;
std::string FileDialogAnswer::caption_;
int FileDialogAnswer::answered_ = 0;

class MidiPageTest : public PagesFixture {
protected:
    // Deletes the scratch files first, then removes the folders in reverse order of creation,
    // because a folder can only be removed once it is empty.
    ~MidiPageTest() override {
        for (const std::string& file : files_) ::DeleteFileA(file.c_str());
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder) ::RemoveDirectoryA(folder->c_str());
    }

    // May be called more than once in a test to switch editions. The pump lets the page finish the
    // work it posted on becoming active before the lists are read.
    void Start(sim::Edition edition) {
        StartPrivateCard(EditionCard(edition), edition);
        ShowSheet();
        ASSERT_TRUE(Sheet().SetActivePage(&Midi()));
        fw::Application::PumpPending();
    }
    // The card starts from these wavetable values.
    static void Store(const char* name, DWORD value) {
        // A failed ASSERT here returns only from this helper; gtest still marks the test as
        // failed.
        CRegistryKey key = MachineKey(settings_keys::kWaveTable);
        ASSERT_TRUE(WriteSettingWord(key, name, value));
    }
    // A missing value reads as 0xFFFFFFFF, so it is never mistaken for a stored 0.
    static DWORD Stored(const char* name) {
        return ReadSettingWordOr(MachineKey(settings_keys::kWaveTable), name, 0xFFFFFFFF);
    }
    // Returns "(missing)" when the query fails, which keeps a missing value apart from an empty
    // one.
    static std::string StoredText(const char* name) {
        char text[300] = {};
        if (!MachineKey(settings_keys::kWaveTable).QueryValue(name, text, sizeof text)) return "(missing)";
        return text;
    }

    HWND Item(int id) { return ::GetDlgItem(Midi().Handle(), id); }
    // BM_CLICK runs the page's handler synchronously; the pump then runs anything the handler
    // posted.
    void Click(int id) {
        ::SendMessageA(Item(id), BM_CLICK, 0, 0);
        fw::Application::PumpPending();
    }
    // Reads each entry's text, so leading spaces such as " 16" are kept and compared as they are.
    std::vector<std::string> Entries(int id) {
        std::vector<std::string> entries;
        const int count = static_cast<int>(::SendMessageA(Item(id), CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[32] = {};
            ::SendMessageA(Item(id), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }
    std::string Selected(int id) {
        // CB_GETCURSEL gives CB_ERR, a negative value, when nothing is selected, and that maps to
        // "(none)".
        const LRESULT index = ::SendMessageA(Item(id), CB_GETCURSEL, 0, 0);
        return index < 0 ? "(none)" : Entries(id).at(static_cast<std::size_t>(index));
    }
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // raise is sent by hand.
    void Choose(int id, int index) {
        ::SendMessageA(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(Midi().Handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
    }

    // A set file in a scratch folder whose names have spaces.
    std::string MakeSetFile(const std::string& name) {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(sizeof temp, temp);
        // The process id keeps runs in parallel apart. If the folder already exists,
        // CreateDirectoryA fails and the folder is not queued for removal.
        const std::string folder = std::string(temp) + "midi page " + std::to_string(::GetCurrentProcessId());
        if (::CreateDirectoryA(folder.c_str(), nullptr)) folders_.push_back(folder);
        const std::string path = folder + "\\" + name;
        // CREATE_ALWAYS leaves an empty file, replacing any earlier one; the tests need only its
        // name and its path.
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        ::CloseHandle(file);
        files_.push_back(path);
        return path;
    }

    // Counts the driver requests that load a sample set; the cancel cases expect none.
    static size_t SampleSetRequests() {
        return sim::DriverRequestsOf(IOCTL_SF_COMMAND, SFCMD_SAMPLE_RESIDENT).size();
    }

private:
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
};

TEST_F(MidiPageTest, TheListsFollowTheSynthesizersRangesAndTheFixedSoftwareSteps) {
    // The Brava card's older interface: 16 to 48 hardware voices.
    Start(sim::Edition::Brava);
    std::vector<std::string> hardware = Entries(kHardware);
    // One "disabled" entry plus one entry for each count from 16 to 48: 1 + 33 = 34.
    ASSERT_EQ(hardware.size(), 34u);
    EXPECT_EQ(hardware.front(), "disabled");
    EXPECT_EQ(hardware[1], " 16");
    EXPECT_EQ(hardware.back(), " 48");
    const std::vector<std::string> software = {"disabled", " 16", " 24", " 32", " 48", " 56", " 64",
                                               " 96",      "128", "196", "224", "256", "320", "384",
                                               "448",      "512", "640", "768", "896", "976"};
    EXPECT_EQ(Entries(kSoftware), software);
    EXPECT_EQ(TextOf(Item(kDefaultSet)), "Default Set");
    EXPECT_EQ(TextOf(Item(1119)), "HW Voices");

    // The 5.1 card's newer interface: up to 64, the store's 64 chosen.
    Start(sim::Edition::Quintor);
    hardware = Entries(kHardware);
    // The newer interface runs from 16 to 64: 1 + 49 = 50 entries.
    ASSERT_EQ(hardware.size(), 50u);
    EXPECT_EQ(hardware.back(), " 64");
    EXPECT_EQ(Selected(kHardware), " 64");
    EXPECT_EQ(Entries(kSoftware), software);
}

// A count that lies inside the range but between two steps selects the lower step and leaves the
// store alone (200 shows "196" and stays 200). A count outside the range is clamped and written
// back (5000 becomes 896, 10 becomes 16).
TEST_F(MidiPageTest, TheSoftwareCountSelectsItsEntryAfterBeingBroughtIntoRange) {
    struct Case {
        DWORD stored;
        const char* selected;
        DWORD after;  // the store's count afterwards
    } cases[] = {
        {0, "disabled", 0}, {200, "196", 200}, {976, "976", 976}, {5000, "896", 896},
        {10, " 16", 16},    {256, "256", 256},
    };
    // The installation's "MaxSoft" (512) lowers every larger count, 976
    // too: without it the largest offered count is 896.
    ASSERT_TRUE(MachineKey(settings_keys::kControlPanel).DeleteValue("MaxSoft"));
    Start(sim::Edition::Quintor);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // As after a preset load: the store holds the count, the sheet
        // asks the page to refresh.
        Store("CurrentSWVoicesLimit", c.stored);
        // Reloading the settings passes the raw stored count through unchanged, as the next line
        // checks, so the clamp comes from the page's refresh.
        Mixer().Synth().LoadSynthSettings(Mixer().SixChannel());
        ASSERT_EQ(Mixer().Synth().SwVoices(), int(c.stored));
        Sheet().RefreshPages();
        EXPECT_EQ(Selected(kSoftware), c.selected);
        EXPECT_EQ(Mixer().Synth().SwVoices(), int(c.after));
        EXPECT_EQ(Stored("CurrentSWVoicesLimit"), c.after);
    }
}

TEST_F(MidiPageTest, AHardwareCountOutOfRangeIsSentBackInRangeAndChoicesReachTheDriver) {
    // 100 is above the newer interface's 64, so the start clamps it, stores 64 and sends 64 to the
    // driver.
    Store("CurrentHWVoicesLimit", 100);
    Start(sim::Edition::Quintor);
    EXPECT_EQ(Selected(kHardware), " 64");
    EXPECT_EQ(Stored("CurrentHWVoicesLimit"), 64u);
    EXPECT_EQ(sim::SimulatedDriverState().hwVoices, 64u);

    sim::ClearDriverRequests();
    // Entry 0 is "disabled" and entry 1 is 16, one voice per entry, so index 17 is 16 + 16 = 32.
    Choose(kHardware, 17);  // 32 voices
    EXPECT_EQ(Stored("CurrentHWVoicesLimit"), 32u);
    // One choice gives exactly one synthesizer-set request.
    const std::vector<sim::DriverRequest> set = sim::DriverRequestsOf(IOCTL_SF_SYNTH_SET);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(sim::SimulatedDriverState().hwVoices, 32u);
    Choose(kHardware, 0);
    EXPECT_EQ(Stored("CurrentHWVoicesLimit"), 0u);
    EXPECT_EQ(Selected(kHardware), "disabled");

    // Index 19 is the last of the 20 fixed software entries, "976".
    Choose(kSoftware, 19);
    EXPECT_EQ(Stored("CurrentSWVoicesLimit"), 976u);

    Click(kDls);
    EXPECT_EQ(Stored("VoiceAllocationMethod"), 1u);
    EXPECT_TRUE(Checked(Item(kDls)));
    EXPECT_FALSE(Checked(Item(kDynamic)));
    Click(kDynamic);
    EXPECT_EQ(Stored("VoiceAllocationMethod"), 0u);

    // The switch both stores StaticImage and reaches the driver's residency state.
    Click(kResident);
    EXPECT_EQ(Stored("StaticImage"), 1u);
    EXPECT_TRUE(sim::SimulatedDriverState().sampleResident);
    EXPECT_TRUE(Checked(Item(kResident)));
}

TEST_F(MidiPageTest, CustomSetWithoutAFileAsksForOneAndTheDriverLoadsItsWholePath) {
    Start(sim::Edition::Quintor);
    // Shown at once with the store's choice: never both radios clear.
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    EXPECT_FALSE(Checked(Item(kCustomSet)));
    EXPECT_EQ(TextOf(Item(kSetFile)), "");

    // Cancelled: nothing changes, nothing is reloaded.
    sim::ClearDriverRequests();
    {
        // With no file named yet, the custom radio must open a dialog; cancelling it leaves the
        // default radio, the store and the driver untouched.
        FileDialogAnswer cancel("");
        Click(kCustomSet);
        EXPECT_EQ(FileDialogAnswer::Answered(), 1);
    }
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    EXPECT_FALSE(Checked(Item(kCustomSet)));
    EXPECT_EQ(SampleSetRequests(), 0u);
    EXPECT_EQ(Stored("OverrideDefaultSet"), 0u);

    // The spaces in both the folder and the file name check that the whole path reaches the store
    // and the driver.
    const std::string path = MakeSetFile("Grand Piano Set.dls");
    {
        FileDialogAnswer choose(path);
        Click(kCustomSet);
        EXPECT_EQ(FileDialogAnswer::Answered(), 1);
    }
    EXPECT_TRUE(Checked(Item(kCustomSet)));
    EXPECT_FALSE(Checked(Item(kDefaultSet)));
    // The page shows only the file name, while both stored values and the driver hold the full
    // path.
    EXPECT_EQ(TextOf(Item(kSetFile)), "Grand Piano Set.dls");
    EXPECT_EQ(StoredText("OverrideSetFilename"), path);
    EXPECT_EQ(StoredText("OverrideSetFilename0"), path);
    EXPECT_EQ(Stored("OverrideDefaultSet"), 1u);
    EXPECT_EQ(std::string(sim::SimulatedDriverState().sampleSet), path);

    // Back to the default set, with no dialog; the file stays named.
    {
        // An empty path would cancel a dialog and still count it, so a count of 0 shows that no
        // dialog opened.
        FileDialogAnswer none("");
        Click(kDefaultSet);
        EXPECT_EQ(FileDialogAnswer::Answered(), 0);
    }
    EXPECT_EQ(std::string(sim::SimulatedDriverState().sampleSet), "");
    EXPECT_EQ(Stored("OverrideDefaultSet"), 0u);
    EXPECT_EQ(TextOf(Item(kSetFile)), "Grand Piano Set.dls");

    // Browse names another file without switching to it.
    const std::string other = MakeSetFile("Strings.dls");
    {
        FileDialogAnswer choose(other);
        Click(kBrowse);
        EXPECT_EQ(FileDialogAnswer::Answered(), 1);
    }
    EXPECT_EQ(TextOf(Item(kSetFile)), "Strings.dls");
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    EXPECT_EQ(StoredText("OverrideSetFilename"), other);
    EXPECT_EQ(std::string(sim::SimulatedDriverState().sampleSet), "");
}

TEST_F(MidiPageTest, ASetFileThatIsGoneIsShownAndChosenAgainThroughTheDialog) {
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    // The folder does not exist; the page still shows the file part and, when the custom radio is
    // chosen, asks again instead of loading.
    ASSERT_TRUE(key.SetString("OverrideSetFilename", "C:\\no such folder\\Old Set.dls"));
    Store("OverrideDefaultSet", 0);
    Start(sim::Edition::Quintor);
    EXPECT_EQ(TextOf(Item(kSetFile)), "Old Set.dls");
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    sim::ClearDriverRequests();
    {
        FileDialogAnswer cancel("");
        Click(kCustomSet);
        EXPECT_EQ(FileDialogAnswer::Answered(), 1);
    }
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    EXPECT_EQ(SampleSetRequests(), 0u);
}

TEST_F(MidiPageTest, ARefusingDriverLeavesThePageShowingTheCardsRealState) {
    Start(sim::Edition::Quintor);
    const std::string path = MakeSetFile("Refused.dls");
    {
        FileDialogAnswer choose(path);
        Click(kBrowse);
    }
    // Refusing this request makes both the set load and the residency switch fail; the page, the
    // store and the driver all stay at off.
    sim::RefuseDriverRequest(IOCTL_SF_COMMAND, SFCMD_SAMPLE_RESIDENT);
    Click(kCustomSet);
    EXPECT_TRUE(Checked(Item(kDefaultSet)));
    EXPECT_FALSE(Checked(Item(kCustomSet)));
    EXPECT_EQ(Stored("OverrideDefaultSet"), 0u);
    EXPECT_EQ(std::string(sim::SimulatedDriverState().sampleSet), "");

    Click(kResident);
    EXPECT_FALSE(Checked(Item(kResident)));
    EXPECT_EQ(Stored("StaticImage"), 0u);
    EXPECT_FALSE(sim::SimulatedDriverState().sampleResident);
}

TEST_F(MidiPageTest, TheCardToolsSynthesizerCapabilityChangesTheListsAfterARestart) {
    StartSharedCard(sim::Edition::Quintor);
    ShowSheet();
    EXPECT_EQ(Entries(kHardware).size(), 50u);  // newer interface: 16 to 64

    // The capability change takes effect only after the restart, which moves the hardware list
    // from 50 entries to 34.
    ToolRun run = RunCardTool(sim::Edition::Quintor, "caps synth older");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    RestartProgram();
    ShowSheet();
    EXPECT_EQ(Entries(kHardware).size(), 34u);  // older: 16 to 48

    run = RunCardTool(sim::Edition::Quintor, "list");
    EXPECT_NE(run.output.find("synthesizer older"), std::string::npos) << run.output;
}

}  // namespace

// The applet's variant of the page on the legacy driver's wavetable store.
namespace {

using AppletMidiPageTest = AppletSheetRig;

// Reads the data stored with each entry rather than its text, so the counts are compared as
// numbers.
std::vector<LRESULT> ListCounts(HWND list) {
    std::vector<LRESULT> counts;
    const LRESULT n = ::SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) counts.push_back(::SendMessageA(list, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    return counts;
}

// Closes any dialog of this thread but the sheet and its pages, and notes it.
bool g_dialogShown = false;
// Runs as a windowless thread timer, so it also fires inside a modal loop. Its callback returns
// TRUE every time, so every matching dialog is cancelled and flagged in one pass; the sheet's own
// caption is skipped.
void CALLBACK CloseOtherDialogs(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            char name[16] = {};
            ::GetClassNameA(window, name, sizeof name);
            char caption[64] = {};
            ::GetWindowTextA(window, caption, sizeof caption);
            if (std::string(name) == "#32770" && std::string(caption) != "Vox Brava 1024" && ::IsWindowVisible(window)) {
                g_dialogShown = true;
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            }
            return TRUE;
        },
        0);
}

TEST_F(AppletMidiPageTest, SoftwareVoicesStepByEightThroughTheStoresRangeAndCustomSetOpensNoDialog) {
    ShowSheet();
    auto& page = PageOf<CQVP4PageMidi>(applet::AppletPage::kMidi);
    HWND list = page.Item(CQVP4PageMidi::kProgramIds.softwareVoices);
    std::vector<LRESULT> expected = {0};
    for (int count = CLegacySynthStore::kSwMinimum; count <= CLegacySynthStore::kSwMaximum; count += 8)
        expected.push_back(count);
    expected.push_back(CLegacySynthStore::kUnlimitedSwVoices);
    EXPECT_EQ(ListCounts(list), expected);
    // The store's count selects (count - minimum) / 8 + 1, unlimited the last entry.
    const struct {
        int count;
        LRESULT entry;
    } cases[] = {{40, 4}, {16, 1}, {256, 31}, {CLegacySynthStore::kUnlimitedSwVoices, 32}};
    for (const auto& c : cases) {
        card_->Synth().SetSwVoices(c.count);
        page.Refresh();
        EXPECT_EQ(::SendMessageA(list, CB_GETCURSEL, 0, 0), c.entry) << c.count;
    }
    // No custom file yet: choosing "Custom Set" asks for none; the store keeps
    // the default set and the radios show it.
    ASSERT_EQ(card_->Synth().CustomSetFile(), "");
    g_dialogShown = false;
    // The click's handler runs synchronously inside SendMessageA, so a dialog it opened would be
    // closed and flagged by this timer before the call returns; the timer is killed right after.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 200, &CloseOtherDialogs);
    ::SendMessageA(page.Item(CQVP4PageMidi::kProgramIds.customSet), BM_CLICK, 0, 0);
    ::KillTimer(nullptr, timer);
    EXPECT_FALSE(g_dialogShown);
    EXPECT_EQ(card_->Synth().UseDefaultSet(), 1);
    EXPECT_EQ(::SendMessageA(page.Item(CQVP4PageMidi::kProgramIds.defaultSet), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageA(page.Item(CQVP4PageMidi::kProgramIds.customSet), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
