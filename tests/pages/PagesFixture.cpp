/*
 * Sets up and tears down the pages tests: the constructor saves the card's registry trees, which
 * are put back only when the fixture goes, and points the application at this executable's
 * resources. StartSharedCard and StartPrivateCard each tear down any earlier card through
 * StopCard, then build a CCardMixer over a simulated card. ShowSheet and RestartProgram use that
 * mixer, so a start must come before them. StopCard destroys the sheet before the mixer and undoes
 * the shared-card setup only when one was started. Free helpers read dialog items and run programs
 * of the build tree.
 */
#include "PagesFixture.h"

#include <commctrl.h>

#include "CardTrees.h"
#include "sim/SharedCard.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"

MixerPagesSheet::MixerPagesSheet(const std::string& caption, CCardMixer& mixer) : CQVP4Sheet(caption, mixer) {}

ToolRun RunProgram(const std::string& path, const std::string& arguments) {
    return fwtest::RunCapturingOutput(fwtest::BuildTreePath(path), arguments, 60000);
}

ToolRun RunCardTool(sim::Edition edition, const std::string& arguments) {
    // Any edition other than Brava is passed to the tool as "quintor".
    const char* card = edition == sim::Edition::Brava ? "brava" : "quintor";
    return RunProgram(SIMCARD_EXE, std::string("--card ") + card + " " + arguments);
}

PagesFixture::PagesFixture() {
    // The program's texts: this executable carries its resources.
    app_.SetInstance(::GetModuleHandleA(nullptr));
    // Declared before the mixer and the sheet, these trees are destroyed after both, so the
    // registry is put back last.
    savedTrees_ = SaveCardTrees();
}

PagesFixture::~PagesFixture() { StopCard(); }

void PagesFixture::StopCard() {
    sheet_.reset();
    // Messages queued by the closing sheet run here while the mixer they may reach still exists.
    fw::Application::PumpPending();
    mixer_.reset();
    sim::ClearDriverRefusals();
    if (shared_) {
        sim::ResetSharedCard();
        // Back to a card of this process alone, so nothing outlives the case.
        sim::InstallDevices({});
        sim::ResetDriver(sim::Edition::Quintor);
        SetDefaultMixerApi(nullptr);
        SetDefaultDriverIo(nullptr);
        shared_ = false;
    }
}

void PagesFixture::StartSharedCard(sim::Edition edition, IMixerApi* mixerApi) {
    StopCard();
    ASSERT_TRUE(sim::ConnectSharedCard(edition));
    // Set before the next assertion, which returns early on failure, so StopCard still disconnects
    // the shared card.
    shared_ = true;
    ASSERT_TRUE(sim::ResetSharedCard());
    mixer_ = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), mixerApi ? *mixerApi : sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer_->CreateMixer());
}

void PagesFixture::StartPrivateCard(std::vector<sim::DeviceSpec> devices, sim::Edition edition, bool quad,
                                    IDriverIo* driverIo) {
    StopCard();
    sim::InstallDevices(std::move(devices));
    sim::ResetDriver(edition);
    sim::DriverCapabilities caps = sim::CurrentDriverCapabilities();
    caps.quad = quad;
    sim::SetDriverCapabilities(caps);
    mixer_ = std::make_unique<CCardMixer>(driverIo ? *driverIo : sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer_->CreateMixer());
}

void PagesFixture::RestartProgram() {
    sheet_.reset();
    fw::Application::PumpPending();
    // The new mixer keeps the old one's driver io, so a private card started with a given driverIo
    // keeps using it.
    IDriverIo& driverIo = mixer_->Channel().Io();
    mixer_.reset();
    mixer_ = std::make_unique<CCardMixer>(driverIo, sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer_->CreateMixer());
}

void PagesFixture::ShowSheet(int show) {
    const char* caption = mixer_->SixChannel() ? "Quintor 5.1+" : "Vox Brava 1024";
    sheet_ = std::make_unique<fw::Scoped<MixerPagesSheet>>(caption, *mixer_);
    ASSERT_TRUE(sheet_->CreateModeless(IPanelSheet::kWindowStyle));
    ::ShowWindow(sheet_->Handle(), show);
    // Every page's window exists from the first time its tab is shown.
    for (int i = sheet_->PageCount() - 1; i >= 0; --i) {
        // Going from the last page down leaves page 0 current; pumping after each activation lets
        // that page's window be made.
        ASSERT_TRUE(sheet_->SetActivePage(i));
        fw::Application::PumpPending();
    }
}

DWORD PagesFixture::ControlOf(const std::string& lineName, DWORD type, int destination) {
    for (int d = 0; d < mixer_->GetDestinationCount(); ++d) {
        if (destination >= 0 && d != destination) continue;
        // Source -1 is the destination line itself, as in GetLine(0, -1) for the master line.
        for (int s = -1; s < mixer_->GetSourceCount(d); ++s) {
            MixerLineRecord* line = nullptr;
            // Lines are matched on the long name szName; the first line and first control of the
            // type found win.
            if (!mixer_->GetLine(d, s, line) || lineName != line->line.szName) continue;
            for (const MixerControlRecord& control : line->controls)
                if (control.control.dwControlType == type) return control.control.dwControlID;
        }
    }
    return 0;
}

std::string TextOf(HWND window) {
    // Zero-filled, so a failed read yields "", and text longer than 255 characters is cut off.
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

bool Enabled(HWND window) { return ::IsWindowEnabled(window) != FALSE; }
bool Checked(HWND window) { return ::SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int SliderPosition(CMixerSliderEx& slider) {
    CAudioSlider* main = slider.MainSlider();
    // -1 also when the main slider exists but its window has not been created.
    if (main == nullptr || main->Handle() == nullptr) return -1;
    return static_cast<int>(::SendMessageA(main->Handle(), TBM_GETPOS, 0, 0));
}

std::vector<std::unique_ptr<testreg::SavedTree>> SaveCardTrees() {
    // The card's trees and the shared card's kept state.
    std::vector<std::unique_ptr<testreg::SavedTree>> trees = testreg::SaveCardTrees();
    trees.push_back(std::make_unique<testreg::SavedTree>(sim::kSharedCardKey));
    return trees;
}

std::vector<sim::DeviceSpec> EditionCard(sim::Edition edition) { return sim::EditionDevices(edition); }
