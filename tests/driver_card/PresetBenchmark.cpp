// Figures for saving and loading a whole preset of the 5.1 card: the features'
// section (every store) and the mixer section (every control of the topology).
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "RegistryTree.h"
#include "driver/CardMixer.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

const std::string kDriverKey = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";

template <typename Step>
void Measure(const char* what, int rounds, Step step) {
    LARGE_INTEGER frequency, start, end;
    ::QueryPerformanceFrequency(&frequency);
    for (int i = 0; i < rounds / 10; ++i) step();  // warm-up
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < rounds; ++i) step();
    ::QueryPerformanceCounter(&end);
    const double total = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    std::printf("%-24s %6d rounds  %9.1f us each\n", what, rounds, total / rounds * 1e6);
}

}  // namespace

int main() {
    testreg::SavedTree saved(HKEY_LOCAL_MACHINE, kDriverKey);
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

    Measure("SaveSettings (5.1)", 200, [&] {
        FILE* f = std::fopen(path, "w");
        mixer.SaveSettings(f);
        std::fclose(f);
    });
    Measure("LoadSettings (5.1)", 200, [&] {
        FILE* f = std::fopen(path, "r");
        mixer.LoadSettings(f);
        std::fclose(f);
    });
    ::DeleteFileA(path);
    return 0;
}
