// Prints per-call times of the mixer device on the simulated card: Open with
// its enumeration for each topology, Notify fan-out and meter polling.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchFailures.h"
#include "BenchTimer.h"
#include "mixer/MixerDevice.h"
#include "sim/SimMixer.h"
#include "sim/TestTopologies.h"

namespace {

// Counting listener for the benchmarks. Each OnMixerChange adds one to changes. When readsMeter_
// is set, it also reads the control's value pair back through the mixer, so the poll timing
// includes a GetValue per listener.
struct Link : CMixerLink {
    // mixer_ is a member of the CMixerLink base, so it is assigned in the constructor body and not
    // in the initializer list.
    explicit Link(CMixerBase* mixer, bool readsMeter) : readsMeter_(readsMeter) { mixer_ = mixer; }
    void OnMixerChange(DWORD id, bool) override {
        ++changes;
        if (readsMeter_) {
            LONG left = 0, right = 0;
            mixer_->GetValue(id, left, right);
        }
    }
    bool Update(bool) override { return true; }
    long changes = 0;
    bool readsMeter_;
};

// Size of the control map, cast to int to match the %3d in the Open printout.
int ControlCount(CMixerDevice& mixer) { return static_cast<int>(mixer.ControlMap().Size()); }

// Linear scan over the control map that compares each record's long name. It returns the key of
// the first match in map order, or 0 when no control has that name.
DWORD ControlIdNamed(const CMixerBase& mixer, const char* name) {
    for (const auto& entry : mixer.ControlMap()) {
        if (std::strcmp(entry.second->control.szName, name) == 0) return entry.first;
    }
    return 0;
}

// Installs the topology's devices on the simulated card, then handles each device in turn. One
// untimed Open proves the device opens and fills the counts that are printed. Then repeated Open
// calls on that same, already open object are timed.
void BenchOpen(const char* topology, const std::vector<sim::DeviceSpec>& devices) {
    sim::InstallDevices(devices);
    for (const sim::DeviceSpec& device : devices) {
        CMixerDevice mixer{sim::SimulatedMixerApi()};
        // A device that will not open is reported through bench::Fail and skipped, so no timing is
        // printed for it.
        if (!mixer.Open(device.name.c_str(), device.manufacturerId, device.productId)) {
            bench::Fail("  %-8s %-26s could not be opened", topology, device.name.c_str());
            continue;
        }
        const double us = bench::MicrosecondsPerCallFor(
            0.2, [&] { mixer.Open(device.name.c_str(), device.manufacturerId, device.productId); });
        // The destination and control counts are read after the timed loop, so they come from the
        // last Open.
        std::printf("  %-8s %-26s %2d destinations %3d controls: %8.1f us per Open\n", topology,
                    device.name.c_str(), mixer.GetDestinationCount(), ControlCount(mixer), us);
    }
}

}  // namespace

int main() {
    bench::FailOnMessageBoxes();

    std::printf("Open + enumeration (simulated card):\n");
    BenchOpen("quintor", sim::EditionDevices(sim::Edition::Quintor));
    BenchOpen("brava", sim::EditionDevices(sim::Edition::Brava));
    BenchOpen("legacy", sim::EditionDevices(sim::Edition::Legacy));
    BenchOpen("test", sim::TestDevices());

    // Installs the test devices again, so this section does not depend on which topology the last
    // BenchOpen left installed.
    sim::InstallDevices(sim::TestDevices());
    CMixerDevice mixer{sim::SimulatedMixerApi()};
    if (!mixer.Open(sim::kTestMixerName, 0, 0)) {
        bench::Fail("the test mixer could not be opened");
        // Returns at once, because every later section needs the open test mixer and its control
        // ids.
        return bench::ExitCode();
    }
    const DWORD waveVolume = ControlIdNamed(mixer, "Wave Volume");
    const DWORD meters[2] = {ControlIdNamed(mixer, "Master Peak Meter"), ControlIdNamed(mixer, "Wave Peak Meter")};

    std::printf("Notify (one control, listeners that count):\n");
    for (int count : {1, 10, 100}) {
        // unique_ptr keeps each Link at a fixed address while the vector grows. The mixer is
        // handed raw pointers to them.
        std::vector<std::unique_ptr<Link>> links;
        for (int i = 0; i < count; ++i) {
            links.push_back(std::make_unique<Link>(&mixer, false));
            mixer.AddListener(waveVolume, links.back().get());
        }
        const double us = bench::MicrosecondsPerCallFor(0.2, [&] { mixer.Notify(waveVolume, false); });
        std::printf("  %3d listeners: %8.3f us per Notify\n", count, us);
        // Every link is removed before the vector destroys it, so the mixer keeps no pointer to a
        // dead link and the next count starts from an empty list.
        for (auto& link : links) mixer.RemoveListener(waveVolume, link.get());
    }

    std::printf("PollMeters (10 meter listeners over 2 peak meters):\n");
    // Two passes: listeners that only count, then listeners that also read their meter's value
    // pair on each poll.
    for (bool reads : {false, true}) {
        std::vector<std::unique_ptr<Link>> links;
        for (int i = 0; i < 10; ++i) {
            links.push_back(std::make_unique<Link>(&mixer, reads));
            // i % 2 alternates the two meters: links 0, 2, 4, 6 and 8 go on the master peak meter,
            // and 1, 3, 5, 7 and 9 go on the wave peak meter, five on each.
            mixer.AddListener(meters[i % 2], links.back().get());
        }
        const double us = bench::MicrosecondsPerCallFor(0.2, [&] { mixer.PollMeters(); });
        std::printf("  %-46s %8.3f us per PollMeters\n",
                    reads ? "each listener reads its meter (GetValue pair):" : "listeners that only count:", us);
        for (int i = 0; i < 10; ++i) {
            // Uses the same i % 2 mapping as the registration, so each link is removed from the
            // meter it was added to.
            mixer.RemoveListener(meters[i % 2], links[i].get());
        }
    }
    return bench::ExitCode();
}
