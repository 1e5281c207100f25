#pragma once
// Speaker configuration and the 3D switches. The configuration word is
// DirectSound's (low byte the code: 1 headphones, 2 mono, 3 quad, 4 stereo,
// 5 surround, 6 5.1; bits 16 to 23 the geometry in degrees) and is kept both in
// the driver's Basics key and in DirectSound's keys below the card's hardware
// key; the 3D switches are read by the driver and the Sensaura engine.
#include <windows.h>

#include "driver/DriverIdentity.h"
#include "driver/PropertyChannel.h"

class CSpeakerStore {
public:
    // The speaker loader registers the driver key and runs the capability
    // query through the identity, which then holds the edition.
    CSpeakerStore(CPropertyChannel& channel, CDriverIdentity& identity)
        : channel_(channel), identity_(identity) {}

    // The start-up loader: driver key, acceleration, capabilities, the speaker
    // configuration normalized to what the card can drive, and the 3D switches.
    void LoadSpeakerSettings();
    // The user's choice of codes 1, 3, 4, 5 or 6, falling back to what the
    // card can drive (5.1, then quad, then stereo).
    void SetSpeakerMode(int code);
    // Writes the configuration to DirectSound's keys and the Basics key and
    // tells the driver; nothing without a known driver key.
    void ApplySpeakerConfiguration();

    void SetReverb(int on);
    void SetMp3Acceleration(int on);
    void SetSensaura3D(int on);
    void SetMacroFx(int on);
    void SetA3dSplash(int on);
    // Switched in the driver first; the field and the registry follow only
    // when it agrees.
    void SetStereoExpansion(int on);

    DWORD SpeakerConfiguration() const { return speakerConfiguration_; }
    DWORD DirectSoundSpeakerConfiguration() const { return directSoundConfiguration_; }
    DWORD SpeakerType() const { return speakerType_; }
    DWORD SpeakerGeometry() const { return speakerGeometry_; }
    int Sensaura3D() const { return sensaura3D_; }
    int StereoExpansion() const { return stereoExpansion_; }
    int SplashScreen() const { return splashScreen_; }
    // The page that would offer the splash switch hides it: never available.
    int SplashScreenAvailable() const { return 0; }
    int MacroFx() const { return macroFx_; }
    int Mp3Acceleration() const { return mp3Acceleration_; }
    int Reverb() const { return reverb_; }

private:
    // Both configuration words become geometry and code; with the type.
    void SetConfiguration(DWORD code, DWORD type);
    void LoadDirectSoundConfiguration(const char* driverKey);
    void Load3dSwitches();

    CPropertyChannel& channel_;
    CDriverIdentity& identity_;
    DWORD speakerConfiguration_ = 0;
    DWORD directSoundConfiguration_ = 0;
    DWORD speakerType_ = 0;
    DWORD speakerGeometry_ = 0;
    int sensaura3D_ = 0;
    int stereoExpansion_ = 0;
    int splashScreen_ = 0;
    int macroFx_ = 0;
    int mp3Acceleration_ = 0;
    int reverb_ = 0;
};
