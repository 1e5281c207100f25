// The process's choice of mixer interface, made once by its start-up.
#include "mixer/MixerApi.h"

namespace {

IMixerApi* chosen = nullptr;

}  // namespace

IMixerApi& DefaultMixerApi() { return chosen != nullptr ? *chosen : SystemMixerApi(); }

void SetDefaultMixerApi(IMixerApi* api) { chosen = api; }
