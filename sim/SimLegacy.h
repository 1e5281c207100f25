#pragma once
// The simulated card's legacy (VxD) driver: the proxy, the engine device
// "VODEDUV3.VXD" and the message device "cwgmsg.vxd", opened the Windows 9x
// way and answering their requests as the driver does: status words, words
// written back into engine blocks and through the addresses of the status
// query. Its state belongs to the legacy card (shared with every process on
// the machine's card, or of one process for tests). Tests read every request
// byte for byte and make the driver refuse any of them.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/legacy/LegacyDeviceIo.h"
#include "sim/SharedCard.h"

namespace sim {

// The legacy driver behind the applet's driver seam.
ILegacyDeviceIo& SimulatedLegacyIo();

// A driver of this process alone, started afresh: both devices present (or
// not, for the other editions' cards), the driver's start state. Requests
// and refusals forgotten.
void ResetLegacyDriver(bool present = true);
// Makes the driver the machine's legacy card: its state is shared with every
// process on it and kept across runs. False (a driver of this process) when
// the shared card cannot be mapped.
bool UseSharedLegacyDriver();
// Puts the shared legacy driver back to its start state, refusals cleared.
// False when not shared.
bool ResetSharedLegacyDriver();
// Starts the shared legacy driver again from the kept state, as after every
// process has ended (call after the shared card was reloaded).
void RestartSharedLegacyDriver();
bool LegacyDriverShared();

// Which of the driver's files a CreateFile finds (tests of the start-up
// failures). Only for a driver of this process.
void SetLegacyDevicesPresent(bool engine, bool message);

// Status words the driver answers besides 0.
constexpr DWORD LEGACY_STATUS_BAD_REQUEST = 1;  // block, size, code or parameter not as the driver takes them
constexpr DWORD LEGACY_STATUS_FAILED = 2;       // well-formed, but the card cannot do it now

enum class LegacyDevice { Proxy, Engine, Message };

// One request as the driver received it.
struct LegacyRequest {
    LegacyDevice device = LegacyDevice::Message;
    DWORD code = 0;
    std::vector<BYTE> block;    // the input bytes as handed over
    std::vector<BYTE> after;    // the same bytes after the driver answered (engine blocks)
    DWORD status = 0;           // the status word after the answer
    DWORD statusBefore = 0;     // as the caller handed it over
    DWORD Word(size_t index) const;       // 32-bit word `index` of the block (0 past its end)
    DWORD WordAfter(size_t index) const;  // of the block after the answer
    // The message device's property (word 1), 0 for engine requests.
    DWORD Property() const { return device == LegacyDevice::Message ? Word(1) : 0; }
};
const std::vector<LegacyRequest>& LegacyRequests();
void ClearLegacyRequests();
// Paths opened (with the flags) in order, for the start-up's checks.
struct LegacyOpen {
    std::string path;
    DWORD access = 0, share = 0, creation = 0, flags = 0;
    bool opened = false;
};
const std::vector<LegacyOpen>& LegacyOpens();
// Handles of the driver's devices not closed yet.
size_t LegacyOpenHandleCount();

// The driver refuses a request: a message device property or an engine
// control code (the two ranges do not overlap), every one or only the n-th
// from now; the status word is left untouched when status is 34.
bool RefuseLegacyRequest(DWORD request, DWORD nth = 0, DWORD status = 34);
void ClearLegacyRefusals();
// The rules in use, for the card tool's list.
std::vector<SharedRefusal> LegacyRefusals();
// True for a number the legacy driver takes as a request (a property or a code).
bool IsLegacyRequest(DWORD request);

// The driver's state as of now (read under the card's lock), and a change of
// it made under one lock (kept when it changed).
SharedLegacyFields LegacyDriverState();
void UpdateLegacyDriverState(const std::function<void(SharedLegacyFields&)>& change);

// What arrives at the legacy card's S/PDIF input.
void SetLegacySpdifInput(bool present, DWORD rate, bool copyright, bool preEmphasis);

}  // namespace sim
