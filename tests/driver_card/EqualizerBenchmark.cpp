// Figures for the equalizer's two hot paths: a band slider step (registry
// writes of the working set plus the driver's reload) and one meter tick.
#include <windows.h>

#include <cstdio>
#include <string>

#include "BenchTimer.h"
#include "RegistryTree.h"
#include "driver/DeviceDiscovery.h"
#include "driver/EqualizerStore.h"
#include "sim/SimDriver.h"

namespace {

const std::string kEq = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization";

}  // namespace

int main() {
    testreg::SavedTree saved(kEq);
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

    int step = 0;
    bench::Measure("SetBandGain", 2000, [&] {
        store.SetBandGain(step % store.BandCount(), step % 21 - 10);
        ++step;
    });
    DWORD levels[10] = {};
    const int count = store.BandCount();
    bench::Measure("ReadBandLevels", 20000, [&] { store.ReadBandLevels(levels, count); });
    return 0;
}
