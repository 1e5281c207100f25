#include "driver/CardMixer.h"

#include "driver/DeviceDiscovery.h"
#include "driver/LineNames.h"
#include "framework/Application.h"

namespace {

// The system's ids of a WDM audio mixer device (MM_MICROSOFT, MM_MSFT_WDMAUDIO_MIXER).
constexpr WORD kMicrosoft = 1;
constexpr WORD kWdmAudioMixer = 104;

// The module whose string table holds the line names.
HINSTANCE StringModule() {
    const fw::Application* app = fw::Application::Current();
    if (app != nullptr && app->Instance() != nullptr) return app->Instance();
    return ::GetModuleHandleA(nullptr);
}

}  // namespace

CCardMixer::CCardMixer(IDriverIo& driverIo, IMixerApi& mixerApi)
    : CMixerDevice(mixerApi), channel_(driverIo), equalizer_(channel_), positions_(channel_) {}

CCardMixer::~CCardMixer() {
    // The S/PDIF settings are written back while the driver is still reachable.
    // TODO(driver-settings merge): spdif_.SaveSpdifSettings();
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
    // TODO(driver-settings merge): speakers_.LoadSpeakerSettings(); it also runs
    // the capability query that fixes the edition.
    equalizer_.LoadEqPreset(nullptr, false);
    equalizer_.GetEqPeakMeters();
    // TODO(driver-settings merge): synth_.LoadSynthSettings();
    // TODO(driver-settings merge): spdif_.LoadSpdifSettings();
    // TODO(driver-settings merge): aec_.SyncAecState(true);
    positions_.ReloadPositionSchemes(nullptr);
    // TODO(driver-settings merge): spdif_.QuerySpdifStatus();
    ApplyLineNames(*this, false /* TODO(driver-settings merge): SixChannel() */, StringModule());
    return TRUE;
}
