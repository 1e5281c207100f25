#pragma once
// The simulated card's WDM driver: answers the private request channel the way
// the card's driver does, keeps the card's state, and writes the registry where
// the driver would. Tests read what it received and can make it refuse.
#include <windows.h>

#include <string>
#include <vector>

#include "driver/DriverIo.h"
#include "sim/DriverState.h"
#include "sim/SimMixer.h"

namespace sim {

// The simulated driver behind the driver seam (device lookup and device I/O).
IDriverIo& SimulatedDriverIo();
// Starts a driver of this process alone afresh for an edition (capabilities,
// S/PDIF, EQ, synth...): its state is neither shared nor kept. Used by tests.
void ResetDriver(Edition edition);
// Makes the driver the machine's one card of the edition: the card's state
// (the whole DriverState: capabilities, S/PDIF routes and input signal,
// stereo expansion, the equalizer's switch and tables, echo cancellation,
// speakers, positions, voices and the loaded sample set) is shared with every
// process on it and kept across runs. The driver starts when the first process uses it:
// from the kept state, then from what the driver's registry values say, as a
// real driver reads them at start-up. False (a driver of this process alone)
// when the shared card cannot be mapped.
bool UseSharedDriver(Edition edition);
// Puts the shared card's driver state back to the edition's start, without
// the registry values. False when not shared.
bool ResetSharedDriver();
// Starts the shared driver again, as when every process has ended and one
// begins: kept state, then the registry values. Call after the shared card
// was reloaded (sim/SimCard.h).
void RestartSharedDriver();

// Every request the driver received, in order: control code, the input block's
// bytes (inputLength bytes) and the status the driver answered.
struct DriverRequest {
    DWORD code = 0;
    std::vector<BYTE> block;
    DWORD status = 0;
    DWORD statusBefore = 0;  // the status word as the caller handed it over
    DWORD Word(size_t offset) const;  // 32-bit word of the block at a byte offset (0 past its end)
    DWORD Command() const { return Word(4); }  // of IOCTL_SF_COMMAND
};
// Only the latest kDriverRequestHistory requests are kept (the meters alone send
// 20 a second).
constexpr size_t kDriverRequestHistory = 4096;
const std::vector<DriverRequest>& DriverRequests();
void ClearDriverRequests();
// The requests of one control code (and command, for IOCTL_SF_COMMAND; 0 = all).
std::vector<DriverRequest> DriverRequestsOf(DWORD code, DWORD command = 0);

// Makes the driver refuse requests with this code (and, for IOCTL_SF_COMMAND,
// this command; 0 = every command): the status word is left untouched when
// status is 34, otherwise set to status.
void RefuseDriverRequest(DWORD code, DWORD command = 0, DWORD status = 34);
// The same, narrowed: only commands whose argument (1 to 4, as in the block)
// has a value, and only the n-th request that matches (counted from the
// moment the refusal is made).
struct DriverRefusal {
    DWORD code = 0;
    DWORD command = 0;       // IOCTL_SF_COMMAND: this command only; 0 every command
    DWORD status = 34;       // 34 leaves the status word untouched
    int argument = 0;        // 1 to 4: match argumentValue there; 0 any arguments
    DWORD argumentValue = 0;
    DWORD nth = 0;           // 1, 2, ...: only that matching request; 0 every one
};
// With the shared card the rule holds for every process on it (see
// sim/RefusalTable.h). False when the table is full.
bool RefuseDriverRequest(const DriverRefusal& refusal);
void ClearDriverRefusals();
// The rules in use, in the table's order.
std::vector<DriverRefusal> DriverRefusals();

void SetSpdifInput(const SpdifInputSignal& signal);
SpdifInputSignal SpdifInput();

// The capabilities the Parts of the program branch on: four-speaker output
// (a 5.1 card may lack it) and the newer synthesizer interface.
struct DriverCapabilities {
    bool quad = true;
    bool newerSynth = true;
};
void SetDriverCapabilities(const DriverCapabilities& capabilities);
DriverCapabilities CurrentDriverCapabilities();

// No driver device present (the interface lookup finds nothing).
void SetDriverPresent(bool present);

// Status words the driver answers besides 0 (done) and 34 (left untouched).
constexpr DWORD SIM_STATUS_BAD_REQUEST = 1;  // block, length, code or argument not as specified
constexpr DWORD SIM_STATUS_FAILED = 2;       // well-formed, but the card cannot do it now

// The driver's state: of this process, or the shared card's in its mapping
// (read it between requests; a test may change a card of this process).
DriverState& SimulatedDriverState();
// A copy of the driver's state, read under the card's lock.
DriverState CurrentDriverState();

// The devices of the "MEDIA" setup class that the device walk finds. By default
// another card first, then this card (hardware id
// "CRYSTAL\SOUNDFUSION_WDM_INTERFACE").
struct MediaDevice {
    std::vector<std::string> hardwareIds;
    std::string driverKey;  // SPDRP_DRIVER
};
void SetMediaDevices(std::vector<MediaDevice> devices);
std::vector<MediaDevice> DefaultMediaDevices();

// The device path of the driver's interface.
const char* DriverDevicePath();


}  // namespace sim
