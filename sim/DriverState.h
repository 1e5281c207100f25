#pragma once
// The card as its WDM driver keeps it: one plain record of fixed-size fields,
// used as it stands in a card of one process and in the machine's shared card
// (whose mapping 32-bit and 64-bit processes share), and kept in the registry
// byte for byte. A field added here is shared and kept with no other change.
#include <windows.h>

#include <cstddef>
#include <type_traits>

#include "sim/SimMixer.h"

namespace sim {

constexpr DWORD kDriverEqBands = 10;  // the most bands the driver's equalizer has

// What arrives at the card's S/PDIF input.
struct SpdifInputSignal {
    bool present = false;
    DWORD sampleRate = 48000;
    bool copyright = false;
    bool preEmphasis = false;
};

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

    // Equalizer: the switch and the tables last (re)loaded from the registry's
    // working set; eqBandCount entries of each table are in use.
    bool eqEnabled = false;
    DWORD eqBandCount = 10;
    signed char eqGains[kDriverEqBands] = {};
    WORD eqFrequencies[kDriverEqBands] = {};
    WORD eqBandwidths[kDriverEqBands] = {};
    DWORD eqReloads = 0;               // successful reloads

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
    char sampleSet[MAX_PATH] = {};     // custom set file loaded, empty for the default set
    DWORD sampleSetLoads = 0;

    // The signal at the equalizer's input, which the band meters see. It
    // moves with every level request, so it is shared but never kept: the
    // fields from here on are left out of the kept block (and out of what
    // counts as a change to keep). Moving (the default): a slowly drifting
    // spectrum drawn from the band frequencies, one step per level request
    // (eqLevelReads), the same for the same requests. Fixed (false):
    // eqInputLevels, 32768 full scale.
    bool eqSignalMoves = true;
    DWORD eqInputLevels[kDriverEqBands] = {};
    DWORD eqLevelReads = 0;
};

// The bytes of the record that the card keeps.
constexpr size_t kKeptDriverBytes = offsetof(DriverState, eqSignalMoves);

// Fixed-size fields only, the same layout in 32-bit and 64-bit processes.
static_assert(std::is_trivially_copyable<DriverState>::value, "the driver's state is copied as bytes");
static_assert(sizeof(SpdifInputSignal) == 12, "the S/PDIF signal's layout is fixed");
static_assert(sizeof(DriverState) == 496 && kKeptDriverBytes == 448, "the driver's state has one layout for every process");

}  // namespace sim
