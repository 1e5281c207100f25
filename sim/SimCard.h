#pragma once
// The simulated card as a whole: its mixer device and its WDM driver, handed
// to the program's seams by start-up code, and the machine's one shared card.
#include "sim/SimMixer.h"

namespace sim {

// What a program (or a test) calls at start-up: when BRAVA_SIMULATED_CARD
// names an edition ("quintor", "brava", "legacy"), the process's mixer
// interface and driver seam become the shared simulated card of that edition;
// otherwise both stay the system's. Returns the edition (None for the system).
// When the shared card cannot be connected the seams get a card without
// mixer device and driver, so that the program's start-up reports the card
// as missing instead of running on a card of its own process.
Edition InstallFromEnvironment();

// The mixer interface and the driver of this process become the machine's one
// card of the edition (shared with every process on it, kept across runs).
// False when the shared card cannot be mapped: the process then has a card of
// its own.
bool ConnectSharedCard(Edition edition);
// Puts the connected shared card back to its factory state: mixer values of
// the topology table, the edition's capabilities, no S/PDIF signal, routes and
// switches off, no echo. Listeners of changed controls hear of it; the reset
// state is written back to the registry at once. False when not connected.
bool ResetSharedCard();
// Reloads the shared card as a process starting after every other has ended
// finds it: what the card changed is written back, then the kept state is
// read, then what the driver reads from the registry.
void RestartSharedCard();

}  // namespace sim
