#pragma once
// The legacy driver's equalizer behind the EQ page's interface: no peak
// meters, and the page's "matches its preset" kept here, since the legacy
// store does not compare its bands with the profile they came from.
#include "pages/EqPageStore.h"
#include "pages/PageEq.h"

class CLegacyEqualizerStore;

namespace applet {

class CLegacyEqPageStore : public IEqPageStore {
public:
    explicit CLegacyEqPageStore(CLegacyEqualizerStore& store) : store_(store) {}

    // The applet's page: plain sliders from -10 to +10 (position = -gain,
    // tick every 5), no meters and no Restore, on the program's template.
    static const EqPageVariant& Variant();

    int GetEqEnabled() override;
    void SetEqEnabled(int on) override;
    int GetEqPeakMeters() override { return 0; }
    void SetEqPeakMeters(int) override {}
    int BandCount() const override;
    int GetBandGain(int band) const override;
    bool SetBandGain(int band, int gain) override;
    bool ReadBandLevels(DWORD*, int) override { return false; }
    int BandFrequency(int band) const override;
    int BandWidth(int band) const override;
    int GetEqPresetCount() const override;
    std::string GetEqPresetName(int index) const override;
    const std::string& CurrentPresetName() const override;
    bool LoadEqPreset(const char* name, bool apply) override;
    bool SaveEqPreset(const char* name) override;
    bool DeleteEqPreset(const char* name) override;
    bool MatchesEqPreset() const override { return matches_; }

private:
    CLegacyEqualizerStore& store_;
    bool matches_ = true;
};

}  // namespace applet
