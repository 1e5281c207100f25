#pragma once
// The wavetable synthesizer: hardware and software voice limits, voice
// allocation, and the DLS sample set (the driver's default set or a custom
// file, resident in memory or not), kept in the driver's WaveTable key. Two
// generations of the driver's synthesizer interface are served.
#include <windows.h>

#include "driver/PropertyChannel.h"

class CSynthStore {
public:
    // Longest custom set path, terminator excluded. A longer path is refused
    // whole, when set (nothing changes) and when read back at start-up (as if
    // missing): cut short, it would name another file.
    static constexpr size_t kMaxSetFileLength = 255;
    // The software voice limit that means unlimited.
    static constexpr int kUnlimitedSwVoices = 976;

    explicit CSynthStore(CPropertyChannel& channel) : channel_(channel) {}

    // The start-up loader. The edition bounds the hardware voices: sixChannel
    // is the product flag of the capability query, which must have run.
    void LoadSynthSettings(int sixChannel);

    void GetHwVoiceRange(int* minimum, int* maximum) const;
    void GetSwVoiceRange(int* minimum, int* maximum) const;
    // Clamps a count other than 0 (disabled) to the hardware range and sends
    // it to the driver, even when unchanged.
    void SetHwVoices(int count);
    // Clamps a count other than 0 and unlimited to the software range.
    void SetSwVoices(int count);
    // 0 dynamic, 1 DLS; other methods are ignored.
    void SetVoiceAllocation(int method);
    // False, and the flag as it was, when the driver refuses.
    bool SetSampleSetResident(int value);
    // Chooses the default set (1) or the custom set (0; only with a custom
    // file) and makes the driver reload the sample set. False, and the
    // previous choice kept, when the driver refuses to unload the set.
    bool SetUseDefaultSet(int value);
    // Stores the custom set path; false (nothing changed) for a path that does
    // not fit. Does not make the driver reload.
    bool SetCustomSetFile(const char* path);

    int NewSynthInterface() const { return newInterface_; }
    int VoiceAllocation() const { return voiceAllocation_; }
    int UseDefaultSet() const { return useDefaultSet_; }
    int SampleSetResident() const { return sampleSetResident_; }
    const char* CustomSetFile() const { return customSetFile_; }
    int HwVoices() const { return hwVoices_; }
    int HwMinimum() const { return hwMinimum_; }
    int HwMaximum() const { return hwMaximum_; }
    int SwVoices() const { return swVoices_; }
    int SwMaximum() const { return swMaximum_; }
    int SwMinimum() const { return swMinimum_; }

private:
    // Probes for the newer interface: true when the driver answers.
    bool ProbeNewInterface();
    // Sends a synthesizer block; the driver may answer into its values.
    bool SendSynth(DWORD code, SfSynthBlock& block);
    void LoadSampleSet();
    void LoadLimits(int sixChannel);

    CPropertyChannel& channel_;
    int newInterface_ = 0;
    int voiceAllocation_ = 0;
    int useDefaultSet_ = 1;
    int sampleSetResident_ = 0;
    char customSetFile_[kMaxSetFileLength + 1] = {};
    int hwVoices_ = 0;
    int hwMinimum_ = 0;
    int hwMaximum_ = 0;
    int swVoices_ = 0;
    int swMaximum_ = 0;
    int swMinimum_ = 0;
};
