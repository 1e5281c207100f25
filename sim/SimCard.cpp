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
    ConnectSharedCard(edition);
    SetDefaultMixerApi(&SimulatedMixerApi());
    SetDefaultDriverIo(&SimulatedDriverIo());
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
