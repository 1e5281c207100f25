#pragma once
// The legacy driver's graphic equalizer: 2, 5 or 10 bands with their gains,
// centre frequencies and bandwidths, and named profiles (the EQ page's
// presets), kept under the Equalization key of the driver's Algorithms key and
// sent band by band to the message device.
//
// Layout: Equalization "Enabled"; its subkey "48000" (the sample rate)
// "CurrentNoOfBands", "MaxNoOfBands"; below that "2-Bands", "5-Bands" or
// "10-Bands" with "CurrentProfile" and one subkey per profile holding
// "Gain<n>", "Frequency<n>" and "Bandwidth<n>" per band.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/legacy/LegacyChannel.h"

class CLegacyEqualizerStore {
public:
    static constexpr int kMaxBands = 10;
    static constexpr DWORD kSampleRate = 48000;
    // Profile names are subkey names of at most this many characters.
    static constexpr size_t kMaxProfileName = 99;
    static const DWORD kDefaultFrequencies[kMaxBands];
    static const DWORD kDefaultBandwidths[kMaxBands];

    explicit CLegacyEqualizerStore(CLegacyChannel& channel) : channel_(channel) {}

    // Reads "Enabled" into the switch and returns it.
    int GetEqEnabled();
    // Stores and sends the switch and writes "Enabled"; switching off saves
    // the working bands to the current profile. Every band is sent again.
    void SetEqEnabled(int flag);
    // The gain of a band; 0 outside the bands.
    int GetBandGain(int band) const;
    // Sends one band; the gain is kept unless the driver refuses (false).
    bool SetBand(int band, int count, int gain, int frequency, int bandwidth);

    // A null name loads the current profile ("CurrentProfile", else
    // "Default"). False when the profile's key cannot be opened: the bands
    // then hold the default table with no gain.
    bool LoadEqPreset(const char* name);
    // Saves the working bands under the name (null: the current profile),
    // creating its key.
    bool SaveEqPreset(const char* name);
    // Deletes a profile (null: the current one) while more than one exists;
    // when the current one goes, the first remaining one is loaded.
    bool DeleteEqPreset(const char* name);
    int GetEqPresetCount() const { return static_cast<int>(profiles_.size()); }
    // "" outside the list.
    std::string GetEqPresetName(int index) const;

    int Enabled() const { return enabled_; }
    int MaxBands() const { return maxBands_; }
    int BandCount() const { return bandCount_; }
    int Frequency(int band) const;
    int Bandwidth(int band) const;
    const std::string& CurrentProfile() const { return currentProfile_; }
    // "2-Bands", "5-Bands" or "10-Bands" for a count (any other count is 2).
    static const char* BandCountKeyName(int count);

private:
    void RebuildProfileList();
    bool HasProfile(const std::string& name) const;
    void SendAllBands();
    std::string RateKey() const;
    std::string BandCountKey() const;

    CLegacyChannel& channel_;
    int enabled_ = 0;
    int maxBands_ = kMaxBands;
    int bandCount_ = kMaxBands;
    std::vector<int> gains_;
    std::vector<int> frequencies_;
    std::vector<int> bandwidths_;
    std::vector<std::string> profiles_;
    std::string currentProfile_ = "Default";
};
