#pragma once
// The seam between the mixer device and the system's mixer interface. The
// system implementation calls winmm; whoever starts the program may hand in
// another implementation (a simulated card) for a card that is not there. The
// calls and their results are winmm's own.
#include <windows.h>
#include <mmsystem.h>

class IMixerApi {
public:
    virtual ~IMixerApi() = default;
    virtual UINT GetNumDevs() = 0;
    virtual MMRESULT GetDevCaps(UINT_PTR deviceId, MIXERCAPSA* caps, UINT size) = 0;
    virtual MMRESULT Open(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                          DWORD flags) = 0;
    virtual MMRESULT Close(HMIXER mixer) = 0;
    virtual MMRESULT GetLineInfo(HMIXEROBJ mixer, MIXERLINEA* line, DWORD flags) = 0;
    virtual MMRESULT GetLineControls(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, DWORD flags) = 0;
    virtual MMRESULT GetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) = 0;
    virtual MMRESULT SetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, DWORD flags) = 0;
};

// winmm itself.
IMixerApi& SystemMixerApi();
// The mixer interface the program uses: the one its start-up chose with
// SetDefaultMixerApi, otherwise the system's.
IMixerApi& DefaultMixerApi();
// Chooses the process's mixer interface; null goes back to the system's. The
// object must outlive every user.
void SetDefaultMixerApi(IMixerApi* api);
