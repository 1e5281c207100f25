/*
 * Serves the wavetable synthesizer over two generations of the driver's interface, chosen by a
 * probe at start-up. LoadSynthSettings probes, loads the sample-set choice only on the newer
 * interface, and then derives the hardware and software voice ranges and counts from the edition,
 * the driver and the WaveTable and control-panel keys. The setters clamp to those ranges, store
 * the values in the WaveTable key and, for the hardware limit and sample-set values, send commands
 * through the property channel. Sample-set changes the driver refuses are rolled back in both the
 * field and the registry.
 */
#include "driver/SynthStore.h"

#include <algorithm>
#include <cstring>

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {

constexpr char kSetFile[] = "OverrideSetFilename";
constexpr char kSetFileBeside[] = "OverrideSetFilename0";
constexpr char kOverrideDefaultSet[] = "OverrideDefaultSet";
constexpr char kStaticImage[] = "StaticImage";
constexpr char kHwVoices[] = "CurrentHWVoicesLimit";
constexpr char kSwVoices[] = "CurrentSWVoicesLimit";
constexpr char kVoiceAllocation[] = "VoiceAllocationMethod";
constexpr char kMaxSoft[] = "MaxSoft";

constexpr int kHwMinimum = 16;
constexpr int kHwMaximumSixChannel = 64;
constexpr int kHwMaximumBrava = 48;
constexpr int kOldInterfaceHwVoices = 24;
constexpr int kNewInterfaceHwVoices = 64;
constexpr int kSwMinimum = 16;
constexpr int kSwMaximum = 896;
constexpr int kDefaultSwVoices = 256;

}  // namespace

bool CSynthStore::SendSynth(DWORD code, SfSynthBlock& block) {
    // Size and zero are filled on every send, so callers set only subCode and values.
    block.size = sizeof block;
    block.zero = 0;
    return channel_.Send(code, &block, sizeof block);
}

bool CSynthStore::ProbeNewInterface() {
    // The newer interface is assumed when the driver accepts this probe.
    SfSynthBlock probe = {};
    probe.subCode = SFSYNTH_PROBE_NEW;
    return SendSynth(IOCTL_SF_SYNTH_PROBE, probe);
}

void CSynthStore::LoadSynthSettings(int sixChannel) {
    newInterface_ = ProbeNewInterface() ? 1 : 0;
    // With the older interface the driver keeps no sample-set values here: the
    // custom file stays empty, the default set in use, and the resident flag
    // starts at 0 (not resident) until the user or a preset file sets it.
    if (newInterface_) LoadSampleSet();
    LoadLimits(sixChannel);
}

void CSynthStore::LoadSampleSet() {
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    // A missing path forces the default set and stores an override of 0.
    if (!ReadSettingText(key, kSetFile, customSetFile_, sizeof customSetFile_)) {
        useDefaultSet_ = 1;
        WriteSettingWord(key, kOverrideDefaultSet, 0);
    }
    // The registry stores the inverse: an override of 0 means the default set, and anything else
    // means the custom file.
    useDefaultSet_ = ReadSettingWordOrWrite(key, kOverrideDefaultSet, 0) == 0 ? 1 : 0;
    // An override asking for a custom set with no file is corrected back to the default.
    if (customSetFile_[0] == '\0' && useDefaultSet_ == 0) {
        useDefaultSet_ = 1;
        WriteSettingWord(key, kOverrideDefaultSet, 0);
    }
    sampleSetResident_ = int(ReadSettingWordOrWrite(key, kStaticImage, 0));
}

void CSynthStore::LoadLimits(int sixChannel) {
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    hwMinimum_ = kHwMinimum;
    // Six-channel editions allow 64 hardware voices, others 48. The older interface is held at 48
    // and takes its minimum and current count from the driver, or 16 and 24 when it does not
    // answer.
    hwMaximum_ = sixChannel ? kHwMaximumSixChannel : kHwMaximumBrava;
    if (!newInterface_) {
        hwMaximum_ = kHwMaximumBrava;
        SfSynthBlock range = {};
        range.subCode = SFSYNTH_OLD;
        if (SendSynth(IOCTL_SF_SYNTH_GET, range)) {
            hwMinimum_ = int(range.value1);
            hwVoices_ = int(range.value2);
        } else {
            hwMinimum_ = kHwMinimum;
            hwVoices_ = kOldInterfaceHwVoices;
        }
    } else {
        hwVoices_ = int(ReadSettingWordOrWrite(key, kHwVoices, kNewInterfaceHwVoices));
    }
    // Missing values are written back with their defaults by these reads.
    swVoices_ = int(ReadSettingWordOrWrite(key, kSwVoices, kDefaultSwVoices));

    const DWORD maxSoft = ReadSettingWordOr(MachineKey(settings_keys::kControlPanel), kMaxSoft, 0);
    // A MaxSoft of 0 or none gives 896 and leaves the count as stored. Otherwise it is clamped to
    // 16 to 896 (1000 → 896, 8 → 16) and caps the count, so 512 with a MaxSoft of 300 becomes 300.
    if (maxSoft == 0) {
        swMaximum_ = kSwMaximum;
    } else {
        swMaximum_ = int(std::clamp<DWORD>(maxSoft, kSwMinimum, kSwMaximum));
        if (DWORD(swVoices_) > DWORD(swMaximum_)) swVoices_ = swMaximum_;
    }
    swMinimum_ = kSwMinimum;
    voiceAllocation_ = int(ReadSettingWordOrWrite(key, kVoiceAllocation, 0));
}

void CSynthStore::GetHwVoiceRange(int* minimum, int* maximum) const {
    *minimum = hwMinimum_;
    *maximum = hwMaximum_;
}

void CSynthStore::GetSwVoiceRange(int* minimum, int* maximum) const {
    *minimum = swMinimum_;
    *maximum = swMaximum_;
}

void CSynthStore::SetHwVoices(int count) {
    // With a range of 16 to 48, 10 becomes 16, 100 becomes 48, and 0 stays 0.
    hwVoices_ = count == 0 ? 0 : std::max(hwMinimum_, std::min(count, hwMaximum_));
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    WriteSettingWord(key, kHwVoices, DWORD(hwVoices_));
    SfSynthBlock limit = {};
    // The interface is probed again on each call rather than read from newInterface_; the send's
    // result is ignored.
    limit.subCode = ProbeNewInterface() ? SFSYNTH_SET_NEW : SFSYNTH_OLD;
    limit.value1 = DWORD(hwMinimum_);
    limit.value2 = DWORD(hwVoices_);
    SendSynth(IOCTL_SF_SYNTH_SET, limit);
}

void CSynthStore::SetSwVoices(int count) {
    // 0 and the unlimited value skip the clamp; with a maximum of 896, 900 becomes 896.
    if (count == 0 || count == kUnlimitedSwVoices)
        swVoices_ = count;
    else
        swVoices_ = std::max(swMinimum_, std::min(count, swMaximum_));
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    WriteSettingWord(key, kSwVoices, DWORD(swVoices_));
}

void CSynthStore::SetVoiceAllocation(int method) {
    if (method != 0 && method != 1) return;
    voiceAllocation_ = method;
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    WriteSettingWord(key, kVoiceAllocation, DWORD(method));
}

bool CSynthStore::SetSampleSetResident(int value) {
    if (value == sampleSetResident_) return true;
    const int previous = sampleSetResident_;
    sampleSetResident_ = value;
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    WriteSettingWord(key, kStaticImage, DWORD(value));
    if (channel_.Command(SFCMD_SAMPLE_RESIDENT, DWORD(value))) return true;
    // The driver keeps the set as it was: so do the field and its value.
    sampleSetResident_ = previous;
    WriteSettingWord(key, kStaticImage, DWORD(previous));
    return false;
}

bool CSynthStore::SetUseDefaultSet(int value) {
    const int previous = useDefaultSet_;
    // Without a custom file the default set is forced, whatever value asks.
    useDefaultSet_ = customSetFile_[0] == '\0' ? 1 : value;
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    WriteSettingWord(key, kOverrideDefaultSet, useDefaultSet_ == 0 ? 1 : 0);
    // Unloading and loading the set again makes the driver take the new choice.
    if (channel_.Command(SFCMD_SAMPLE_RESIDENT, DWORD(1 - sampleSetResident_))) {
        channel_.Command(SFCMD_SAMPLE_RESIDENT, DWORD(sampleSetResident_));
        return true;
    }
    // Not unloaded, so the driver goes on with the set it has: the choice
    // stays the previous one, here and in the value the driver reads.
    useDefaultSet_ = previous;
    WriteSettingWord(key, kOverrideDefaultSet, useDefaultSet_ == 0 ? 1 : 0);
    return false;
}

bool CSynthStore::SetCustomSetFile(const char* path) {
    // Checking up to 256 characters finds an over-long path: a 256-character path is refused, and
    // any accepted one fits the 256-byte buffer with its terminator.
    if (path == nullptr || strnlen(path, kMaxSetFileLength + 1) > kMaxSetFileLength) return false;
    std::strcpy(customSetFile_, path);
    CRegistryKey key = MachineKey(settings_keys::kWaveTable);
    // The same path is written under both value names.
    key.SetString(kSetFileBeside, customSetFile_);
    key.SetString(kSetFile, customSetFile_);
    return true;
}
