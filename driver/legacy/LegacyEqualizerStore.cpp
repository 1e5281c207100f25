/*
 * Keeps the equalizer's working bands, its on/off switch and its profile list in memory, mirrors
 * them to the registry and sends bands through the shared channel to the message device.
 * LoadEqPreset fills the bands: it reads the band count and maximum under the 48000 key, resets
 * gains, frequencies and bandwidths to the default table, then overlays the chosen profile's
 * values. Until it has run, the band vectors are empty, so SendAllBands sends nothing and
 * SaveEqPreset fails. Each profile lookup first rebuilds the list from the subkeys of the current
 * band-count key.
 */
#include "driver/legacy/LegacyEqualizerStore.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "driver/SettingValue.h"
#include "driver/legacy/LegacyKeys.h"

namespace {

constexpr char kDefaultProfile[] = "Default";

// A profile name is one subkey name: not empty, within the field, and
// without the separator that would make it a path of keys.
bool IsProfileName(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    // strnlen stops one past the limit, so a 100-character name is judged too long without
    // scanning a longer string to its end.
    const size_t length = strnlen(name, CLegacyEqualizerStore::kMaxProfileName + 1);
    return length <= CLegacyEqualizerStore::kMaxProfileName && std::strchr(name, '\\') == nullptr;
}

// A prefix and an index make a value name: "Gain" and 3 give "Gain3".
std::string BandValueName(const char* prefix, int band) { return prefix + std::to_string(band); }

}  // namespace

// Defaults are taken by band index, so a 5-band layout gets the first five entries (20 to 500 for
// frequency), not a spread across the ten.
const DWORD CLegacyEqualizerStore::kDefaultFrequencies[kMaxBands] = {20,  75,   135,  250,  500,
                                                                      1000, 2000, 4000, 8000, 15000};
const DWORD CLegacyEqualizerStore::kDefaultBandwidths[kMaxBands] = {56,   70,   132,  300,  600,
                                                                     1200, 2400, 4200, 8080, 10000};

const char* CLegacyEqualizerStore::BandCountKeyName(int count) {
    if (count == 5) return "5-Bands";
    if (count == 10) return "10-Bands";
    return "2-Bands";
}

std::string CLegacyEqualizerStore::RateKey() const {
    return std::string(legacy_keys::kEqualization) + "\\" + std::to_string(kSampleRate);
}

// With 5 bands this is the Equalization path plus "\48000\5-Bands".
std::string CLegacyEqualizerStore::BandCountKey() const { return RateKey() + "\\" + BandCountKeyName(bandCount_); }

int CLegacyEqualizerStore::GetEqEnabled() {
    // The current switch is the fallback, so a missing value keeps it, and any nonzero stored word
    // counts as on.
    enabled_ = ReadSettingWordOr(MachineKey(legacy_keys::kEqualization), "Enabled", static_cast<DWORD>(enabled_)) != 0
                   ? 1
                   : 0;
    return enabled_;
}

void CLegacyEqualizerStore::SetEqEnabled(int flag) {
    enabled_ = flag != 0 ? 1 : 0;
    // The driver's answer is not looked at, so the cached switch and "Enabled" change either way.
    channel_.Message(enabled_ ? legacy::kEqOn : legacy::kEqOff);
    CRegistryKey equalization = MachineKey(legacy_keys::kEqualization);
    equalization.SetDWORD("Enabled", static_cast<DWORD>(enabled_));
    // Switching off saves the working bands under the current profile first; SendAllBands then
    // sends every band whichever way the switch went.
    if (!enabled_) SaveEqPreset(nullptr);
    SendAllBands();
}

int CLegacyEqualizerStore::GetBandGain(int band) const {
    return band >= 0 && band < static_cast<int>(gains_.size()) ? gains_[static_cast<size_t>(band)] : 0;
}

int CLegacyEqualizerStore::Frequency(int band) const {
    return band >= 0 && band < static_cast<int>(frequencies_.size()) ? frequencies_[static_cast<size_t>(band)] : 0;
}

int CLegacyEqualizerStore::Bandwidth(int band) const {
    return band >= 0 && band < static_cast<int>(bandwidths_.size()) ? bandwidths_[static_cast<size_t>(band)] : 0;
}

bool CLegacyEqualizerStore::SetBand(int band, int count, int gain, int frequency, int bandwidth) {
    // Band and count share the fourth parameter: band 3 of 10 gives 0x0003000A.
    const DWORD where = (static_cast<DWORD>(band) << 16) | (static_cast<DWORD>(count) & 0xFFFF);
    // Only a refusal fails: a request skipped because the message device is closed still stores
    // the gain and returns true.
    if (channel_.Message(legacy::kEqBand, static_cast<DWORD>(gain), static_cast<DWORD>(frequency),
                         static_cast<DWORD>(bandwidth), where)
            .Refused())
        return false;
    // A band outside the vectors is still sent, but nothing is stored for it.
    if (band >= 0 && band < static_cast<int>(gains_.size())) gains_[static_cast<size_t>(band)] = gain;
    return true;
}

void CLegacyEqualizerStore::SendAllBands() {
    // Each band's answer is dropped, so one refused band does not stop the rest.
    for (int band = 0; band < static_cast<int>(gains_.size()); ++band)
        SetBand(band, bandCount_, gains_[static_cast<size_t>(band)], frequencies_[static_cast<size_t>(band)],
                bandwidths_[static_cast<size_t>(band)]);
}

void CLegacyEqualizerStore::RebuildProfileList() {
    profiles_.clear();
    const CRegistryKey key = MachineKey(BandCountKey());
    const int count = key.GetSubkeyCount();
    // Names beyond the field are skipped, not cut: cut, they would name another profile.
    char name[256];
    for (int index = 0; index < count; ++index) {
        // A subkey that cannot be read is skipped rather than ending the walk.
        if (!key.EnumSubkey(index, name, sizeof name)) continue;
        if (IsProfileName(name)) profiles_.emplace_back(name);
    }
}

bool CLegacyEqualizerStore::HasProfile(const std::string& name) const {
    // Names compare without regard to case, as registry subkey names do.
    for (const std::string& profile : profiles_)
        if (_stricmp(profile.c_str(), name.c_str()) == 0) return true;
    return false;
}

bool CLegacyEqualizerStore::LoadEqPreset(const char* name) {
    // An invalid explicit name fails before anything is read or reset.
    if (name != nullptr && !IsProfileName(name)) return false;
    const CRegistryKey rate = MachineKey(RateKey());
    DWORD count = static_cast<DWORD>(bandCount_);
    DWORD maximum = static_cast<DWORD>(maxBands_);
    // Missing values leave the current count and maximum as they were.
    ReadSettingWord(rate, "CurrentNoOfBands", &count);
    ReadSettingWord(rate, "MaxNoOfBands", &maximum);
    // Example: a stored maximum of 12 becomes 10, and a count of 7 under it becomes the two-band
    // layout; a count of 10 under a maximum of 5 is cut to 5 bands.
    maxBands_ = static_cast<int>(std::min<DWORD>(maximum, kMaxBands));
    count = std::min<DWORD>(count, static_cast<DWORD>(maxBands_));
    // Only the three layouts exist; any other count is the two-band one.
    bandCount_ = count == 5 || count == 10 ? static_cast<int>(count) : 2;
    const size_t bands = static_cast<size_t>(bandCount_);
    gains_.assign(bands, 0);
    frequencies_.assign(kDefaultFrequencies, kDefaultFrequencies + bands);
    bandwidths_.assign(kDefaultBandwidths, kDefaultBandwidths + bands);

    CRegistryKey countKey = MachineKey(BandCountKey());
    std::string wanted;
    if (name != nullptr) {
        wanted = name;
        // An explicit name is stored as "CurrentProfile" before it is known to exist.
        countKey.SetString("CurrentProfile", name);
    } else {
        // The buffer holds one profile name and its terminator; a stored name that fails the check
        // falls back to "Default".
        char stored[kMaxProfileName + 1] = {};
        wanted = ReadSettingText(countKey, "CurrentProfile", stored, sizeof stored) && IsProfileName(stored)
                     ? stored
                     : kDefaultProfile;
    }
    RebuildProfileList();
    // currentProfile_ changes only when the wanted name is a listed subkey, but the bands below
    // are still read from the wanted key.
    if (HasProfile(wanted)) currentProfile_ = wanted;

    const CRegistryKey profile = MachineKey(BandCountKey() + "\\" + wanted);
    // When the key cannot be queried, the bands keep the default table with zero gain and nothing
    // is sent.
    if (profile.QueryInfo(0) < 0) return false;
    for (size_t band = 0; band < bands; ++band) {
        const int index = static_cast<int>(band);
        // A missing gain reads as 0; a missing frequency or bandwidth keeps the table's value for
        // that band.
        gains_[band] = static_cast<int>(ReadSettingWordOr(profile, BandValueName("Gain", index).c_str(), 0));
        frequencies_[band] = static_cast<int>(
            ReadSettingWordOr(profile, BandValueName("Frequency", index).c_str(), kDefaultFrequencies[band]));
        bandwidths_[band] = static_cast<int>(
            ReadSettingWordOr(profile, BandValueName("Bandwidth", index).c_str(), kDefaultBandwidths[band]));
    }
    // Bands reach the driver only while the equalizer is switched on.
    if (enabled_) SendAllBands();
    return true;
}

bool CLegacyEqualizerStore::SaveEqPreset(const char* name) {
    if (gains_.empty()) return false;
    if (name != nullptr && !IsProfileName(name)) return false;
    CRegistryKey rate = MachineKey(RateKey());
    // The count is written before the profile, so the rate key follows the working layout.
    rate.SetDWORD("CurrentNoOfBands", static_cast<DWORD>(bandCount_));
    DWORD maximum = static_cast<DWORD>(maxBands_);
    ReadSettingWord(rate, "MaxNoOfBands", &maximum);
    maxBands_ = static_cast<int>(std::min<DWORD>(maximum, kMaxBands));

    // A given name becomes the current profile; null saves over the current one.
    if (name != nullptr) currentProfile_ = name;
    CRegistryKey countKey = MachineKey(BandCountKey());
    countKey.SetString("CurrentProfile", currentProfile_.c_str());
    RebuildProfileList();
    // A new profile's subkey is created and appended to the list, so no second rebuild is needed.
    if (!HasProfile(currentProfile_)) {
        if (!countKey.CreateKey(currentProfile_.c_str())) return false;
        profiles_.push_back(currentProfile_);
    }
    CRegistryKey profile = MachineKey(BandCountKey() + "\\" + currentProfile_);
    for (size_t band = 0; band < gains_.size(); ++band) {
        const int index = static_cast<int>(band);
        profile.SetDWORD(BandValueName("Gain", index).c_str(), static_cast<DWORD>(gains_[band]));
        // Zero frequencies or bandwidths are not written, so any stored value stays.
        if (frequencies_[band] != 0)
            profile.SetDWORD(BandValueName("Frequency", index).c_str(), static_cast<DWORD>(frequencies_[band]));
        if (bandwidths_[band] != 0)
            profile.SetDWORD(BandValueName("Bandwidth", index).c_str(), static_cast<DWORD>(bandwidths_[band]));
    }
    return true;
}

bool CLegacyEqualizerStore::DeleteEqPreset(const char* name) {
    const std::string target = name != nullptr ? std::string(name) : currentProfile_;
    if (!IsProfileName(target.c_str())) return false;
    RebuildProfileList();
    // The last remaining profile is never deleted, and a name not in the list is refused before
    // any key is touched.
    if (profiles_.size() <= 1 || !HasProfile(target)) return false;
    CRegistryKey countKey = MachineKey(BandCountKey());
    if (!countKey.DeleteKey(target.c_str())) return false;
    RebuildProfileList();
    // Deleting another profile leaves the working bands alone; deleting the current one loads the
    // first remaining profile, which then becomes current.
    if (HasProfile(currentProfile_)) return true;
    if (!profiles_.empty()) LoadEqPreset(profiles_.front().c_str());
    return true;
}

std::string CLegacyEqualizerStore::GetEqPresetName(int index) const {
    return index >= 0 && index < static_cast<int>(profiles_.size()) ? profiles_[static_cast<size_t>(index)] : "";
}
