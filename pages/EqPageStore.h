#pragma once
// What the EQ page asks of an equalizer store: the switches, the band gains,
// the band levels and the named presets. The program's page works on the
// card's driver store; another store (the applet's) plugs in here.
#include <windows.h>

#include <string>

class CEqualizerStore;

class IEqPageStore {
public:
    virtual ~IEqPageStore() = default;

    virtual int GetEqEnabled() = 0;
    virtual void SetEqEnabled(int on) = 0;
    virtual int GetEqPeakMeters() = 0;
    virtual void SetEqPeakMeters(int on) = 0;
    // Bands the store holds (the page shows ten; the others stay at 0).
    virtual int BandCount() const = 0;
    virtual int GetBandGain(int band) const = 0;
    virtual bool SetBandGain(int band, int gain) = 0;
    virtual bool ReadBandLevels(DWORD* levels, int count) = 0;
    // The band's centre frequency and bandwidth in Hz as the driver uses
    // them; 0 when the store has none.
    virtual int BandFrequency(int band) const = 0;
    virtual int BandWidth(int band) const = 0;

    virtual int GetEqPresetCount() const = 0;
    virtual std::string GetEqPresetName(int index) const = 0;
    virtual const std::string& CurrentPresetName() const = 0;
    // Null names mean the current preset (and, for a load, the working set's).
    virtual bool LoadEqPreset(const char* name, bool apply) = 0;
    virtual bool SaveEqPreset(const char* name) = 0;
    virtual bool DeleteEqPreset(const char* name) = 0;
    // True when the working set equals the preset it was last loaded from or saved to.
    virtual bool MatchesEqPreset() const = 0;
};

// The card driver's equalizer store behind the page's interface.
class CCardEqPageStore : public IEqPageStore {
public:
    explicit CCardEqPageStore(CEqualizerStore& store) : store_(store) {}

    int GetEqEnabled() override;
    void SetEqEnabled(int on) override;
    int GetEqPeakMeters() override;
    void SetEqPeakMeters(int on) override;
    int BandCount() const override;
    int GetBandGain(int band) const override;
    bool SetBandGain(int band, int gain) override;
    bool ReadBandLevels(DWORD* levels, int count) override;
    int BandFrequency(int band) const override;
    int BandWidth(int band) const override;
    int GetEqPresetCount() const override;
    std::string GetEqPresetName(int index) const override;
    const std::string& CurrentPresetName() const override;
    bool LoadEqPreset(const char* name, bool apply) override;
    bool SaveEqPreset(const char* name) override;
    bool DeleteEqPreset(const char* name) override;
    bool MatchesEqPreset() const override;

private:
    CEqualizerStore& store_;
};
