#pragma once
// Setting up the simulated card on a machine: what the card driver's
// installation leaves behind.

namespace sim {

// Imports sim/driver-install.reg, the values the driver's installation leaves
// (equalizer and position presets, "MaxSoft", ...), with the system's regedit.
// removePresetsFirst deletes the preset keys first, dropping presets that
// tests added. Returns false when regedit could not be run.
bool ImportDriverInstallRegistry(bool removePresetsFirst = false);

}  // namespace sim
