#pragma once
// What the card's driver reads from its registry values when it starts: the
// settings the control panel stored (S/PDIF routes and channel status, echo
// cancellation, stereo expansion, speaker configuration, source positions,
// hardware voices and sample-set residency), so that the driver and the
// program's fields agree after a restart.
#include "sim/SimDriver.h"

namespace sim {

// Overwrites the state's fields with the stored values that exist and make
// sense for the card; everything else stays as it is.
void ReadStoredSettings(DriverState& state);

}  // namespace sim
