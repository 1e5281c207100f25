/*
 * A gtest fixture for CCardMixer tests. The constructor saves the registry trees. StartCard then
 * builds a fresh mixer on newly installed simulated devices and a reset driver. The helpers read
 * the card, change it as another program would, and snapshot it. In the destructor the mixer goes
 * first and driver refusals are cleared. savedTrees_, declared first, is destroyed last of the
 * members.
 */
#include "CardFixture.h"

#include "CardTrees.h"
#include "framework/Application.h"

CardFixture::CardFixture() : savedTrees_(testreg::SaveCardTrees()) {}

CardFixture::~CardFixture() {
    mixer_.reset();
    sim::ClearDriverRefusals();
}

void CardFixture::StartCard(sim::Edition edition) { StartCard(edition, sim::EditionDevices(edition)); }

void CardFixture::StartCard(sim::Edition edition, const std::vector<sim::DeviceSpec>& devices) {
    // Any earlier mixer is released before the devices and driver it used are replaced.
    mixer_.reset();
    sim::InstallDevices(devices);
    sim::ResetDriver(edition);
    sim::ClearDriverRefusals();
    mixer_ = std::make_unique<CCardMixer>(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    ASSERT_TRUE(mixer_->CreateMixer());
}

void CardFixture::SetFromOutside(DWORD controlId, const std::vector<LONG>& values) {
    // Device 0 is the card the mixer opened. On failure, the message names the control.
    ASSERT_TRUE(sim::SetControlFromOutside(0, controlId, values)) << ControlName(controlId);
    // The change message reaches the mixer's notification window.
    fw::Application::PumpPending();
}

std::vector<std::pair<DWORD, std::vector<LONG>>> CardFixture::CardSnapshot() {
    std::vector<std::pair<DWORD, std::vector<LONG>>> snapshot;
    // Only ids 0 to 63 are probed. Ids the mixer cannot look up are skipped, and meters are left
    // out of the comparison.
    for (DWORD id = 0; id < 64; ++id) {
        MixerControlRecord* record = nullptr;
        if (!mixer_->LookupControl(id, record) || IsMeterType(record->control.dwControlType)) continue;
        snapshot.emplace_back(id, sim::ControlValues(0, id));
    }
    return snapshot;
}

std::string CardFixture::ControlName(DWORD controlId) {
    MixerControlRecord* record = nullptr;
    // Guarded for calls made before StartCard, when there is no mixer.
    if (!mixer_ || !mixer_->LookupControl(controlId, record)) return "(none)";
    return record->control.szName;
}
