#pragma once
// The legacy driver's wavetable synthesizer: hardware voices (through the
// engine device), software voices, voice allocation and the DLS sample set
// (the driver's default set or a custom file, resident in memory or not),
// kept under the WaveTable key of the driver's Algorithms key.
#include <windows.h>

#include <string>

#include "driver/legacy/LegacyChannel.h"

class CLegacySynthStore {
public:
    static constexpr int kHwMaximum = 48;
    static constexpr int kHwMinimumFallback = 16;
    static constexpr int kHwVoicesFallback = 24;
    static constexpr int kSwMinimum = 16;
    static constexpr int kSwMaximum = 256;
    static constexpr int kUnlimitedSwVoices = 976;
    // Longest custom set path, terminator excluded. A longer one is refused
    // whole: cut short, it would name another file.
    static constexpr size_t kMaxSetFileLength = 255;
    // The message shown when the driver cannot load the custom set.
    static constexpr UINT kSampleSetErrorText = 4109;

    explicit CLegacySynthStore(CLegacyChannel& channel) : channel_(channel) {}

    void LoadSynthSettings();
    void GetHwVoiceRange(int* minimum, int* maximum) const;
    // 0 is kept as it is; other counts are limited to the hardware range. Sent.
    void SetHwVoices(int count);
    void GetSwVoiceRange(int* minimum, int* maximum) const;
    // 0 and 976 (unlimited) are kept; other counts limited to 16 .. maximum.
    void SetSwVoices(int count);
    // 0 or 1; other methods change nothing.
    void SetVoiceAllocation(int method);
    // Only on change: written and sent.
    void SetSampleSetResident(int flag);
    // Without a custom path the default set is forced. The driver reloads
    // the sample image.
    void SetUseDefaultSet(int flag);
    // Keeps the path in lower case and its short form; a set the driver
    // cannot load shows the error and falls back to the default set. False
    // (nothing changed) for an empty path or one longer than the limit.
    bool SetCustomSetFile(const char* path);

    int HardwarePresent() const { return hardwarePresent_; }
    int UseDefaultSet() const { return useDefaultSet_; }
    int SampleSetResident() const { return staticImage_; }
    DWORD SampleSetId() const { return sampleSetId_; }
    const std::string& CustomSetFile() const { return overrideSet_; }
    int HwVoices() const { return hwVoices_; }
    int HwMinimum() const { return hwMinimum_; }
    int HwMaximum() const { return kHwMaximum; }
    int SwVoices() const { return swVoices_; }
    int SwMinimum() const { return kSwMinimum; }
    int SwMaximum() const { return swMaximum_; }
    int VoiceAllocation() const { return voiceAllocation_; }

private:
    bool ProbeHardware();
    DWORD Selector() const;
    void ReloadSampleImage();

    CLegacyChannel& channel_;
    int hardwarePresent_ = 0;
    int useDefaultSet_ = 1;
    int staticImage_ = 0;
    DWORD sampleSetId_ = 0;
    std::string overrideSet_;
    int hwVoices_ = kHwVoicesFallback;
    int hwMinimum_ = kHwMinimumFallback;
    int swVoices_ = kSwMaximum;
    int swMaximum_ = kSwMaximum;
    int voiceAllocation_ = 0;
};
