#pragma once
// A mixer device on the simulated card's test devices, with every message box
// recorded instead of shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "mixer/MixerDevice.h"
#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"

// Records what the model tells it; optionally runs an action on each change.
class RecordingLink : public CMixerLink {
public:
    struct Call {
        DWORD controlId;
        bool descriptionChanged;
        bool operator==(const Call& o) const {
            return controlId == o.controlId && descriptionChanged == o.descriptionChanged;
        }
    };
    std::vector<Call> calls;
    std::function<void(RecordingLink&, DWORD)> onChange;

    void OnMixerChange(DWORD controlId, bool descriptionChanged) override {
        calls.push_back({controlId, descriptionChanged});
        if (onChange) onChange(*this, controlId);
    }
    bool Update(bool) override { return true; }
};

// The id of the control with that long name among the mixer's controls, or 0.
inline DWORD ControlIdNamed(const CMixerBase& mixer, const std::string& name) {
    for (const auto& entry : mixer.ControlMap()) {
        if (name == entry.second->control.szName) return entry.first;
    }
    return 0;
}

class MixerFixture : public testing::Test {
protected:
    void SetUp() override {
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& box) {
            boxes.push_back(box);
            return IDOK;
        });
        sim::InstallDevices(sim::TestDevices());
    }
    void TearDown() override {
        for (auto request : {sim::Request::Open, sim::Request::GetLineInfo, sim::Request::GetLineControls,
                             sim::Request::GetControlDetails, sim::Request::SetControlDetails}) {
            sim::RefuseRequests(request, false);
        }
        fw::SetMessageBoxObserver(previousObserver_);
    }

    // Handles what is queued now and what arrives within the given time.
    static void PumpFor(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        do {
            fw::Application::PumpPending();
            Sleep(5);
        } while (GetTickCount() - start < milliseconds);
        fw::Application::PumpPending();
    }

    std::vector<fw::MessageBoxRequest> boxes;

private:
    fw::MessageBoxObserver previousObserver_;
};

// The fixture with the test mixer (device 0 of the card) open, and the ids of
// the controls the tests use.
class OpenMixer : public MixerFixture {
protected:
    void SetUp() override {
        MixerFixture::SetUp();
        ASSERT_TRUE(mixer.Open(sim::kTestMixerName, 0, 0));
        for (auto [id, name] : {std::pair{&masterVolume, "Master Volume"}, {&masterMute, "Master Mute"},
                                {&masterPeak, "Master Peak Meter"}, {&waveVolume, "Wave Volume"},
                                {&waveMute, "Wave Mute"}, {&wavePeak, "Wave Peak Meter"},
                                {&micVolume, "Mic Volume"}, {&micBoost, "Mic Boost"},
                                {&micPeak, "Mic Peak Meter"}, {&recordMux, "Recording Source"}}) {
            *id = ControlIdNamed(mixer, name);
            ASSERT_NE(*id, 0u) << name;
        }
    }

    static constexpr UINT kDevice = 0;  // the test mixer's index on the card
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    DWORD masterVolume = 0, masterMute = 0, masterPeak = 0;
    DWORD waveVolume = 0, waveMute = 0, wavePeak = 0;
    DWORD micVolume = 0, micBoost = 0, micPeak = 0;
    DWORD recordMux = 0;
};
