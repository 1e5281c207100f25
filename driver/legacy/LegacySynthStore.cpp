/*
 * Keeps the wavetable synthesizer's voice counts and sample set in the registry and in the driver.
 * A hardware probe through the engine device chooses the selector for every voice get and set and
 * gates the reading of the sample set values. Values missing from the registry are written back as
 * defaults through WordOrWrite. Setters clamp their input and write the registry; the resident
 * image and hardware voices also go to the driver, and a custom set the driver cannot reload falls
 * back to the default set.
 */
#include "driver/legacy/LegacySynthStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "driver/SettingValue.h"
#include "driver/legacy/LegacyKeys.h"
#include "framework/MessageBox.h"
#include "framework/ResourceChain.h"

namespace {

constexpr char kSampleSetErrorEnglish[] = "Error opening Sample Set!";
constexpr DWORD kSynthBlockSize = 20;

int Flag(DWORD value) { return value != 0 ? 1 : 0; }

// The stored word, or `fallback`, which is then written as the value.
DWORD WordOrWrite(CRegistryKey& key, const char* name, DWORD fallback) {
    DWORD value = fallback;
    if (!ReadSettingWord(key, name, &value)) {
        // Reset so a failed read returns exactly the fallback, which is also stored for the next
        // load.
        value = fallback;
        key.SetDWORD(name, fallback);
    }
    return value;
}

}  // namespace

bool CLegacySynthStore::ProbeHardware() {
    DWORD block[5] = {kSynthBlockSize, legacy::kSynthProbeSelector, 0, 0, 0};
    // Any answer other than done counts as no hardware, so Selector picks the software selector.
    hardwarePresent_ = channel_.Engine(legacy::kEngineSynthProbe, block, sizeof block).Done() ? 1 : 0;
    return hardwarePresent_ != 0;
}

DWORD CLegacySynthStore::Selector() const {
    return hardwarePresent_ ? legacy::kSynthSelectorHardware : legacy::kSynthSelectorSoftware;
}

void CLegacySynthStore::LoadSynthSettings() {
    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    if (ProbeHardware()) {
        char path[kMaxSetFileLength + 1] = {};
        // A path beyond the field counts as none: cut short, it would name another file.
        if (ReadSettingText(wavetable, "OverrideSetL", path, sizeof path)) {
            overrideSet_ = path;
            // The flag is read only when a custom path exists; a missing one defaults to 1 and is
            // written.
            useDefaultSet_ = Flag(WordOrWrite(wavetable, "UseDefaultSet", 1));
        } else {
            overrideSet_.clear();
            useDefaultSet_ = 1;
            wavetable.SetDWORD("UseDefaultSet", 1);
        }
        // Without a custom file only the default set can play.
        if (overrideSet_.empty() && useDefaultSet_) wavetable.SetDWORD("UseDefaultSet", 1);
        // Worked: no path and UseDefaultSet 0 in the registry ends as 1 in memory and in the
        // registry.
        if (overrideSet_.empty() && !useDefaultSet_) {
            useDefaultSet_ = 1;
            wavetable.SetDWORD("UseDefaultSet", 1);
        }
        staticImage_ = Flag(WordOrWrite(wavetable, "StaticImage", 0));
        sampleSetId_ = ReadSettingWordOr(wavetable, "SampleSetID", 0);
    }

    DWORD voices[5] = {kSynthBlockSize, Selector(), 0, 0, 0};
    if (channel_.Engine(legacy::kEngineSynthGet, voices, sizeof voices).Done()) {
        // The driver's words, kept within the range the page can show.
        hwMinimum_ = static_cast<int>(std::min<DWORD>(voices[3], kHwMaximum));
        hwVoices_ = static_cast<int>(std::min<DWORD>(voices[4], kHwMaximum));
    } else {
        hwMinimum_ = kHwMinimumFallback;
        hwVoices_ = kHwVoicesFallback;
    }

    swVoices_ = static_cast<int>(WordOrWrite(wavetable, "SoftVoices", kSwMaximum));
    const DWORD maxSoft = ReadSettingWordOr(MachineKey(legacy_keys::kControlPanel), "MaxSoft", 0);
    if (maxSoft == 0) {
        swMaximum_ = kSwMaximum;
    } else {
        const DWORD limited = std::min<DWORD>(std::max<DWORD>(maxSoft, kSwMinimum), kSwMaximum);
        // Worked: MaxSoft 100 rounds down to 96; 10 rises to 16; 300 is cut to 256; 0 or missing
        // means 256.
        swMaximum_ = static_cast<int>(limited - limited % 8);
    }
    // Disabled (0) and unlimited (976) are choices of their own, not counts.
    if (swVoices_ != 0 && swVoices_ != kUnlimitedSwVoices && swVoices_ > swMaximum_) swVoices_ = swMaximum_;

    const DWORD method = WordOrWrite(wavetable, "VoiceAllocationMethod", 0);
    // A stored 2 or more reads as 0 in memory, while the registry keeps its value.
    voiceAllocation_ = method <= 1 ? static_cast<int>(method) : 0;
}

void CLegacySynthStore::GetHwVoiceRange(int* minimum, int* maximum) const {
    if (minimum != nullptr) *minimum = hwMinimum_;
    if (maximum != nullptr) *maximum = kHwMaximum;
}

void CLegacySynthStore::SetHwVoices(int count) {
    // Worked with minimum 16: 8 becomes 16, 60 becomes 48 and 0 stays 0. The probe runs again so
    // the block uses the selector for the hardware as it is now.
    hwVoices_ = count == 0 ? 0 : std::min(std::max(count, hwMinimum_), static_cast<int>(kHwMaximum));
    ProbeHardware();
    DWORD block[5] = {kSynthBlockSize, Selector(), 0, static_cast<DWORD>(hwMinimum_), static_cast<DWORD>(hwVoices_)};
    channel_.Engine(legacy::kEngineSynthSet, block, sizeof block);
}

void CLegacySynthStore::GetSwVoiceRange(int* minimum, int* maximum) const {
    if (minimum != nullptr) *minimum = kSwMinimum;
    if (maximum != nullptr) *maximum = swMaximum_;
}

void CLegacySynthStore::SetSwVoices(int count) {
    // Worked with maximum 96: 8 becomes 16 and 500 becomes 96.
    if (count == 0 || count == kUnlimitedSwVoices)
        swVoices_ = count;
    else
        swVoices_ = std::min(std::max(count, static_cast<int>(kSwMinimum)), swMaximum_);
    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    wavetable.SetDWORD("SoftVoices", static_cast<DWORD>(swVoices_));
}

void CLegacySynthStore::SetVoiceAllocation(int method) {
    if (method != 0 && method != 1) return;
    voiceAllocation_ = method;
    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    wavetable.SetDWORD("VoiceAllocationMethod", static_cast<DWORD>(method));
}

void CLegacySynthStore::SetSampleSetResident(int flag) {
    const int value = flag != 0 ? 1 : 0;
    if (value == staticImage_) return;
    staticImage_ = value;
    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    wavetable.SetDWORD("StaticImage", static_cast<DWORD>(value));
    // The registry is written before the message, and the driver's answer is not checked.
    channel_.Message(legacy::kSampleImage, static_cast<DWORD>(value));
}

void CLegacySynthStore::ReloadSampleImage() {
    // Out of the current state and back into it: the driver loads the set anew.
    if (channel_.Message(legacy::kSampleImage, static_cast<DWORD>(1 - staticImage_)).Done())
        channel_.Message(legacy::kSampleImage, static_cast<DWORD>(staticImage_));
}

void CLegacySynthStore::SetUseDefaultSet(int flag) {
    useDefaultSet_ = overrideSet_.empty() ? 1 : (flag != 0 ? 1 : 0);
    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    wavetable.SetDWORD("UseDefaultSet", static_cast<DWORD>(useDefaultSet_));
    ReloadSampleImage();
}

bool CLegacySynthStore::SetCustomSetFile(const char* path) {
    if (path == nullptr || *path == '\0') return false;
    // Reading at most one past the limit finds an over-long path without scanning it all: 256
    // characters or more are refused.
    const size_t length = strnlen(path, kMaxSetFileLength + 1);
    if (length > kMaxSetFileLength) return false;
    std::string lower(path, length);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lower-case path is kept in memory before either write and stays there even when the
    // writes fail.
    overrideSet_ = lower;

    // The short form where the file system gives one; the path as it is otherwise.
    char shortPath[MAX_PATH] = {};
    const DWORD shortLength = GetShortPathNameA(lower.c_str(), shortPath, sizeof shortPath);
    // A result of 0 is a failure and one of the buffer's size or more is the size needed, so both
    // fall back to the long path.
    const std::string shortForm = shortLength > 0 && shortLength < sizeof shortPath ? shortPath : lower;

    CRegistryKey wavetable = MachineKey(legacy_keys::kWaveTable);
    const bool written = wavetable.SetString("OverrideSetL", lower.c_str()) &&
                         wavetable.SetString("OverrideSet", shortForm.c_str());
    // The short value is written only after the long one succeeds; on a failed write the default
    // set is forced and true is still returned.
    if (!written) {
        if (!useDefaultSet_) SetUseDefaultSet(1);
        return true;
    }
    // The driver reloads only a resident custom set; with the default set or a non-resident image
    // nothing is sent.
    if (!useDefaultSet_ && staticImage_) {
        const bool unloaded = !channel_.Message(legacy::kSampleImage, 0).Refused();
        const bool loaded = !channel_.Message(legacy::kSampleImage, static_cast<DWORD>(staticImage_)).Refused();
        if (!unloaded || !loaded) {
            const std::string text = fw::Resources().HasText(kSampleSetErrorText)
                                         ? fw::Resources().Text(kSampleSetErrorText)
                                         : std::string(kSampleSetErrorEnglish);
            fw::ShowMessageBox(nullptr, text, "", MB_OK);
            // Runs while overrideSet_ still holds the path, so the flag is stored as 1 and the
            // image reloaded before both path values and the path are removed.
            SetUseDefaultSet(1);
            wavetable.DeleteValue("OverrideSet");
            wavetable.DeleteValue("OverrideSetL");
            overrideSet_.clear();
        }
    }
    return true;
}
