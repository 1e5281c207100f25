#pragma once
// The applet's device object: the card's mixer device (the applet's way of
// opening it) plus everything the legacy (VxD) driver keeps outside the
// mixer: S/PDIF, speakers and 3D, echo cancellation, the equalizer and the
// wavetable synthesizer, and the hot-key switch. The applet's sheet creates it
// and calls Open; pages hold a plain pointer to it.
#include <windows.h>

#include "driver/legacy/LegacyChannel.h"
#include "driver/legacy/LegacyDeviceIo.h"
#include "driver/legacy/LegacyEqualizerStore.h"
#include "driver/legacy/LegacySettings.h"
#include "driver/legacy/LegacySpdifStore.h"
#include "driver/legacy/LegacySpeakerStore.h"
#include "driver/legacy/LegacySynthStore.h"
#include "mixer/MixerDevice.h"

class CLegacyCardMixer : public CMixerDevice {
public:
    // The two mixer device names tried, in this order.
    static constexpr char kMixerName[] = "Vox Brava 1024";
    static constexpr char kMixerFallbackName[] = "Crystal SoundFusion(tm)";
    // Controls that the driver's own channel drives: hidden from the generic pages.
    static constexpr DWORD kHiddenControls[2] = {2065, 2072};
    static constexpr DWORD kHiddenControlFlag = 0x40000000;
    // The start-up failures' texts.
    static constexpr char kEngineFailedText[] = "Vodeduv3 failed to initialize.";
    static constexpr char kMessageFailedText[] = "CWGMSG_Initialize() failed !";

    // Touches no device: every store holds its initial values until Open.
    explicit CLegacyCardMixer(ILegacyDeviceIo& driverIo = DefaultLegacyDeviceIo(),
                              IMixerApi& mixerApi = DefaultMixerApi());
    // Saves the current equalizer profile and the S/PDIF volume code, then
    // closes the driver's devices.
    ~CLegacyCardMixer() override;

    // Opens the mixer device and the driver's devices and loads every store.
    // 1 on success; 0 when the mixer device is missing or either driver
    // device cannot be opened (a message box names which).
    int Open();

    CLegacyChannel& Channel() { return channel_; }
    CLegacySpdifStore& Spdif() { return spdif_; }
    CLegacySpeakerStore& Speakers() { return speakers_; }
    CLegacyAecStore& Aec() { return aec_; }
    CLegacyHotKeySwitch& HotKeys() { return hotKeys_; }
    CLegacyEqualizerStore& Equalizer() { return equalizer_; }
    CLegacySynthStore& Synth() { return synth_; }
    // Open has run to its end.
    bool Opened() const { return opened_; }

    using CMixerDevice::Open;

private:
    bool OpenMixer();

    // Declared first: the stores send through it and are destroyed before it.
    CLegacyChannel channel_;
    CLegacySpdifStore spdif_;
    CLegacySpeakerStore speakers_;
    CLegacyAecStore aec_;
    CLegacyHotKeySwitch hotKeys_;
    CLegacyEqualizerStore equalizer_;
    CLegacySynthStore synth_;
    bool opened_ = false;
};
