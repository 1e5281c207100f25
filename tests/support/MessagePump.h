#pragma once
// Lets this thread's windows work for a while, as a test waits for timers.
#include <windows.h>

namespace fwtest {

// Handles what is queued now and what arrives within the given time.
void PumpFor(DWORD milliseconds);

}  // namespace fwtest
