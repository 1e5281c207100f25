#pragma once
// What the simulated driver does with one request that reached it: checks the
// block against its exact layout, changes the card's state and writes results
// into the caller's memory. Returns the status word to answer.
#include <windows.h>

#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

namespace sim {

// result: the function result of DeviceIoControl (the registry write's success
// for IOCTL_SF_REG_WRITE, TRUE otherwise).
DWORD HandleDriverRequest(DriverState& state, DWORD code, void* block, DWORD inputLength,
                          BOOL& result);
// IOCTL_SF_COMMAND, its block already checked for size.
DWORD HandleDriverCommand(DriverState& state, const SfCommandBlock& block);

}  // namespace sim
