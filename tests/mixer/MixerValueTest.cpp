// Reading and writing control values through the model, and change messages.
#include "MixerFixture.h"

using Call = RecordingLink::Call;

namespace {

class Values : public OpenMixer {};

// Each family is written through the model, checked against what the simulated card stores, then
// read back. The families are a DWORD pair on a volume, a bool on a mute, and a raw detail array
// on a volume.
TEST_F(Values, TheThreeFamiliesWriteAndReadTheDevice) {
    EXPECT_TRUE(mixer.SetValue(waveVolume, DWORD{1000}, DWORD{2000}));
    EXPECT_EQ(sim::ControlValues(kDevice, waveVolume), (std::vector<LONG>{1000, 2000}));
    DWORD left = 0, right = 0;
    EXPECT_TRUE(mixer.GetValue(waveVolume, left, right));
    EXPECT_EQ(left, 1000u);
    EXPECT_EQ(right, 2000u);

    EXPECT_TRUE(mixer.SetValue(masterMute, true));
    EXPECT_EQ(sim::ControlValues(kDevice, masterMute), (std::vector<LONG>{1}));
    bool muted = false;
    EXPECT_TRUE(mixer.GetValue(masterMute, muted));
    EXPECT_TRUE(muted);

    const MIXERCONTROLDETAILS_UNSIGNED both[2] = {{123}, {456}};
    // SetValues takes the array's size in bytes, not an element count: here 8 bytes for two
    // values.
    EXPECT_TRUE(mixer.SetValues(masterVolume, both, sizeof both));
    EXPECT_EQ(sim::ControlValues(kDevice, masterVolume), (std::vector<LONG>{123, 456}));
    LONG signedLeft = 0;
    // The single LONG form returns the first value, 123, even on an unsigned volume.
    EXPECT_TRUE(mixer.GetValue(masterVolume, signedLeft));
    EXPECT_EQ(signedLeft, 123);
}

// No messages are pumped between the outside change and the read, so getting 777 shows that
// GetValue queries the device rather than returning a cached value.
TEST_F(Values, ReadsSeeChangesMadeOutside) {
    ASSERT_TRUE(sim::SetControlFromOutside(kDevice, micVolume, {777}));
    DWORD value = 0;
    EXPECT_TRUE(mixer.GetValue(micVolume, value));
    EXPECT_EQ(value, 777u);
}

// The mic volume has a single value. A pair write stores only the left value (5000, and 9000 is
// dropped), and a pair read returns that one value for both sides.
TEST_F(Values, PairFormsOnAMonoControlTouchOnlyItsOneValue) {
    MixerControlRecord* record = nullptr;
    ASSERT_TRUE(mixer.LookupControl(micVolume, record));
    ASSERT_EQ(record->valueCount, 1u);
    ASSERT_EQ(record->values.size(), 1u);

    EXPECT_TRUE(mixer.SetValue(micVolume, DWORD{5000}, DWORD{9000}));
    EXPECT_EQ(sim::ControlValues(kDevice, micVolume), (std::vector<LONG>{5000}));
    DWORD left = 0, right = 0;
    EXPECT_TRUE(mixer.GetValue(micVolume, left, right));
    EXPECT_EQ(left, 5000u);
    EXPECT_EQ(right, 5000u) << "the one value is both channels";

    EXPECT_TRUE(mixer.SetValue(micBoost, true, false));  // uniform: one value
    EXPECT_EQ(sim::ControlValues(kDevice, micBoost), (std::vector<LONG>{1}));
}

// After writing 1 and 2, a one-element SetValues replaces only the first value, giving {11, 2}. A
// three-element GetValues fills two and leaves the third as it was. A one-element GetValues gets
// only the first.
TEST_F(Values, ArrayFormsStayInsideBothBuffers) {
    // A caller's array shorter than the control: only what it holds is copied.
    const MIXERCONTROLDETAILS_UNSIGNED one[1] = {{11}};
    ASSERT_TRUE(mixer.SetValue(waveVolume, DWORD{1}, DWORD{2}));
    EXPECT_TRUE(mixer.SetValues(waveVolume, one, sizeof one));
    EXPECT_EQ(sim::ControlValues(kDevice, waveVolume), (std::vector<LONG>{11, 2}));

    MIXERCONTROLDETAILS_UNSIGNED out[3] = {{0xAAAA}, {0xAAAA}, {0xAAAA}};
    // sizeof out is 12 bytes, three elements, but only the control's 2 values are copied.
    EXPECT_TRUE(mixer.GetValues(waveVolume, out, sizeof out));
    EXPECT_EQ(out[0].dwValue, 11u);
    EXPECT_EQ(out[1].dwValue, 2u);
    EXPECT_EQ(out[2].dwValue, 0xAAAAu) << "beyond the control's value count";
    MIXERCONTROLDETAILS_UNSIGNED small[1] = {{0}};
    EXPECT_TRUE(mixer.GetValues(waveVolume, small, sizeof small));
    EXPECT_EQ(small[0].dwValue, 11u);
}

// The outside write turns on item 3 of the five. GetValues returns the items in order, and the
// list text gives one name per item, in the same order.
TEST_F(Values, AMultiplexerReadsItsItemsInOrderWithTheirNames) {
    ASSERT_TRUE(sim::SetControlFromOutside(kDevice, recordMux, {0, 0, 0, 1, 0}));
    MIXERCONTROLDETAILS_BOOLEAN items[5] = {};
    EXPECT_TRUE(mixer.GetValues(recordMux, items, sizeof items));
    const LONG expected[5] = {0, 0, 0, 1, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i].fValue, expected[i]) << "item " << i;

    MIXERCONTROLDETAILS* list = nullptr;
    ASSERT_TRUE(mixer.LookupListText(recordMux, list));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->cMultipleItems, 5u);
    // The list details' paDetails points at the record's array of LISTTEXTA entries.
    auto* names = static_cast<MIXERCONTROLDETAILS_LISTTEXTA*>(list->paDetails);
    const char* const sources[5] = {"Stereo Mix", "CD Audio", "Microphone", "Line In", "Aux"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(names[i].szName, sources[i]) << "item " << i;
}

// For a control without item names, LookupListText still returns true but leaves the output
// pointer unchanged. An unknown id returns false, and so does GetListText on a record without
// names.
TEST_F(Values, ListTextIsHandedOutOnlyForControlsWithItemNames) {
    MIXERCONTROLDETAILS sentinel{};
    MIXERCONTROLDETAILS* out = &sentinel;
    EXPECT_TRUE(mixer.LookupListText(waveVolume, out));
    EXPECT_EQ(out, &sentinel) << "left as it was";
    EXPECT_FALSE(mixer.LookupListText(0xDEAD, out));

    MixerControlRecord* volume = nullptr;
    ASSERT_TRUE(mixer.LookupControl(waveVolume, volume));
    EXPECT_FALSE(mixer.GetListText(*volume));
}

// An unknown id fails every form and leaves every output with its starting value.
TEST_F(Values, UnknownIdsLeaveTheOutputsAlone) {
    DWORD value = 42;
    LONG left = 1, right = 2;
    EXPECT_FALSE(mixer.GetValue(0xDEAD, value));
    EXPECT_FALSE(mixer.GetValue(0xDEAD, left, right));
    EXPECT_FALSE(mixer.SetValue(0xDEAD, DWORD{1}));
    EXPECT_EQ(value, 42u);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
}

struct Refusal {
    const char* what;
    sim::Request request;
};

// Each instance makes one simulated request fail: reads for one case, writes for the other.
class DeviceRefusals : public Values, public testing::WithParamInterface<Refusal> {};

TEST_P(DeviceRefusals, ArePassedOnAsFalse) {
    sim::RefuseRequests(GetParam().request, true);
    DWORD left = 7, right = 7;
    MIXERCONTROLDETAILS_UNSIGNED all[2] = {};
    // When reads are refused, both reads return false and both writes succeed. When writes are
    // refused, it is the other way round. Neither case shows a message box.
    const bool reading = GetParam().request == sim::Request::GetControlDetails;
    EXPECT_EQ(mixer.GetValue(waveVolume, left, right), !reading);
    EXPECT_EQ(mixer.GetValues(waveVolume, all, sizeof all), !reading);
    EXPECT_EQ(mixer.SetValue(waveVolume, DWORD{5}, DWORD{6}), reading);
    EXPECT_EQ(mixer.SetValue(masterMute, true), reading);
    EXPECT_TRUE(boxes.empty()) << "nothing is shown to the user";
    if (reading) {
        // Only a refused read guarantees the output is untouched. In the write case the read
        // succeeds and overwrites left.
        EXPECT_EQ(left, 7u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeviceRefusals,
                         testing::Values(Refusal{"read", sim::Request::GetControlDetails},
                                         Refusal{"write", sim::Request::SetControlDetails}));

// With control queries refused, Open still succeeds and the lines are enumerated. Each control the
// line reports gets an empty record of kind none, no control reaches the control map, and the line
// map is still filled.
TEST_F(MixerFixture, FailedQueriesDuringOpenLeaveEmptyRecords) {
    sim::RefuseRequests(sim::Request::GetLineControls, true);
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    ASSERT_TRUE(mixer.Open(sim::kTestMixerName, 0, 0));
    // The test mixer's first destination has 4 sources; the wave line is source 0.
    EXPECT_EQ(mixer.GetSourceCount(0), 4);
    MixerLineRecord* wave = nullptr;
    ASSERT_TRUE(mixer.GetLine(0, 0, wave));
    ASSERT_EQ(wave->controls.size(), 3u) << "one record per control the line reports";
    EXPECT_EQ(wave->controls[0].kind, kValueNone) << "no description, no buffer";
    EXPECT_TRUE(mixer.ControlMap().Empty());
    EXPECT_FALSE(mixer.LineMap().Empty());
}

// HideLine sets LINE_HIDDEN in dwUser and takes the line out of lookup, and a second call returns
// false. GetLine still returns the same record, and the line's controls can still be written.
TEST_F(Values, HideLineHidesOnce) {
    MixerLineRecord* wave = nullptr;
    ASSERT_TRUE(mixer.GetLine(0, 0, wave));
    const DWORD id = wave->line.dwLineID;
    EXPECT_TRUE(mixer.HideLine(id));
    EXPECT_TRUE(wave->line.dwUser & LINE_HIDDEN);
    MixerLineRecord* found = nullptr;
    EXPECT_FALSE(mixer.LookupLine(id, found));
    EXPECT_FALSE(mixer.HideLine(id)) << "already hidden";
    MixerLineRecord* still = nullptr;
    ASSERT_TRUE(mixer.GetLine(0, 0, still));
    EXPECT_EQ(still, wave) << "the record stays with its destination";
    EXPECT_TRUE(mixer.SetValue(waveVolume, DWORD{1}, DWORD{1})) << "its controls still work";
}

// Change messages: the device tells every open handle's window; ours passes
// on only those for its own handle.
class ChangeMessages : public OpenMixer {};

// The outside change reaches the window as a change message, and pumping dispatches it. Only the
// changed control's listener is told, with descriptionChanged false.
TEST_F(ChangeMessages, AChangeFromOutsideReachesTheListeners) {
    RecordingLink volume, mute;
    ASSERT_TRUE(mixer.AddListener(waveVolume, &volume));
    ASSERT_TRUE(mixer.AddListener(waveMute, &mute));
    ASSERT_TRUE(sim::SetControlFromOutside(kDevice, waveVolume, {1, 2}));
    PumpFor(50);
    EXPECT_EQ(volume.calls, (std::vector<Call>{{waveVolume, false}}));
    EXPECT_TRUE(mute.calls.empty());
}

// A write through this device also comes back as exactly one change message.
TEST_F(ChangeMessages, OurOwnWritesComeBackAsChanges) {
    RecordingLink volume;
    ASSERT_TRUE(mixer.AddListener(waveVolume, &volume));
    ASSERT_TRUE(mixer.SetValue(waveVolume, DWORD{3}, DWORD{4}));
    PumpFor(50);
    EXPECT_EQ(volume.calls.size(), 1u);
}

// The window compares the mixer handle in wParam with its own. The control id travels in lParam.
TEST_F(ChangeMessages, MessagesForAnotherHandleAreIgnored) {
    CMixerDevice other{sim::SimulatedMixerApi()};
    ASSERT_TRUE(other.Open(sim::kTestMixerName, 0, 0));
    ASSERT_NE(other.MixerHandle(), mixer.MixerHandle());
    RecordingLink volume;
    ASSERT_TRUE(mixer.AddListener(waveVolume, &volume));

    // The other handle's message, delivered to our window.
    PostMessageA(mixer.Handle(), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(other.MixerHandle()), waveVolume);
    PumpFor(30);
    EXPECT_TRUE(volume.calls.empty());

    // The same message with our handle gets through.
    PostMessageA(mixer.Handle(), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WPARAM>(mixer.MixerHandle()), waveVolume);
    PumpFor(30);
    EXPECT_EQ(volume.calls.size(), 1u);
}

// A write through the second device reaches each device's window once. The read through the first
// device then sees the mute on, because reads go to the device.
TEST_F(ChangeMessages, AChangeThroughASecondHandleReachesBothDevicesOnce) {
    CMixerDevice other{sim::SimulatedMixerApi()};
    ASSERT_TRUE(other.Open(sim::kTestMixerName, 0, 0));
    RecordingLink ours, theirs;
    ASSERT_TRUE(mixer.AddListener(waveMute, &ours));
    ASSERT_TRUE(other.AddListener(waveMute, &theirs));
    ASSERT_TRUE(other.SetValue(waveMute, true));
    PumpFor(50);
    EXPECT_EQ(ours.calls.size(), 1u);
    EXPECT_EQ(theirs.calls.size(), 1u);
    bool muted = false;
    ASSERT_TRUE(mixer.GetValue(waveMute, muted));
    EXPECT_TRUE(muted);
}

// A change to a control that nobody listens to tells no listener of any other control.
TEST_F(ChangeMessages, AChangeOfAControlWithoutListenersDoesNothing) {
    RecordingLink volume;
    ASSERT_TRUE(mixer.AddListener(waveVolume, &volume));
    ASSERT_TRUE(sim::SetControlFromOutside(kDevice, masterVolume, {9, 9}));
    PumpFor(50);
    EXPECT_TRUE(volume.calls.empty());
}

}  // namespace
