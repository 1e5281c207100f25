// Prints what the shared card costs a request: reading and writing a control
// on a card of this process alone and on the machine's shared card (mutex,
// values read in, and for a write the state marked for its write-back), and
// one driver request on each; and how often a drag of 100 steps writes the
// shared card's state back to the registry.
#include <windows.h>

#include <cstdio>

#include "BenchTimer.h"
#include "RegistryTree.h"
#include "driver/PropertyChannel.h"
#include "sim/SharedCard.h"
#include "sim/SimCard.h"
#include "sim/SimDriver.h"

namespace {

constexpr DWORD kMasterVolume = 1;

// The master volume's two channels, read from or written to `values`.
MIXERCONTROLDETAILS MasterVolume(LONG (&values)[2]) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = kMasterVolume;
    details.cChannels = 2;
    details.cbDetails = sizeof(LONG);
    details.paDetails = values;
    return details;
}

void MeasureCard(const char* name) {
    IMixerApi& api = sim::SimulatedMixerApi();
    HMIXER mixer = nullptr;
    api.Open(&mixer, 0, 0, 0, CALLBACK_NULL);
    LONG values[2] = {};
    MIXERCONTROLDETAILS details = MasterVolume(values);
    const DWORD flags = MIXER_OBJECTF_HMIXER;
    std::printf("%s\n", name);
    bench::Measure("  read the master volume", 20000, [&] {
        api.GetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details, flags | MIXER_GETCONTROLDETAILSF_VALUE);
    });
    LONG level = 0;
    bench::Measure("  write the master volume (a new value each time)", 2000, [&] {
        values[0] = values[1] = (level += 7) & 0xFFFF;
        api.SetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details, flags | MIXER_SETCONTROLDETAILSF_VALUE);
    });
    api.Close(mixer);

    CPropertyChannel channel{sim::SimulatedDriverIo()};
    channel.SetHandle(sim::SimulatedDriverIo().CreateFile(sim::DriverDevicePath(), GENERIC_READ | GENERIC_WRITE,
                                                          FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                          FILE_ATTRIBUTE_NORMAL));
    CLowBuffer words(8);
    bench::Measure("  driver request (receiver status)", 20000, [&] {
        channel.Command(SFCMD_RX_STATUS, SFNODE_SPDIF_IN, SFNODE_MIX, words.Address(), words.Address() + 4);
        sim::ClearDriverRequests();
    });
    bench::Measure("  driver request that changes the card (echo cancellation)", 2000, [&] {
        channel.Command(SFCMD_AEC_MODE, static_cast<DWORD>(level++ % 3));
        sim::ClearDriverRequests();
    });
}

// 100 writes in a row, as fast as a drag sends them, and the write-backs
// they cost until the card is idle again.
void MeasureDragWriteBacks() {
    IMixerApi& api = sim::SimulatedMixerApi();
    HMIXER mixer = nullptr;
    api.Open(&mixer, 0, 0, 0, CALLBACK_NULL);
    LONG values[2] = {};
    MIXERCONTROLDETAILS details = MasterVolume(values);
    sim::SharedCard* card = sim::SharedCard::Get();
    auto writeBacks = [card] {
        sim::SharedCard::Lock lock(card);
        return card->Memory().writeBacks;
    };
    card->WriteBack();
    const DWORD before = writeBacks();
    const ULONGLONG start = GetTickCount64();
    for (LONG step = 1; step <= 100; ++step) {
        values[0] = values[1] = step * 500;
        api.SetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                              MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }
    const ULONGLONG drag = GetTickCount64() - start;
    const DWORD during = writeBacks() - before;
    Sleep(3 * sim::SharedCard::kWriteBackDelay);
    std::printf("a drag of 100 steps (%llu ms): %lu write-backs during it, %lu once the card is idle\n", drag,
                static_cast<unsigned long>(during), static_cast<unsigned long>(writeBacks() - before));
    api.Close(mixer);
}

}  // namespace

int main() {
    testreg::SavedTree savedCard{sim::kSharedCardKey};
    testreg::SavedTree savedAec{"SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x"};
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    sim::ResetDriver(sim::Edition::Quintor);
    MeasureCard("card of this process alone");
    if (!sim::ConnectSharedCard(sim::Edition::Quintor)) return 1;
    MeasureCard("the machine's shared card");
    MeasureDragWriteBacks();
    sim::ResetSharedCard();
    sim::InstallDevices({});
    sim::ResetDriver(sim::Edition::Quintor);
    return 0;
}
