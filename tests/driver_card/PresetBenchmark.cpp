// Figures for saving and loading a whole preset of the 5.1 card: the features'
// section (every store) and the mixer section (every control of the topology).
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "BenchTimer.h"
#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

}  // namespace

int main() {
    testreg::SavedTree saved(kDriverKey);
    sim::ResetDriver(sim::Edition::Quintor);
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer.CreateMixer()) {
        std::printf("the simulated card did not open\n");
        return 1;
    }
    char dir[MAX_PATH], path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    ::GetTempFileNameA(dir, "msp", 0, path);
    std::printf("controls in the map: %d\n", static_cast<int>(std::distance(mixer.ControlMap().begin(), mixer.ControlMap().end())));

    bench::Measure("SaveSettings (5.1)", 200, [&] {
        FILE* f = std::fopen(path, "w");
        mixer.SaveSettings(f);
        std::fclose(f);
    });
    bench::Measure("LoadSettings (5.1)", 200, [&] {
        FILE* f = std::fopen(path, "r");
        mixer.LoadSettings(f);
        std::fclose(f);
    });
    ::DeleteFileA(path);
    return 0;
}
