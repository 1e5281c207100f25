#pragma once
// The one simulated card of the machine: a real card is a single device that
// every program talks to, so its mixer values and its driver's state live in a
// named file mapping that every process on the simulated card maps, guarded by
// a named mutex. The state is also kept in the registry (under the simulated
// card's own key, HKLM\SOFTWARE\BravaSimulatedCard) and loaded by the first
// process that maps it, so the card keeps its settings when every program has
// ended, like a card that remembers them.
//
// The layout uses fixed-size fields only, so 32-bit and 64-bit processes share it.
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "sim/SimMixer.h"

namespace sim {

constexpr size_t kSharedEditions = 3;    // Quintor, Brava, Legacy
constexpr size_t kSharedControls = 64;   // controls of an edition's mixer device
constexpr size_t kSharedValues = 16;     // values of one control: channels x items
constexpr size_t kSharedListeners = 64;  // entries of the listener table's part in the block and of each extension
constexpr DWORD kSharedLayoutVersion = 3;  // raised with every change of the layout's meaning
constexpr size_t kSharedRefusals = 32;   // entries of an edition's refusal table
constexpr size_t kLegacyBands = 10;      // equalizer bands the legacy driver keeps

// The part of the driver's state that belongs to the card rather than to one
// program: capabilities, routes, the signal at the S/PDIF input, switches,
// speakers, positions and voices.
struct SharedDriverFields {
    DWORD quad;
    DWORD sixChannel;
    DWORD newerSynth;
    DWORD inputRouted;
    DWORD autosense;
    DWORD autosenseInterval;
    DWORD outputSourceNode;
    DWORD copyPermission;
    DWORD preEmphasis;
    DWORD signalPresent;
    DWORD signalRate;
    DWORD signalCopyright;
    DWORD signalPreEmphasis;
    DWORD stereoExpansion;
    DWORD aecMode;
    DWORD speakerConfig;
    DWORD speakerConfigForm;
    BYTE balance[19];
    BYTE fader[19];
    BYTE padding[2];
    DWORD hwMinimum;
    DWORD hwMaximum;
    DWORD hwVoices;
    DWORD sampleResident;
    DWORD sampleSetLoads;
    char sampleSet[MAX_PATH];  // the custom set file loaded, empty for the default set
};

// What the legacy (VxD) driver keeps: the state behind its engine and message
// devices. Used as it stands, in the mapping or in a process of its own.
struct SharedLegacyFields {
    DWORD instance;            // answered to the instance request
    DWORD wavetableHardware;   // the synthesizer probe answers 0
    // S/PDIF
    DWORD inputRouted;         // input (3) -> mix (0x1000) selected
    DWORD autosense;
    DWORD autosenseInterval;
    DWORD outputRoute;         // the code routed to the output (0x1013), 0 none
    DWORD volumeLeft;
    DWORD volumeRight;
    DWORD copyPermitted;       // output flags
    DWORD preEmphasis;
    DWORD signalPresent;       // what arrives at the input
    DWORD signalRate;
    DWORD signalCopyright;
    DWORD signalPreEmphasis;
    // Effects, speakers, echo cancellation
    DWORD stereoEnhancement;
    DWORD speakerConfig;       // last configuration sent, with its instance word
    DWORD speakerInstance;
    DWORD speakerConfigs;      // configurations received
    DWORD aecMode;
    // Equalizer
    DWORD eqEnabled;
    DWORD eqBandCount;
    LONG eqGain[kLegacyBands];
    DWORD eqFrequency[kLegacyBands];
    DWORD eqBandwidth[kLegacyBands];
    DWORD eqBandsReceived;
    // Wavetable
    DWORD hwMinimum;
    DWORD hwVoices;
    DWORD hwSelector;          // selector of the last voice count set
    DWORD sampleImage;         // last sample image value
    DWORD sampleImageLoads;    // loads of the sample set (each change of the image value)
};

// A request the card refuses until told otherwise, for every process on it.
// Matched on the device kind and code: the WDM driver's control code and (for
// its command code) command and one argument; the legacy message device's
// property; the legacy engine device's control code.
struct SharedRefusal {
    DWORD used;
    DWORD device;          // RefusalDevice
    DWORD code;
    DWORD command;         // WDM command code: this command only; 0 every command
    DWORD argument;        // 1 to 4: argumentValue there; 0 any arguments
    DWORD argumentValue;
    DWORD status;          // 34 leaves the status word untouched
    DWORD nth;             // 1, 2, ...: only that matching request; 0 every one
    DWORD matched;         // requests matched so far
    DWORD reserved;
};
enum RefusalDevice : DWORD { kRefuseWdm = 1, kRefuseLegacyMessage = 2, kRefuseLegacyEngine = 3 };

// One edition's mixer values, in the order of its device's controls.
struct SharedMixerValues {
    DWORD layout;        // fingerprint of the topology the values belong to
    DWORD controlCount;
    LONG values[kSharedControls][kSharedValues];
};

struct SharedEditionState {
    DWORD mixerReady;      // values hold the card's state (else the table's defaults are due)
    DWORD driverReady;     // the driver has started (else it starts on first use)
    DWORD driverSaved;     // `saved` holds a persisted driver state to start from
    DWORD reserved;
    SharedMixerValues mixer;
    SharedDriverFields driver;
    SharedDriverFields saved;
    DWORD legacyReady;     // the legacy driver has started
    DWORD legacySaved;     // `legacyKept` holds a persisted legacy state
    SharedLegacyFields legacy;
    SharedLegacyFields legacyKept;
    // Requests the card refuses, whichever process sends them.
    SharedRefusal refusals[kSharedRefusals];
};

// An open mixer handle whose callback window hears of every change on the card.
struct SharedListener {
    DWORD process;   // 0: free entry
    DWORD edition;
    DWORD device;
    DWORD reserved;
    ULONG64 window;
    ULONG64 handle;  // the handle as its own process knows it
};

struct SharedCardMemory {
    DWORD magic;
    DWORD size;
    SharedEditionState editions[kSharedEditions];
    // The first part of the listener table; when every entry is taken a
    // process adds an extension of kSharedListeners more (a mapping of its
    // own, see SharedCard::FreeListener). Parts in use, this one included.
    DWORD listenerParts;
    DWORD reserved;
    SharedListener listeners[kSharedListeners];
};

// The mapping of this process; every access happens inside a Lock.
class SharedCard {
public:
    // Maps the card (creating it from the persisted state when no process has
    // it yet). Null when the mapping cannot be had.
    static SharedCard* Get();

    // Holds the card's mutex for its lifetime; a null card locks nothing.
    class Lock {
    public:
        explicit Lock(SharedCard* card);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SharedCard* card_;
    };

    // The names of the card's mapping and mutex: they carry the layout's
    // size and version, so a build with another layout has a card of its own
    // instead of reading or overwriting this one.
    static std::string MappingName();
    static std::string MutexName();

    // Inside a Lock only.
    SharedEditionState* EditionState(Edition edition);
    // Calls visit(entry) for every entry of the listener table, in every part.
    template <class Visit>
    void ForEachListener(Visit visit) {
        for (DWORD part = 0; part < memory_->listenerParts; ++part) {
            SharedListener* entries = ListenerPart(part);
            if (entries == nullptr) continue;
            for (size_t i = 0; i < kSharedListeners; ++i) visit(entries[i]);
        }
    }
    // A free entry of the listener table (entries of windows that are gone
    // count as free); when every entry is taken the table grows by a part.
    // Null only when no memory can be had.
    SharedListener* FreeListener();
    SharedCardMemory& Memory() { return *memory_; }
    // Writes the edition's state to the registry.
    void Persist(Edition edition);
    // Reloads the persisted state as a fresh mapping would: the card as it is
    // after every process has ended and one starts again.
    void Reload();

private:
    SharedCard() = default;
    bool Open();
    void LoadPersisted();
    // Part `index` of the listener table, mapped on first use and kept for
    // the process's lifetime: a process with an entry in a part holds that
    // part, so a part goes only when no process with an entry in it is left.
    SharedListener* ListenerPart(DWORD index);

    HANDLE mapping_ = nullptr;
    HANDLE mutex_ = nullptr;
    SharedCardMemory* memory_ = nullptr;
    struct Part {
        HANDLE mapping;
        SharedListener* entries;
    };
    std::vector<Part> parts_;  // the extensions this process has mapped (part 1 at index 0)
};

// The registry key below HKEY_LOCAL_MACHINE that keeps the card's state.
constexpr const char* kSharedCardKey = "SOFTWARE\\BravaSimulatedCard";
// The subkey name of an edition ("Quintor", "Brava", "Legacy"), or null.
const char* EditionKeyName(Edition edition);

}  // namespace sim
