#include "sim/SimCard.h"

#include "driver/DriverIo.h"
#include "driver/legacy/LegacyDeviceIo.h"
#include "mixer/MixerApi.h"
#include "sim/SharedCard.h"
#include "sim/SimDriver.h"
#include "sim/SimLegacy.h"

namespace sim {

Edition InstallFromEnvironment() {
    const Edition edition = EditionFromEnvironment();
    if (edition == Edition::None) {
        SetDefaultMixerApi(nullptr);
        SetDefaultDriverIo(nullptr);
        SetDefaultLegacyDeviceIo(nullptr);
        return edition;
    }
    SetDefaultMixerApi(&SimulatedMixerApi());
    SetDefaultDriverIo(&SimulatedDriverIo());
    SetDefaultLegacyDeviceIo(&SimulatedLegacyIo());
    if (!ConnectSharedCard(edition)) {
        // Not the machine's card. A card of this process alone would let the
        // program run on settings nobody else sees: no card at all instead,
        // so the program's start-up reports the missing card as it does on
        // a machine without one.
        InstallDevices({});
        ResetDriver(edition);
        SetDriverPresent(false);
        ResetLegacyDriver(false);
    }
    return edition;
}

bool ConnectSharedCard(Edition edition) {
    const bool mixer = UseSharedMixer(edition);
    const bool driver = UseSharedDriver(edition);
    // Only the legacy card has the VxD driver; the others' cards lack its files.
    bool legacy = true;
    if (edition == Edition::Legacy)
        legacy = UseSharedLegacyDriver();
    else
        ResetLegacyDriver(false);
    return mixer && driver && legacy;
}

bool ResetSharedCard() {
    const bool mixer = ResetSharedMixer();
    const bool driver = ResetSharedDriver();
    const bool legacy = !LegacyDriverShared() || ResetSharedLegacyDriver();
    // The factory state is kept at once.
    if (SharedCard* card = SharedCard::Get()) card->WriteBack();
    return mixer && driver && legacy;
}

void RestartSharedCard() {
    SharedCard* card = SharedCard::Get();
    if (card == nullptr) return;
    {
        SharedCard::Lock lock(card);
        card->Reload();
    }
    RestartSharedDriver();
    RestartSharedLegacyDriver();
}

}  // namespace sim
