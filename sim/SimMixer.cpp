// The simulated card's public entry points.
#include "sim/SimMixer.h"

#include "sim/SimulatedCard.h"

namespace sim {

IMixerApi& SimulatedMixerApi() {
    SimulatedCard& card = SimulatedCard::Instance();
    if (!card.Installed()) card.Install(EditionDevices(EditionFromEnvironment()));
    return card;
}

void InstallDevices(std::vector<DeviceSpec> devices) { SimulatedCard::Instance().Install(std::move(devices)); }

bool SetControlFromOutside(UINT deviceIndex, DWORD controlId, const std::vector<LONG>& values) {
    return SimulatedCard::Instance().SetFromOutside(deviceIndex, controlId, values);
}

std::vector<LONG> ControlValues(UINT deviceIndex, DWORD controlId) {
    return SimulatedCard::Instance().Values(deviceIndex, controlId);
}

void RefuseRequests(Request request, bool refuse) { SimulatedCard::Instance().Refuse(request, refuse); }

}  // namespace sim
