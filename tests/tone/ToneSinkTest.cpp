// The speaker test's sound through the real DirectSound of this system, over a
// private PulseAudio server with a 5.1 null sink (scripts/with-audio.sh): each
// speaker's tone must reach the sink, as recorded on its monitor. The levels of
// all six channels are printed for every speaker.
//
// Measured with Wine 8.0: its DirectSound keeps the stream stereo, so a buffer
// aimed at one speaker comes out on the front pair whatever its channel mask;
// the routing itself is asserted against the recording stand-in (tone_tests).
// Where DirectSound keeps the channels apart, the tone must be on its own
// channel alone.
#include <windows.h>
#include <mmreg.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SinkMonitor.h"
#include "pages/TestTonePlayer.h"

namespace {

constexpr char kSinkName[] = "surround51";
// Speaker bit and its channel on the 5.1 sink (FL FR FC LFE RL RR).
constexpr struct {
    DWORD bit;
    int channel;
    const char* name;
} kSpeakers[] = {{SPEAKER_FRONT_LEFT, 0, "front left"},    {SPEAKER_FRONT_RIGHT, 1, "front right"},
                 {SPEAKER_FRONT_CENTER, 2, "centre"},      {SPEAKER_LOW_FREQUENCY, 3, "subwoofer"},
                 {SPEAKER_BACK_LEFT, 4, "rear left"},      {SPEAKER_BACK_RIGHT, 5, "rear right"}};

// Wait while the recorder gathers `ms` of sound; the wait is counted in
// recorded frames, not in wall time, so a busy machine only makes it longer.
void RecordFor(const peer::SinkRecorder& recorder, int ms) {
    const std::size_t until = recorder.FramesRecorded() + static_cast<std::size_t>(peer::kMonitorRate) * ms / 1000;
    for (int waited = 0; recorder.FramesRecorded() < until && waited < 20000; waited += 10) ::Sleep(10);
}

TEST(ToneSink, EachSpeakersToneReachesTheSink) {
    const char* root = std::getenv("BRAVA_BUILD_ROOT");
    ASSERT_NE(root, nullptr) << "run through scripts/with-audio.sh";
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    HWND window = ::CreateWindowExA(0, "STATIC", "tone", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CTestTonePlayer player;
    ASSERT_EQ(0, player.Init(window, nullptr));
    player.Load("QVTest.wav");
    ASSERT_EQ(44100u, player.BufferSize());
    const bool masks = player.ChannelMaskRouting();
    std::printf("routing: %s\n", masks ? "channel masks" : "3D buffers");
    std::fflush(stdout);

    peer::SinkRecorder recorder(kSinkName, std::string(root) + "/pulse");
    std::string error;
    ASSERT_TRUE(recorder.Start(error)) << error;
    std::size_t from[6] = {};
    std::size_t to[6] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        RecordFor(recorder, 300);  // silence between the speakers
        from[i] = recorder.FramesRecorded();
        const HRESULT played = player.Play(kSpeakers[i].bit, true);
        if (masks || i < 2 || i >= 4) {
            EXPECT_EQ(DS_OK, played) << kSpeakers[i].name;
        } else {
            EXPECT_EQ(E_FAIL, played) << kSpeakers[i].name << " has no 3D buffer";
        }
        RecordFor(recorder, 1000);  // two loops of the sound
        player.Stop(kSpeakers[i].bit, true);
        to[i] = recorder.FramesRecorded();
    }
    RecordFor(recorder, 200);
    ASSERT_TRUE(recorder.Stop(error)) << error;
    player.Shutdown();
    ::DestroyWindow(window);

    const std::vector<short> samples = recorder.Samples();
    bool apart = true;
    double levels[6][6] = {};
    for (std::size_t i = 0; i < 6; ++i) {
        std::vector<short> part(samples.begin() + static_cast<std::ptrdiff_t>(from[i] * peer::kMonitorChannels),
                                samples.begin() + static_cast<std::ptrdiff_t>(std::min(samples.size() / peer::kMonitorChannels, to[i]) *
                                                                              peer::kMonitorChannels));
        const auto rms = peer::LoudestWindowRms(part);
        std::printf("%-11s RMS on FL %6.0f FR %6.0f FC %6.0f LFE %6.0f RL %6.0f RR %6.0f\n", kSpeakers[i].name, rms[0],
                    rms[1], rms[2], rms[3], rms[4], rms[5]);
        for (int c = 0; c < 6; ++c) levels[i][c] = rms[static_cast<std::size_t>(c)];
        const double loudest = *std::max_element(rms.begin(), rms.end());
        const double own = rms[static_cast<std::size_t>(kSpeakers[i].channel)];
        for (int c = 0; c < 6; ++c) {
            if (c != kSpeakers[i].channel && rms[static_cast<std::size_t>(c)] > own * 0.05) apart = false;
        }
        if (!masks && (i == 2 || i == 3)) {
            EXPECT_LT(loudest, 300) << kSpeakers[i].name << ": no buffer, no sound";
            continue;
        }
        EXPECT_GT(loudest, 2000) << kSpeakers[i].name << "'s tone did not reach the sink";
    }
    std::fflush(stdout);
    std::printf("channels kept apart: %s\n", apart ? "yes" : "no (this DirectSound mixes to its own stereo stream)");
    if (apart) {
        for (std::size_t i = 0; i < 6; ++i) {
            for (int c = 0; c < 6; ++c) {
                if (c == kSpeakers[i].channel) {
                    EXPECT_GT(levels[i][c], 2000) << kSpeakers[i].name;
                } else {
                    EXPECT_LT(levels[i][c], 100) << kSpeakers[i].name << " on channel " << c;
                }
            }
        }
    }
}

}  // namespace
