// Fuzzes the registry-backed stores: the values that the driver's stores, the
// driver identity and the skin's scheme read are replaced by values of random
// type and size, keys are deleted, named sets of random names are added
// beside the equalizer presets and the position schemes, and then the card
// mixer starts on the simulated card (every store's loader) and its pages'
// reads run. What is fuzzed is not a list kept by hand: it is every value and
// key that the installation leaves and the first starts write, and the set-up
// fails when a start reads a value that is not among them. A share of the
// starts take the older systems' way to the driver key (the "MEDIA" device
// walk, on device strings of random content). Each reader is also checked
// directly: the bounded readers never write past the caller's buffer and read
// a 4-byte word exactly. The applet's values under "SOFTWARE\Crystal
// Semiconductor\CS461x" (and A3D's) are fuzzed the same way, and the applet's
// device object starts on the simulated legacy card and its pages' reads run.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "RegistryReadLog.h"
#include "RegistrySnapshot.h"
#include "driver/CardMixer.h"
#include "driver/NamedSubkeys.h"
#include "driver/SettingValue.h"
#include "driver/legacy/LegacyCardMixer.h"
#include "driver/legacy/LegacyKeys.h"
#include "framework/MessageBox.h"
#include "sim/SimDriver.h"
#include "sim/SimLegacy.h"
#include "sim/SimMixer.h"
#include "skin/CoolScheme.h"
#include "skin/CoolSchemeRegistry.h"

namespace {

// The trees the run copies: the driver's service key, the WDM driver's
// enumeration, the 3D engine's key, the hardware profile's volatile part and
// the setup classes' keys (below one of them DirectSound keeps its speaker
// words for the card: the driver key, found one way or the other).
const char kDriverRoot[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv";
const char kWdmRoot[] = "SYSTEM\\CurrentControlSet\\Services\\cwcwdm";
const char kProfileSystem[] = "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System";
const char kClassRoot[] = "SYSTEM\\CurrentControlSet\\Services\\Class";
// The applet's trees: its own key and A3D's.
const char kAppletRoot[] = "SOFTWARE\\Crystal Semiconductor";
const char kA3dRoot[] = "Software\\Aureal";
// Put back as a whole before every input (cheap: only what changed is read).
const std::vector<std::string> kMachineTrees = {kDriverRoot, kWdmRoot, "Software\\Sensaura", kProfileSystem,
                                                kClassRoot, kAppletRoot, kA3dRoot};
// The applet writes Sensaura's MacroFX for the user: this process's user key
// is pointed at a scratch key while the run lasts.
const char kScratchUser[] = "Software\\BravaFuzzStoresUser";
// The device's registry path the applet's "DevNode" names: inside the copy.
const std::string kLegacyDevNode = std::string(legacy_keys::kRoot) + "\\Device";

const std::string kDriver = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x";
const std::string kBasics = kDriver + "\\Algorithms\\Basics";
const std::string kClassPrefix = std::string(kClassRoot) + "\\";
const char kDirectSoundSpeakers[] = "\\DirectSound\\Speaker Configuration";
const char kCardHardwareId[] = "CRYSTAL\\SOUNDFUSION_WDM_INTERFACE";

// Values a store reads that neither the installation nor a first start
// writes (a user's change does, or another component). They are fuzzed from
// a 4-byte word; any other read outside what the installation and the starts
// leave fails the set-up, so a value a store begins to read cannot go
// unfuzzed.
const std::vector<std::pair<std::string, const char*>> kWrittenLater = {
    {kBasics, "EnableMP3Acceleration"},
    {kBasics, "EnableReverb"},
    {kBasics, "EnableSensaura3D"},
    {kBasics, "EnableStereoExpansion"},
    {kDriver + "\\Algorithms\\Equalization", "EnableEQ"},
    {kDriver + "\\Algorithms\\Equalization", "EnableEQPeakMeters"},
    {kDriver + "\\Algorithms\\WaveTable", "OverrideSetFilename"},
    {kDriver + "\\ControlPanel", "ColBgrd"},
    {kDriver + "\\ControlPanel", "ColLum"},
    {kDriver + "\\ControlPanel", "ColSelHi"},
    {kDriver + "\\ControlPanel", "ColSelLow"},
    {kDriver + "\\ControlPanel", "ColText"},
    {kDriver + "\\ControlPanel", "GlobalHotKeys"},
    {kDriver + "\\ControlPanel", "RenderMode"},
};

// One value a reader reads, and what it holds when the fuzzer does not touch it.
struct Slot {
    std::string key;
    std::string name;
    DWORD type = REG_NONE;
    fuzz::Bytes data;
    bool present = false;
};

std::vector<Slot> slots;
std::vector<std::vector<size_t>> slotsByKey;  // the slots of one key each: a key is drawn first
std::vector<std::string> deletableKeys;       // every key of the trees below their roots
std::vector<std::string> setParents;          // the keys whose subkeys a store lists
std::unique_ptr<fuzz::Mutator> setNames;
std::unique_ptr<fuzz::Mutator> hardwareIds;
std::unique_ptr<fuzz::Mutator> classKeyNames;
std::unique_ptr<fuzz::RegistrySnapshot> cleanState;
HKEY scratchUser = nullptr;
// How far this worker's inputs reached, told at its end.
struct Reach {
    uint64_t olderSystemStarts = 0;
    uint64_t classKeysFound = 0;
    uint64_t directSoundChanged = 0;
} reach;

const DWORD kTypes[] = {REG_NONE,      REG_SZ,    REG_EXPAND_SZ, REG_BINARY, REG_DWORD,
                        REG_DWORD_BIG_ENDIAN, REG_LINK, REG_MULTI_SZ, REG_QWORD, 0x7FFFFFFF};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && Lower(text.substr(0, start.size())) == Lower(start);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

bool InTrees(const std::string& path) {
    for (const std::string& tree : kMachineTrees)
        if (Lower(path) == Lower(tree) || StartsWith(path, tree + "\\")) return true;
    return false;
}

std::string SlotName(const std::string& key, const std::string& name) { return Lower(key) + '\n' + Lower(name); }

void PutWord(const std::string& key, const char* name, DWORD value) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return;
    ::RegSetValueExA(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(opened);
}

void PutText(const std::string& key, const char* name, const std::string& text) {
    HKEY opened = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        return;
    ::RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>(text.size() + 1));
    ::RegCloseKey(opened);
}

// What the legacy driver's installation and the applet leave, written into
// the run's copy once: the seeds of the applet's slots.
void InstallLegacyValues() {
    const std::string root = legacy_keys::kRoot;
    PutWord(legacy_keys::kSpdifIn, "Output", 4096);
    PutWord(legacy_keys::kSpdifIn, "Arming", 1);
    PutWord(legacy_keys::kSpdifIn, "VolumeCode", 0x000A0064);
    PutWord(legacy_keys::kSpdifOut, "PreemphasisOn", 1);
    PutWord(legacy_keys::kSpdifOut, "CopyOk", 1);
    PutWord(legacy_keys::kSpdifOut, "SourceSelection", 2);
    PutWord(legacy_keys::kSpdifOut, "UseGUIForCopy", 0);
    PutWord(legacy_keys::kControlPanel, "Speaker Configuration", 3);
    PutText(legacy_keys::kControlPanel, "DevNode", kLegacyDevNode);
    PutWord(legacy_keys::kControlPanel, "MaxSoft", 256);
    PutWord(legacy_keys::kControlPanel, "GlobalHotKeys", 1);
    PutWord(kLegacyDevNode + legacy_keys::kDirectSoundSpeakerConfiguration, "Speaker Configuration", 0x00140003);
    PutWord(kLegacyDevNode + legacy_keys::kDirectSoundSpeakerType, "Speaker Type", 8);
    PutWord(legacy_keys::kDSound, "DisableAcceleration", 0);
    PutWord(legacy_keys::kDSound, "EnableSensaura", 3);
    PutWord(legacy_keys::kNarsilization, "Enabled", 0);
    PutWord(legacy_keys::kAec, "AECState", 1);
    PutWord(legacy_keys::kEqualization, "Enabled", 1);
    const std::string rate = std::string(legacy_keys::kEqualization) + "\\48000";
    PutWord(rate, "CurrentNoOfBands", 10);
    PutWord(rate, "MaxNoOfBands", 10);
    for (const char* bands : {"\\10-Bands", "\\5-Bands", "\\2-Bands"}) {
        PutText(rate + bands, "CurrentProfile", "Default");
        for (const char* profile : {"\\Default", "\\Rock"}) {
            for (DWORD band = 0; band < 10; ++band) {
                const std::string key = rate + bands + profile, index = std::to_string(band);
                PutWord(key, ("Gain" + index).c_str(), band % 3 == 0 ? static_cast<DWORD>(-3) : band);
                PutWord(key, ("Frequency" + index).c_str(), CLegacyEqualizerStore::kDefaultFrequencies[band]);
                PutWord(key, ("Bandwidth" + index).c_str(), CLegacyEqualizerStore::kDefaultBandwidths[band]);
            }
        }
    }
    PutText(legacy_keys::kWaveTable, "OverrideSetL", "c:\\sets\\piano.dls");
    PutText(legacy_keys::kWaveTable, "OverrideSet", "C:\\SETS\\PIANO.DLS");
    PutWord(legacy_keys::kWaveTable, "UseDefaultSet", 0);
    PutWord(legacy_keys::kWaveTable, "StaticImage", 1);
    PutWord(legacy_keys::kWaveTable, "SampleSetID", 0);
    PutWord(legacy_keys::kWaveTable, "SoftVoices", 256);
    PutWord(legacy_keys::kWaveTable, "VoiceAllocationMethod", 1);
    PutWord(legacy_keys::kA3d, "SplashScreen", 0);
}


// The set-up cannot go on: said once, and the worker ends without starting
// its inputs (the supervisor then stops the run instead of counting every
// input as a crash).
[[noreturn]] void SetUpFails(const std::string& message) {
    std::fprintf(stderr, "fuzz_stores: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(2);
}

struct Change {
    size_t slot;
    bool remove;
    DWORD type;
    fuzz::Bytes data;
};

struct Input {
    sim::Edition edition;  // Legacy: the applet's device object on the legacy card
    sim::DriverCapabilities capabilities;
    // The older systems' start: the driver key from the "MEDIA" device walk
    // over these devices.
    bool olderSystem = false;
    std::vector<sim::MediaDevice> media;
    std::vector<Change> changes;
    std::vector<std::string> deletedKeys;
    std::vector<std::pair<std::string, std::string>> addedSets;  // parent key, name
};

void ReadLikeThePages(CCardMixer& mixer);
void CheckDriverKey(const Input& input, CCardMixer& mixer);
void RunLegacy();

// The card's start and the pages' reads on the registry as it stands.
void Start(const Input& input) {
    if (input.edition == sim::Edition::Legacy) {
        RunLegacy();
        fuzz::PumpMessages();
        return;
    }
    sim::ClearDriverRefusals();
    sim::ResetDriver(input.edition);
    sim::SetDriverCapabilities(input.capabilities);
    if (input.olderSystem) sim::SetMediaDevices(input.media);
    sim::InstallDevices(sim::EditionDevices(input.edition));
    {
        CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
        if (input.olderSystem) mixer.Identity().SetOperatingSystemMajorVersion(4);
        if (!mixer.CreateMixer()) fuzz::Fail("the simulated card did not start");
        ReadLikeThePages(mixer);
        CheckDriverKey(input, mixer);
    }
    sim::ClearDriverRequests();
    fuzz::PumpMessages();
}

// What is fuzzed: every value and key that the installation leaves and the
// first starts write (each edition, the older systems' start, the applet's).
// Every value those starts read must be among them.
void DeriveSlots() {
    std::vector<fuzz::RegistryReadLog::Read> reads;
    std::vector<std::string> listed;
    {
        fuzz::RegistryReadLog log;
        if (!log.Active()) SetUpFails("the registry reads cannot be recorded");
        Input start;
        start.capabilities = sim::DriverCapabilities();
        start.media = sim::DefaultMediaDevices();
        for (const sim::Edition edition : {sim::Edition::Quintor, sim::Edition::Brava, sim::Edition::Legacy}) {
            start.edition = edition;
            Start(start);
        }
        start.edition = sim::Edition::Quintor;
        start.olderSystem = true;
        Start(start);
        reads = log.Reads();
        listed = log.ListedKeys();
    }
    slots.clear();
    slotsByKey.clear();
    deletableKeys.clear();
    setParents.clear();
    std::set<std::string> known;
    const fuzz::RegistrySnapshot written(kMachineTrees);
    written.VisitKeys([&](const std::string& path, const fuzz::RegistrySnapshot::Node& node) {
        const bool root = std::any_of(kMachineTrees.begin(), kMachineTrees.end(),
                                      [&](const std::string& tree) { return Lower(tree) == Lower(path); });
        if (!root) deletableKeys.push_back(path);
        if (node.values.empty()) return;
        slotsByKey.emplace_back();
        for (const fuzz::RegistrySnapshot::Value& value : node.values) {
            slotsByKey.back().push_back(slots.size());
            slots.push_back({path, value.name, value.type, value.data, true});
            known.insert(SlotName(path, value.name));
        }
    });
    for (const auto& [key, name] : kWrittenLater) {
        if (known.count(SlotName(key, name)) != 0) continue;
        slotsByKey.push_back({slots.size()});
        // What the stores write: a 4-byte word.
        slots.push_back({key, name, REG_BINARY, fuzz::Bytes("\x01\x00\x00\x00", 4), false});
        known.insert(SlotName(key, name));
    }

    std::set<std::string> unknown;
    for (const fuzz::RegistryReadLog::Read& read : reads)
        if (InTrees(read.key) && known.count(SlotName(read.key, read.name)) == 0)
            unknown.insert("HKLM\\" + read.key + " \"" + read.name + "\"");
    if (!unknown.empty()) {
        std::string names;
        for (const std::string& name : unknown) names += "\n  " + name;
        SetUpFails("values read at a start that neither the installation nor a start writes:" + names);
    }
    std::set<std::string> parents;
    for (const std::string& key : listed)
        if (InTrees(key) && parents.insert(Lower(key)).second) setParents.push_back(key);

    // DirectSound's speaker word below the driver key, found both ways, is
    // read (and so among the fuzzed values).
    for (const std::string& tree : {std::string(kProfileSystem), std::string(kClassRoot)}) {
        const bool reached = std::any_of(reads.begin(), reads.end(), [&](const fuzz::RegistryReadLog::Read& read) {
            return StartsWith(read.key, tree + "\\") && EndsWith(read.key, kDirectSoundSpeakers);
        });
        if (!reached) SetUpFails("no start read DirectSound's speaker word below " + tree);
    }
    size_t before = 0;
    for (const Slot& slot : slots) before += slot.present ? 0 : 1;
    std::printf("fuzz_stores: %zu values in %zu keys (%zu only after a change), %zu keys to delete and %zu lists of "
                "named sets, from the installation and the first starts; their %zu reads are all among them\n",
                slots.size(), slotsByKey.size(), before, deletableKeys.size(), setParents.size(), reads.size());
    std::fflush(stdout);
}

// The card's hardware key as the system keeps it below the hardware profile
// (volatile, as everything there), with DirectSound's keys for the card: the
// driver key of the newer systems' start. Its name is the WDM service's first
// device instance.
void InstallCardHardwareKey() {
    char instance[256];
    ReadMachineTextReadOnly("SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum", "0", instance, sizeof instance);
    if (instance[0] == '\0') SetUpFails("the installation names no device instance of the WDM service");
    const std::string hardware = std::string(kProfileSystem) + "\\CurrentControlSet\\Enum\\" + instance;
    for (const char* subkey : {"", "\\DirectSound\\Speaker Configuration", "\\DirectSound\\Speaker Type",
                               "\\DirectSound\\Mixer Defaults"}) {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, (hardware + subkey).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
            SetUpFails("cannot make the card's hardware key " + hardware + subkey);
        ::RegCloseKey(key);
    }
}

void SetUp() {
    InstallLegacyValues();
    InstallCardHardwareKey();
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kScratchUser, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &scratchUser, nullptr) == ERROR_SUCCESS)
        ::RegOverridePredefKey(HKEY_CURRENT_USER, scratchUser);
    // A message box would wait for a person: at a start on a card that is
    // there, none is due.
    fw::SetMessageBoxObserver([](const fw::MessageBoxRequest& box) -> int {
        fuzz::Fail("a message box: " + box.text);
        return IDOK;
    });
    cleanState = std::make_unique<fuzz::RegistrySnapshot>(kMachineTrees);
    DeriveSlots();
    // The inputs start from the installation as it was before those starts.
    cleanState->Restore();
    setNames = std::make_unique<fuzz::Mutator>(
        std::vector<fuzz::Bytes>{"Rock", "Bass Boost", "Concert", "Orchestra", "CurrentSet", "CurrentScheme",
                                 std::string(99, 'n'), std::string(100, 'n'), std::string(255, 'n'), "a\\b", ""},
        300);
    std::vector<fuzz::Bytes> ids;
    for (const sim::MediaDevice& device : sim::DefaultMediaDevices())
        for (const std::string& id : device.hardwareIds) ids.push_back(id);
    ids.push_back(std::string(255 - std::strlen(kCardHardwareId), 'h') + kCardHardwareId);
    hardwareIds = std::make_unique<fuzz::Mutator>(std::move(ids), 300);
    std::vector<fuzz::Bytes> keyNames;
    for (const sim::MediaDevice& device : sim::DefaultMediaDevices()) keyNames.push_back(device.driverKey);
    keyNames.push_back(std::string(127, 'k'));
    keyNames.push_back("..\\..\\vodeduv\\CS461x");
    keyNames.push_back("");
    classKeyNames = std::make_unique<fuzz::Mutator>(std::move(keyNames), 300);
    reach = Reach();
    cleanState->Watch();
}

// Words and tables as the stores write them, then anything.
fuzz::Bytes SlotData(const Slot& slot, fuzz::Rng& rng) {
    std::vector<fuzz::Bytes> seeds = {slot.data, fuzz::Bytes("\xFF\xFF\xFF\xFF", 4), fuzz::Bytes("\x00\x00\x00\x80", 4),
                                      fuzz::Bytes(), std::string(1, '\x05')};
    const fuzz::Mutator local(std::move(seeds), 1024);
    return local.Generate(rng);
}

// The "MEDIA" devices of an older system: the installation's, or up to three
// of mutated hardware ids (often the card's first, so that the walk goes on
// to the device's driver key name) and mutated driver key names.
std::vector<sim::MediaDevice> MakeMediaDevices(fuzz::Rng& rng) {
    if (rng.Percent(20)) return sim::DefaultMediaDevices();
    std::vector<sim::MediaDevice> devices(rng.Below(4));
    for (sim::MediaDevice& device : devices) {
        const uint32_t ids = rng.Below(4);
        for (uint32_t i = 0; i < ids; ++i)
            device.hardwareIds.push_back(i == 0 && rng.Percent(40) ? fuzz::Bytes(kCardHardwareId)
                                                                   : hardwareIds->Generate(rng));
        device.driverKey = classKeyNames->Generate(rng);
    }
    return devices;
}

Input MakeInput(uint64_t seed) {
    fuzz::Rng rng(seed);
    Input input;
    const uint32_t edition = rng.Below(10);
    input.edition = edition < 5 ? sim::Edition::Quintor : edition < 7 ? sim::Edition::Brava : sim::Edition::Legacy;
    input.capabilities.quad = rng.Percent(80);
    input.capabilities.newerSynth = rng.Percent(80);
    if (input.edition != sim::Edition::Legacy && rng.Percent(25)) {
        input.olderSystem = true;
        input.media = MakeMediaDevices(rng);
    }
    const uint32_t count = 1 + rng.Below(10);
    for (uint32_t i = 0; i < count; ++i) {
        Change change;
        const std::vector<size_t>& key = slotsByKey[rng.Below(static_cast<uint32_t>(slotsByKey.size()))];
        change.slot = key[rng.Below(static_cast<uint32_t>(key.size()))];
        const Slot& slot = slots[change.slot];
        change.remove = rng.Percent(10);
        change.type = rng.Percent(50) ? slot.type : kTypes[rng.Below(sizeof kTypes / sizeof kTypes[0])];
        change.data = SlotData(slot, rng);
        input.changes.push_back(change);
    }
    if (rng.Percent(5)) input.deletedKeys.push_back(deletableKeys[rng.Below(static_cast<uint32_t>(deletableKeys.size()))]);
    if (!setParents.empty() && rng.Percent(30)) {
        const uint32_t sets = 1 + rng.Below(3);
        for (uint32_t i = 0; i < sets; ++i)
            input.addedSets.emplace_back(setParents[rng.Below(static_cast<uint32_t>(setParents.size()))],
                                         setNames->Generate(rng));
    }
    return input;
}

void Write(const Slot& slot, const Change& change) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, slot.key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return;
    if (change.remove)
        ::RegDeleteValueA(key, slot.name.c_str());
    else
        ::RegSetValueExA(key, slot.name.c_str(), 0, change.type, reinterpret_cast<const BYTE*>(change.data.data()),
                         static_cast<DWORD>(change.data.size()));
    ::RegCloseKey(key);
}

// The value as it now stands (the registry may have converted a text).
bool Stored(const Slot& slot, DWORD& type, fuzz::Bytes& data) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, slot.key.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    std::vector<char> bytes(8192);
    DWORD size = static_cast<DWORD>(bytes.size());
    const bool read = ::RegQueryValueExA(key, slot.name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                                         &size) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    if (read) data.assign(bytes.data(), size);
    return read;
}

constexpr char kGuard = '\x5A';
constexpr size_t kGuardBytes = 32;

bool GuardIntact(const std::vector<char>& buffer, size_t from) {
    for (size_t i = from; i < buffer.size(); ++i)
        if (buffer[i] != kGuard) return false;
    return true;
}

// Buffer sizes at the edges for a value of `stored` bytes: one short (the
// smallest there is when the value is shorter), exact and one over (where a
// text stored without its zero still fits). Every size below these takes the
// same path as the one short.
std::vector<size_t> EdgeSizes(size_t stored, size_t smallest) {
    std::vector<size_t> sizes;
    for (size_t size = stored > 0 ? stored - 1 : 0; size <= stored + 1; ++size)
        if (size >= smallest) sizes.push_back(size);
    return sizes;
}

// The bounded readers on one value, with guard bytes after every buffer.
void CheckReaders(const Slot& slot) {
    const CRegistryKey key = MachineKey(slot.key);
    DWORD type = 0;
    fuzz::Bytes stored;
    const bool present = Stored(slot, type, stored);

    DWORD words[3] = {0xA5A5A5A5, 0xA5A5A5A5, 0xA5A5A5A5};
    const bool wordRead = ReadSettingWord(key, slot.name.c_str(), &words[1]);
    if (words[0] != 0xA5A5A5A5 || words[2] != 0xA5A5A5A5) fuzz::Fail("word read past its field: " + slot.name);
    if (wordRead != (present && stored.size() <= 4)) fuzz::Fail("word read of a value of " + std::to_string(stored.size()) + " bytes");
    if (wordRead) {
        BYTE bytes[4] = {};
        std::memcpy(bytes, stored.data(), stored.size());
        const DWORD expected = DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
        if (words[1] != expected) fuzz::Fail("word read wrongly: " + slot.name);
    } else if (words[1] != 0xA5A5A5A5) {
        fuzz::Fail("a failed word read changed its field: " + slot.name);
    }

    // Every call opens the key anew (a wineserver round trip each): the sizes
    // are the ones where a reader's outcome changes, not a fixed list.
    for (size_t capacity : EdgeSizes(stored.size(), 1)) {
        std::vector<char> buffer(capacity + kGuardBytes, kGuard);
        const bool text = ReadSettingText(key, slot.name.c_str(), buffer.data(), capacity);
        if (!GuardIntact(buffer, capacity)) fuzz::Fail("text read past its buffer: " + slot.name);
        if (text ? strnlen(buffer.data(), capacity) >= capacity : buffer[0] != '\0')
            fuzz::Fail("text read without its zero or a failed read not emptied: " + slot.name);
        if (text && std::string(buffer.data()) != stored.c_str()) fuzz::Fail("text read is not the stored one: " + slot.name);
        std::fill(buffer.begin(), buffer.end(), kGuard);
        ReadMachineTextReadOnly(slot.key.c_str(), slot.name.c_str(), buffer.data(), capacity);
        if (!GuardIntact(buffer, capacity) || strnlen(buffer.data(), capacity) >= capacity)
            fuzz::Fail("read-only text read past its buffer: " + slot.name);
    }
    for (size_t size : EdgeSizes(stored.size(), 0)) {
        std::vector<char> buffer(size + kGuardBytes, kGuard);
        const bool binary = key.QueryBinary(slot.name.c_str(), buffer.data(), static_cast<DWORD>(size));
        if (!GuardIntact(buffer, size)) fuzz::Fail("binary read past its buffer: " + slot.name);
        if (binary != (present && size >= stored.size()) ||
            (binary && std::memcmp(buffer.data(), stored.data(), stored.size()) != 0))
            fuzz::Fail("binary read is not the stored value: " + slot.name);
        std::fill(buffer.begin(), buffer.end(), kGuard);
        const bool value = key.QueryValue(slot.name.c_str(), buffer.data(), static_cast<DWORD>(size));
        if (!GuardIntact(buffer, size) || (value && strnlen(buffer.data(), size) >= size))
            fuzz::Fail("value read past its buffer or without its zero: " + slot.name);
    }
}

// The reads the pages make when they are shown or refreshed.
void ReadLikeThePages(CCardMixer& mixer) {
    CEqualizerStore& equalizer = mixer.Equalizer();
    const int bands = equalizer.BandCount();
    if (bands != 2 && bands != 5 && bands != 10) fuzz::Fail("band count " + std::to_string(bands));
    for (int band = -1; band <= 10; ++band) equalizer.GetBandGain(band);
    equalizer.MatchesEqPreset();
    equalizer.GetEqEnabled();
    equalizer.GetEqPeakMeters();
    equalizer.ListEqPresets();
    for (int i = 0; i < equalizer.GetEqPresetCount(); ++i) {
        if (equalizer.GetEqPresetName(i).size() > kMaxSetNameLength) fuzz::Fail("preset name past its buffer");
    }
    if (equalizer.GetEqPresetCount() > 0) equalizer.LoadEqPreset(equalizer.GetEqPresetName(0).c_str(), true);
    DWORD levels[10] = {};
    equalizer.ReadBandLevels(levels, equalizer.BandCount());

    CPositionStore& positions = mixer.Positions();
    BYTE tables[2][CPositionStore::kSources + 8];
    std::memset(tables, 0xA5, sizeof tables);
    positions.LoadPositionScheme(tables[0], tables[1], CPositionStore::kSources, nullptr);
    positions.ListPositionSchemes();
    if (positions.GetSchemeCount() > 0)
        positions.LoadPositionScheme(tables[0], tables[1], CPositionStore::kSources,
                                     positions.GetSchemeName(0).c_str());
    for (int i = CPositionStore::kSources; i < CPositionStore::kSources + 8; ++i) {
        if (tables[0][i] != 0xA5 || tables[1][i] != 0xA5) fuzz::Fail("position table read past its end");
    }
    positions.IsCurrentSchemeSaved();
    DWORD flags = 0;
    positions.GetPositionFlags(&flags);
    if (positions.CurrentSchemeName().size() > 255) fuzz::Fail("scheme name past its buffer");

    const CSynthStore& synth = mixer.Synth();
    if (strnlen(synth.CustomSetFile(), CSynthStore::kMaxSetFileLength + 1) > CSynthStore::kMaxSetFileLength)
        fuzz::Fail("custom set path past its buffer");
    if (synth.SwMaximum() < synth.SwMinimum()) fuzz::Fail("software voice range upside down");
    mixer.HotKeys().GetGlobalHotKeys();
    mixer.Spdif().QuerySpdifStatus();

    CCoolScheme scheme;
    CRegistryKey schemeKey;
    SetCoolSchemeKey(schemeKey);
    LoadCoolScheme(scheme, schemeKey);
}

// The reads (and the harmless writes) the applet's pages make.
void ReadLikeTheApplet(CLegacyCardMixer& card) {
    CLegacyEqualizerStore& eq = card.Equalizer();
    const int bands = eq.BandCount();
    if (bands != 2 && bands != 5 && bands != 10) fuzz::Fail("legacy band count " + std::to_string(bands));
    for (int band = -1; band <= 10; ++band) {
        eq.GetBandGain(band);
        eq.Frequency(band);
        eq.Bandwidth(band);
    }
    eq.GetEqEnabled();
    for (int i = 0; i < eq.GetEqPresetCount(); ++i)
        if (eq.GetEqPresetName(i).size() > CLegacyEqualizerStore::kMaxProfileName)
            fuzz::Fail("legacy profile name past its field");
    if (eq.CurrentProfile().size() > CLegacyEqualizerStore::kMaxProfileName) fuzz::Fail("current profile past its field");
    if (eq.GetEqPresetCount() > 0) eq.LoadEqPreset(eq.GetEqPresetName(0).c_str());
    eq.SaveEqPreset(nullptr);

    CLegacySynthStore& synth = card.Synth();
    if (synth.CustomSetFile().size() > CLegacySynthStore::kMaxSetFileLength) fuzz::Fail("override path past its field");
    int minimum = 0, maximum = 0;
    synth.GetSwVoiceRange(&minimum, &maximum);
    if (maximum < minimum || maximum > 256 || maximum % 8 != 0) fuzz::Fail("software voice range " + std::to_string(maximum));
    synth.GetHwVoiceRange(&minimum, &maximum);
    if (maximum < minimum) fuzz::Fail("hardware voice range upside down");

    CLegacySpdifStore& spdif = card.Spdif();
    if (spdif.InputMode() < 0 || spdif.InputMode() > 2 || spdif.OutputSource() < 0 || spdif.OutputSource() > 5)
        fuzz::Fail("S/PDIF mode or source out of range");
    spdif.QuerySpdifStatus();
    spdif.SetSpdifMute(!spdif.Muted());
    spdif.GetSpdifCopyBit();
    spdif.GetSpdifPreemphasisBit();
    const DWORD mode = card.Speakers().SpeakerMode();
    if (mode != 1 && mode != 3 && mode != 4) fuzz::Fail("speaker mode " + std::to_string(mode));
    if (card.Speakers().DevNode().size() > CLegacySpeakerStore::kMaxDevNodeLength) fuzz::Fail("DevNode past its field");
    card.Speakers().RewriteAcceleration();
    if (card.Aec().AecMode() < 0 || card.Aec().AecMode() > 2) fuzz::Fail("echo cancellation mode out of range");
    card.HotKeys().GetGlobalHotKeys();
}

// The driver key the start registered, and DirectSound's speaker word below
// it: a key of the older systems' walk lies below the class key and names
// one of the devices' keys; the word names a mode the card can drive and is
// the store's own.
void CheckDriverKey(const Input& input, CCardMixer& mixer) {
    char text[512];
    ReadMachineTextReadOnly(kBasics.c_str(), "DriverKey", text, sizeof text);
    const std::string driverKey = text;
    if (input.olderSystem && !driverKey.empty()) {
        const std::string name = StartsWith(driverKey, kClassPrefix) ? driverKey.substr(kClassPrefix.size()) : "";
        const bool named = std::any_of(input.media.begin(), input.media.end(), [&](const sim::MediaDevice& device) {
            return !name.empty() && std::string(device.driverKey.c_str()) == name;
        });
        if (!named || name.size() > 127) fuzz::Fail("the device walk's driver key names no device: " + driverKey);
        ++reach.classKeysFound;
    }
    if (driverKey.empty()) return;
    DWORD word = 0;
    if (!ReadSettingWord(MachineKey(driverKey + kDirectSoundSpeakers), "Speaker Configuration", &word)) return;
    const DWORD code = word & 0xFF;
    const bool drivable = code == 1 || code == 4 || (code == 3 && mixer.Identity().Quad()) ||
                          (code == 6 && mixer.Identity().SixChannel());
    if (!drivable || word >> 24 != 0 || word != mixer.Speakers().DirectSoundSpeakerConfiguration())
        fuzz::Fail("DirectSound's speaker word " + std::to_string(word) + " is not one the card drives");
}

void RunLegacy() {
    sim::ResetLegacyDriver(true);
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Legacy));
    {
        CLegacyCardMixer card(sim::SimulatedLegacyIo(), sim::SimulatedMixerApi());
        if (card.Open() != 1) fuzz::Fail("the simulated legacy card did not start");
        ReadLikeTheApplet(card);
    }
    // The requests the driver took must be what it accepts: a malformed
    // value must not make the object send a block the driver cannot read.
    for (const sim::LegacyRequest& request : sim::LegacyRequests())
        if (request.status == sim::LEGACY_STATUS_BAD_REQUEST)
            fuzz::Fail("a request the legacy driver cannot take: 0x" + std::to_string(request.code) + " property " +
                       std::to_string(request.Property()));
    sim::ClearLegacyRequests();
}

void Run(uint64_t seed) {
    const Input input = MakeInput(seed);
    cleanState->RestoreChanged();
    fuzz::CompareFully(*cleanState);
    for (const std::string& key : input.deletedKeys) ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    bool directSound = false;
    for (const Change& change : input.changes) {
        Write(slots[change.slot], change);
        directSound = directSound || EndsWith(slots[change.slot].key, kDirectSoundSpeakers);
    }
    if (directSound) ++reach.directSoundChanged;
    if (input.olderSystem) ++reach.olderSystemStarts;
    for (const auto& [parent, name] : input.addedSets) {
        HKEY key = nullptr;
        if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, (parent + "\\" + name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr) == ERROR_SUCCESS)
            ::RegCloseKey(key);
    }
    // Each value as the input left it, once.
    std::vector<bool> checked(slots.size(), false);
    for (const Change& change : input.changes) {
        if (checked[change.slot]) continue;
        checked[change.slot] = true;
        CheckReaders(slots[change.slot]);
    }
    Start(input);
}

fuzz::Bytes Describe(uint64_t seed) {
    SetUp();
    const Input input = MakeInput(seed);
    // A readable listing of the values the input writes.
    fuzz::Bytes text = input.edition == sim::Edition::Quintor ? "Quintor"
                       : input.edition == sim::Edition::Brava ? "Brava"
                                                              : "Legacy";
    text += input.capabilities.quad ? " quad" : " no-quad";
    text += input.capabilities.newerSynth ? " newer-synth" : " older-synth";
    text += input.olderSystem ? " older-system\n" : "\n";
    for (const sim::MediaDevice& device : input.media) {
        text += "media device, driver key \"" + device.driverKey + "\", hardware ids:";
        for (const std::string& id : device.hardwareIds) text += " \"" + id + "\"";
        text += "\n";
    }
    for (const std::string& key : input.deletedKeys) text += "deleted HKLM\\" + key + "\n";
    for (const Change& change : input.changes) {
        const Slot& slot = slots[change.slot];
        text += "HKLM\\" + slot.key + " \"" + slot.name + "\" ";
        if (change.remove) {
            text += "deleted\n";
            continue;
        }
        char head[32];
        std::snprintf(head, sizeof head, "type %lu:", change.type);
        text += head;
        for (unsigned char c : change.data) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", c);
            text += hex;
        }
        text += "\n";
    }
    for (const auto& [parent, name] : input.addedSets) text += "set HKLM\\" + parent + "\\" + name + "\n";
    cleanState.reset();
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_stores";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = Describe;
    target.finalCheck = [] {
        // The cheap restore must have kept the copy exact all along: a full
        // comparison at the end finds what it ever missed, a fault of the run.
        if (!cleanState) return std::string();
        cleanState->RestoreChanged();
        return cleanState->Matches() ? std::string() : std::string("the registry copy is no longer as it was after set-up");
    };
    target.tearDown = [] {
        if (reach.olderSystemStarts + reach.directSoundChanged != 0)
            std::printf("fuzz_stores: %llu starts walked the older systems' devices (%llu found a driver key there), "
                        "%llu inputs changed DirectSound's speaker words\n",
                        static_cast<unsigned long long>(reach.olderSystemStarts),
                        static_cast<unsigned long long>(reach.classKeysFound),
                        static_cast<unsigned long long>(reach.directSoundChanged));
        cleanState.reset();
        setNames.reset();
        hardwareIds.reset();
        classKeyNames.reset();
        fw::SetMessageBoxObserver({});
        if (scratchUser != nullptr) {
            ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
            ::RegCloseKey(scratchUser);
            ::RegDeleteTreeA(HKEY_CURRENT_USER, kScratchUser);
            scratchUser = nullptr;
        }
    };
    target.machineTrees = kMachineTrees;
    target.volatileKeys = {kProfileSystem};
    return fuzz::Main(argc, argv, target);
}
