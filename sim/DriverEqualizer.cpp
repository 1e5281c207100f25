#include "sim/DriverEqualizer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sim {

namespace {

const char kEqualizationKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization";

// The value's bytes when it exists and has exactly `size` bytes.
bool ReadExact(HKEY key, const char* name, void* data, DWORD size) {
    DWORD stored = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &stored) != ERROR_SUCCESS ||
        stored != size)
        return false;
    return RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &stored) ==
           ERROR_SUCCESS;
}

bool ReadNumber(const std::string& path, const char* name, DWORD& value) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    bool read = ReadExact(key, name, &value, sizeof(value));
    RegCloseKey(key);
    return read;
}

const char* BandKeyName(DWORD bands) {
    return bands == 10 ? "10-Bands" : bands == 5 ? "5-Bands" : "2-Bands";
}

}  // namespace

bool ReloadEqualizer(DriverState& state) {
    const std::string rateKey = std::string(kEqualizationKey) + "\\48000";
    DWORD bands = 0;
    if (!ReadNumber(rateKey, "CurrentNoOfBands", bands) &&
        !ReadNumber(rateKey, "MaxNoOfBands", bands))
        bands = 10;
    if (bands != 10 && bands != 5) bands = 2;

    HKEY key;
    std::string setKey = rateKey + "\\" + BandKeyName(bands) + "\\CurrentSet";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, setKey.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    std::vector<signed char> gains(bands);
    std::vector<WORD> frequencies(bands), bandwidths(bands);
    bool complete = ReadExact(key, "GainTable", gains.data(), bands) &&
                    ReadExact(key, "FrequencyTable", frequencies.data(), 2 * bands) &&
                    ReadExact(key, "BandwidthTable", bandwidths.data(), 2 * bands);
    RegCloseKey(key);
    if (!complete) return false;

    state.eqBandCount = bands;
    state.eqGains = gains;
    state.eqFrequencies = frequencies;
    state.eqBandwidths = bandwidths;
    state.eqInputLevels.resize(bands, kEqInputLevel);
    ++state.eqReloads;
    return true;
}

void StartEqualizer(DriverState& state) {
    DWORD enabled = 0;
    state.eqEnabled = ReadNumber(kEqualizationKey, "EnableEQ", enabled) && enabled != 0;
    if (!ReloadEqualizer(state)) {
        // No working set yet: a flat ten-band equalizer.
        state.eqBandCount = 10;
        state.eqGains.assign(10, 0);
        state.eqFrequencies.assign(10, 0);
        state.eqBandwidths.assign(10, 0);
    }
    state.eqInputLevels.assign(state.eqBandCount, kEqInputLevel);
    state.eqReloads = 0;
    state.eqLevelReads = 0;
}

DWORD MovingInputLevel(const DriverState& state, DWORD band, DWORD step) {
    constexpr double kPi = 3.14159265358979323846;
    // The band's place in the spectrum: octaves above 20 Hz, or its index
    // when the table has no frequency for it.
    const WORD frequency = band < state.eqFrequencies.size() ? state.eqFrequencies[band] : 0;
    const double octave = frequency >= 20 ? std::log2(frequency / 20.0) : static_cast<double>(band);
    const double drift = 0.5 + 0.5 * std::sin(2 * kPi * (step % 80) / 80.0 + octave);
    // A slower swell over the whole spectrum.
    const double swell = 0.85 + 0.15 * std::sin(2 * kPi * (step % 230) / 230.0);
    return static_cast<DWORD>(std::round(kEqInputLevel * (0.3 + 0.7 * drift) * swell));
}

std::vector<DWORD> EqualizerLevels(const DriverState& state) {
    std::vector<DWORD> levels(state.eqBandCount, 0);
    if (!state.eqEnabled) return levels;
    for (DWORD band = 0; band < state.eqBandCount; ++band) {
        double level = state.eqSignalMoves ? MovingInputLevel(state, band, state.eqLevelReads)
                       : band < state.eqInputLevels.size() ? state.eqInputLevels[band]
                                                           : 0;
        if (band < state.eqGains.size()) level *= std::pow(10.0, state.eqGains[band] / 20.0);
        levels[band] = static_cast<DWORD>(std::min(32768.0, std::round(level)));
    }
    return levels;
}

}  // namespace sim
