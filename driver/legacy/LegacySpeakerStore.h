#pragma once
// The legacy driver's speaker configuration and 3D options. The configuration
// word is DirectSound's (low byte 1 headphones, 3 quad, 4 stereo; bits 16 to
// 23 the geometry), kept in the control panel's key and in DirectSound's keys
// below the device's registry path ("DevNode"), sent to the driver and shown
// to the card's mixer as its two private switches (control 1 quad, control 2
// headphones). The 3D options are read by DirectSound, Sensaura and A3D.
#include <windows.h>

#include <string>

#include "driver/legacy/LegacyChannel.h"
#include "mixer/MixerApi.h"

class CLegacySpeakerStore {
public:
    static constexpr DWORD kCodeHeadphones = 1;
    static constexpr DWORD kCodeQuad = 3;
    static constexpr DWORD kCodeStereo = 4;
    static constexpr DWORD kTypeHeadphones = 0;
    static constexpr DWORD kTypeStereo = 1;
    static constexpr DWORD kTypeQuad = 8;
    // The card's mixer switches and the name part that finds the card's mixer.
    static constexpr DWORD kQuadSwitchId = 1;
    static constexpr DWORD kHeadphoneSwitchId = 2;
    static constexpr char kMixerNamePart[] = "SoundFusion";
    // The longest device path taken from "DevNode"; a longer one counts as none.
    static constexpr size_t kMaxDevNodeLength = 259;

    CLegacySpeakerStore(CLegacyChannel& channel, IMixerApi& mixerApi = DefaultMixerApi());

    // The start-up loader: the driver's instance and capabilities, the speaker
    // configuration (normalized, written back and sent), the mixer switches
    // and the 3D options.
    void LoadSpeakerSettings();

    void SetSpeakerHeadphones();
    void SetSpeakerQuad();
    void SetSpeakerStereo();
    // Sets control 1 to the quad flag and control 2 to the headphone flag on
    // the last mixer device whose name contains "SoundFusion". True when one matched.
    bool SetMixerSpeakerSwitches(int headphones, int quad);

    void SetSensaura3D(int flag);
    // Writes "DisableAcceleration" as it stands and recomputes "EnableSensaura".
    void RewriteAcceleration();
    // Stores the acceleration switch (the 3D page's check box shows it
    // inverted), then rewrites both values as RewriteAcceleration does.
    void SetAccelerationDisabled(int flag);
    // Only on change: tells the driver; the registry follows unless it refuses.
    void SetStereoEnhancement(int flag);
    void SetA3dSplash(int flag);
    void SetMacroFx(int flag);

    DWORD Instance() const { return instance_; }
    DWORD SpeakerConfiguration() const { return configuration_; }
    DWORD DirectSoundSpeakerConfiguration() const { return directSoundConfiguration_; }
    DWORD SpeakerType() const { return type_; }
    BYTE SpeakerGeometry() const { return geometry_; }
    int Headphones() const { return headphones_; }
    int Quad() const { return quad_; }
    // The speaker mode as its code: 1 headphones, 3 quad, 4 stereo.
    DWORD SpeakerMode() const { return configuration_ & 0xFF; }
    int FourSpeakerSupport() const { return 1; }
    int SixSpeakerSupport() const { return 0; }
    int AccelerationDisabled() const { return accelerationDisabled_; }
    int Sensaura3D() const { return sensaura_; }
    int StereoEnhancement() const { return stereoEnhancement_; }
    int A3dSplash() const { return a3dSplash_; }
    int MacroFx() const { return macroFx_; }
    // The device path read from "DevNode", empty when there is none.
    const std::string& DevNode() const { return devNode_; }

private:
    void QueryDriver();
    void LoadConfiguration();
    void Load3dOptions();
    void SetMode(DWORD code, DWORD type);
    void WriteSensaura();

    CLegacyChannel& channel_;
    IMixerApi& mixerApi_;
    DWORD instance_ = 0;
    DWORD configuration_ = 0;
    DWORD directSoundConfiguration_ = 0;
    DWORD type_ = kTypeStereo;
    BYTE geometry_ = 0;
    int headphones_ = 0;
    int quad_ = 0;
    int accelerationDisabled_ = 0;
    int sensaura_ = 1;
    int stereoEnhancement_ = 0;
    int a3dSplash_ = 0;
    int macroFx_ = 0;
    std::string devNode_;
};
