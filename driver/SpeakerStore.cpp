/*
 * Loads the speaker configuration word, normalizes it to what the card can drive, and keeps it in
 * step across the Basics key, the control-panel key, DirectSound's keys below the driver key and
 * the driver. The word packs the geometry in bits 16 to 23 above a code in the low byte;
 * SetConfiguration builds both configuration words from these, together with the speaker type.
 * LoadSpeakerSettings must run first, because it registers the driver key and runs the capability
 * query that later SixChannel and Quad checks read through the identity. It also loads the 3D
 * switches, which the setters then write back one value at a time.
 */
#include "driver/SpeakerStore.h"

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {

constexpr char kSpeakerConfiguration[] = "Speaker Configuration";
constexpr char kSpeakerType[] = "Speaker Type";
constexpr char kSpeakerGeometry[] = "SpeakerGeometry";
constexpr char kDriverKey[] = "DriverKey";
constexpr char kSensaura3D[] = "EnableSensaura3D";
constexpr char kReverb[] = "EnableReverb";
constexpr char kMp3Acceleration[] = "EnableMP3Acceleration";
constexpr char kStereoExpansion[] = "EnableStereoExpansion";
constexpr char kSplashScreen[] = "SplashScreen";
constexpr char kMacroFx[] = "MacroFX";

constexpr DWORD kHeadphones = 1;
constexpr DWORD kQuad = 3;
constexpr DWORD kStereo = 4;
constexpr DWORD kSurround = 5;
constexpr DWORD kFivePointOne = 6;
constexpr DWORD kTypeHeadphones = 0;
constexpr DWORD kTypeStereo = 1;
constexpr DWORD kTypeQuad = 8;
constexpr DWORD kTypeFivePointOne = 10;
constexpr DWORD kGeometryWide = 20;  // DSSPEAKER_GEOMETRY_WIDE

// Used when Basics holds no configuration word.
constexpr DWORD kDefaultSpeakerConfiguration = kQuad;
// The driver key's path field: at most 255 characters.
constexpr size_t kDriverKeySize = 256;

}  // namespace

void CSpeakerStore::SetConfiguration(DWORD code, DWORD type) {
    // Geometry times 65536 fills bits 16 to 23; geometry 20 with code 4 gives 0x140004.
    speakerConfiguration_ = speakerGeometry_ * 65536 + code;
    directSoundConfiguration_ = speakerConfiguration_;
    speakerType_ = type;
}

void CSpeakerStore::LoadSpeakerSettings() {
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    const DWORD startup =
        ReadSettingWordOr(basics, kSpeakerConfiguration, kDefaultSpeakerConfiguration);
    // Registration, the acceleration reset and the capability query must come before
    // normalization, which reads the capability flags.
    identity_.RegisterDriverKey(identity_.OperatingSystemMajorVersion());
    identity_.ResetDirectSoundAcceleration(3);
    // The capabilities are not known yet: the driver gets the configuration code
    // it was last left with (quad when none is stored) rather than no code at
    // all; the definitive word follows once the capabilities are known.
    channel_.Command(SFCMD_SPEAKER_CONFIG, startup & 0xFF);
    identity_.QueryCapabilities();

    // Without a stored word the start-up default (quad) is normalized below.
    speakerConfiguration_ = ReadSettingWordOr(basics, kSpeakerConfiguration, startup);
    ReadSettingWord(basics, kSpeakerGeometry, &speakerGeometry_);
    char driverKey[kDriverKeySize];
    ReadSettingText(basics, kDriverKey, driverKey, sizeof driverKey);
    LoadDirectSoundConfiguration(driverKey);

    CRegistryKey controlPanel = MachineKey(settings_keys::kControlPanel);
    // The control-panel key gets the normalized word, not the stored one.
    controlPanel.SetDWORD(kSpeakerConfiguration, speakerConfiguration_);
    // This command sends the identity's instance and the full word, while the start-up command
    // sent only the code.
    channel_.Command(SFCMD_SPEAKER_CONFIG, identity_.Instance(), speakerConfiguration_);
    Load3dSwitches();
}

void CSpeakerStore::LoadDirectSoundConfiguration(const char* driverKey) {
    // Without a driver key no DirectSound key can be addressed: the Basics word
    // stands in for DirectSound's, is normalized all the same, and nothing is
    // written below a driver key (never below the root itself).
    CRegistryKey hardware = MachineKey(driverKey);
    const bool hasDriverKey = driverKey[0] != '\0';
    directSoundConfiguration_ = speakerConfiguration_;
    if (hasDriverKey)
        ReadSettingWord(hardware, kSpeakerConfiguration, &directSoundConfiguration_,
                        settings_keys::kDirectSoundSpeakerConfiguration);

    // The word is split into geometry and code; for example, 0x140004 gives geometry 20 and code
    // 4.
    speakerGeometry_ = directSoundConfiguration_ >> 16 & 0xFF;
    const DWORD code = directSoundConfiguration_ & 0xFF;
    const int sixChannel = identity_.SixChannel();
    const int quad = identity_.Quad();
    // The codes fall back in order. Code 5 or 6 becomes 5.1 when six-channel, else quad when
    // quad-capable. Codes that match nothing, such as 2 or 5 on a card with neither capability,
    // become stereo.
    if (code == kHeadphones) {
        SetConfiguration(kHeadphones, kTypeHeadphones);
    } else if ((code == kSurround || code == kFivePointOne) && sixChannel) {
        SetConfiguration(kFivePointOne, kTypeFivePointOne);
    } else if ((code == kQuad || code == kSurround || code == kFivePointOne) && quad) {
        SetConfiguration(kQuad, kTypeQuad);
    } else {
        // Stereo keeps a geometry read from the word and uses wide (20) only when that geometry is
        // 0.
        if (speakerGeometry_ == 0) speakerGeometry_ = kGeometryWide;
        SetConfiguration(kStereo, kTypeStereo);
    }

    if (!hasDriverKey) return;
    hardware.SetDWORD(kSpeakerConfiguration, directSoundConfiguration_,
                      settings_keys::kDirectSoundSpeakerConfiguration);
    // The speaker type is written after the DirectSound key and its Speaker Type subkey are
    // created.
    hardware.CreateKey("DirectSound");
    hardware.CreateKey(kSpeakerType, "DirectSound");
    hardware.SetDWORD(kSpeakerType, speakerType_, settings_keys::kDirectSoundSpeakerType);
}

void CSpeakerStore::SetSpeakerMode(int code) {
    if (code == int(kHeadphones)) {
        // Geometry is zeroed, so the headphones word is code alone, 0x1.
        speakerGeometry_ = 0;
        SetConfiguration(kHeadphones, kTypeHeadphones);
        ApplySpeakerConfiguration();
        return;
    }
    // A mode the card cannot drive is applied first and then replaced by the
    // next smaller one it can.
    bool fallThrough = false;
    if (code == int(kSurround) || code == int(kFivePointOne)) {
        speakerGeometry_ = 0;
        SetConfiguration(kFivePointOne, kTypeFivePointOne);
        // The 5.1 word is written and sent even to a card without six channels. The card that has
        // them gets it a second time; the others go on to quad.
        ApplySpeakerConfiguration();
        if (identity_.SixChannel()) {
            ApplySpeakerConfiguration();
            return;
        }
        fallThrough = true;
    }
    if (fallThrough || code == int(kQuad)) {
        speakerGeometry_ = 0;
        // Quad is applied only on a quad-capable card; otherwise stereo overwrites it, and because
        // geometry was zeroed, stereo takes wide.
        SetConfiguration(kQuad, kTypeQuad);
        if (identity_.Quad()) {
            ApplySpeakerConfiguration();
            return;
        }
    }
    // Code 4 and unknown codes, such as 2, reach here with the current geometry, replaced only
    // when it is 0.
    if (speakerGeometry_ == 0) speakerGeometry_ = kGeometryWide;
    SetConfiguration(kStereo, kTypeStereo);
    ApplySpeakerConfiguration();
}

void CSpeakerStore::ApplySpeakerConfiguration() {
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    char driverKey[kDriverKeySize];
    // Without a driver key nothing is written and the driver is not told.
    if (!ReadSettingText(basics, kDriverKey, driverKey, sizeof driverKey) || driverKey[0] == '\0')
        return;
    CRegistryKey hardware = MachineKey(driverKey);
    WriteSettingWord(hardware, kSpeakerConfiguration, directSoundConfiguration_,
                     settings_keys::kDirectSoundSpeakerConfiguration);
    WriteSettingWord(hardware, kSpeakerType, speakerType_, settings_keys::kDirectSoundSpeakerType);
    WriteSettingWord(basics, kSpeakerConfiguration, speakerConfiguration_);
    // The driver receives only the code byte.
    channel_.Command(SFCMD_SPEAKER_CONFIG, speakerConfiguration_ & 0xFF);
}

void CSpeakerStore::Load3dSwitches() {
    const CRegistryKey basics = MachineKey(settings_keys::kBasics);
    // Every switch defaults to 0 when missing.
    sensaura3D_ = int(ReadSettingWordOr(basics, kSensaura3D, 0));
    reverb_ = int(ReadSettingWordOr(basics, kReverb, 0));
    mp3Acceleration_ = int(ReadSettingWordOr(basics, kMp3Acceleration, 0));
    stereoExpansion_ = int(ReadSettingWordOr(basics, kStereoExpansion, 0));
    // The splash and MacroFX values are read from the Sensaura keys below HKEY_LOCAL_MACHINE.
    splashScreen_ = int(ReadSettingWordOr(MachineKey(settings_keys::kSensauraSettings), kSplashScreen, 0));
    macroFx_ = int(ReadSettingWordOr(MachineKey(settings_keys::kSensauraMacroFx), kMacroFx, 0));
}

void CSpeakerStore::SetReverb(int on) {
    reverb_ = on;
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    WriteSettingWord(basics, kReverb, DWORD(on));
}

void CSpeakerStore::SetMp3Acceleration(int on) {
    mp3Acceleration_ = on;
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    WriteSettingWord(basics, kMp3Acceleration, DWORD(on));
}

void CSpeakerStore::SetSensaura3D(int on) {
    sensaura3D_ = on;
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    WriteSettingWord(basics, kSensaura3D, DWORD(on));
}

void CSpeakerStore::SetMacroFx(int on) {
    macroFx_ = on;
    CRegistryKey key = MachineKey(settings_keys::kSensauraMacroFx);
    key.SetDWORD(kMacroFx, DWORD(on));
}

void CSpeakerStore::SetA3dSplash(int on) {
    splashScreen_ = on;
    CRegistryKey key = MachineKey(settings_keys::kSensauraSettings);
    key.SetDWORD(kSplashScreen, DWORD(on));
}

void CSpeakerStore::SetStereoExpansion(int on) {
    // An unchanged value sends no command.
    if (on == stereoExpansion_) return;
    // A refused switch leaves the field as the card still is, so that the
    // page shows the card's real state.
    if (!channel_.Command(on != 0 ? SFCMD_STEREO_EXPAND_ON : SFCMD_STEREO_EXPAND_OFF)) return;
    stereoExpansion_ = on;
    CRegistryKey basics = MachineKey(settings_keys::kBasics);
    WriteSettingWord(basics, kStereoExpansion, DWORD(on));
}
