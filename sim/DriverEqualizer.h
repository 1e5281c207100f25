#pragma once
// The driver's equalizer: it takes its working set from the registry, where
// the control panel writes it before asking for a reload, and meters the
// simulated signal through the current gains.
#include <windows.h>

#include <vector>

#include "sim/SimDriver.h"

namespace sim {

constexpr DWORD kEqInputLevel = 8192;  // the simulated signal's peak per band: -12 dB of full scale

// Reads "CurrentSet" of the current band count into the state; false (state
// unchanged) when a table is missing or does not match the band count.
bool ReloadEqualizer(DriverState& state);
// What the driver does when it starts afresh: the switch "EnableEQ" and the
// working set, a flat equalizer (off) where they are missing.
void StartEqualizer(DriverState& state);
// What it does when it starts from the state it kept: the switch and the
// working set where they exist, the kept ones otherwise.
void RestartEqualizer(DriverState& state);
// One level word per band: the input through the band's gain while the
// equalizer is on, capped at full scale (32768); 0 for every band while it is
// off. The input is the moving signal at step eqLevelReads, or the fixed one.
std::vector<DWORD> EqualizerLevels(const DriverState& state);
// The moving signal of a band at a step: between 30 % and 100 % of
// kEqInputLevel, drifting with a period of 80 steps (4 s of 50 ms meter
// reads), each band offset by the octave of its centre frequency.
DWORD MovingInputLevel(const DriverState& state, DWORD band, DWORD step);

}  // namespace sim
