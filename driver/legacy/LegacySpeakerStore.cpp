/*
 * Keeps the card's speaker mode and 3D options in step across the registry, the driver and the
 * card's mixer. LoadSpeakerSettings is the start-up path: it asks the engine device for the
 * driver's instance, reads and normalizes the configuration word, writes it back, sends it with
 * that instance, sets the mixer switches from the derived flags and then reads the 3D options. The
 * three speaker setters share SetMode, which rewrites the same registry values and then the mixer
 * switches. The 3D setters store a 0-or-1 flag and write its registry value; only stereo
 * enhancement asks the driver first.
 */
#include "driver/legacy/LegacySpeakerStore.h"

#include <cstring>
#include <string>

#include "driver/SettingValue.h"
#include "driver/legacy/LegacyKeys.h"
#include "driver/legacy/LegacyRegistry.h"

namespace {

constexpr DWORD kInstanceMagic = 400;
constexpr DWORD kCapsMagic = 60;
constexpr DWORD kSensauraOn = 3;

// Folds any nonzero word to 1, so a stored 3 reads back as a plain on flag.
DWORD Flag(int value) { return value != 0 ? 1 : 0; }

// A non-negative info result counts as present; SetMode writes nothing to the registry or the
// driver without the panel key.
bool KeyExists(const std::string& path) { return MachineKey(path).QueryInfo(0) >= 0; }

}  // namespace

CLegacySpeakerStore::CLegacySpeakerStore(CLegacyChannel& channel, IMixerApi& mixerApi)
    : channel_(channel), mixerApi_(mixerApi) {}

void CLegacySpeakerStore::LoadSpeakerSettings() {
    QueryDriver();
    LoadConfiguration();
    // Must follow QueryDriver and LoadConfiguration: it carries the instance just read (still 0 if
    // the driver never answered) and the normalized word.
    channel_.Message(legacy::kSpeakerConfig, instance_, configuration_);
    // The switch flags are derived in LoadConfiguration, so this call must come after it.
    SetMixerSpeakerSwitches(headphones_, quad_);
    Load3dOptions();
}

void CLegacySpeakerStore::QueryDriver() {
    // The answer words are the driver's to fill; they go out as zeros.
    DWORD instance[3] = {kInstanceMagic, 0, 0};
    // If the instance query is not done, instance_ keeps its earlier value and the caps query is
    // skipped.
    if (!channel_.Engine(legacy::kEngineInstance, instance, sizeof instance).Done()) return;
    instance_ = instance[2];
    DWORD caps[7] = {kCapsMagic, instance_, 0, 0, 0, 0, 0};
    // Only the instance is used: the applet always offers four speakers and never six.
    channel_.Engine(legacy::kEngineCaps, caps, sizeof caps);
}

void CLegacySpeakerStore::LoadConfiguration() {
    CRegistryKey panel = MachineKey(legacy_keys::kControlPanel);
    // The panel's word is the fallback; a readable value under the device's DirectSound key
    // replaces it, and 0 when both are missing ends as stereo.
    DWORD value = ReadSettingWordOr(panel, "Speaker Configuration", 0);
    char devNode[kMaxDevNodeLength + 1] = {};
    devNode_.clear();
    // An unreadable or empty DevNode leaves devNode_ empty, which skips every DirectSound key
    // below.
    if (ReadSettingText(panel, "DevNode", devNode, sizeof devNode) && devNode[0] != '\0') devNode_ = devNode;

    const std::string configurationKey = devNode_ + legacy_keys::kDirectSoundSpeakerConfiguration;
    if (!devNode_.empty()) ReadSettingWord(MachineKey(configurationKey), "Speaker Configuration", &value);

    // Worked: 0x00050003 gives geometry 5 and quad, 0x00020005 becomes 0x00020003 quad, and
    // 0x00000002 falls to 0x00000004 stereo; bits 8 to 15 and 24 to 31 are dropped in every case.
    geometry_ = static_cast<BYTE>((value >> 16) & 0xFF);
    switch (value & 0xFF) {
    case kCodeHeadphones:
        configuration_ = (static_cast<DWORD>(geometry_) << 16) + kCodeHeadphones;
        type_ = kTypeHeadphones;
        break;
    case kCodeQuad:
    case 5:  // surround: the card's nearest is four speakers
        configuration_ = (static_cast<DWORD>(geometry_) << 16) + kCodeQuad;
        type_ = kTypeQuad;
        break;
    default:
        configuration_ = (value & 0xFF0000) | kCodeStereo;
        type_ = kTypeStereo;
        break;
    }
    headphones_ = type_ == kTypeHeadphones ? 1 : 0;
    quad_ = type_ == kTypeQuad ? 1 : 0;
    directSoundConfiguration_ = configuration_;

    if (!devNode_.empty()) {
        // Writing creates the DirectSound subkeys where the installation left none.
        CRegistryKey configuration = MachineKey(configurationKey);
        configuration.SetDWORD("Speaker Configuration", configuration_);
        CRegistryKey type = MachineKey(devNode_ + legacy_keys::kDirectSoundSpeakerType);
        type.SetDWORD("Speaker Type", type_);
    }
    // The panel key is rewritten with the normalized word, so an unrecognized mode is stored as
    // stereo from then on.
    panel.SetDWORD("Speaker Configuration", configuration_);
}

void CLegacySpeakerStore::Load3dOptions() {
    CRegistryKey dsound = MachineKey(legacy_keys::kDSound);
    // Only a stored 1 disables acceleration; any other number leaves it enabled.
    accelerationDisabled_ = ReadSettingWordOr(dsound, "DisableAcceleration", 0) == 1 ? 1 : 0;
    if (accelerationDisabled_) {
        dsound.SetDWORD("EnableSensaura", 0);
        sensaura_ = 0;
    } else {
        // A missing 3D value reads as on, and the stored on value 3 folds to 1.
        sensaura_ = static_cast<int>(Flag(static_cast<int>(ReadSettingWordOr(dsound, "EnableSensaura", 1))));
    }
    stereoEnhancement_ =
        static_cast<int>(Flag(static_cast<int>(ReadSettingWordOr(MachineKey(legacy_keys::kNarsilization), "Enabled", 0))));

    legacy::EnsureKeyPath(HKEY_LOCAL_MACHINE, legacy_keys::kA3d);
    a3dSplash_ = legacy::ReadFlag(MachineKey(legacy_keys::kA3d), "SplashScreen", 0);

    legacy::EnsureKeyPath(HKEY_CURRENT_USER, legacy_keys::kSensauraMacroFx);
    macroFx_ = legacy::ReadFlag(legacy::UserKey(legacy_keys::kSensauraMacroFx), "MacroFX", 0);
}

void CLegacySpeakerStore::SetMode(DWORD code, DWORD type) {
    // The code's byte and bits 8 to 15 stay; the geometry goes with the mode.
    configuration_ = (configuration_ & 0xFF00) | code;
    geometry_ = 0;
    type_ = type;
    headphones_ = type == kTypeHeadphones ? 1 : 0;
    quad_ = type == kTypeQuad ? 1 : 0;
    if (KeyExists(legacy_keys::kControlPanel)) {
        directSoundConfiguration_ = configuration_;
        if (!devNode_.empty()) {
            CRegistryKey configuration = MachineKey(devNode_ + legacy_keys::kDirectSoundSpeakerConfiguration);
            configuration.SetDWORD("Speaker Configuration", configuration_);
            CRegistryKey speakerType = MachineKey(devNode_ + legacy_keys::kDirectSoundSpeakerType);
            speakerType.SetDWORD("Speaker Type", type_);
        }
        CRegistryKey panel = MachineKey(legacy_keys::kControlPanel);
        panel.SetDWORD("Speaker Configuration", configuration_);
        // Sent with 0 where the loader passes the instance.
        channel_.Message(legacy::kSpeakerConfig, 0, configuration_);
    }
    // The mixer switches follow the mode even when the panel key is missing and nothing was
    // written.
    SetMixerSpeakerSwitches(headphones_, quad_);
}

void CLegacySpeakerStore::SetSpeakerHeadphones() { SetMode(kCodeHeadphones, kTypeHeadphones); }

void CLegacySpeakerStore::SetSpeakerQuad() { SetMode(kCodeQuad, kTypeQuad); }

void CLegacySpeakerStore::SetSpeakerStereo() { SetMode(kCodeStereo, kTypeStereo); }

bool CLegacySpeakerStore::SetMixerSpeakerSwitches(int headphones, int quad) {
    const UINT count = mixerApi_.GetNumDevs();
    // Counts down from the last device, so when several names match, the highest-numbered one gets
    // the switches and the loop stops there.
    for (UINT index = count; index-- > 0;) {
        HMIXER mixer = nullptr;
        if (mixerApi_.Open(&mixer, index, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) continue;
        MIXERCAPSA caps{};
        // The name is bounded by the field's size before the search, so a name filling the whole
        // field without a terminator is still handled.
        const bool matches = mixerApi_.GetDevCaps(index, &caps, sizeof caps) == MMSYSERR_NOERROR &&
                             std::strstr(std::string(caps.szPname, strnlen(caps.szPname, sizeof caps.szPname)).c_str(),
                                         kMixerNamePart) != nullptr;
        if (matches) {
            const DWORD values[2][2] = {{kQuadSwitchId, Flag(quad)}, {kHeadphoneSwitchId, Flag(headphones)}};
            for (const auto& pair : values) {
                MIXERCONTROLDETAILS_UNSIGNED value{pair[1]};
                MIXERCONTROLDETAILS details{};
                details.cbStruct = sizeof details;
                details.dwControlID = pair[0];
                details.cChannels = 1;
                details.cbDetails = sizeof value;
                details.paDetails = &value;
                // Each set's result goes unchecked; a matching mixer returns true even if a switch
                // did not change.
                mixerApi_.SetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer), &details,
                                            MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
            }
        }
        mixerApi_.Close(mixer);
        if (matches) return true;
    }
    return false;
}

void CLegacySpeakerStore::WriteSensaura() {
    CRegistryKey dsound = MachineKey(legacy_keys::kDSound);
    // The on value is 3 and is written only while acceleration is enabled; SetAccelerationDisabled
    // leaves sensaura_ as it is, so enabling acceleration again restores the stored choice.
    dsound.SetDWORD("EnableSensaura", sensaura_ != 0 && accelerationDisabled_ == 0 ? kSensauraOn : 0);
}

void CLegacySpeakerStore::SetSensaura3D(int flag) {
    sensaura_ = static_cast<int>(Flag(flag));
    WriteSensaura();
}

void CLegacySpeakerStore::RewriteAcceleration() {
    CRegistryKey dsound = MachineKey(legacy_keys::kDSound);
    dsound.SetDWORD("DisableAcceleration", static_cast<DWORD>(accelerationDisabled_));
    WriteSensaura();
}

void CLegacySpeakerStore::SetAccelerationDisabled(int flag) {
    accelerationDisabled_ = static_cast<int>(Flag(flag));
    RewriteAcceleration();
}

void CLegacySpeakerStore::SetStereoEnhancement(int flag) {
    const int value = static_cast<int>(Flag(flag));
    if (value == stereoEnhancement_) return;
    // A refused message leaves the flag and the registry as they were; otherwise the new state is
    // stored.
    if (channel_.Message(value ? legacy::kStereoEnhanceOn : legacy::kStereoEnhanceOff).Refused()) return;
    stereoEnhancement_ = value;
    CRegistryKey narsilization = MachineKey(legacy_keys::kNarsilization);
    narsilization.SetDWORD("Enabled", static_cast<DWORD>(value));
}

void CLegacySpeakerStore::SetA3dSplash(int flag) {
    a3dSplash_ = static_cast<int>(Flag(flag));
    CRegistryKey a3d = MachineKey(legacy_keys::kA3d);
    a3d.SetDWORD("SplashScreen", static_cast<DWORD>(a3dSplash_));
}

void CLegacySpeakerStore::SetMacroFx(int flag) {
    macroFx_ = static_cast<int>(Flag(flag));
    CRegistryKey sensaura = legacy::UserKey(legacy_keys::kSensauraMacroFx);
    sensaura.SetDWORD("MacroFX", static_cast<DWORD>(macroFx_));
}
