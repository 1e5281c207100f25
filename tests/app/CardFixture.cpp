#include "CardFixture.h"

#include "framework/Application.h"

namespace {

// What the card's stores and its driver write: the driver's service key, the
// Sensaura switches, the driver's own enumeration and the hardware keys that
// the speaker configuration goes to.
const char* const kWrittenTrees[] = {
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x",
    "Software\\Sensaura",
    "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum",
    "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum",
    "SYSTEM\\CurrentControlSet\\Services\\Class",
};

}  // namespace

CardFixture::CardFixture() {
    for (const char* path : kWrittenTrees) savedTrees_.push_back(std::make_unique<testreg::SavedTree>(path));
}

CardFixture::~CardFixture() {
    mixer_.reset();
    sim::ClearDriverRefusals();
}

void CardFixture::StartCard(sim::Edition edition) {
    mixer_.reset();
    sim::InstallDevices(sim::EditionDevices(edition));
    sim::ResetDriver(edition);
    sim::ClearDriverRefusals();
    mixer_ = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer_->CreateMixer());
}

void CardFixture::SetFromOutside(DWORD controlId, const std::vector<LONG>& values) {
    ASSERT_TRUE(sim::SetControlFromOutside(0, controlId, values)) << ControlName(controlId);
    // The change message reaches the mixer's notification window.
    fw::Application::PumpPending();
}

std::vector<std::pair<DWORD, std::vector<LONG>>> CardFixture::CardSnapshot() {
    std::vector<std::pair<DWORD, std::vector<LONG>>> snapshot;
    for (DWORD id = 0; id < 64; ++id) {
        MixerControlRecord* record = nullptr;
        if (!mixer_->LookupControl(id, record) || IsMeterType(record->control.dwControlType)) continue;
        snapshot.emplace_back(id, sim::ControlValues(0, id));
    }
    return snapshot;
}

std::string CardFixture::ControlName(DWORD controlId) {
    MixerControlRecord* record = nullptr;
    if (!mixer_ || !mixer_->LookupControl(controlId, record)) return "(none)";
    return record->control.szName;
}
