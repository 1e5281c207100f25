#pragma once
// The simulated card's WDM driver: answers the private request channel the way
// the card's driver does, keeps the card's state, and writes the registry where
// the driver would. Tests read what it received and can make it refuse.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/DriverIo.h"
#include "sim/SimMixer.h"

namespace sim {

// The simulated driver behind the driver seam (device lookup and device I/O).
IDriverIo& SimulatedDriverIo();
// Starts the driver afresh for an edition (capabilities, S/PDIF, EQ, synth...).
void ResetDriver(Edition edition);

// Every request the driver received, in order: control code, the input block's
// bytes (inputLength bytes) and the status the driver answered.
struct DriverRequest {
    DWORD code = 0;
    std::vector<BYTE> block;
    DWORD status = 0;
    DWORD Word(size_t offset) const;  // 32-bit word of the block at a byte offset
};
const std::vector<DriverRequest>& DriverRequests();
void ClearDriverRequests();

// Makes the driver refuse requests with this code (and, for IOCTL_SF_COMMAND,
// this command; 0 = every command): the status word is left untouched when
// status is 34, otherwise set to status.
void RefuseDriverRequest(DWORD code, DWORD command = 0, DWORD status = 34);
void ClearDriverRefusals();

// What arrives at the card's S/PDIF input.
struct SpdifInputSignal {
    bool present = false;
    DWORD sampleRate = 48000;
    bool copyright = false;
    bool preEmphasis = false;
};
void SetSpdifInput(const SpdifInputSignal& signal);

// No driver device present (the interface lookup finds nothing).
void SetDriverPresent(bool present);

}  // namespace sim
