#pragma once
// The Playback, Sources and Record pages in the program's main sheet, on the
// machine's shared simulated card or on a card of this process with a
// topology of the test's own; the registry that the card and its stores write
// is put back afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "RegistryTree.h"
#include "app/QVP4Sheet.h"
#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "pages/PageDigital.h"
#include "pages/PageMidi.h"
#include "pages/PagePlayIn.h"
#include "pages/PagePlayback.h"
#include "pages/PageRecord.h"
#include "sim/SimMixer.h"

// The program's main sheet, with the pages of the running edition.
class MixerPagesSheet : public CQVP4Sheet {
public:
    MixerPagesSheet(const std::string& caption, CCardMixer& mixer);
    CQVP4PagePlayback* Playback() const { return static_cast<CQVP4PagePlayback*>(PageIn(PageSlot::kPlayback)); }
    CQVP51PagePlayIn* Sources() const { return static_cast<CQVP51PagePlayIn*>(PageIn(PageSlot::kSources)); }
    CQVP4PageRecord* Record() const { return static_cast<CQVP4PageRecord*>(PageIn(PageSlot::kRecord)); }
    CQVP4PageDigital* Digital() const { return static_cast<CQVP4PageDigital*>(PageIn(PageSlot::kDigital)); }
    CQVP4PageMidi* Midi() const { return static_cast<CQVP4PageMidi*>(PageIn(PageSlot::kMidi)); }
};

using ToolRun = fwtest::CapturedRun;

// Runs a program of the build tree (a path with forward slashes) with its
// arguments, as another program; what it printed and its exit code.
ToolRun RunProgram(const std::string& path, const std::string& arguments);
// The card tool on the given edition.
ToolRun RunCardTool(sim::Edition edition, const std::string& arguments);

class PagesFixture : public ::testing::Test {
protected:
    PagesFixture();
    ~PagesFixture() override;

    // The machine's card of the edition, at its factory state. The program
    // reaches the card's mixer through `mixerApi` when one is given.
    void StartSharedCard(sim::Edition edition, IMixerApi* mixerApi = nullptr);
    // A card of this process: the devices, and the edition's driver (whose
    // capabilities decide the layouts), with or without four-speaker output.
    // The program reaches the driver through `driverIo` when one is given.
    void StartPrivateCard(std::vector<sim::DeviceSpec> devices, sim::Edition edition, bool quad = true,
                          IDriverIo* driverIo = nullptr);
    // The program ends and starts again on the same card, as a user would
    // restart it: a new mixer object that loads the stores afresh; no sheet.
    void RestartProgram();
    // The main sheet, shown with `show`, with every page's window made and
    // the first page current.
    void ShowSheet(int show = SW_SHOWNORMAL);

    CCardMixer& Mixer() { return *mixer_; }
    MixerPagesSheet& Sheet() { return *sheet_; }
    CQVP4PagePlayback& Playback() { return *sheet_->Playback(); }
    CQVP51PagePlayIn& Sources() { return *sheet_->Sources(); }
    CQVP4PageRecord& Record() { return *sheet_->Record(); }
    CQVP4PageDigital& Digital() { return *sheet_->Digital(); }
    CQVP4PageMidi& Midi() { return *sheet_->Midi(); }

    // The control id of the first control of `type` on the line named `lineName`
    // (long name) of the device, or 0.
    DWORD ControlOf(const std::string& lineName, DWORD type, int destination = -1);
    // Pumps messages until `done` holds or the time is up.
    template <typename Done>
    static bool PumpUntil(Done done, DWORD milliseconds = 5000) {
        const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
        for (;;) {
            fw::Application::PumpPending();
            if (done()) return true;
            if (::GetTickCount64() > deadline) return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    fw::Application app_;

private:
    void StopCard();

    std::vector<std::unique_ptr<testreg::SavedTree>> savedTrees_;
    std::unique_ptr<CCardMixer> mixer_;
    std::unique_ptr<fw::Scoped<MixerPagesSheet>> sheet_;
    bool shared_ = false;
};

// Dialog item helpers.
std::string TextOf(HWND window);
bool Enabled(HWND window);
bool Checked(HWND window);
// The position of a mixer slider's main child slider, or -1 without one.
int SliderPosition(CMixerSliderEx& slider);

// The registry trees that the card, its stores and its driver write, saved
// now and put back when the result goes.
std::vector<std::unique_ptr<testreg::SavedTree>> SaveCardTrees();

// Devices of the edition's topology, to be changed by a test.
std::vector<sim::DeviceSpec> EditionCard(sim::Edition edition);
