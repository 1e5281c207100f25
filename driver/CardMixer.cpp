#include "driver/CardMixer.h"

#include "driver/DeviceDiscovery.h"
#include "driver/LineNames.h"
#include "framework/Application.h"
#include "resources/resource.h"

namespace {

// The system's ids of a WDM audio mixer device (MM_MICROSOFT, MM_MSFT_WDMAUDIO_MIXER).
constexpr WORD kMicrosoft = 1;
constexpr WORD kWdmAudioMixer = 104;

// The program's mixer device, with its messages in the user's language.
MixerDeviceOptions ProgramDeviceOptions() {
    MixerDeviceOptions options = MixerDeviceOptions::Program();
    options.windowFailedText = IDS_MIXER_WINDOW_FAILED;
    options.openFailedText = IDS_MIXER_OPEN_FAILED;
    return options;
}

// The module whose string table holds the line names.
HINSTANCE StringModule() {
    const fw::Application* app = fw::Application::Current();
    if (app != nullptr && app->Instance() != nullptr) return app->Instance();
    return ::GetModuleHandleA(nullptr);
}

}  // namespace

CCardMixer::CCardMixer(IDriverIo& driverIo, IMixerApi& mixerApi)
    : CMixerDevice(mixerApi, ProgramDeviceOptions()),
      channel_(driverIo),
      identity_(channel_),
      equalizer_(channel_),
      positions_(channel_),
      spdif_(channel_),
      synth_(channel_),
      speakers_(channel_, identity_),
      aec_(channel_) {}

CCardMixer::~CCardMixer() {
    // A failed creation is deleted at once: it has loaded nothing to write back.
    if (channel_.IsOpen()) spdif_.SaveSpdifSettings();
    channel_.Close();
    equalizer_.FreeTables();
}

bool CCardMixer::OpenCardMixerDevice() {
    // The card's own WDM mixer first, then the Brava name from any driver,
    // then the chip's generic name.
    return Open("Quintor 5.1+", kMicrosoft, kWdmAudioMixer) || Open("Vox Brava 1024", 0, 0) ||
           Open("Crystal SoundFusion", kMicrosoft, kWdmAudioMixer);
}

BOOL CCardMixer::CreateMixer() {
    if (!OpenCardMixerDevice()) return FALSE;
    channel_.SetHandle(OpenDriverDevice(channel_.Io()));
    if (!channel_.IsOpen()) return FALSE;

    equalizer_.SetMaxBandCount(10);
    // Also registers the driver key and runs the capability query: the
    // edition is known from here on.
    speakers_.LoadSpeakerSettings();
    equalizer_.LoadEqPreset(nullptr, false);
    equalizer_.GetEqPeakMeters();
    synth_.LoadSynthSettings(SixChannel());
    spdif_.LoadSpdifSettings();
    aec_.SyncAecState(true);
    positions_.ReloadPositionSchemes(nullptr);
    spdif_.QuerySpdifStatus();
    ApplyLineNames(*this, SixChannel() != 0, StringModule());
    return TRUE;
}
