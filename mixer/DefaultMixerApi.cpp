// The simulated card stands in for the system's mixer interface only when the
// environment asks for an edition; otherwise the real devices are used.
#include "mixer/MixerApi.h"
#include "sim/SimMixer.h"

IMixerApi& DefaultMixerApi() {
    if (sim::EditionFromEnvironment() != sim::Edition::None) return sim::SimulatedMixerApi();
    return SystemMixerApi();
}
