#pragma once
// The driver's graphic equalizer: the working band tables the driver reloads
// from the registry, the named presets beside them, and the enable and
// peak-meter switches.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/PropertyChannel.h"

class CEqualizerStore {
public:
    explicit CEqualizerStore(CPropertyChannel& channel);
    ~CEqualizerStore();
    CEqualizerStore(const CEqualizerStore&) = delete;
    CEqualizerStore& operator=(const CEqualizerStore&) = delete;

    // The working set: written to "CurrentSet", then the driver reloads it.
    bool ApplyEqualizer();
    // Bands outside the band count are refused (false, nothing written).
    bool SetBandGain(int band, int gain);
    int GetBandGain(int band) const;

    void SetEqEnabled(int on);
    int GetEqEnabled();
    void SetEqPeakMeters(int on);
    int GetEqPeakMeters();

    // Fills count words with the driver's band levels; false when count is not
    // the band count.
    bool ReadBandLevels(DWORD* levels, int count);

    int GetEqPresetCount() const { return static_cast<int>(presetNames_.size()); }
    // A copy, empty outside the list: callers hand it back to operations that
    // rebuild the list before they use the name.
    std::string GetEqPresetName(int index) const;
    bool ListEqPresets(const char* name = nullptr, bool* found = nullptr);

    bool SaveEqPreset(const char* name = nullptr);
    bool LoadEqPreset(const char* name, bool apply);
    bool DeleteEqPreset(const char* name = nullptr);
    bool MatchesEqPreset() const;

    const std::string& CurrentPresetName() const { return currentPresetName_; }
    int Enabled() const { return enabled_; }
    int PeakMetersEnabled() const { return peakMeters_; }
    int MaxBandCount() const { return maxBandCount_; }
    void SetMaxBandCount(int count) { maxBandCount_ = count; }
    int BandCount() const { return bandCount_; }
    bool HasTables() const { return !gains_.empty(); }
    const WORD* FrequencyTable() const { return HasTables() ? frequencies_.data() : nullptr; }
    const WORD* BandwidthTable() const { return HasTables() ? bandwidths_.data() : nullptr; }
    const signed char* GainTable() const { return HasTables() ? gains_.data() : nullptr; }
    void FreeTables();

private:
    std::string BandKeyPath();  // normalises the band count to 2, 5 or 10
    void WriteBandCount();
    void AllocateTables();
    void ReadTables(const char* subkey);
    void WriteTables(const char* subkey);

    CPropertyChannel& channel_;
    std::vector<std::string> presetNames_;
    std::string currentPresetName_;
    int enabled_ = 0;
    int peakMeters_ = 0;
    int maxBandCount_ = 10;
    int bandCount_ = 10;
    // Empty until the first load; sized for the band count as the driver's
    // tables are (one spare word per 16-bit table, two bytes per gain).
    std::vector<WORD> frequencies_;
    std::vector<WORD> bandwidths_;
    std::vector<signed char> gains_;
    std::unique_ptr<CLowBuffer> levelBuffer_;  // the band level words the driver fills
};
