#pragma once
// The program's one mixer object: the card's mixer device plus everything the
// card's driver keeps outside the mixer (equalizer, source positions, S/PDIF,
// wavetable, speakers, 3D, echo cancellation), reached through the driver's
// device. The application creates it once; pages hold a plain pointer to it.
#include <windows.h>

#include "driver/AecStore.h"
#include "driver/DriverIdentity.h"
#include "driver/EqualizerStore.h"
#include "driver/HotKeySwitch.h"
#include "driver/PositionStore.h"
#include "driver/PropertyChannel.h"
#include "driver/SpdifStore.h"
#include "driver/SpeakerStore.h"
#include "driver/SynthStore.h"
#include "mixer/MixerDevice.h"

class CCardMixer : public CMixerDevice {
public:
    // Touches no device: every store holds its initial values until CreateMixer.
    explicit CCardMixer(IDriverIo& driverIo = DefaultDriverIo(), IMixerApi& mixerApi = DefaultMixerApi());
    ~CCardMixer() override;

    // Opens the card's mixer device and its driver device, loads every store
    // and gives the mixer lines the program's names. True when both devices
    // are open; the stores are then loaded.
    BOOL CreateMixer();

    // Preset files: the driver features' section ("NonWSS") followed by the
    // mixer section. Loading reads the features' keys wherever they stand,
    // then applies the mixer section.
    bool LoadSettings(FILE* file) override;
    bool SaveSettings(FILE* file) override;

    // The product flags, fixed by CreateMixer: six speakers make the running
    // edition the 5.1 edition ("Quintor 5.1+"), otherwise "Vox Brava 1024".
    int SixChannel() const { return identity_.SixChannel(); }
    int Quad() const { return identity_.Quad(); }

    // The program-wide driver channel: open from a successful CreateMixer to
    // the destructor.
    CPropertyChannel& Channel() { return channel_; }
    CDriverIdentity& Identity() { return identity_; }
    CEqualizerStore& Equalizer() { return equalizer_; }
    CPositionStore& Positions() { return positions_; }
    CSpdifStore& Spdif() { return spdif_; }
    CSynthStore& Synth() { return synth_; }
    CSpeakerStore& Speakers() { return speakers_; }
    CAecStore& Aec() { return aec_; }
    CHotKeySwitch& HotKeys() { return hotKeys_; }

private:
    bool OpenCardMixerDevice();

    // Declared first: the stores send through it and are destroyed before it.
    CPropertyChannel channel_;
    CDriverIdentity identity_;
    CEqualizerStore equalizer_;
    CPositionStore positions_;
    CSpdifStore spdif_;
    CSynthStore synth_;
    CSpeakerStore speakers_;
    CAecStore aec_;
    CHotKeySwitch hotKeys_;
};
