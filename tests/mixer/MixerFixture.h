#pragma once
// A mixer device opened on the simulated card's test devices, with every
// message box recorded instead of shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "mixer/MixerDevice.h"
#include "sim/SimMixer.h"
#include "TestDevices.h"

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

class MixerFixture : public testing::Test {
protected:
    void SetUp() override {
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& box) {
            boxes.push_back(box);
            return IDOK;
        });
        Install({testdev::TestMixer()});
    }
    void TearDown() override {
        for (auto request : {sim::Request::Open, sim::Request::GetLineInfo, sim::Request::GetLineControls,
                             sim::Request::GetControlDetails, sim::Request::SetControlDetails}) {
            sim::RefuseRequests(request, false);
        }
        fw::SetMessageBoxObserver(previousObserver_);
    }
    void Install(std::vector<sim::DeviceSpec> devices) { sim::InstallDevices(std::move(devices)); }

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

// The fixture with "Test Mixer" open.
class OpenMixer : public MixerFixture {
protected:
    void SetUp() override {
        MixerFixture::SetUp();
        ASSERT_TRUE(mixer.Open("Test Mixer", 0, 0));
    }
    CMixerDevice mixer{sim::SimulatedMixerApi()};
};
