// The machine's one simulated card: what one process changes, another sees and
// hears of; what the card keeps when every process has ended; and what its
// driver reads from the registry when it starts.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RegistryTree.h"
#include "driver/DriverIo.h"
#include "driver/PropertyChannel.h"
#include "framework/Application.h"
#include "framework/Window.h"
#include "mixer/MixerDevice.h"
#include "sim/SharedCard.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"

namespace {

constexpr DWORD kMasterVolume = 1;  // the 5.1 card's control ids (sim/MixerTopology.cpp)
constexpr DWORD kMasterMute = 2;
constexpr DWORD kWaveVolume = 4;
const std::string kCs461x = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

struct ToolRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string output;
};

// Runs the card tool as another program would, and what it printed.
ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    std::string exe = std::string("Z:") + SIMCARD_EXE;  // the build tree, through drive Z
    for (char& c : exe)
        if (c == '/') c = '\\';
    std::string commandLine = "\"" + exe + "\" --card quintor " + arguments;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[4096];
        DWORD read = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) run.output.append(buffer, read);
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    return run;
}

class CountingLink : public CMixerLink {
public:
    std::vector<DWORD> changes;
    void OnMixerChange(DWORD controlId, bool) override { changes.push_back(controlId); }
    bool Update(bool) override { return true; }
};

// The 5.1 card, shared, at its factory state; the card's kept state and the
// driver's registry values put back afterwards.
class SharedCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
        ASSERT_TRUE(sim::ResetSharedCard());
        channel_.SetHandle(sim::SimulatedDriverIo().CreateFile(sim::DriverDevicePath(), GENERIC_READ | GENERIC_WRITE,
                                                               FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                               FILE_ATTRIBUTE_NORMAL));
        ASSERT_TRUE(channel_.IsOpen());
    }
    void TearDown() override {
        channel_.Close();
        sim::ResetSharedCard();
        // Back to cards of this process alone, so nothing here outlives the case.
        sim::InstallDevices({});
        sim::ResetDriver(sim::Edition::Quintor);
        SetDefaultMixerApi(nullptr);
        SetDefaultDriverIo(nullptr);
    }

    // Pumps this thread's messages until the link heard of the control, or
    // the time is up.
    static bool WaitForChange(const CountingLink& link, DWORD controlId, DWORD milliseconds = 5000) {
        const ULONGLONG deadline = GetTickCount64() + milliseconds;
        for (;;) {
            fw::Application::PumpPending();
            for (DWORD id : link.changes)
                if (id == controlId) return true;
            if (GetTickCount64() > deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    // The receiver's status word (bit 0 signal, bits 12.. the rate) and whether
    // the input reaches the mix, as a program asks for them.
    std::pair<DWORD, DWORD> Receiver() {
        CLowBuffer words(2 * sizeof(DWORD));
        EXPECT_TRUE(channel_.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, words.Address(),
                                     words.Address() + 4));
        const DWORD* word = static_cast<const DWORD*>(words.Data());
        return {word[0], word[1]};
    }

    testreg::SavedTree savedCard_{sim::kSharedCardKey};
    testreg::SavedTree savedDriverKey_{kCs461x};
    CPropertyChannel channel_{sim::SimulatedDriverIo()};
};

TEST_F(SharedCardTest, AVolumeChangedByAnotherProcessReachesThisProcesssListener) {
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    CountingLink link;
    ASSERT_TRUE(mixer.AddListener(kMasterVolume, &link));

    ToolRun run = RunTool("set \"Master Volume\" 1234 4321");
    ASSERT_EQ(run.exitCode, 0u) << run.output;

    EXPECT_TRUE(WaitForChange(link, kMasterVolume)) << "the other process's change is posted to this window";
    DWORD left = 0, right = 0;
    ASSERT_TRUE(mixer.GetValue(kMasterVolume, left, right));
    EXPECT_EQ(left, 1234u);
    EXPECT_EQ(right, 4321u);
    mixer.RemoveListener(kMasterVolume, &link);
}

TEST_F(SharedCardTest, AChangeOfThisProcessIsWhatAnotherProcessReads) {
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    ASSERT_TRUE(mixer.SetValue(kWaveVolume, DWORD(1000), DWORD(2000)));
    ASSERT_TRUE(mixer.SetValue(kMasterMute, true));

    ToolRun run = RunTool("list");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_NE(run.output.find("Wave Volume              1000 2000"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Master Mute              1\r\n"), std::string::npos) << run.output;
}

TEST_F(SharedCardTest, TheToolRefusesWhatTheCardRefuses) {
    struct Case {
        const char* arguments;
        DWORD exitCode;
    };
    for (const Case& c : {Case{"set 9999 1", 1}, Case{"set \"No Such Control\" 1", 1},
                          Case{"set \"Master Volume\" 70000", 1}, Case{"set \"Master Volume\" 1 2 3", 2},
                          Case{"set \"Master Volume\" loud", 2}, Case{"frobnicate", 2}, Case{"spdif-signal maybe", 2}}) {
        EXPECT_EQ(RunTool(c.arguments).exitCode, c.exitCode) << c.arguments;
    }
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{0xC000, 0xC000})) << "nothing changed";
}

TEST_F(SharedCardTest, ControlsAreFoundByIdNameAndLine) {
    // The microphone's volume exists on the playback and the recording side.
    ASSERT_EQ(RunTool("set \"Microphone/Microphone Volume\" 100").exitCode, 0u);
    ASSERT_EQ(RunTool("set \"recording control/recording gain\" 200 300").exitCode, 0u);
    ASSERT_EQ(RunTool("set 5 1").exitCode, 0u);
    EXPECT_EQ(sim::ControlValues(0, 21), std::vector<LONG>{100}) << "the playback side comes first";
    EXPECT_EQ(sim::ControlValues(0, 37), std::vector<LONG>{0x8000}) << "the recording side is left alone";
    EXPECT_EQ(sim::ControlValues(0, 32), (std::vector<LONG>{200, 300}));
    EXPECT_EQ(sim::ControlValues(0, 5), std::vector<LONG>{1});
}

TEST_F(SharedCardTest, TheCardKeepsItsStateWhenEveryProcessHasEnded) {
    ASSERT_TRUE(sim::SetControlFromOutside(0, kMasterVolume, {111, 222}));
    sim::SpdifInputSignal signal;
    signal.present = true;
    signal.sampleRate = 44100;
    sim::SetSpdifInput(signal);
    sim::SharedCard::Get()->WriteBack();
    EXPECT_TRUE(testreg::Read(std::string(sim::kSharedCardKey) + "\\Quintor", "Mixer").present);

    sim::RestartSharedCard();
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{111, 222}));
    EXPECT_EQ(Receiver().first, 1u | 44100u << 12);

    // The reset is kept too: the factory state comes back after a restart.
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    CountingLink link;
    ASSERT_TRUE(mixer.AddListener(kMasterVolume, &link));
    ASSERT_EQ(RunTool("reset").exitCode, 0u);
    EXPECT_TRUE(WaitForChange(link, kMasterVolume)) << "a reset tells the listeners of what it changed";
    sim::RestartSharedCard();
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{0xC000, 0xC000}));
    EXPECT_EQ(Receiver().first, 0u);
    mixer.RemoveListener(kMasterVolume, &link);
}

TEST_F(SharedCardTest, KeptValuesTheCardWouldRefuseAreNotTaken) {
    ASSERT_TRUE(sim::SetControlFromOutside(0, kWaveVolume, {700, 800}));
    sim::SharedCard::Get()->WriteBack();
    const std::string key = std::string(sim::kSharedCardKey) + "\\Quintor";
    testreg::Stored kept = testreg::Read(key, "Mixer");
    const size_t header = sizeof(sim::KeptBlockHeader);
    ASSERT_EQ(kept.data.size(), header + sizeof(sim::SharedMixerValues));
    auto* values = reinterpret_cast<sim::SharedMixerValues*>(kept.data.data() + header);
    values->values[0][0] = 70000;  // Master Volume above its maximum
    values->values[0][1] = 70000;
    values->values[1][0] = 1;      // Master Mute: any boolean is taken as 0 or 1
    testreg::WriteBinary(key, "Mixer", kept.data);

    sim::RestartSharedCard();
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{0xC000, 0xC000}));
    EXPECT_EQ(sim::ControlValues(0, kMasterMute), std::vector<LONG>{1});
    EXPECT_EQ(sim::ControlValues(0, kWaveVolume), (std::vector<LONG>{700, 800}));

    // A block of another layout is dropped whole: one of another size, one
    // of this size whose header names another version or size, and the
    // block without a header as the previous layout wrote it.
    auto versioned = [&kept](DWORD version, DWORD size) {
        std::vector<BYTE> block = kept.data;
        const sim::KeptBlockHeader other{version, size};
        std::memcpy(block.data(), &other, sizeof other);
        return block;
    };
    const std::vector<BYTE> others[] = {
        std::vector<BYTE>(kept.data.begin(), kept.data.end() - 4),
        versioned(sim::kSharedLayoutVersion - 1, sizeof(sim::SharedMixerValues)),
        versioned(sim::kSharedLayoutVersion, sizeof(sim::SharedMixerValues) - 8),
        std::vector<BYTE>(kept.data.begin() + header, kept.data.end()),
    };
    for (const std::vector<BYTE>& other : others) {
        ASSERT_TRUE(sim::SetControlFromOutside(0, kWaveVolume, {700, 800}));
        sim::SharedCard::Get()->WriteBack();
        testreg::WriteBinary(key, "Mixer", other);
        sim::RestartSharedCard();
        EXPECT_EQ(sim::ControlValues(0, kWaveVolume), (std::vector<LONG>{0xC000, 0xC000})) << other.size();
    }
}

TEST_F(SharedCardTest, TheSpdifSignalAndTheCapabilitiesAreSwitchedFromOutside) {
    ASSERT_EQ(RunTool("spdif-signal on 32000").exitCode, 0u);
    EXPECT_EQ(Receiver().first, 1u | 32000u << 12);
    ASSERT_EQ(RunTool("spdif-signal off").exitCode, 0u);
    EXPECT_EQ(Receiver().first, 0u);

    struct Case {
        const char* arguments;
        DWORD quad;
        bool newer;
    };
    for (const Case& c : {Case{"caps quad off", 0, true}, Case{"caps synth older", 0, false},
                          Case{"caps quad on synth newer", 1, true}}) {
        ASSERT_EQ(RunTool(c.arguments).exitCode, 0u) << c.arguments;
        SfInstanceBlock instance{400, 0, 0};
        ASSERT_TRUE(channel_.Send(IOCTL_SF_INSTANCE, &instance, sizeof instance));
        CLowBuffer caps(sizeof(SfCapsBlock));
        auto* block = static_cast<SfCapsBlock*>(caps.Data());
        block->size = sizeof(SfCapsBlock);
        block->instance = instance.instance;
        ASSERT_TRUE(channel_.Send(IOCTL_SF_CAPS, block, 28));
        EXPECT_EQ(block->quad, c.quad) << c.arguments;
        EXPECT_EQ(block->sixChannel, 1u) << "the 5.1 card stays one";
        SfSynthBlock probe{sizeof(SfSynthBlock), SFSYNTH_PROBE_NEW, 0, 0, 0};
        EXPECT_EQ(channel_.Send(IOCTL_SF_SYNTH_PROBE, &probe, sizeof probe), c.newer) << c.arguments;
    }
}

TEST_F(SharedCardTest, TheDriverStartsFromWhatTheProgramStored) {
    // A state the driver kept, which the stored values then override.
    ASSERT_TRUE(channel_.Command(SFCMD_AEC_MODE, 1));
    ASSERT_TRUE(channel_.Command(SFCMD_SOURCE_POSITION, 4, 10, 20));
    const std::string algorithms = kCs461x + "\\Algorithms";
    testreg::WriteNumber(algorithms + "\\SPDIF", "SPDIFEnableInput", 2);
    testreg::WriteNumber(algorithms + "\\SPDIF", "SPDIFOutputSource", 3);
    testreg::WriteNumber(algorithms + "\\SPDIF", "SPDIFMixOutputCP", 0);
    testreg::WriteNumber(algorithms + "\\SPDIF\\OUT", "PreemphasisOn", 1);
    testreg::WriteNumber(algorithms + "\\AEC", "AECState", 2);
    testreg::WriteNumber(algorithms + "\\Basics", "EnableStereoExpansion", 1, REG_DWORD);
    testreg::WriteNumber(algorithms + "\\Basics", "Speaker Configuration", 0x00140004);
    testreg::WriteNumber(algorithms + "\\WaveTable", "CurrentHWVoicesLimit", 40);
    testreg::WriteNumber(algorithms + "\\WaveTable", "StaticImage", 1);
    std::vector<BYTE> balance(19, 30), fader(19, 90);
    testreg::WriteBinary(algorithms + "\\Source Positioning\\CurrentScheme", "BalanceTable", balance);
    testreg::WriteBinary(algorithms + "\\Source Positioning\\CurrentScheme", "FaderTable", fader);

    sim::RestartSharedCard();
    ASSERT_TRUE(channel_.Command(SFCMD_EQ_OFF));  // any request: the state is the card's as of now
    const sim::DriverState& state = sim::SimulatedDriverState();
    EXPECT_TRUE(state.inputRouted);
    EXPECT_FALSE(state.autosense);
    EXPECT_EQ(state.outputSourceNode, SFNODE_DVD);
    EXPECT_EQ(state.copyPermission, 0u);
    EXPECT_EQ(state.preEmphasis, 1u);
    EXPECT_EQ(state.aecMode, 2u);
    EXPECT_TRUE(state.stereoExpansion);
    EXPECT_EQ(state.speakerConfig, 0x00140004u);
    EXPECT_EQ(state.hwVoices, 40u);
    EXPECT_TRUE(state.sampleResident);
    EXPECT_EQ(state.balance[4], 30);
    EXPECT_EQ(state.fader[18], 90);
    EXPECT_EQ(Receiver().second, 1u) << "the input reaches the mix";

    // Values the card cannot take are not taken.
    testreg::WriteNumber(algorithms + "\\AEC", "AECState", 7);
    testreg::WriteNumber(algorithms + "\\WaveTable", "CurrentHWVoicesLimit", 500);
    testreg::WriteNumber(algorithms + "\\SPDIF", "SPDIFEnableInput", 1);
    sim::RestartSharedCard();
    ASSERT_TRUE(channel_.Command(SFCMD_EQ_OFF));
    EXPECT_EQ(sim::SimulatedDriverState().aecMode, 2u) << "kept from before";
    EXPECT_EQ(sim::SimulatedDriverState().hwVoices, 40u);
    EXPECT_TRUE(sim::SimulatedDriverState().autosense);
    EXPECT_EQ(sim::SimulatedDriverState().autosenseInterval, 2000u);
    EXPECT_FALSE(sim::SimulatedDriverState().inputRouted);
}

TEST_F(SharedCardTest, ListenersOfEndedWindowsAreDropped) {
    auto entries = [] {
        sim::SharedCard* card = sim::SharedCard::Get();
        sim::SharedCard::Lock lock(card);
        int used = 0;
        card->ForEachListener([&used](const sim::SharedListener& listener) { used += listener.process != 0; });
        return used;
    };
    const int before = entries();
    fw::Window window;
    ASSERT_TRUE(window.CreateHidden("shared card listener"));
    HMIXER handle = nullptr;
    ASSERT_EQ(sim::SimulatedMixerApi().Open(&handle, 0, reinterpret_cast<DWORD_PTR>(window.Handle()), 0,
                                            CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    EXPECT_EQ(entries(), before + 1);
    DestroyWindow(window.Handle());  // gone without closing the mixer, as when a process ends
    ASSERT_TRUE(sim::SetControlFromOutside(0, kMasterVolume, {5, 5}));
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(sim::SimulatedMixerApi().Close(handle), MMSYSERR_NOERROR);
}

// A hidden window that counts the card's change messages it is posted.
class ChangeWindow : public fw::Window {
public:
    int heard = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == MM_MIXM_CONTROL_CHANGE) ++heard;
        return fw::Window::WindowProc(msg, w, l);
    }
};

// More open handles than the listener table's first part holds: every one,
// the last too, hears a change made by another process.
TEST_F(SharedCardTest, EveryOpenHandleHearsAChangeHoweverManyAreOpen) {
    const size_t count = sim::kSharedListeners * 2 + 3;
    std::vector<std::unique_ptr<ChangeWindow>> windows;
    std::vector<HMIXER> handles;
    for (size_t i = 0; i < count; ++i) {
        windows.push_back(std::make_unique<ChangeWindow>());
        ASSERT_TRUE(windows.back()->CreateHidden("shared card listener"));
        HMIXER handle = nullptr;
        ASSERT_EQ(sim::SimulatedMixerApi().Open(&handle, 0, reinterpret_cast<DWORD_PTR>(windows.back()->Handle()), 0,
                                                CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        handles.push_back(handle);
    }
    ToolRun run = RunTool("set \"Master Volume\" 2345 5432");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    auto deaf = [&windows] {
        size_t none = 0;
        for (const auto& window : windows) none += window->heard == 0;
        return none;
    };
    const ULONGLONG deadline = GetTickCount64() + 10000;
    while (deaf() != 0 && GetTickCount64() < deadline) {
        fw::Application::PumpPending();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    EXPECT_EQ(deaf(), 0u);
    EXPECT_GT(windows.back()->heard, 0) << "the last handle opened";
    for (HMIXER handle : handles) EXPECT_EQ(sim::SimulatedMixerApi().Close(handle), MMSYSERR_NOERROR);
    for (const auto& window : windows) DestroyWindow(window->Handle());
}

// The master volume's values in the kept "Mixer" block of the registry, or
// none when there is no block of this layout.
std::vector<LONG> KeptMasterVolume() {
    const testreg::Stored kept = testreg::Read(std::string(sim::kSharedCardKey) + "\\Quintor", "Mixer");
    if (kept.data.size() != sizeof(sim::KeptBlockHeader) + sizeof(sim::SharedMixerValues)) return {};
    sim::SharedMixerValues values;
    std::memcpy(&values, kept.data.data() + sizeof(sim::KeptBlockHeader), sizeof values);
    return {values.values[0][0], values.values[0][1]};
}

DWORD WriteBacks() {
    sim::SharedCard* card = sim::SharedCard::Get();
    sim::SharedCard::Lock lock(card);
    return card->Memory().writeBacks;
}

// A slider drag writes the control at every step; the registry is written
// back after the steps, not at each of them, and no later than the card's
// write-back delay after the last one.
TEST_F(SharedCardTest, ADragOfManyStepsIsWrittenBackOnceAfterItsSteps) {
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    const DWORD before = WriteBacks();
    const ULONGLONG start = GetTickCount64();
    for (DWORD step = 1; step <= 100; ++step) ASSERT_TRUE(mixer.SetValue(kMasterVolume, step * 300, step * 200));
    const ULONGLONG elapsed = GetTickCount64() - start;
    // At most one timer's write-back for each delay the steps took.
    EXPECT_LE(WriteBacks() - before, 1 + elapsed / sim::SharedCard::kWriteBackDelay) << elapsed << " ms";

    const ULONGLONG deadline = GetTickCount64() + 10 * sim::SharedCard::kWriteBackDelay;
    while (KeptMasterVolume() != std::vector<LONG>{30000, 20000} && GetTickCount64() < deadline) Sleep(20);
    EXPECT_EQ(KeptMasterVolume(), (std::vector<LONG>{30000, 20000})) << "the last step is written back by itself";
    const ToolRun run = RunTool("list");
    EXPECT_NE(run.output.find("changes waiting: no"), std::string::npos) << run.output;
    EXPECT_LE(WriteBacks() - before, 2 + elapsed / sim::SharedCard::kWriteBackDelay);
}

// Another program on the card is ended by force after a change (no
// write-back of its own): the mapping this process holds keeps the change,
// and this process writes it back.
TEST_F(SharedCardTest, AChangeOfAKilledProcessIsKeptByTheNextWriteBack) {
    const std::string eventName = "Local\\BravaCardChild." + std::to_string(GetCurrentProcessId());
    HANDLE changed = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(changed, nullptr);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::vector<char> environment = fwtest::EnvironmentWith("BRAVA_CARD_CHILD_EVENT", eventName.c_str());
    fwtest::ChildProcess child;
    ASSERT_TRUE(child.Start(self, "--gtest_filter=SharedCardChild.*", &environment));
    const bool signalled = WaitForSingleObject(changed, 30000) == WAIT_OBJECT_0;
    TerminateProcess(child.Handle(), 9);
    child.WaitForExit(10000);
    CloseHandle(changed);
    ASSERT_TRUE(signalled) << "the child changed the card";

    // The next request of this process takes on the write-back that the
    // killed process owed.
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{3333, 4444}));
    const ULONGLONG deadline = GetTickCount64() + 10 * sim::SharedCard::kWriteBackDelay;
    while (KeptMasterVolume() != std::vector<LONG>{3333, 4444} && GetTickCount64() < deadline) Sleep(20);
    EXPECT_EQ(KeptMasterVolume(), (std::vector<LONG>{3333, 4444}));
    // ... and it is what the card starts from.
    sim::RestartSharedCard();
    EXPECT_EQ(sim::ControlValues(0, kMasterVolume), (std::vector<LONG>{3333, 4444}));
    EXPECT_EQ(Receiver().first, 1u | 32000u << 12);
}

// The child of the test above: changes the card, says so and waits to be ended.
TEST(SharedCardChild, ChangesTheCardAndWaits) {
    char eventName[128] = {};
    if (GetEnvironmentVariableA("BRAVA_CARD_CHILD_EVENT", eventName, sizeof eventName) == 0)
        GTEST_SKIP() << "run by AChangeOfAKilledProcessIsKeptByTheNextWriteBack only";
    ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
    ASSERT_TRUE(sim::SetControlFromOutside(0, kMasterVolume, {3333, 4444}));
    sim::SpdifInputSignal signal;
    signal.present = true;
    signal.sampleRate = 32000;
    sim::SetSpdifInput(signal);
    HANDLE changed = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
    ASSERT_NE(changed, nullptr);
    SetEvent(changed);
    Sleep(60000);
}

// The equalizer's switch and tables and the loaded sample set belong to the
// card: another program on it reads them as this one set them.
TEST_F(SharedCardTest, TheEqualizerAndTheSampleSetAreTheCardsForEveryProcess) {
    const std::string set = kCs461x + "\\Algorithms\\Equalization\\48000\\10-Bands\\CurrentSet";
    const std::vector<BYTE> gains{6, 0, 0xFA, 10, 6, 0xF6, 0, 0, 0, 1};
    std::vector<BYTE> frequencies, bandwidths;
    for (WORD f : {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000}) {
        frequencies.push_back(static_cast<BYTE>(f));
        frequencies.push_back(static_cast<BYTE>(f >> 8));
        bandwidths.push_back(static_cast<BYTE>(f / 2));
        bandwidths.push_back(static_cast<BYTE>((f / 2) >> 8));
    }
    testreg::WriteBinary(set, "GainTable", gains);
    testreg::WriteBinary(set, "FrequencyTable", frequencies);
    testreg::WriteBinary(set, "BandwidthTable", bandwidths);
    testreg::WriteNumber(kCs461x + "\\Algorithms\\WaveTable", "OverrideDefaultSet", 1);
    testreg::WriteString(kCs461x + "\\Algorithms\\WaveTable", "OverrideSetFilename", "C:\\Sets\\Strings.dls");
    ASSERT_TRUE(channel_.Command(SFCMD_EQ_RELOAD));
    ASSERT_TRUE(channel_.Command(SFCMD_EQ_ON));
    ASSERT_TRUE(channel_.Command(SFCMD_SAMPLE_RESIDENT, 1));

    const ToolRun run = RunTool("list");
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    for (const char* shown : {"equalizer on, 10 bands (reloaded 1 times)", "gains 6 0 -6 10 6 -10 0 0 0 1\r\n",
                              "frequencies 31 62 125 250 500 1000 2000 4000 8000 16000\r\n",
                              "bandwidths 15 31 62 125 250 500 1000 2000 4000 8000\r\n",
                              "sample set: C:\\Sets\\Strings.dls (loaded 1 times)"})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;

    // And they are kept: the card starts again with them.
    ASSERT_TRUE(channel_.Command(SFCMD_EQ_OFF));
    testreg::DeleteTree(kCs461x + "\\Algorithms\\Equalization");
    sim::RestartSharedCard();
    const sim::DriverState state = sim::CurrentDriverState();
    EXPECT_FALSE(state.eqEnabled);
    EXPECT_EQ(state.eqGains[2], -6);
    EXPECT_EQ(state.eqFrequencies[9], 16000);
    EXPECT_STREQ(state.sampleSet, "C:\\Sets\\Strings.dls");
}

// The echo switch, set by another program: every write of a control posts a
// change message, also one that leaves the values as they were, until the
// switch is off again (or the card is reset).
TEST_F(SharedCardTest, WithTheEchoSwitchOnAnUnchangedWriteIsPostedToo) {
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
    CountingLink link;
    ASSERT_TRUE(mixer.AddListener(kMasterMute, &link));
    struct Case {
        const char* echo;  // the tool's command first, null for none
        bool posted;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"echo on", true}, Case{"echo off", false},
                          Case{"echo on", true}, Case{"reset", false}}) {
        if (c.echo != nullptr) ASSERT_EQ(RunTool(c.echo).exitCode, 0u) << c.echo;
        fw::Application::PumpPending();
        link.changes.clear();
        ASSERT_TRUE(sim::SetControlFromOutside(0, kMasterMute, {0}));  // as it is
        EXPECT_EQ(WaitForChange(link, kMasterMute, 500), c.posted) << (c.echo ? c.echo : "(start)");
        EXPECT_EQ(sim::ChangeEcho(), c.posted);
    }
    EXPECT_EQ(RunTool("echo maybe").exitCode, 2u);
    mixer.RemoveListener(kMasterMute, &link);
}

// The start-up helper hands the card named by the environment to the seams.
TEST(SimulatedCardStartUp, TheEnvironmentChoosesTheSeamsImplementation) {
    testreg::SavedTree savedCard{sim::kSharedCardKey};
    struct Case {
        const char* value;
        sim::Edition edition;
        const char* device;
    };
    for (const Case& c : {Case{"brava", sim::Edition::Brava, "Vox Brava 1024"},
                          Case{"quintor", sim::Edition::Quintor, "Quintor 5.1+"},
                          Case{"legacy", sim::Edition::Legacy, "Crystal SoundFusion(tm)"},
                          Case{"other", sim::Edition::None, nullptr}, Case{nullptr, sim::Edition::None, nullptr}}) {
        SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", c.value);
        EXPECT_EQ(sim::InstallFromEnvironment(), c.edition);
        const bool simulated = c.edition != sim::Edition::None;
        EXPECT_EQ(&DefaultMixerApi(), simulated ? &sim::SimulatedMixerApi() : &SystemMixerApi());
        EXPECT_EQ(&DefaultDriverIo(), simulated ? &sim::SimulatedDriverIo() : &SystemDriverIo());
        if (c.device != nullptr) {
            MIXERCAPSA caps{};
            ASSERT_EQ(DefaultMixerApi().GetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
            EXPECT_STREQ(caps.szPname, c.device);
        }
        if (c.edition == sim::Edition::Quintor) {
            // The card in use is the machine's one: what another process
            // sets there is what this process reads through the seams.
            ToolRun run = RunTool("set \"Master Volume\" 777 888");
            ASSERT_EQ(run.exitCode, 0u) << run.output;
            CMixerDevice mixer{DefaultMixerApi()};
            ASSERT_TRUE(mixer.Open("Quintor 5.1+", 1, 104));
            DWORD left = 0, right = 0;
            ASSERT_TRUE(mixer.GetValue(kMasterVolume, left, right));
            EXPECT_EQ(left, 777u);
            EXPECT_EQ(right, 888u);
            ASSERT_TRUE(sim::ResetSharedCard());
        }
    }
    SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr);
    sim::InstallDevices({});
    sim::ResetDriver(sim::Edition::Quintor);
}

}  // namespace
