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

// Status words the driver answers besides 0 (done) and 34 (left untouched).
constexpr DWORD SIM_STATUS_BAD_REQUEST = 1;  // block, length, code or argument not as specified
constexpr DWORD SIM_STATUS_FAILED = 2;       // well-formed, but the card cannot do it now

// The card as its driver keeps it. Tests may read and change it directly.
struct DriverState {
    Edition edition = Edition::None;
    bool present = false;
    DWORD instance = 3;
    DWORD quad = 0;
    DWORD sixChannel = 0;

    // S/PDIF
    bool inputRouted = false;        // SFNODE_SPDIF_IN -> SFNODE_MIX connected
    bool autosense = false;
    DWORD autosenseInterval = 0;
    DWORD outputSourceNode = 0;      // the node connected to SFNODE_SPDIF_OUT, 0 none
    DWORD copyPermission = 1;        // channel status bits sent with the output
    DWORD preEmphasis = 0;
    SpdifInputSignal input;

    bool stereoExpansion = false;

    // Equalizer: the tables last (re)loaded from the registry's working set.
    bool eqEnabled = false;
    DWORD eqBandCount = 10;
    std::vector<signed char> eqGains;
    std::vector<WORD> eqFrequencies;
    std::vector<WORD> eqBandwidths;
    DWORD eqReloads = 0;               // successful reloads
    std::vector<DWORD> eqInputLevels;  // the signal per band before the equalizer; 32768 full scale

    DWORD aecMode = 0;

    DWORD speakerConfig = 0;           // last configuration sent
    int speakerConfigForm = 0;         // 1 code byte, 2 instance + configuration word; 0 none yet

    BYTE balance[19] = {};
    BYTE fader[19] = {};

    // Wavetable synthesizer
    bool newerSynth = false;
    DWORD hwMinimum = 16;
    DWORD hwMaximum = 64;
    DWORD hwVoices = 32;
    bool sampleResident = false;
    std::string sampleSet;             // custom set file loaded, empty for the default set
    DWORD sampleSetLoads = 0;
};
DriverState& SimulatedDriverState();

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

// Imports sim/driver-install.reg, the values the driver's installation leaves
// (equalizer and position presets, "MaxSoft", ...), with the system's regedit.
// removePresetsFirst deletes the preset keys first, dropping presets that
// tests added. Returns false when regedit could not be run.
bool ImportDriverInstallRegistry(bool removePresetsFirst = false);

}  // namespace sim
