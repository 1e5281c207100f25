/*
 * Forwards every IEqPageStore call unchanged to the CEqualizerStore it wraps. The only exceptions
 * are the band frequency and bandwidth lookups, which index the store's tables themselves. The
 * store is held by reference, so it must outlive the adapter.
 */
#include "pages/EqPageStore.h"

#include "driver/EqualizerStore.h"

int CCardEqPageStore::GetEqEnabled() { return store_.GetEqEnabled(); }
void CCardEqPageStore::SetEqEnabled(int on) { store_.SetEqEnabled(on); }
int CCardEqPageStore::GetEqPeakMeters() { return store_.GetEqPeakMeters(); }
void CCardEqPageStore::SetEqPeakMeters(int on) { store_.SetEqPeakMeters(on); }
int CCardEqPageStore::BandCount() const { return store_.BandCount(); }
int CCardEqPageStore::GetBandGain(int band) const { return store_.GetBandGain(band); }
bool CCardEqPageStore::SetBandGain(int band, int gain) { return store_.SetBandGain(band, gain); }
bool CCardEqPageStore::ReadBandLevels(DWORD* levels, int count) { return store_.ReadBandLevels(levels, count); }
int CCardEqPageStore::BandFrequency(int band) const {
    // Returns 0 when the store has no table or the band is outside 0..BandCount()-1, so an
    // out-of-range index never reads the table. The WORD entry is widened to int.
    const WORD* table = store_.FrequencyTable();
    return table != nullptr && band >= 0 && band < store_.BandCount() ? table[band] : 0;
}
int CCardEqPageStore::BandWidth(int band) const {
    // Same guards as BandFrequency, applied to the bandwidth table.
    const WORD* table = store_.BandwidthTable();
    return table != nullptr && band >= 0 && band < store_.BandCount() ? table[band] : 0;
}
int CCardEqPageStore::GetEqPresetCount() const { return store_.GetEqPresetCount(); }
std::string CCardEqPageStore::GetEqPresetName(int index) const { return store_.GetEqPresetName(index); }
const std::string& CCardEqPageStore::CurrentPresetName() const { return store_.CurrentPresetName(); }
bool CCardEqPageStore::LoadEqPreset(const char* name, bool apply) { return store_.LoadEqPreset(name, apply); }
bool CCardEqPageStore::SaveEqPreset(const char* name) { return store_.SaveEqPreset(name); }
bool CCardEqPageStore::DeleteEqPreset(const char* name) { return store_.DeleteEqPreset(name); }
bool CCardEqPageStore::MatchesEqPreset() const { return store_.MatchesEqPreset(); }
