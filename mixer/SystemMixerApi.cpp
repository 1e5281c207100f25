// The system's mixer interface, unchanged.
#include "mixer/MixerApi.h"

namespace {

// Each IMixerApi method passes its arguments straight to the matching system mixer function, using
// the ANSI form where the API has one, and returns that function's result as is.
class SystemMixer final : public IMixerApi {
public:
    UINT GetNumDevs() override { return ::mixerGetNumDevs(); }
    MMRESULT GetDevCaps(UINT_PTR deviceId, MIXERCAPSA* caps, UINT size) override {
        return ::mixerGetDevCapsA(deviceId, caps, size);
    }
    MMRESULT Open(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) override {
        return ::mixerOpen(mixer, deviceId, callback, instance, flags);
    }
    MMRESULT Close(HMIXER mixer) override { return ::mixerClose(mixer); }
    MMRESULT GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) override {
        return ::mixerGetLineInfoA(mixer, line, flags);
    }
    MMRESULT GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) override {
        return ::mixerGetLineControlsA(mixer, controls, flags);
    }
    MMRESULT GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        return ::mixerGetControlDetailsA(mixer, details, flags);
    }
    MMRESULT SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) override {
        return ::mixerSetControlDetails(mixer, details, flags);
    }
};

}  // namespace

IMixerApi& SystemMixerApi() {
    // A function-local static is built on the first call, with initialization that is thread-safe
    // since C++11. Every caller after that gets the same object.
    static SystemMixer api;
    return api;
}
