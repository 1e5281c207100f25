#include "driver/EqualizerStore.h"

#include <cstring>
#include <memory>

#include "driver/NamedSubkeys.h"
#include "driver/SettingValue.h"
#include "framework/RegistryKey.h"

namespace {

const char kEqualizationKey[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization";
const char kCurrentSet[] = "CurrentSet";
// The driver keeps one set of band tables per sample rate; it runs at 48 kHz.
const int kSampleRate = 48000;

std::string RateKeyPath() { return std::string(kEqualizationKey) + "\\" + std::to_string(kSampleRate); }

const char* BandKeyName(int bandCount) {
    if (bandCount == 10) return "10-Bands";
    if (bandCount == 5) return "5-Bands";
    return "2-Bands";
}

}  // namespace

CEqualizerStore::CEqualizerStore(CPropertyChannel& channel) : channel_(channel) {}

CEqualizerStore::~CEqualizerStore() = default;

void CEqualizerStore::FreeTables() {
    frequencies_.clear();
    bandwidths_.clear();
    gains_.clear();
}

void CEqualizerStore::AllocateTables() {
    if (HasTables()) return;
    frequencies_.assign(bandCount_ + 1, 0);
    bandwidths_.assign(bandCount_ + 1, 0);
    gains_.assign(2 * bandCount_, 0);
}

std::string CEqualizerStore::BandKeyPath() {
    if (bandCount_ != 10 && bandCount_ != 5) bandCount_ = 2;
    return RateKeyPath() + "\\" + BandKeyName(bandCount_);
}

void CEqualizerStore::WriteBandCount() {
    CRegistryKey rate = MachineKey(RateKeyPath());
    WriteSettingWord(rate, "CurrentNoOfBands", static_cast<DWORD>(bandCount_));
    DWORD maximum = 0;
    if (ReadSettingWord(rate, "MaxNoOfBands", &maximum)) maxBandCount_ = static_cast<int>(maximum);
}

// Reads a stored table through a copy of the live one: a value too long for
// the table fails and may leave the buffer it was read into undefined, so the
// table itself changes only on success (a shorter value replaces its first
// bytes only).
template <typename T>
void ReadTable(const CRegistryKey& key, const char* name, std::vector<T>& table, const char* subkey) {
    std::vector<T> scratch(table);
    if (key.QueryBinary(name, scratch.data(), static_cast<DWORD>(scratch.size() * sizeof(T)), subkey))
        table.swap(scratch);
}

void CEqualizerStore::ReadTables(const char* subkey) {
    CRegistryKey band = MachineKey(BandKeyPath());
    ReadTable(band, "GainTable", gains_, subkey);
    ReadTable(band, "FrequencyTable", frequencies_, subkey);
    ReadTable(band, "BandwidthTable", bandwidths_, subkey);
}

void CEqualizerStore::WriteTables(const char* subkey) {
    CRegistryKey band = MachineKey(BandKeyPath());
    const DWORD count = static_cast<DWORD>(bandCount_);
    band.SetBinary("GainTable", gains_.data(), count, subkey);
    band.SetBinary("FrequencyTable", frequencies_.data(), count * sizeof(WORD), subkey);
    band.SetBinary("BandwidthTable", bandwidths_.data(), count * sizeof(WORD), subkey);
}

bool CEqualizerStore::ApplyEqualizer() {
    if (!HasTables()) return false;
    WriteBandCount();
    WriteTables(kCurrentSet);
    CRegistryKey band = MachineKey(BandKeyPath());
    band.SetString("Name", currentPresetName_.c_str(), kCurrentSet);
    return channel_.Command(SFCMD_EQ_RELOAD);
}

bool CEqualizerStore::SetBandGain(int band, int gain) {
    // The page always shows ten bands; a store of 2 or 5 bands has no room for
    // the others.
    if (!HasTables() || band < 0 || band >= bandCount_) return false;
    gains_[band] = static_cast<signed char>(gain);
    return ApplyEqualizer();
}

int CEqualizerStore::GetBandGain(int band) const {
    if (!HasTables() || band < 0 || band >= bandCount_) return 0;
    return gains_[band];
}

void CEqualizerStore::SetEqEnabled(int on) {
    enabled_ = on;
    channel_.Command(on != 0 ? SFCMD_EQ_ON : SFCMD_EQ_OFF);
    CRegistryKey equalization = MachineKey(kEqualizationKey);
    WriteSettingWord(equalization, "EnableEQ", static_cast<DWORD>(on));
    ApplyEqualizer();
}

int CEqualizerStore::GetEqEnabled() {
    DWORD on = 0;
    ReadSettingWord(MachineKey(kEqualizationKey), "EnableEQ", &on);
    enabled_ = static_cast<int>(on);
    return enabled_;
}

void CEqualizerStore::SetEqPeakMeters(int on) {
    peakMeters_ = on;
    CRegistryKey equalization = MachineKey(kEqualizationKey);
    WriteSettingWord(equalization, "EnableEQPeakMeters", static_cast<DWORD>(on));
}

int CEqualizerStore::GetEqPeakMeters() {
    DWORD on = 0;
    ReadSettingWord(MachineKey(kEqualizationKey), "EnableEQPeakMeters", &on);
    peakMeters_ = static_cast<int>(on);
    return peakMeters_;
}

bool CEqualizerStore::ReadBandLevels(DWORD* levels, int count) {
    if (levels == nullptr || count != bandCount_ || count <= 0) return false;
    const size_t bytes = static_cast<size_t>(count) * sizeof(DWORD);
    // The driver writes through a 32-bit address, so the words live in low
    // memory and are copied out afterwards.
    if (!levelBuffer_ || levelBuffer_->Size() < bytes) levelBuffer_ = std::make_unique<CLowBuffer>(bytes);
    if (!levelBuffer_->Valid()) return false;
    // Cleared first: a driver that does not answer then shows silent bands
    // rather than the previous tick's levels.
    std::memset(levelBuffer_->Data(), 0, bytes);
    channel_.Command(SFCMD_EQ_LEVELS, levelBuffer_->Address(), static_cast<DWORD>(bytes));
    std::memcpy(levels, levelBuffer_->Data(), bytes);
    return true;
}

std::string CEqualizerStore::GetEqPresetName(int index) const {
    if (index < 0 || index >= GetEqPresetCount()) return std::string();
    return presetNames_[index];
}

bool CEqualizerStore::ListEqPresets(const char* name, bool* found) {
    if (found != nullptr) *found = false;
    // The name is copied before the list it may point into is emptied.
    const std::string wanted = name != nullptr ? name : "";
    presetNames_.clear();
    CRegistryKey band = MachineKey(BandKeyPath());
    const int count = band.GetSubkeyCount();
    if (count < 0) return false;
    return ListNamedSubkeys(band, count, kCurrentSet, name != nullptr ? wanted.c_str() : nullptr, found,
                            presetNames_);
}

bool CEqualizerStore::LoadEqPreset(const char* name, bool apply) {
    CRegistryKey rate = MachineKey(RateKeyPath());
    const int oldCount = bandCount_;
    DWORD value = 0;
    if (ReadSettingWord(rate, "CurrentNoOfBands", &value)) bandCount_ = static_cast<int>(value);
    if (ReadSettingWord(rate, "MaxNoOfBands", &value)) maxBandCount_ = static_cast<int>(value);
    if (maxBandCount_ < bandCount_) bandCount_ = maxBandCount_;
    // The band key's rule settles the count (2, 5 or 10) before the tables are
    // sized, so a stored count of 0, 7 or a huge number never sizes a table
    // smaller or larger than the bands written from it.
    const std::string bandKey = BandKeyPath();
    if (bandCount_ != oldCount) FreeTables();
    AllocateTables();

    std::string preset;
    if (name != nullptr) {
        preset = name;
    } else {
        char stored[kMaxSetNameLength + 1];
        CRegistryKey band = MachineKey(bandKey);
        preset = ReadSettingText(band, "Name", stored, sizeof stored, kCurrentSet) ? stored : "new";
    }
    bool found = false;
    ListEqPresets(preset.c_str(), &found);
    if (found) currentPresetName_ = preset;

    ReadTables(apply ? preset.c_str() : kCurrentSet);
    if (apply) ApplyEqualizer();
    return true;
}

bool CEqualizerStore::SaveEqPreset(const char* name) {
    if (!HasTables()) return false;
    const std::string preset = name != nullptr ? name : currentPresetName_;
    // A name the listing cannot read back would end the listing there and hide
    // every preset after it; an empty one would write into the band key itself.
    if (preset.empty() || preset.size() > kMaxSetNameLength) return false;
    WriteBandCount();
    CRegistryKey band = MachineKey(BandKeyPath());
    currentPresetName_ = preset;
    bool found = false;
    ListEqPresets(preset.c_str(), &found);
    if (!found && band.CreateKey(preset.c_str())) presetNames_.push_back(preset);
    WriteTables(preset.c_str());
    WriteSettingWord(band, "Flags", 1, preset.c_str());
    ApplyEqualizer();
    return true;
}

bool CEqualizerStore::DeleteEqPreset(const char* name) {
    // The last preset stays: the page always needs one to fall back to.
    if (presetNames_.size() <= 1 || !HasTables()) return false;
    CRegistryKey band = MachineKey(BandKeyPath());
    const std::string preset = name != nullptr ? name : currentPresetName_;
    bool found = false;
    ListEqPresets(preset.c_str(), &found);
    if (!found) return false;
    if (!band.DeleteKey(preset.c_str())) return false;
    ListEqPresets(preset.c_str(), &found);
    if (!found && !presetNames_.empty()) {
        const std::string first = presetNames_.front();
        LoadEqPreset(first.c_str(), true);
    }
    return true;
}

// True exactly when "CurrentSet" holds the same band tables as the preset its
// "Name" names, so true means "nothing to save or restore": the page disables
// Save and Restore on true, when it opens as when it refreshes. A value that
// cannot be read on either side counts as a difference.
bool CEqualizerStore::MatchesEqPreset() const {
    const std::string bandKey = RateKeyPath() + "\\" + BandKeyName(bandCount_);
    CRegistryKey band = MachineKey(bandKey);
    char preset[kMaxSetNameLength + 1];
    if (!ReadSettingText(band, "Name", preset, sizeof preset, kCurrentSet)) return false;
    const DWORD sizes[] = {static_cast<DWORD>(bandCount_), static_cast<DWORD>(2 * bandCount_),
                           static_cast<DWORD>(2 * bandCount_)};
    const char* const values[] = {"GainTable", "FrequencyTable", "BandwidthTable"};
    for (int table = 0; table < 3; ++table) {
        std::vector<BYTE> working(sizes[table], 0);
        std::vector<BYTE> stored(sizes[table], 0);
        if (!band.QueryBinary(values[table], working.data(), sizes[table], kCurrentSet)) return false;
        if (!band.QueryBinary(values[table], stored.data(), sizes[table], preset)) return false;
        if (working != stored) return false;
    }
    return true;
}
