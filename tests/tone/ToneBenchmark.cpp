// Figures for the speaker test through the real DirectSound over a private
// PulseAudio 5.1 null sink (run through scripts/with-audio.sh): from a
// speaker button pressed (Play) to the first sound on the sink's monitor,
// the median and the range of 20 presses; and the process's CPU time while a
// tone loops for 10 s (target <= 2 % of one core), next to the same process
// before DirectSound starts and with DirectSound open but silent: the floor
// that Wine's mixer and sound driver threads set whatever plays. The
// recorder's own latency (20 ms fragments) is part of the first figure.
#include <windows.h>
#include <mmreg.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "SinkMonitor.h"
#include "pages/TestTonePlayer.h"

namespace {

// Whether any sample is louder than silence.
bool Loud(const std::vector<short>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] > 1000 || samples[i] < -1000) return true;
    }
    return false;
}

}  // namespace

// The process's CPU time while it waits, in percent of one core.
double CpuWhileWaiting(DWORD milliseconds) {
    const double cpuBefore = bench::ProcessSeconds();
    const double wallBefore = bench::Now();
    ::Sleep(milliseconds);
    return 100.0 * (bench::ProcessSeconds() - cpuBefore) / (bench::Now() - wallBefore);
}

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const char* root = std::getenv("BRAVA_BUILD_ROOT");
    if (root == nullptr) {
        std::printf("run through scripts/with-audio.sh\n");
        return 2;
    }
    HWND window = ::CreateWindowExA(0, "STATIC", "tone", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const double quiet = CpuWhileWaiting(5000);
    CTestTonePlayer player;
    if (player.Init(window, nullptr) != 0) {
        std::printf("DirectSound did not start\n");
        return 1;
    }
    player.Load("QVTest.wav");
    ::Sleep(500);
    const double silent = CpuWhileWaiting(5000);
    peer::SinkRecorder recorder("surround51", std::string(root) + "/pulse");
    std::string error;
    if (!recorder.Start(error)) {
        std::printf("%s\n", error.c_str());
        return 1;
    }

    std::vector<double> latencies;
    for (int press = 0; press < 20; ++press) {
        ::Sleep(400);  // silence before the press
        const std::size_t from = recorder.FramesRecorded();
        const double pressed = bench::Now();
        player.Play(SPEAKER_FRONT_LEFT, true);
        double heard = -1;
        while (bench::Now() - pressed < 3.0) {
            if (Loud(recorder.SamplesFrom(from))) {
                heard = bench::Now();
                break;
            }
            ::Sleep(2);
        }
        player.Stop(SPEAKER_FRONT_LEFT, true);
        if (heard > 0) latencies.push_back((heard - pressed) * 1000.0);
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("button to sink: no press was heard\n");
    } else {
        std::printf("button to sink: median %.1f ms of %zu presses (fastest %.1f ms, slowest %.1f ms)\n",
                    latencies[latencies.size() / 2], latencies.size(), latencies.front(), latencies.back());
    }

    player.Play(SPEAKER_FRONT_LEFT, true);
    ::Sleep(500);
    const double cpuBefore = bench::ProcessSeconds();
    const double wallBefore = bench::Now();
    ::Sleep(10000);
    const double cpu = bench::ProcessSeconds() - cpuBefore;
    const double wall = bench::Now() - wallBefore;
    player.Stop(SPEAKER_FRONT_LEFT, true);
    std::printf("tone looping %.1f s: CPU %.2f %% of one core (target <= 2 %%; DirectSound's mixer thread "
                "included, the wineserver not)\n",
                wall, 100.0 * cpu / wall);
    std::printf("  the same process before DirectSound started: %.2f %%; DirectSound open and silent (the test sound "
                "loaded, nothing playing): %.2f %%\n",
                quiet, silent);
    recorder.Stop(error);
    player.Shutdown();
    ::DestroyWindow(window);
    return 0;
}
