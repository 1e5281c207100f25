// Figures for the equalizer's two hot paths: a band slider step (registry
// writes of the working set plus the driver's reload) and one meter tick.
#include <windows.h>

#include <cstdio>
#include <string>

#include "RegistryTree.h"
#include "driver/DeviceDiscovery.h"
#include "driver/EqualizerStore.h"
#include "sim/SimDriver.h"

namespace {

const std::string kEq = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization";

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <typename Step>
void Measure(const char* what, int rounds, Step step) {
    for (int i = 0; i < rounds / 10; ++i) step(i);  // warm-up
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < rounds; ++i) step(i);
    ::QueryPerformanceCounter(&end);
    const double total = Seconds(start, end);
    std::printf("%-32s %7d rounds  %9.1f us each  %9.0f per second\n", what, rounds, total / rounds * 1e6,
                rounds / total);
}

}  // namespace

int main() {
    testreg::SavedTree saved(HKEY_LOCAL_MACHINE, kEq);
    sim::ResetDriver(sim::Edition::Quintor);
    CPropertyChannel channel(sim::SimulatedDriverIo());
    channel.SetHandle(OpenDriverDevice(sim::SimulatedDriverIo()));
    if (!channel.IsOpen()) {
        std::printf("no simulated driver device\n");
        return 1;
    }
    CEqualizerStore store(channel);
    store.LoadEqPreset(nullptr, false);
    std::printf("bands: %d, preset \"%s\"\n", store.BandCount(), store.CurrentPresetName().c_str());

    Measure("SetBandGain", 2000, [&](int i) { store.SetBandGain(i % store.BandCount(), i % 21 - 10); });
    DWORD levels[10] = {};
    const int count = store.BandCount();
    Measure("ReadBandLevels", 20000, [&](int) { store.ReadBandLevels(levels, count); });
    return 0;
}
