/*
 * Simulates the driver's equalizer from the Equalization keys under HKEY_LOCAL_MACHINE.
 * StartEqualizer sets a flat, disabled ten-band default and calls RestartEqualizer, which applies
 * the registry's EnableEQ switch, reloads the current set and resets the counters and the input
 * signal. ReloadEqualizer loads the band count and the gain, frequency and bandwidth tables of the
 * 48000 rate's current set, changing nothing unless all three read. EqualizerLevels then scales
 * each band's input level, fixed or moving with the read count, by that band's gain.
 */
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
    // A first query with no buffer learns the stored size, so a value of the wrong size is refused
    // without being read.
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
    // The current count comes first, then the maximum, else 10; any count other than 10 or 5
    // becomes 2, so 7 reads the "2-Bands" set.
    if (!ReadNumber(rateKey, "CurrentNoOfBands", bands) &&
        !ReadNumber(rateKey, "MaxNoOfBands", bands))
        bands = 10;
    if (bands != 10 && bands != 5) bands = 2;

    HKEY key;
    std::string setKey = rateKey + "\\" + BandKeyName(bands) + "\\CurrentSet";
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, setKey.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return false;
    // bands is 10, 5 or 2: every table fits the state's.
    signed char gains[kDriverEqBands] = {};
    WORD frequencies[kDriverEqBands] = {}, bandwidths[kDriverEqBands] = {};
    // Sizes must match exactly: five bands need 5 gain bytes and 10 bytes for each of the other
    // two tables.
    bool complete = ReadExact(key, "GainTable", gains, bands) &&
                    ReadExact(key, "FrequencyTable", frequencies, 2 * bands) &&
                    ReadExact(key, "BandwidthTable", bandwidths, 2 * bands);
    RegCloseKey(key);
    if (!complete) return false;

    state.eqBandCount = bands;
    // Whole arrays are copied, so entries past the band count become zero.
    std::copy(gains, gains + kDriverEqBands, state.eqGains);
    std::copy(frequencies, frequencies + kDriverEqBands, state.eqFrequencies);
    std::copy(bandwidths, bandwidths + kDriverEqBands, state.eqBandwidths);
    ++state.eqReloads;
    return true;
}

void RestartEqualizer(DriverState& state) {
    DWORD enabled = 0;
    // A missing or wrongly sized EnableEQ keeps the current switch.
    if (ReadNumber(kEqualizationKey, "EnableEQ", enabled)) state.eqEnabled = enabled != 0;
    ReloadEqualizer(state);
    // Cleared after the reload so that a restart's own reload is not counted.
    state.eqReloads = 0;
    state.eqSignalMoves = true;
    std::fill(state.eqInputLevels, state.eqInputLevels + kDriverEqBands, kEqInputLevel);
    state.eqLevelReads = 0;
}

void StartEqualizer(DriverState& state) {
    // Without a switch or a working set: off, and a flat ten-band equalizer.
    state.eqEnabled = false;
    state.eqBandCount = 10;
    std::fill(state.eqGains, state.eqGains + kDriverEqBands, 0);
    std::fill(state.eqFrequencies, state.eqFrequencies + kDriverEqBands, 0);
    std::fill(state.eqBandwidths, state.eqBandwidths + kDriverEqBands, 0);
    RestartEqualizer(state);
}

DWORD MovingInputLevel(const DriverState& state, DWORD band, DWORD step) {
    constexpr double kPi = 3.14159265358979323846;
    // The band's place in the spectrum: octaves above 20 Hz, or its index
    // when the table has no frequency for it.
    const WORD frequency = band < kDriverEqBands ? state.eqFrequencies[band] : 0;
    const double octave = frequency >= 20 ? std::log2(frequency / 20.0) : static_cast<double>(band);
    // drift repeats every 80 reads and is shifted by the band's octave; for example, 80 Hz lies 2
    // octaves up.
    const double drift = 0.5 + 0.5 * std::sin(2 * kPi * (step % 80) / 80.0 + octave);
    // A slower swell over the whole spectrum.
    const double swell = 0.85 + 0.15 * std::sin(2 * kPi * (step % 230) / 230.0);
    // The result ranges from 0.21 of kEqInputLevel, with both waves at their low, up to the full
    // level.
    return static_cast<DWORD>(std::round(kEqInputLevel * (0.3 + 0.7 * drift) * swell));
}

std::vector<DWORD> EqualizerLevels(const DriverState& state) {
    const DWORD bands = std::min(state.eqBandCount, kDriverEqBands);
    std::vector<DWORD> levels(bands, 0);
    if (!state.eqEnabled) return levels;
    for (DWORD band = 0; band < bands; ++band) {
        double level = state.eqSignalMoves ? MovingInputLevel(state, band, state.eqLevelReads) : state.eqInputLevels[band];
        // Gains are in decibels: a gain of 6 multiplies by about 2 and -20 by 0.1, and the results
        // are capped at 32768.
        level *= std::pow(10.0, state.eqGains[band] / 20.0);
        levels[band] = static_cast<DWORD>(std::min(32768.0, std::round(level)));
    }
    return levels;
}

}  // namespace sim
