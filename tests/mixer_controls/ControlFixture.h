#pragma once
// What the tests of the mixer controls share: a private test device on the
// simulated card (or the machine's shared 5.1 card), a parent window that
// records the notifications its children send, a second mixer handle playing
// "another program", and the card tool run as a real second process.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MessagePump.h"
#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "framework/Window.h"
#include "mixer/MixerButton.h"
#include "mixer/MixerDevice.h"
#include "sim/SimCard.h"
#include "sim/SimMixer.h"

namespace mixtest {

constexpr char kTestDevice[] = "Control Test Mixer";
constexpr char kQuintor[] = "Quintor 5.1+";

// The test device: a stereo master with a peak meter, a mono line with a
// meter and a boost switch, a line whose bounds are equal, a fine fader of
// 101 values, a hidden line, and a recording destination with a multiplexer
// and a multiple-select control over three sources.
inline std::vector<sim::DeviceSpec> TestDevices() {
    using sim::ControlSpec;
    using sim::LineSpec;
    auto volume = [](const char* name, LONG minimum, LONG maximum, DWORD steps, LONG initial) {
        ControlSpec c;
        c.type = MIXERCONTROL_CONTROLTYPE_VOLUME;
        c.shortName = "Volume";
        c.name = name;
        c.minimum = minimum;
        c.maximum = maximum;
        c.steps = steps;
        c.values = {initial};
        return c;
    };
    auto boolean = [](DWORD type, const char* shortName, const char* name, LONG initial) {
        ControlSpec c;
        c.type = type;
        c.flags = MIXERCONTROL_CONTROLF_UNIFORM;
        c.shortName = shortName;
        c.name = name;
        c.maximum = 1;
        c.values = {initial};
        return c;
    };
    auto peak = [](const char* name) {
        ControlSpec c;
        c.type = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
        c.shortName = "Peak";
        c.name = name;
        c.minimum = -32768;
        c.maximum = 32767;
        return c;
    };
    auto list = [](DWORD type, const char* shortName, const char* name, std::vector<LONG> values) {
        ControlSpec c;
        c.type = type;
        c.flags = MIXERCONTROL_CONTROLF_UNIFORM | MIXERCONTROL_CONTROLF_MULTIPLE;
        c.items = 3;
        c.shortName = shortName;
        c.name = name;
        c.maximum = 1;
        c.values = std::move(values);
        c.itemNames = {"Mic In", "Line In", "CD In"};
        return c;
    };
    auto line = [](DWORD component, DWORD channels, const char* shortName, const char* name,
                   std::vector<ControlSpec> controls) {
        LineSpec l;
        l.componentType = component;
        l.channels = channels;
        l.shortName = shortName;
        l.name = name;
        l.controls = std::move(controls);
        return l;
    };
    LineSpec master = line(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 2, "Volume", "Master Volume",
                           {volume("Master Volume", 0, 65535, 32, 0xC000),
                            boolean(MIXERCONTROL_CONTROLTYPE_MUTE, "Mute", "Master Mute", 0), peak("Master Peak Meter")});
    master.sources = {
        line(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mono", "Mono Line",
             {volume("Mono Volume", 0, 65535, 32, 0x8000), boolean(MIXERCONTROL_CONTROLTYPE_MUTE, "Silence", "Mono Mute", 0),
              peak("Mono Peak Meter"), boolean(MIXERCONTROL_CONTROLTYPE_ONOFF, "Boost", "Mono Boost", 0)}),
        line(MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Flat", "Flat Line", {volume("Flat Volume", 100, 100, 1, 100)}),
        line(MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Fine", "Fine Line",
             {volume("Fine Volume", 0, 100, 101, 50), peak("Fine Peak Meter")}),
        line(MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "NA", "Not Available", {volume("NA Volume", 0, 65535, 32, 0)}),
    };
    LineSpec record = line(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 2, "Recording", "Recording Control",
                           {list(MIXERCONTROL_CONTROLTYPE_MUX, "Source", "Recording Source", {1, 0, 0}),
                            list(MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT, "Mix", "Mix Select", {1, 0, 1})});
    record.sources = {line(MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 1, "Mic In", "Mic In", {volume("Mic In Volume", 0, 65535, 16, 0x8000)}),
                      line(MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line In", "Line In", {volume("Line In Volume", 0, 65535, 16, 0x8000)}),
                      line(MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 2, "CD In", "CD In", {volume("CD In Volume", 0, 65535, 16, 0x8000)})};
    sim::DeviceSpec device;
    device.name = kTestDevice;
    device.destinations = {master, record};
    return {device};
}

using fwtest::PumpFor;

// A parent window that records every MIXN_CHANGED its children send.
class Host : public fw::Window {
public:
    struct Change {
        HWND from;
        UINT_PTR id;
        WPARAM wParam;
        WORD lineId;
        DWORD controlId;
    };
    std::vector<Change> changes;

protected:
    bool OnNotify(NMHDR& header, LRESULT& result) override {
        if (header.code != MIXN_CHANGED) return false;
        const auto& record = reinterpret_cast<const NMMIXERCHANGE&>(header);
        changes.push_back({header.hwndFrom, header.idFrom, lastWParam_, record.lineId, record.controlId});
        result = 0;
        return true;
    }
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_NOTIFY) lastWParam_ = w;
        return fw::Window::WindowProc(msg, w, l);
    }

private:
    WPARAM lastWParam_ = 0;
};

// The id of the control with that long name, or 0.
inline DWORD ControlNamed(const CMixerBase& mixer, const std::string& name) {
    for (const auto& entry : mixer.ControlMap()) {
        if (name == entry.second->control.szName) return entry.first;
    }
    return 0;
}

// The line that owns a control.
inline DWORD LineOf(CMixerBase& mixer, DWORD controlId) {
    for (const auto& entry : mixer.LineMap()) {
        for (const MixerControlRecord& control : entry.second->controls) {
            if (control.control.dwControlID == controlId) return entry.first;
        }
    }
    return 0xFFFFFFFF;
}

using ToolRun = fwtest::CapturedRun;

// The card tool as another program: a process of its own on the shared card.
inline ToolRun RunCardTool(const std::string& arguments) {
    return fwtest::RunCapturingOutput(fwtest::BuildTreePath(SIMCARD_EXE), "--card quintor " + arguments, 30000);
}

// The simulated card's mixer interface with the readings of chosen meters
// replaced by the test's: the card's own meters follow a signal of their
// own, and the decay of a bar needs levels the test sets.
class SteeredMeters : public IMixerApi {
public:
    std::map<DWORD, std::vector<LONG>> readings;  // by control id, one per channel

    UINT GetNumDevs() override { return card_.GetNumDevs(); }
    MMRESULT GetDevCaps(UINT_PTR id, MIXERCAPSA* caps, UINT size) override { return card_.GetDevCaps(id, caps, size); }
    MMRESULT Open(HMIXER* mixer, UINT id, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override {
        return card_.Open(mixer, id, callback, instance, flags);
    }
    MMRESULT Close(HMIXER mixer) override { return card_.Close(mixer); }
    MMRESULT GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override {
        return card_.GetLineInfo(mixer, line, flags);
    }
    MMRESULT GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) override {
        return card_.GetLineControls(mixer, controls, flags);
    }
    MMRESULT GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        const MMRESULT result = card_.GetControlDetails(mixer, details, flags);
        auto steered = readings.find(details->dwControlID);
        if (result == MMSYSERR_NOERROR && steered != readings.end() &&
            (flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) == MIXER_GETCONTROLDETAILSF_VALUE) {
            auto* values = static_cast<LONG*>(details->paDetails);
            for (DWORD c = 0; c < details->cChannels && c < steered->second.size(); ++c) values[c] = steered->second[c];
        }
        return result;
    }
    MMRESULT SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        return card_.SetControlDetails(mixer, details, flags);
    }

private:
    IMixerApi& card_ = sim::SimulatedMixerApi();
};

// A private test device, a parent window, the mixer the controls bind to
// and a second handle on the same device.
class PrivateCard : public testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        previous_ = fw::SetMessageBoxObserver([](const fw::MessageBoxRequest&) { return IDOK; });
        sim::InstallDevices(TestDevices());
        ASSERT_TRUE(mixer.Open(kTestDevice, 0, 0));
        ASSERT_TRUE(other.Open(kTestDevice, 0, 0));
        ASSERT_TRUE(host.Create("host", WS_OVERLAPPEDWINDOW, 0, nullptr, 0, 0, 400, 400));
    }
    void TearDown() override {
        host.Destroy();
        sim::RefuseRequests(sim::Request::GetControlDetails, false);
        fw::SetMessageBoxObserver(previous_);
    }
    DWORD Id(const char* name) const { return ControlNamed(mixer, name); }
    std::vector<LONG> Values(const char* name) { return sim::ControlValues(0, Id(name)); }

    SteeredMeters meters;
    CMixerDevice mixer{meters};
    CMixerDevice other{sim::SimulatedMixerApi()};
    fw::Scoped<Host> host;

private:
    fw::MessageBoxObserver previous_;
};

// The machine's 5.1 card at its factory state, opened by the controls' mixer.
class SharedCard : public testing::Test {
protected:
    void SetUp() override {
        fw::Application::EnableCommonControls();
        previous_ = fw::SetMessageBoxObserver([](const fw::MessageBoxRequest&) { return IDOK; });
        ASSERT_TRUE(sim::ConnectSharedCard(sim::Edition::Quintor));
        ASSERT_TRUE(sim::ResetSharedCard());
        ASSERT_TRUE(mixer.Open(kQuintor, 0, 0));
        ASSERT_TRUE(host.Create("host", WS_OVERLAPPEDWINDOW, 0, nullptr, 0, 0, 400, 400));
    }
    void TearDown() override {
        host.Destroy();
        sim::ResetSharedCard();
        fw::SetMessageBoxObserver(previous_);
    }
    DWORD Id(const char* name) const { return ControlNamed(mixer, name); }

    CMixerDevice mixer{sim::SimulatedMixerApi()};
    fw::Scoped<Host> host;

private:
    fw::MessageBoxObserver previous_;
};

}  // namespace mixtest
