// The simulated card's public entry points.
#include "sim/SimMixer.h"

#include "sim/SimulatedCard.h"

namespace sim {

// On the first call, when nothing has been installed or connected yet, BRAVA_SIMULATED_CARD
// decides the card. An edition connects to that edition's shared card. None installs an empty
// device list, so the check is not made again. If Connect fails, the edition's devices stay
// installed as devices of this process alone, because Connect installs them before it tries to
// share.
IMixerApi& SimulatedMixerApi() {
    SimulatedCard& card = SimulatedCard::Instance();
    if (!card.Installed()) {
        Edition edition = EditionFromEnvironment();
        if (edition == Edition::None) {
            card.Install({});
        } else {
            card.Connect(edition);
        }
    }
    return card;
}

void InstallDevices(std::vector<DeviceSpec> devices) { SimulatedCard::Instance().Install(std::move(devices)); }

bool UseSharedMixer(Edition edition) { return SimulatedCard::Instance().Connect(edition); }

bool ResetSharedMixer() { return SimulatedCard::Instance().ResetShared(); }

bool SetControlFromOutside(UINT deviceIndex, DWORD controlId, const std::vector<LONG>& values) {
    return SimulatedCard::Instance().SetFromOutside(deviceIndex, controlId, values);
}

std::vector<LONG> ControlValues(UINT deviceIndex, DWORD controlId) {
    return SimulatedCard::Instance().Values(deviceIndex, controlId);
}

void SetChangeEcho(bool echo) { SimulatedCard::Instance().SetEcho(echo); }

bool ChangeEcho() { return SimulatedCard::Instance().Echo(); }

void RefuseRequests(Request request, bool refuse) { SimulatedCard::Instance().Refuse(request, refuse); }

}  // namespace sim
