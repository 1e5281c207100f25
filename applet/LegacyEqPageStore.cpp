/*
 * Adapts the legacy equalizer store to the EQ page's interface, passing reads straight through. It
 * also keeps in matches_ whether the bands still equal the last loaded or saved profile. A
 * successful band change clears it, a successful load or save sets it, and a failed call leaves it
 * as it was.
 */
#include "applet/LegacyEqPageStore.h"

#include "driver/legacy/LegacyEqualizerStore.h"

namespace applet {

const EqPageVariant& CLegacyEqPageStore::Variant() {
    // Built once, on the first call, from a copy of the program's variant with only the sliders,
    // scale and Restore button changed; every later call returns the same object.
    static const EqPageVariant variant = [] {
        EqPageVariant applet = CQVP4PageEQ::ProgramVariant();
        applet.audioSliders = false;
        applet.range = 10;
        applet.tickFrequency = 5;
        applet.positionPerDecibel = 1;
        applet.restoreButton = false;
        return applet;
    }();
    return variant;
}

int CLegacyEqPageStore::GetEqEnabled() { return store_.GetEqEnabled(); }
void CLegacyEqPageStore::SetEqEnabled(int on) { store_.SetEqEnabled(on); }
int CLegacyEqPageStore::BandCount() const { return store_.BandCount(); }
int CLegacyEqPageStore::GetBandGain(int band) const { return store_.GetBandGain(band); }

int CLegacyEqPageStore::BandFrequency(int band) const { return store_.Frequency(band); }

int CLegacyEqPageStore::BandWidth(int band) const { return store_.Bandwidth(band); }

bool CLegacyEqPageStore::SetBandGain(int band, int gain) {
    // The store's SetBand takes the whole band description. So the band count, frequency and
    // bandwidth are read back from the store and resent unchanged; for example, SetBandGain(3, -4)
    // resends band 3 at its current frequency and bandwidth with gain -4.
    const bool sent = store_.SetBand(band, store_.BandCount(), gain, store_.Frequency(band), store_.Bandwidth(band));
    if (sent) matches_ = false;
    return sent;
}

int CLegacyEqPageStore::GetEqPresetCount() const { return store_.GetEqPresetCount(); }
std::string CLegacyEqPageStore::GetEqPresetName(int index) const { return store_.GetEqPresetName(index); }
const std::string& CLegacyEqPageStore::CurrentPresetName() const { return store_.CurrentProfile(); }

bool CLegacyEqPageStore::LoadEqPreset(const char* name, bool /*apply*/) {
    // The legacy store sends every band of a profile it loads.
    const bool loaded = store_.LoadEqPreset(name);
    if (loaded) matches_ = true;
    return loaded;
}

bool CLegacyEqPageStore::SaveEqPreset(const char* name) {
    const bool saved = store_.SaveEqPreset(name);
    if (saved) matches_ = true;
    return saved;
}

// Deleting leaves matches_ as it was, even when the deleted profile is the current one.
bool CLegacyEqPageStore::DeleteEqPreset(const char* name) { return store_.DeleteEqPreset(name); }

}  // namespace applet
