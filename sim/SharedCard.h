#pragma once
// The one simulated card of the machine: a real card is a single device that
// every program talks to, so its mixer values and its driver's state live in a
// named file mapping that every process on the simulated card maps, guarded by
// a named mutex. The state is also kept in the registry (under the simulated
// card's own key, HKLM\SOFTWARE\BravaSimulatedCard) and loaded by the first
// process that maps it, so the card keeps its settings when every program has
// ended, like a card that remembers them.
//
// A change marks the card's state for a write-back instead of writing the
// registry at once: the state is written back about half a second after a
// change, when a process leaves the card (its close, or its end), and before
// the card reloads. While any process holds the card the mapping keeps every
// change, so a process that is killed loses nothing that another process on
// the card holds (the next request of that one arms its own write-back); only
// a killed last holder takes the changes of its last half second with it.
//
// The layout uses fixed-size fields only, so 32-bit and 64-bit processes share it.
#include <windows.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "sim/DriverState.h"
#include "sim/SimMixer.h"

namespace sim {

constexpr size_t kSharedEditions = 3;    // Quintor, Brava, Legacy
constexpr size_t kSharedControls = 64;   // controls of an edition's mixer device
constexpr size_t kSharedValues = 16;     // values of one control: channels x items
constexpr size_t kSharedListeners = 64;  // entries of the listener table's part in the block and of each extension
constexpr DWORD kSharedLayoutVersion = 4;  // raised with every change of the layout's meaning
constexpr size_t kSharedRefusals = 32;   // entries of an edition's refusal table
constexpr size_t kLegacyBands = 10;      // equalizer bands the legacy driver keeps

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
    // Every write posts a change message, also one that changes nothing, as
    // some drivers do (the card tool's "echo" switch).
    DWORD echo;
    DWORD reserved;
    LONG values[kSharedControls][kSharedValues];
};

// One edition's card: what its mixer, its WDM driver and its legacy driver
// keep. Every part is used in place, in the mapping or in a card of one
// process (see CardStore).
struct SharedEditionState {
    DWORD mixerReady;      // `mixer` holds the card's values (else the table's defaults are due)
    DWORD driverReady;     // the driver has started (else it starts on first use)
    DWORD driverKept;      // `driver` holds the kept state to start from
    DWORD legacyReady;     // the legacy driver has started
    DWORD legacyKept;      // `legacy` holds the kept state to start from
    DWORD reserved[3];
    SharedMixerValues mixer;
    SharedLegacyFields legacy;
    // Requests the card refuses, whichever process sends them.
    SharedRefusal refusals[kSharedRefusals];
    // Last: the end of the driver's state is not kept (see DriverState).
    DriverState driver;
};

// The bytes of an edition's state whose change is kept.
constexpr size_t kKeptEditionBytes = offsetof(SharedEditionState, driver) + kKeptDriverBytes;

// What precedes each block the card keeps in the registry: a block written
// by another layout is recognised and dropped.
struct KeptBlockHeader {
    DWORD version;  // kSharedLayoutVersion
    DWORD size;     // of the block after the header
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
    DWORD dirty;        // one bit per edition: changed since the last write-back
    DWORD writeBacks;   // write-backs to the registry since the card was mapped
    SharedEditionState editions[kSharedEditions];
    // The first part of the listener table; when every entry is taken a
    // process adds an extension of kSharedListeners more (a mapping of its
    // own, see SharedCard::FreeListener). Parts in use, this one included.
    DWORD listenerParts;
    DWORD reserved;
    SharedListener listeners[kSharedListeners];
};

static_assert(std::is_trivially_copyable<SharedCardMemory>::value, "the card's memory is plain data");
static_assert(sizeof(SharedLegacyFields) == 228 && sizeof(SharedRefusal) == 40 && sizeof(SharedListener) == 32,
              "one layout for 32-bit and 64-bit processes");
static_assert(sizeof(SharedEditionState) == 6148 && sizeof(SharedCardMemory) == 20520,
              "one layout for 32-bit and 64-bit processes");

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
    // Inside a Lock: the edition's state changed; it is written back to the
    // registry within kWriteBackDelay (this process arms a one-shot timer).
    void NoteChanged(Edition edition);
    // Inside a Lock, at every request: a change still to be written back
    // (one whose process ended before its timer fired) gets this process's
    // timer.
    void NoteRequest();
    // Writes every changed edition's state to the registry now (takes the lock).
    void WriteBack();
    // Reloads the kept state as a fresh mapping would: the card as it is
    // after every process has ended (the last one writing back) and one
    // starts again. Inside a Lock.
    void Reload();

    static constexpr DWORD kWriteBackDelay = 500;  // milliseconds from a change to its write-back

private:
    SharedCard() = default;
    // The process leaves the card: what it changed is written back.
    ~SharedCard();
    bool Open();
    void LoadPersisted();
    // Inside a Lock.
    void WriteBackLocked();
    void Persist(int index);
    // Inside a Lock: arms this process's write-back timer unless it is armed.
    void ArmWriteBack();
    static void CALLBACK OnWriteBackTimer(void* card, BOOLEAN);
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
    HANDLE timer_ = nullptr;   // the write-back timer last armed by this process
    volatile LONG armed_ = 0;  // 1 while that timer has not fired
};

// The registry key below HKEY_LOCAL_MACHINE that keeps the card's state.
constexpr const char* kSharedCardKey = "SOFTWARE\\BravaSimulatedCard";
// The subkey name of an edition ("Quintor", "Brava", "Legacy"), or null.
const char* EditionKeyName(Edition edition);

}  // namespace sim
