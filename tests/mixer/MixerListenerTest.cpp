// Listener registry, notification and the meter timer of the mixer device.
#include "MixerFixture.h"

#include <memory>
#include <stdexcept>

using Call = RecordingLink::Call;

namespace {

size_t ListenerMapBucket(DWORD id) { return CMixerBase::ListenerMap::BucketOf(id); }

class Listeners : public OpenMixer {};

TEST_F(Listeners, NotifyReachesEveryLinkOfTheControlInOrder) {
    std::vector<int> order;
    RecordingLink a, b, c, other;
    a.onChange = [&](RecordingLink&, DWORD) { order.push_back(1); };
    b.onChange = [&](RecordingLink&, DWORD) { order.push_back(2); };
    c.onChange = [&](RecordingLink&, DWORD) { order.push_back(3); };
    for (RecordingLink* link : {&a, &b, &c}) ASSERT_TRUE(mixer.AddListener(masterVolume, link));
    ASSERT_TRUE(mixer.AddListener(masterMute, &other));

    EXPECT_TRUE(mixer.Notify(masterVolume, true));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a.calls, (std::vector<Call>{{masterVolume, true}}));
    EXPECT_TRUE(other.calls.empty());
}

TEST_F(Listeners, UnknownControlsAndLinksAreRefused) {
    RecordingLink a;
    EXPECT_FALSE(mixer.AddListener(0xDEAD, &a));
    EXPECT_FALSE(mixer.AddListener(masterVolume, nullptr));
    EXPECT_FALSE(mixer.AddListener(masterPeak, nullptr));
    EXPECT_EQ(mixer.MeterTimer(), 0u) << "no meter timer for nothing";
    EXPECT_FALSE(mixer.Notify(masterVolume, false)) << "nothing registered to call";
    EXPECT_FALSE(mixer.RemoveListener(masterVolume, &a));  // no list for the id
    ASSERT_TRUE(mixer.AddListener(masterVolume, &a));
    RecordingLink stranger;
    EXPECT_FALSE(mixer.RemoveListener(masterVolume, &stranger));
    EXPECT_FALSE(mixer.Notify(waveVolume, false));  // a control without listeners
}

TEST_F(Listeners, ALinkRegisteredTwiceIsToldTwiceAndRemovedOnceAtATime) {
    RecordingLink a;
    ASSERT_TRUE(mixer.AddListener(masterVolume, &a));
    ASSERT_TRUE(mixer.AddListener(masterVolume, &a));
    mixer.Notify(masterVolume, false);
    EXPECT_EQ(a.calls.size(), 2u);
    ASSERT_TRUE(mixer.RemoveListener(masterVolume, &a));
    mixer.Notify(masterVolume, false);
    EXPECT_EQ(a.calls.size(), 3u);
    ASSERT_TRUE(mixer.RemoveListener(masterVolume, &a));
    EXPECT_FALSE(mixer.Notify(masterVolume, false));
    EXPECT_EQ(mixer.ChangeListeners().Find(masterVolume), nullptr);  // the empty list is gone
}

// Who removes whom while being told: each case lists which of links 0..3 the
// notified link removes, and which links are then told.
struct RemovalCase {
    const char* what;
    int remover;               // the link that removes during its call
    std::vector<int> removes;  // links it removes
    std::vector<int> told;     // links told, in order
};

class RemovalDuringNotify : public Listeners, public testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringNotify, LinksAfterTheRemovedOnesAreStillTold) {
    const RemovalCase& param = GetParam();
    RecordingLink links[4];
    std::vector<int> told;
    bool removed = false;
    for (int i = 0; i < 4; ++i) {
        links[i].onChange = [&, i](RecordingLink&, DWORD id) {
            told.push_back(i);
            if (i != param.remover || removed) return;
            removed = true;
            for (int r : param.removes) EXPECT_TRUE(mixer.RemoveListener(id, &links[r]));
        };
        ASSERT_TRUE(mixer.AddListener(masterVolume, &links[i]));
    }
    EXPECT_TRUE(mixer.Notify(masterVolume, false));
    EXPECT_EQ(told, param.told) << param.what;

    told.clear();
    const bool anyLeft = param.removes.size() < 4;
    EXPECT_EQ(mixer.Notify(masterVolume, false), anyLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringNotify,
    testing::Values(RemovalCase{"first removes itself", 0, {0}, {0, 1, 2, 3}},
                    RemovalCase{"middle removes itself", 1, {1}, {0, 1, 2, 3}},
                    RemovalCase{"last removes itself", 3, {3}, {0, 1, 2, 3}},
                    RemovalCase{"first removes the next one", 0, {1}, {0, 2, 3}},
                    RemovalCase{"one removes itself and the next", 1, {1, 2}, {0, 1, 3}},
                    RemovalCase{"last removes everyone", 3, {0, 1, 2, 3}, {0, 1, 2, 3}},
                    RemovalCase{"first removes everyone", 0, {0, 1, 2, 3}, {0}}));

// Fills a stretch of stack below the caller with the given node address, then
// removes the link from inside it: a walk record left behind by an aborted
// Notify (it lived in that stretch) whose next node is `node` would be
// written through, changing one of the slots.
__attribute__((noinline)) bool RemoveWritesIntoDeadStack(CMixerBase& mixer, DWORD id, CMixerLink* link,
                                                          const void* node) {
    volatile const void* slots[4096];
    for (auto& slot : slots) slot = node;
    mixer.RemoveListener(id, link);
    for (auto& slot : slots) {
        if (slot != node) return true;
    }
    return false;
}

TEST_F(Listeners, AListenerThatThrowsLeavesNoWalkBehind) {
    RecordingLink throwing, next;
    throwing.onChange = [](RecordingLink&, DWORD) { throw std::runtime_error("listener failed"); };
    ASSERT_TRUE(mixer.AddListener(masterVolume, &throwing));
    ASSERT_TRUE(mixer.AddListener(masterVolume, &next));
    const std::unique_ptr<ListenerList>* list = mixer.ChangeListeners().Find(masterVolume);
    ASSERT_NE(list, nullptr);
    const void* nextNode = (*list)->First()->next;

    // The framework catches at the window procedure; so does the test.
    EXPECT_THROW(mixer.Notify(masterVolume, false), std::runtime_error);
    EXPECT_TRUE(next.calls.empty());
    EXPECT_FALSE(RemoveWritesIntoDeadStack(mixer, masterVolume, &next, nextNode));

    // The registry still works as before.
    EXPECT_TRUE(mixer.RemoveListener(masterVolume, &throwing));
    EXPECT_FALSE(mixer.Notify(masterVolume, false));
}

TEST_F(Listeners, MeterLinksArePolledNotNotified) {
    RecordingLink meter, volume;
    ASSERT_TRUE(mixer.AddListener(masterPeak, &meter));
    ASSERT_TRUE(mixer.AddListener(masterVolume, &volume));
    EXPECT_NE(mixer.MeterListeners().Find(masterPeak), nullptr);
    EXPECT_EQ(mixer.ChangeListeners().Find(masterPeak), nullptr);

    EXPECT_FALSE(mixer.Notify(masterPeak, false));
    EXPECT_TRUE(meter.calls.empty());

    EXPECT_TRUE(mixer.PollMeters());
    EXPECT_EQ(meter.calls, (std::vector<Call>{{masterPeak, false}}));
    EXPECT_TRUE(volume.calls.empty());
    EXPECT_TRUE(mixer.RemoveListener(masterPeak, &meter));
}

TEST_F(Listeners, PollMetersSurvivesAMeterThatLeavesDuringThePoll) {
    RecordingLink leaving, staying;
    leaving.onChange = [&](RecordingLink& self, DWORD id) { mixer.RemoveListener(id, &self); };
    ASSERT_TRUE(mixer.AddListener(masterPeak, &leaving));
    ASSERT_TRUE(mixer.AddListener(wavePeak, &staying));
    EXPECT_TRUE(mixer.PollMeters());
    EXPECT_TRUE(mixer.PollMeters());
    EXPECT_EQ(leaving.calls.size(), 1u);
    EXPECT_EQ(staying.calls.size(), 2u);
    EXPECT_TRUE(mixer.RemoveListener(wavePeak, &staying));
}

TEST_F(Listeners, PollMetersFollowsTheMapOrder) {
    // The meters' ids are all below 16, so they share bucket 0 of the meter
    // map, where the newest registration comes first.
    ASSERT_EQ(ListenerMapBucket(masterPeak), ListenerMapBucket(wavePeak));
    ASSERT_EQ(ListenerMapBucket(masterPeak), ListenerMapBucket(micPeak));
    std::vector<DWORD> order;
    RecordingLink wave, master, mic;
    wave.onChange = master.onChange = mic.onChange = [&](RecordingLink&, DWORD id) { order.push_back(id); };
    ASSERT_TRUE(mixer.AddListener(wavePeak, &wave));
    ASSERT_TRUE(mixer.AddListener(masterPeak, &master));
    ASSERT_TRUE(mixer.AddListener(micPeak, &mic));
    mixer.PollMeters();
    EXPECT_EQ(order, (std::vector<DWORD>{micPeak, masterPeak, wavePeak}));
    for (auto [id, link] : {std::pair{wavePeak, &wave}, {masterPeak, &master}, {micPeak, &mic}}) {
        mixer.RemoveListener(id, link);
    }
}

// A control window's binding: Init registers with the bound control, as every
// control class does.
class RegisteringLink : public RecordingLink {
public:
    int inits = 0;
    bool Init() override {
        ++inits;
        return mixer_->AddListener(controlId_, this);
    }
};

TEST_F(Listeners, AttachMovesTheLinkToItsNewControl) {
    RegisteringLink link;
    ASSERT_TRUE(link.Attach(&mixer, 0, waveVolume));
    EXPECT_EQ(link.Mixer(), &mixer);
    EXPECT_EQ(link.ControlId(), waveVolume);
    ASSERT_TRUE(link.Attach(&mixer, 0, waveMute));
    EXPECT_EQ(link.inits, 2);

    EXPECT_FALSE(mixer.Notify(waveVolume, false)) << "the old registration is gone";
    EXPECT_TRUE(mixer.Notify(waveMute, false));
    EXPECT_EQ(link.calls, (std::vector<Call>{{waveMute, false}}));
    EXPECT_TRUE(mixer.RemoveListener(waveMute, &link));
}

// The meter timer lives on the device's window: checked with the window's own
// timer (KillTimer tells whether it runs) and by letting it fire.
class MeterTimer : public OpenMixer {
protected:
    bool TimerRunsOnWindow() {
        // KillTimer succeeds only for a running timer; start it again afterwards
        // so the device's state stays true.
        if (!KillTimer(mixer.Handle(), CMixerDevice::kMeterTimerId)) return false;
        SetTimer(mixer.Handle(), CMixerDevice::kMeterTimerId, CMixerDevice::kMeterPeriodMs, nullptr);
        return true;
    }
};

TEST_F(MeterTimer, RunsExactlyWhileAMeterHasAListener) {
    RecordingLink first, second, volume;
    EXPECT_EQ(mixer.MeterTimer(), 0u);
    ASSERT_TRUE(mixer.AddListener(masterVolume, &volume));
    EXPECT_EQ(mixer.MeterTimer(), 0u) << "a volume is not a meter";
    EXPECT_FALSE(TimerRunsOnWindow());

    ASSERT_TRUE(mixer.AddListener(masterPeak, &first));
    EXPECT_EQ(mixer.MeterTimer(), CMixerDevice::kMeterTimerId);
    EXPECT_TRUE(TimerRunsOnWindow());

    ASSERT_TRUE(mixer.AddListener(wavePeak, &second));
    EXPECT_EQ(mixer.MeterTimer(), CMixerDevice::kMeterTimerId);

    ASSERT_TRUE(mixer.RemoveListener(masterPeak, &first));
    EXPECT_EQ(mixer.MeterTimer(), CMixerDevice::kMeterTimerId) << "one meter is still shown";
    ASSERT_TRUE(mixer.RemoveListener(wavePeak, &second));
    EXPECT_EQ(mixer.MeterTimer(), 0u);
    EXPECT_FALSE(KillTimer(mixer.Handle(), CMixerDevice::kMeterTimerId)) << "the window's timer is gone";
}

TEST_F(MeterTimer, FiresPollMetersFromTheMessageLoopEvery50Ms) {
    RecordingLink meter;
    ASSERT_TRUE(mixer.AddListener(masterPeak, &meter));
    PumpFor(400);
    // About 8 polls in 400 ms; a loaded machine may deliver fewer, never many more.
    EXPECT_GE(meter.calls.size(), 3u);
    EXPECT_LE(meter.calls.size(), 10u);
    ASSERT_TRUE(mixer.RemoveListener(masterPeak, &meter));

    const size_t polled = meter.calls.size();
    PumpFor(200);
    EXPECT_EQ(meter.calls.size(), polled);
}

TEST_F(MeterTimer, StopsWhenTheDeviceGoesAway) {
    RecordingLink meter;
    HWND window = nullptr;
    {
        CMixerDevice second{sim::SimulatedMixerApi()};
        ASSERT_TRUE(second.Open(sim::kTestMixerName, 0, 0));
        ASSERT_TRUE(second.AddListener(masterPeak, &meter));
        window = second.Handle();
    }
    EXPECT_FALSE(IsWindow(window));
    PumpFor(120);
    EXPECT_TRUE(meter.calls.empty());
}

}  // namespace
