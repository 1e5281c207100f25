#include "sim/SimCard.h"

#include "driver/DriverIo.h"
#include "mixer/MixerApi.h"
#include "sim/SharedCard.h"
#include "sim/SimDriver.h"

namespace sim {

Edition InstallFromEnvironment() {
    const Edition edition = EditionFromEnvironment();
    if (edition == Edition::None) {
        SetDefaultMixerApi(nullptr);
        SetDefaultDriverIo(nullptr);
        return edition;
    }
    SetDefaultMixerApi(&SimulatedMixerApi());
    SetDefaultDriverIo(&SimulatedDriverIo());
    if (!ConnectSharedCard(edition)) {
        // Not the machine's card. A card of this process alone would let the
        // program run on settings nobody else sees: no card at all instead,
        // so the program's start-up reports the missing card as it does on
        // a machine without one.
        InstallDevices({});
        SetDriverPresent(false);
    }
    return edition;
}

bool ConnectSharedCard(Edition edition) {
    const bool mixer = UseSharedMixer(edition);
    const bool driver = UseSharedDriver(edition);
    return mixer && driver;
}

bool ResetSharedCard() {
    const bool mixer = ResetSharedMixer();
    const bool driver = ResetSharedDriver();
    return mixer && driver;
}

void RestartSharedCard() {
    SharedCard* card = SharedCard::Get();
    if (card == nullptr) return;
    {
        SharedCard::Lock lock(card);
        card->Reload();
    }
    RestartSharedDriver();
}

}  // namespace sim
