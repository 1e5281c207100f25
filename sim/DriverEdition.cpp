#include <cstdlib>
#include <cstring>

#include "sim/SimDriver.h"

namespace sim {

// The driver starts before any mixer device is asked for, so it reads the
// switch itself.
Edition DriverEditionFromEnvironment() {
    const char* name = std::getenv("BRAVA_SIMULATED_CARD");
    if (!name) return Edition::None;
    if (!_stricmp(name, "quintor")) return Edition::Quintor;
    if (!_stricmp(name, "brava")) return Edition::Brava;
    if (!_stricmp(name, "legacy")) return Edition::Legacy;
    return Edition::None;
}

}  // namespace sim
