#pragma once
// The simulated card's mixer devices: what a card's mixer driver would show
// through the system's mixer interface. Off unless BRAVA_SIMULATED_CARD names an
// edition; tests may also install devices of their own.
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "mixer/MixerApi.h"

namespace sim {

// One control of a simulated line. Values are 32-bit, as the driver keeps them;
// `values` holds channels (or items x channels for multiple-item controls).
struct ControlSpec {
    DWORD type = 0;             // MIXERCONTROL_CONTROLTYPE_*
    DWORD flags = 0;            // MIXERCONTROL_CONTROLF_UNIFORM / _MULTIPLE
    DWORD items = 0;            // item count of multiple-item controls
    std::string shortName;
    std::string name;
    LONG minimum = 0;
    LONG maximum = 0;
    DWORD steps = 0;
    std::vector<LONG> values;   // initial values
    DWORD controlId = 0;        // 0: numbered by the card
    // Names of the items of a multiple-item control (list text). An item named
    // like a source of the same destination carries that line's id and
    // component type in its list-text parameters, as a driver's multiplexer does.
    std::vector<std::string> itemNames;
};

struct LineSpec {
    DWORD componentType = 0;    // MIXERLINE_COMPONENTTYPE_*
    DWORD channels = 2;
    std::string shortName;
    std::string name;
    std::vector<ControlSpec> controls;
    std::vector<LineSpec> sources;  // destinations only
};

struct DeviceSpec {
    std::string name;           // at most 31 characters
    WORD manufacturerId = 1;
    WORD productId = 104;
    std::vector<LineSpec> destinations;
    MMVERSION driverVersion = 0x0500;
};

enum class Edition { None, Quintor, Brava, Legacy };

// The edition named by BRAVA_SIMULATED_CARD ("quintor", "brava", "legacy"), or None.
Edition EditionFromEnvironment();
// The card's mixer devices of an edition, as the topology table describes them.
std::vector<DeviceSpec> EditionDevices(Edition edition);

// The simulated mixer interface: one per process. Until devices are installed
// or the shared card is used, it is the shared card of the edition that
// BRAVA_SIMULATED_CARD names (no devices when it names none).
IMixerApi& SimulatedMixerApi();
// Replaces every simulated device with devices of this process alone (closing
// nothing: handles of removed devices stop working). Their values start from
// the descriptions and are neither shared nor kept. Used by tests.
void InstallDevices(std::vector<DeviceSpec> devices);
// Makes the mixer interface the machine's one card of the edition: its values
// are shared with every process on it and kept across runs, and a change from
// any process reaches every open handle's window (sim/SharedCard.h). False
// (devices of this process alone) when the shared card cannot be mapped.
bool UseSharedMixer(Edition edition);
// Puts the shared card's mixer values back to the topology table's; every
// listener of a control that changes hears of it. False when not shared.
bool ResetSharedMixer();

// Test hooks: change a control as another program would (every open handle's
// callback window gets MM_MIXM_CONTROL_CHANGE), read a control's raw values,
// and make the next requests fail. Raw values are laid out per channel (1 for
// uniform controls, else the line's), items within a channel: [channel * items +
// item]. SetControlFromOutside is checked like any write: false for an unknown
// device or control, a wrong value count or a refused value (out of bounds, a
// meter, a multiplexer selecting nothing). A change that leaves the
// values as they were posts nothing, unless the echo switch is on.
bool SetControlFromOutside(UINT deviceIndex, DWORD controlId, const std::vector<LONG>& values);
std::vector<LONG> ControlValues(UINT deviceIndex, DWORD controlId);
// The echo switch: while on, every write of a control posts a change message,
// also a write that leaves the values as they were, as some drivers do. Kept
// with the shared card's state (every process on the card sees it); a reset
// of the card turns it off.
void SetChangeEcho(bool echo);
bool ChangeEcho();
// While set, every request of this kind is refused with MMSYSERR_ERROR.
enum class Request { Open, GetLineInfo, GetLineControls, GetControlDetails, SetControlDetails };
void RefuseRequests(Request request, bool refuse);

}  // namespace sim
