/*
 * Builds one mixer device around a single property channel shared by the S/PDIF, speaker,
 * echo-cancellation, equalizer and synthesizer stores. Open opens the mixer under one of two names
 * and hides listed controls, then opens the channel and loads every store. The destructor saves
 * back only after a complete Open.
 */
#include "driver/legacy/LegacyCardMixer.h"

#include "framework/MessageBox.h"

CLegacyCardMixer::CLegacyCardMixer(ILegacyDeviceIo& driverIo, IMixerApi& mixerApi)
    : CMixerDevice(mixerApi, MixerDeviceOptions::Applet()),
      channel_(driverIo),
      spdif_(channel_),
      speakers_(channel_, mixerApi),
      aec_(channel_),
      equalizer_(channel_),
      synth_(channel_) {}

CLegacyCardMixer::~CLegacyCardMixer() {
    // Only what was loaded is saved back: a start that failed half way must
    // not write the stores' initial values over the user's settings.
    if (opened_) {
        equalizer_.SaveEqPreset(nullptr);
        spdif_.SaveVolumeCode();
    }
    channel_.Close();
}

bool CLegacyCardMixer::OpenMixer() {
    // The second name is tried only when the first fails.
    if (!Open(kMixerName, 0, 0) && !Open(kMixerFallbackName, 0, 0)) return false;
    for (DWORD id : kHiddenControls) {
        MixerControlRecord* record = nullptr;
        // Listed controls are marked hidden by flag; controls not found are skipped.
        if (LookupControl(id, record) && record != nullptr) record->control.fdwControl |= kHiddenControlFlag;
    }
    return true;
}

int CLegacyCardMixer::Open() {
    opened_ = false;
    if (!OpenMixer()) return 0;
    channel_.Open();
    // On either failure a message is shown and 0 returned, leaving opened_ false, so nothing is
    // saved on destruction.
    if (!channel_.EngineOpen()) {
        fw::ShowMessageBox(nullptr, kEngineFailedText, "", MB_OK);
        return 0;
    }
    if (!channel_.MessageOpen()) {
        fw::ShowMessageBox(nullptr, kMessageFailedText, "", MB_OK);
        return 0;
    }
    equalizer_.LoadEqPreset(nullptr);
    synth_.LoadSynthSettings();
    spdif_.LoadSpdifSettings();
    speakers_.LoadSpeakerSettings();
    aec_.LoadAecMode();
    spdif_.QuerySpdifStatus();
    // Set only after every store has loaded.
    opened_ = true;
    return 1;
}
