// How the simulated card keeps values and tells every open handle's window of changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "framework/Application.h"
#include "framework/Window.h"
#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"
#include "tests/sim/MixerProbe.h"

namespace {

using simtest::MixerProbe;

// A hidden window that records the mixer's change messages it receives.
class ChangeRecorderWindow : public fw::Window {
public:
    // One entry per MM_MIXM_CONTROL_CHANGE message received, in arrival order: wParam is the
    // notifying mixer handle and lParam the control id; Pump clears it before each delivery.
    std::vector<std::pair<WPARAM, LPARAM>> changes;

protected:
    // Only the control-change message is consumed and recorded; every other message goes to the
    // base window procedure, so the window still creates and destroys normally.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == MM_MIXM_CONTROL_CHANGE) {
            changes.emplace_back(w, l);
            return 0;
        }
        return fw::Window::WindowProc(msg, w, l);
    }
};
// Destroyed with the fixture.
using ChangeRecorder = fw::Scoped<ChangeRecorderWindow>;

// Installs the test devices anew for every test, then opens five handles spread over two windows
// and two devices, so tests can check exactly which windows hear which changes.
class Card : public ::testing::Test {
protected:
    void SetUp() override {
        // This must happen before any handle is opened, because the handles below open devices 0
        // and 1 of this set.
        sim::InstallDevices(sim::TestDevices());
        ASSERT_TRUE(windowA_.CreateHidden("mixer change A"));
        ASSERT_TRUE(windowB_.CreateHidden("mixer change B"));
        // Two handles on window A, one on window B, one without a window, one on another device.
        a1_ = Open(0, windowA_.Handle());
        // A second handle on the same window, so one change on device 0 must reach window A twice,
        // once per handle.
        a2_ = Open(0, windowA_.Handle());
        b_ = Open(0, windowB_.Handle());
        // CALLBACK_WINDOW with a null window gives an open handle that has nobody to notify;
        // changes made through it must still reach the others.
        silent_ = Open(0, nullptr);
        twin_ = Open(1, windowB_.Handle());
        // The control lists are read once through a1_; tests address them by position, using the
        // orders noted beside each list.
        MixerProbe probe(a1_);
        masterControls_ = probe.Controls(probe.Line(0, -1));  // Volume, Mute, Peak
        micControls_ = probe.Controls(probe.Line(0, 2));       // Volume (mono), Mute, Peak, Boost
        mux_ = probe.Controls(probe.Line(2, -1)).at(0);
        // Delivers whatever was queued while opening, so it cannot show up in a test's first Pump.
        fw::Application::PumpPending();
    }
    void TearDown() override {
        // Closes all five handles; a test that closes one itself sets its member to nullptr first.
        for (HMIXER h : {a1_, a2_, b_, silent_, twin_}) api().Close(h);
    }

    static IMixerApi& api() { return sim::SimulatedMixerApi(); }
    // A failed open is reported with EXPECT_EQ rather than ASSERT, so SetUp goes on opening the
    // remaining handles.
    HMIXER Open(UINT device, HWND window) {
        HMIXER handle = nullptr;
        EXPECT_EQ(api().Open(&handle, device, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        return handle;
    }
    // Builds the pair a recorded message must equal: the handle that was notified as wParam and
    // the control id as lParam.
    static std::pair<WPARAM, LPARAM> Change(HMIXER handle, DWORD controlId) {
        return {reinterpret_cast<WPARAM>(handle), static_cast<LPARAM>(controlId)};
    }
    // Clearing before pumping leaves the recorders holding only messages posted since the previous
    // Pump.
    void Pump() {
        windowA_.changes.clear();
        windowB_.changes.clear();
        fw::Application::PumpPending();
    }

    ChangeRecorder windowA_, windowB_;
    HMIXER a1_ = nullptr, a2_ = nullptr, b_ = nullptr, silent_ = nullptr, twin_ = nullptr;
    std::vector<MIXERCONTROLA> masterControls_, micControls_;
    MIXERCONTROLA mux_{};
};

// Each case writes through b_ and then checks the value twice: the card's stored value, read
// directly, and a read back through the mixer interface.
TEST_F(Card, ValuesAreKeptAndSpreadOverChannels) {
    MixerProbe probe(b_);
    const MIXERCONTROLA& volume = masterControls_[0];
    struct Case {
        const char* what;
        const MIXERCONTROLA* control;
        DWORD channels;
        std::vector<LONG> written;
        std::vector<LONG> stored;
    };
    const Case cases[] = {
        {"left and right", &volume, 2, {0x1000, 0x2000}, {0x1000, 0x2000}},
        {"one channel for all", &volume, 1, {0x3000}, {0x3000, 0x3000}},
        {"the bounds themselves", &volume, 2, {0, 65535}, {0, 65535}},
        {"a boolean stores 0 or 1", &masterControls_[1], 1, {7}, {1}},
        {"a mono line has one channel", &micControls_[0], 1, {0x4444}, {0x4444}},
        {"a multiplexer keeps the first selected item", &mux_, 1, {0, 0, 1, 1, 0}, {0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The multiplexer case writes five values for one channel, one per item; the stored vector
        // then holds one entry per item, not per channel.
        ASSERT_EQ(probe.Write(*c.control, c.channels, c.written), MMSYSERR_NOERROR) << c.what;
        EXPECT_EQ(sim::ControlValues(0, c.control->dwControlID), c.stored) << c.what;
        std::vector<LONG> read;
        // The channel count to read back is the stored size divided by the item count, which is at
        // least 1. Volume: 2/1 = 2; boolean: 1/1 = 1; multiplexer: 5/5 = 1.
        ASSERT_EQ(probe.Read(*c.control, static_cast<DWORD>(c.stored.size()) / std::max<DWORD>(c.control->cMultipleItems, 1), read), MMSYSERR_NOERROR);
        EXPECT_EQ(read, c.stored) << c.what;
    }
    // Asking for fewer channels than are stored must return the first channel, not an average or a
    // refusal.
    std::vector<LONG> left;
    ASSERT_EQ(probe.Write(volume, 2, {0x1111, 0x2222}), MMSYSERR_NOERROR);
    ASSERT_EQ(probe.Read(volume, 1, left), MMSYSERR_NOERROR);
    EXPECT_EQ(left, std::vector<LONG>{0x1111}) << "one channel asked for answers with the first";
}

TEST_F(Card, LookupsByIdTypeAndListTextNameTheirLines) {
    MIXERCONTROLA control{};
    MIXERLINECONTROLSA request{};
    request.cbStruct = sizeof request;
    request.dwControlID = micControls_[3].dwControlID;
    request.cControls = 1;
    request.cbmxctrl = sizeof control;
    request.pamxctrl = &control;
    HMIXEROBJ object = reinterpret_cast<HMIXEROBJ>(a1_);
    ASSERT_EQ(api().GetLineControls(object, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYID), MMSYSERR_NOERROR);
    MixerProbe probe(a1_);
    EXPECT_EQ(request.dwLineID, probe.Line(0, 2).dwLineID);
    EXPECT_STREQ(control.szName, "Mic Boost");

    request.dwLineID = probe.Line(0, -1).dwLineID;
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_PEAKMETER;
    ASSERT_EQ(api().GetLineControls(object, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE), MMSYSERR_NOERROR);
    EXPECT_EQ(request.dwControlID, masterControls_[2].dwControlID);

    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwLineID = probe.Line(2, 3).dwLineID;
    ASSERT_EQ(api().GetLineInfo(object, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
    EXPECT_STREQ(line.szName, "Line In");
    EXPECT_EQ(line.dwDestination, 2u);
    EXPECT_EQ(line.dwSource, 3u);
    EXPECT_TRUE(line.fdwLine & MIXERLINE_LINEF_SOURCE);
    MIXERLINEA twin{};
    twin.cbStruct = sizeof twin;
    ASSERT_EQ(api().GetLineInfo(reinterpret_cast<HMIXEROBJ>(twin_), &twin, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR)
        << "a handle where a device index is expected names its device, as in the system";
    EXPECT_STREQ(twin.szName, "First Twin");

    std::vector<MIXERCONTROLDETAILS_LISTTEXTA> items(5);
    MIXERCONTROLDETAILS details = MixerProbe::Details(mux_, 1);
    details.cbDetails = sizeof(MIXERCONTROLDETAILS_LISTTEXTA);
    details.paDetails = items.data();
    ASSERT_EQ(api().GetControlDetails(object, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT), MMSYSERR_NOERROR);
    for (DWORD i = 0; i < 5; ++i) {
        MIXERLINEA source = probe.Line(2, static_cast<int>(i));
        EXPECT_EQ(items[i].dwParam1, source.dwLineID) << "item " << i;
        EXPECT_EQ(items[i].dwParam2, source.dwComponentType) << "item " << i;
    }
}

// Four different paths change the master mute. Each one must post to every window-bearing handle
// on device 0, and to no handle on device 1.
TEST_F(Card, EveryOpenHandlesWindowHearsOfAChange) {
    const DWORD mute = masterControls_[1].dwControlID;
    // Expected order on window A is a1_ then a2_. Window B hears only b_, because twin_ is on
    // device 1; silent_ has no window.
    const std::vector<std::pair<WPARAM, LPARAM>> onA = {Change(a1_, mute), Change(a2_, mute)};
    const std::vector<std::pair<WPARAM, LPARAM>> onB = {Change(b_, mute)};
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    const Case cases[] = {
        {"written through a handle on window A", [&] { return MixerProbe(a1_).Write(masterControls_[1], 1, {1}) == MMSYSERR_NOERROR; }},
        {"written through the handle without a window", [&] { return MixerProbe(silent_).Write(masterControls_[1], 1, {0}) == MMSYSERR_NOERROR; }},
        {"written by device index", [&] { return MixerProbe(0u).Write(masterControls_[1], 1, {1}) == MMSYSERR_NOERROR; }},
        {"changed by another program", [&] { return sim::SetControlFromOutside(0, mute, {0}); }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.change()) << c.what;
        Pump();
        EXPECT_EQ(windowA_.changes, onA) << c.what;
        EXPECT_EQ(windowB_.changes, onB) << c.what << ": the handle on the other device hears nothing";
    }
}

TEST_F(Card, NothingIsPostedWithoutAChangeOrAfterClose) {
    MixerProbe probe(a1_);
    const MIXERCONTROLA& volume = masterControls_[0];
    ASSERT_EQ(probe.Write(volume, 2, {0x5000, 0x5000}), MMSYSERR_NOERROR);
    Pump();
    // Two messages arrive because a1_ and a2_ both sit on window A; this also requires 0x5000 to
    // differ from the volume's starting value.
    ASSERT_EQ(windowA_.changes.size(), 2u);

    ASSERT_EQ(probe.Write(volume, 2, {0x5000, 0x5000}), MMSYSERR_NOERROR);  // the same again
    // 70000 is above the volume maximum of 65535, so the whole write is refused; the valid 0x6000
    // on the right channel is not stored either.
    ASSERT_EQ(probe.Write(volume, 2, {70000, 0x6000}), MMSYSERR_INVALPARAM);
    Pump();
    EXPECT_TRUE(windowA_.changes.empty()) << "neither an unchanged nor a refused write posts";
    EXPECT_EQ(sim::ControlValues(0, volume.dwControlID), (std::vector<LONG>{0x5000, 0x5000}));

    std::vector<LONG> level;
    // The meter is read before the outside change, so any message caused by the read would appear
    // in the next Pump.
    ASSERT_EQ(probe.Read(masterControls_[2], 2, level), MMSYSERR_NOERROR);
    ASSERT_EQ(api().Close(a2_), MMSYSERR_NOERROR);
    a2_ = nullptr;
    // {1, 1} differs from the stored 0x5000 pair, so this is a real change; with a2_ closed, only
    // a1_'s message may arrive.
    ASSERT_TRUE(sim::SetControlFromOutside(0, volume.dwControlID, {1, 1}));
    Pump();
    EXPECT_EQ(windowA_.changes, (std::vector<std::pair<WPARAM, LPARAM>>{Change(a1_, volume.dwControlID)}))
        << "a meter read posts nothing; a closed handle hears nothing";
    EXPECT_FALSE(sim::SetControlFromOutside(0, 999, {1})) << "unknown control";
    // Volume is a two-channel control, so a single value is refused rather than spread over both
    // channels.
    EXPECT_FALSE(sim::SetControlFromOutside(0, volume.dwControlID, {1})) << "a stereo control wants two values";
}

TEST_F(Card, PeakMetersMoveWithTheSignalAndFollowVolumeAndMute) {
    MixerProbe probe(a1_);
    const MIXERCONTROLA& peak = masterControls_[2];
    ASSERT_EQ(probe.Write(masterControls_[0], 2, {65535, 65535}), MMSYSERR_NOERROR);
    ASSERT_EQ(probe.Write(masterControls_[1], 1, {0}), MMSYSERR_NOERROR);
    // Sixteen reads in a row give the simulated signal room to rise and fall at full volume with
    // mute off.
    std::vector<std::vector<LONG>> reads(16);
    for (auto& read : reads) ASSERT_EQ(probe.Read(peak, 2, read), MMSYSERR_NOERROR);
    // lowest starts at the top of the meter range and highest at 0, so the first value read sets
    // both.
    LONG lowest = 32767, highest = 0;
    for (const auto& read : reads) {
        for (LONG v : read) {
            ASSERT_TRUE(v >= 0 && v <= 32767) << v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_NE(reads[0], reads[1]) << "levels move from one read to the next";
    EXPECT_GT(highest, 30000) << "full volume reaches near full scale";
    EXPECT_LT(lowest, 10000) << "and falls back";

    std::vector<LONG> quieter, muted;
    ASSERT_EQ(probe.Write(masterControls_[0], 2, {0x2000, 0x2000}), MMSYSERR_NOERROR);
    ASSERT_EQ(probe.Read(peak, 2, quieter), MMSYSERR_NOERROR);
    // 0x2000 is an eighth of full volume, and the left level must come out at or below 0x1000.
    EXPECT_LE(quieter[0], 0x2000 / 2) << "a lower volume gives lower levels";
    ASSERT_EQ(probe.Write(masterControls_[1], 1, {1}), MMSYSERR_NOERROR);
    ASSERT_EQ(probe.Read(peak, 2, muted), MMSYSERR_NOERROR);
    EXPECT_EQ(muted, (std::vector<LONG>{0, 0})) << "a muted line is silent";

    std::vector<LONG> mono;
    // The microphone's meter is mono, so asking for one channel must return exactly one value.
    ASSERT_EQ(probe.Read(micControls_[2], 1, mono), MMSYSERR_NOERROR);
    EXPECT_EQ(mono.size(), 1u);
}

}  // namespace
