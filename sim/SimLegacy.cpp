/*
 * Simulates the legacy card's VxD driver through ILegacyDeviceIo: a proxy path and two devices,
 * engine and message, opened by CreateFile under Windows 9x rules. DeviceIoControl finds the
 * device from the handle, logs the request, and under the card's lock either applies a matching
 * refusal or passes a copy of the block to HandleMessage or HandleEngine, which check it and
 * change the SharedLegacyFields. Those fields live in a CardStore, local or shared, and
 * StartLegacy sets their start values. The free functions at the end give tests access to the
 * single driver in each process.
 */
#include "sim/SimLegacy.h"

#include <algorithm>
#include <cstring>

#include "driver/legacy/LegacyChannel.h"
#include "sim/CardStore.h"
#include "sim/RefusalTable.h"
#include "sim/SimMixer.h"
#include "sim/UserMemory.h"

namespace sim {

namespace {

constexpr DWORD kChipId = 0x4610;  // the first answer word of the instance request
// The instance number that the instance request answers and that the caps and speaker requests
// must name.
constexpr DWORD kInstance = 3;
// The upper bound on the hardware voice count that a synth set request accepts.
constexpr DWORD kHwMaximum = 48;

// Every field is default-initialized first, then given its start value, including the equalizer
// frequencies and bandwidths listed below.
void StartLegacy(SharedLegacyFields& fields) {
    fields = SharedLegacyFields{};
    fields.instance = kInstance;
    fields.wavetableHardware = 1;
    fields.copyPermitted = 1;
    fields.preEmphasis = 1;
    fields.signalRate = 48000;
    fields.eqBandCount = kLegacyBands;
    const DWORD frequencies[kLegacyBands] = {20, 75, 135, 250, 500, 1000, 2000, 4000, 8000, 15000};
    const DWORD bandwidths[kLegacyBands] = {56, 70, 132, 300, 600, 1200, 2400, 4200, 8080, 10000};
    std::memcpy(fields.eqFrequency, frequencies, sizeof frequencies);
    std::memcpy(fields.eqBandwidth, bandwidths, sizeof bandwidths);
    // Voice counts start with a minimum of 16 and 24 voices; a set request must stay between the
    // minimum and kHwMaximum unless it sends 0.
    fields.hwMinimum = 16;
    fields.hwVoices = 24;
}

// The source codes that a route to the S/PDIF output accepts; any other code there is a bad
// request.
bool IsOutputRouteCode(DWORD code) {
    return code == 3 || code == 0x1000 || code == 0x1001 || code == 0x1002 || code == 0x1003;
}

// index counts 32-bit words, so index 2 reads bytes 8 to 11; nothing here checks the length.
DWORD Word(const BYTE* block, size_t index) {
    DWORD word = 0;
    std::memcpy(&word, block + index * sizeof word, sizeof word);
    return word;
}

void PutWord(BYTE* block, size_t index, DWORD word) { std::memcpy(block + index * sizeof word, &word, sizeof word); }

// The message device: one 24-byte block, size, property, four parameters.
DWORD HandleMessage(SharedLegacyFields& card, const BYTE* block) {
    // Word 0 is the size the caller has already checked; word 1 selects the property.
    const DWORD property = Word(block, 1);
    const DWORD p1 = Word(block, 2), p2 = Word(block, 3), p3 = Word(block, 4), p4 = Word(block, 5);
    switch (property) {
    case legacy::kEqBand: {
        // p4 packs the band into its high 16 bits and the count into its low 16: 0x0003000A is
        // band 3 of 10, accepted when kLegacyBands is at least 10, while band 10 of 10 or a count
        // of 0 is refused.
        const DWORD band = p4 >> 16, count = p4 & 0xFFFF;
        if (count == 0 || count > kLegacyBands || band >= count) return LEGACY_STATUS_BAD_REQUEST;
        // Each accepted band also sets the band count and increments eqBandsReceived, so tests can
        // count the bands sent.
        card.eqBandCount = count;
        card.eqGain[band] = static_cast<LONG>(p1);
        card.eqFrequency[band] = p2;
        card.eqBandwidth[band] = p3;
        ++card.eqBandsReceived;
        return 0;
    }
    case legacy::kEqOn:
    case legacy::kEqOff:
        // The property alone says on or off; the parameters are ignored.
        card.eqEnabled = property == legacy::kEqOn ? 1 : 0;
        return 0;
    case legacy::kStereoEnhanceOn:
    case legacy::kStereoEnhanceOff:
        card.stereoEnhancement = property == legacy::kStereoEnhanceOn ? 1 : 0;
        return 0;
    case legacy::kRouteSelect:
        // S/PDIF in to the mix is the only input route, and selecting it again while it is in
        // place still succeeds.
        if (p1 == legacy::kNodeSpdifIn && p2 == legacy::kNodeMix) {
            card.inputRouted = 1;
            return 0;
        }
        if (p2 == legacy::kNodeSpdifOut && IsOutputRouteCode(p1)) {
            // The output takes one route at a time.
            if (card.outputRoute != 0 && card.outputRoute != p1) return LEGACY_STATUS_FAILED;
            card.outputRoute = p1;
            return 0;
        }
        return LEGACY_STATUS_BAD_REQUEST;
    case legacy::kRouteRelease:
        // Releasing a route that is not in place leaves nothing to do.
        if (p1 == legacy::kNodeSpdifIn && p2 == legacy::kNodeMix) {
            card.inputRouted = 0;
            return 0;
        }
        if (p2 == legacy::kNodeSpdifOut && IsOutputRouteCode(p1)) {
            // Releasing a route other than the one held leaves the held route in place and still
            // succeeds.
            if (card.outputRoute == p1) card.outputRoute = 0;
            return 0;
        }
        return LEGACY_STATUS_BAD_REQUEST;
    case legacy::kSpdifVolume:
        // p2 must be nonzero; p3 and p4 are stored as the left and right volume.
        if (p1 != legacy::kNodeSpdifIn || p2 == 0) return LEGACY_STATUS_BAD_REQUEST;
        card.volumeLeft = p3;
        card.volumeRight = p4;
        return 0;
    case legacy::kSpdifSenseStart:
        // A zero interval is refused; any other interval is kept as given.
        if (p1 != legacy::kNodeSpdifIn || p2 != legacy::kNodeMix || p3 == 0) return LEGACY_STATUS_BAD_REQUEST;
        card.autosense = 1;
        card.autosenseInterval = p3;
        return 0;
    case legacy::kSpdifSenseStop:
        if (p1 != legacy::kNodeSpdifIn || p2 != legacy::kNodeMix) return LEGACY_STATUS_BAD_REQUEST;
        card.autosense = 0;
        return 0;
    case legacy::kSpdifOutputFlags:
        // Both flags must be 0 or 1.
        if (p1 > 1 || p2 > 1) return LEGACY_STATUS_BAD_REQUEST;
        card.copyPermitted = p1;
        card.preEmphasis = p2;
        return 0;
    case legacy::kSpdifStatus: {
        if (p1 != legacy::kNodeSpdifIn || p2 == 0) return LEGACY_STATUS_BAD_REQUEST;
        // p3 and p4 are addresses in the caller's memory; if UserPointer gives no pointer for
        // either one, the request is bad and nothing is written.
        auto* first = static_cast<DWORD*>(UserPointer(p3, sizeof(DWORD), true));
        auto* second = static_cast<DWORD*>(UserPointer(p4, sizeof(DWORD), true));
        if (first == nullptr || second == nullptr) return LEGACY_STATUS_BAD_REQUEST;
        DWORD status = 0;
        if (card.signalPresent) {
            // Bit 0 a signal, bit 4 copying permitted (the stream asserts no
            // copyright), bit 8 pre-emphasis, bits 12 to 31 the rate in hertz.
            status = 0x1 | (card.signalCopyright ? 0 : 0x10) | (card.signalPreEmphasis ? 0x100 : 0) |
                     (card.signalRate << 12);
        }
        *first = status;
        *second = 0;
        return 0;
    }
    case legacy::kSampleImage:
        // Only images 0 and 1 are accepted; every accepted load increments sampleImageLoads, even
        // a repeat of the same image.
        if (p1 > 1) return LEGACY_STATUS_BAD_REQUEST;
        card.sampleImage = p1;
        ++card.sampleImageLoads;
        return 0;
    case legacy::kSpeakerConfig: {
        // Only the low byte of p2 is checked but the whole of p2 is stored, so 0x104 passes as
        // code 4; p1 must be 0 or this card's instance.
        const DWORD code = p2 & 0xFF;
        if ((p1 != 0 && p1 != card.instance) || (code != 1 && code != 3 && code != 4)) return LEGACY_STATUS_BAD_REQUEST;
        card.speakerInstance = p1;
        card.speakerConfig = p2;
        ++card.speakerConfigs;
        return 0;
    }
    default:
        return LEGACY_STATUS_BAD_REQUEST;
    }
}

// The engine device: a block per code, answers written into it.
DWORD HandleEngine(SharedLegacyFields& card, DWORD code, BYTE* block, DWORD length) {
    // Each engine block must have an exact length and a fixed first word; for example, the
    // instance request is 12 bytes beginning with 400.
    auto sized = [&](DWORD bytes, DWORD first) { return length == bytes && Word(block, 0) == first; };
    switch (code) {
    case legacy::kEngineInstance:
        if (!sized(12, 400)) return LEGACY_STATUS_BAD_REQUEST;
        // Answers go into the block, which DeviceIoControl copies back into the caller's input
        // buffer.
        PutWord(block, 1, kChipId);
        PutWord(block, 2, card.instance);
        return 0;
    case legacy::kEngineCaps:
        // The caps request must also name this card's instance in word 1.
        if (!sized(28, 60) || Word(block, 1) != card.instance) return LEGACY_STATUS_BAD_REQUEST;
        // Four speakers, not six; the wavetable; two spare words.
        PutWord(block, 2, 1);
        PutWord(block, 3, 0);
        PutWord(block, 4, card.wavetableHardware);
        PutWord(block, 5, 0);
        PutWord(block, 6, 0);
        return 0;
    case legacy::kEngineProperty:
        // Word 2 becomes aecMode and may be 0, 1 or 2.
        if (!sized(24, 24) || Word(block, 1) != legacy::kAecModeProperty || Word(block, 2) > 2)
            return LEGACY_STATUS_BAD_REQUEST;
        card.aecMode = Word(block, 2);
        return 0;
    case legacy::kEngineSynthProbe:
        if (!sized(20, 20) || Word(block, 1) != legacy::kSynthProbeSelector) return LEGACY_STATUS_BAD_REQUEST;
        // The probe answers only whether wavetable hardware exists.
        return card.wavetableHardware ? 0 : LEGACY_STATUS_FAILED;
    case legacy::kEngineSynthGet:
    case legacy::kEngineSynthSet: {
        const DWORD selector = Word(block, 1);
        if (!sized(20, 20) ||
            (selector != legacy::kSynthSelectorHardware && selector != legacy::kSynthSelectorSoftware))
            return LEGACY_STATUS_BAD_REQUEST;
        // The software selector works without wavetable hardware; the hardware selector needs it.
        if (selector == legacy::kSynthSelectorHardware && !card.wavetableHardware) return LEGACY_STATUS_FAILED;
        if (code == legacy::kEngineSynthGet) {
            // Get writes the minimum and the voice count into words 3 and 4 and changes nothing.
            PutWord(block, 3, card.hwMinimum);
            PutWord(block, 4, card.hwVoices);
            return 0;
        }
        const DWORD count = Word(block, 4);
        // With hwMinimum 16, counts of 0 and 32 are accepted, while 8 and 49 are refused.
        if (count != 0 && (count < card.hwMinimum || count > kHwMaximum)) return LEGACY_STATUS_BAD_REQUEST;
        card.hwVoices = count;
        card.hwSelector = selector;
        return 0;
    }
    default:
        return LEGACY_STATUS_BAD_REQUEST;
    }
}

// Holds the per-process presence flags of the two devices, the open handles with the device each
// one names, and the logs of opens and requests.
class SimulatedLegacyDriver final : public ILegacyDeviceIo {
public:
    SimulatedLegacyDriver() { Reset(EditionFromEnvironment() == Edition::Legacy); }

    // Returns to a local card with both devices present or both absent; the logs and every open
    // handle are dropped, so handles from before now fail.
    void Reset(bool present) {
        shared_ = false;
        enginePresent_ = messagePresent_ = present;
        store.UseLocal();
        StartLegacy(store.State().legacy);
        requests.clear();
        opens.clear();
        handles_.clear();
    }

    bool UseShared() {
        // A shared card means the devices are present; if the mapping fails, the driver stays
        // local with both present.
        Reset(true);
        if (!store.UseShared(Edition::Legacy)) return false;
        shared_ = true;
        // Only the first process starts the card; later ones keep the state it holds.
        store.Change([](SharedEditionState& card) { Start(card, false); });
        return true;
    }

    bool ResetShared() {
        if (!shared_) return false;
        // Always goes back to the start state and clears the rules of both legacy devices, leaving
        // the WDM rules.
        store.Change([](SharedEditionState& card) {
            StartLegacy(card.legacy);
            card.legacyReady = 1;
            ClearRefusals(card.refusals, kRefuseLegacyMessage);
            ClearRefusals(card.refusals, kRefuseLegacyEngine);
        });
        return true;
    }

    void RestartShared() {
        if (shared_) store.Change([](SharedEditionState& card) { Start(card, true); });
    }

    bool Shared() const { return shared_; }
    // The legacy card's state: this process's or the shared card's.
    CardStore store;

    void SetPresent(bool engine, bool message) {
        enginePresent_ = engine;
        messagePresent_ = message;
    }

    HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD creation, DWORD flags) override;
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output,
                         DWORD outputLength, DWORD* returned) override;
    BOOL CloseHandle(HANDLE device) override;

    // Every DeviceIoControl call, trimmed once it reaches 8192 entries.
    std::vector<LegacyRequest> requests;
    // Every CreateFile attempt, whether it opened or not.
    std::vector<LegacyOpen> opens;
    size_t OpenHandles() const { return handles_.size(); }

private:
    struct OpenDevice {
        HANDLE handle;
        LegacyDevice device;
    };

    // Starts the driver from the state it kept, or from its start state.
    static void Start(SharedEditionState& card, bool again) {
        if (card.legacyReady && !again) return;
        // A kept state is used as it stands; only without one does the card go back to its start
        // state.
        if (!card.legacyKept) StartLegacy(card.legacy);
        card.legacyKept = 0;
        card.legacyReady = 1;
    }
    const OpenDevice* Find(HANDLE handle) const {
        for (const OpenDevice& open : handles_)
            if (open.handle == handle) return &open;
        return nullptr;
    }

    bool shared_ = false;
    bool enginePresent_ = false;
    bool messagePresent_ = false;
    std::vector<OpenDevice> handles_;
    uintptr_t nextHandle_ = 0x7A00;
};

SimulatedLegacyDriver& Driver() {
    static SimulatedLegacyDriver driver;
    return driver;
}

}  // namespace

HANDLE SimulatedLegacyDriver::CreateFile(const char* path, DWORD access, DWORD share, DWORD creation,
                                         DWORD flags) {
    // The attempt is logged with opened false and is marked once a handle is given.
    LegacyOpen open{path != nullptr ? path : "", access, share, creation, flags, false};
    LegacyDevice device = LegacyDevice::Proxy;
    bool found = false;
    if (path != nullptr) {
        if (_stricmp(path, legacy::kProxyDevicePath) == 0) {
            // The proxy path opens when either device is present, but its handle accepts no
            // requests.
            found = enginePresent_ || messagePresent_;
        } else if (_stricmp(path, legacy::kEngineDevicePath) == 0) {
            device = LegacyDevice::Engine;
            found = enginePresent_;
        } else if (_stricmp(path, legacy::kMessageDevicePath) == 0) {
            device = LegacyDevice::Message;
            found = messagePresent_;
        }
    }
    // A dynamic VxD loads only the Windows 9x way: delete-on-close, no creation disposition.
    if (found && ((flags & FILE_FLAG_DELETE_ON_CLOSE) == 0 || creation != 0)) found = false;
    // Logged after the flag rule, so a refused flag combination still appears in opens.
    opens.push_back(open);
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    opens.back().opened = true;
    // Handles run 0x7A00, 0x7A04, and so on.
    HANDLE handle = reinterpret_cast<HANDLE>(nextHandle_);
    nextHandle_ += 4;
    handles_.push_back({handle, device});
    return handle;
}

BOOL SimulatedLegacyDriver::CloseHandle(HANDLE device) {
    for (auto it = handles_.begin(); it != handles_.end(); ++it) {
        if (it->handle != device) continue;
        handles_.erase(it);
        return TRUE;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL SimulatedLegacyDriver::DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                            void* output, DWORD outputLength, DWORD* returned) {
    // A request on an unknown handle is logged as a proxy request.
    const OpenDevice* open = Find(device);
    LegacyRequest request;
    request.device = open != nullptr ? open->device : LegacyDevice::Proxy;
    request.code = code;
    // The block is copied only when its whole range is readable in the caller's memory; otherwise
    // the request is logged without bytes and counts as malformed.
    const bool readable = input != nullptr && inputLength > 0 && UserRangeAccessible(input, inputLength, false);
    if (readable) request.block.assign(static_cast<BYTE*>(input), static_cast<BYTE*>(input) + inputLength);
    DWORD* status = output != nullptr && outputLength == sizeof(DWORD) ? static_cast<DWORD*>(output) : nullptr;
    if (status != nullptr) request.statusBefore = request.status = *status;
    if (returned != nullptr) *returned = 0;

    BOOL result = TRUE;
    // Proxy handles are refused as invalid, the same as unknown ones.
    if (open == nullptr || open->device == LegacyDevice::Proxy) {
        SetLastError(ERROR_INVALID_HANDLE);
        result = FALSE;
    } else if (status == nullptr) {
        // Every request answers through a 4-byte status word.
        SetLastError(ERROR_INVALID_PARAMETER);
        result = FALSE;
    } else {
        store.Change([&](SharedEditionState& card) {
            RefusalKey key;
            key.device = open->device == LegacyDevice::Message ? kRefuseLegacyMessage : kRefuseLegacyEngine;
            key.code = code;
            const bool message = open->device == LegacyDevice::Message;
            // A message request is well formed only with the message code and a 24-byte block
            // whose first word is 24; an engine request only needs a readable block, and the
            // handler checks the rest.
            const bool wellFormed = readable && (!message || (code == legacy::kMessageCode && inputLength == 24 &&
                                                              request.Word(0) == 24));
            // For a well-formed message the property in word 1 becomes the key's code, so rules
            // made by RefuseLegacyRequest for properties match here; a malformed message is keyed
            // by its control code.
            if (message && wellFormed) key.code = request.Word(1);
            // Refusals are matched before the block is checked, so a rule can answer even a
            // malformed request.
            const SharedRefusal* refusal = MatchRefusal(card.refusals, key);
            if (refusal != nullptr) {
                // The pending status leaves the caller's word untouched.
                if (refusal->status != legacy::kStatusPending) *status = refusal->status;
            } else if (!wellFormed) {
                *status = LEGACY_STATUS_BAD_REQUEST;
            } else {
                // The engine's answer words go into the caller's block, as the driver writes them.
                std::vector<BYTE> block = request.block;
                *status = message ? HandleMessage(card.legacy, block.data())
                                  : HandleEngine(card.legacy, code, block.data(), inputLength);
                // Only the engine's copy is written back; the message handlers put nothing into
                // the block.
                if (!message) std::memcpy(input, block.data(), inputLength);
            }
        });
        // Four bytes are reported whenever this path ran, for refused and bad requests as well,
        // and the call still returns TRUE.
        if (returned != nullptr) *returned = sizeof(DWORD);
        request.status = *status;
    }
    // after holds the caller's block as it stands on return, including the engine's answer words.
    if (readable) request.after.assign(static_cast<BYTE*>(input), static_cast<BYTE*>(input) + inputLength);
    // At 8192 entries the oldest 4096 are dropped, leaving 4096 before the new one is added.
    if (requests.size() >= 8192) requests.erase(requests.begin(), requests.begin() + 4096);
    requests.push_back(std::move(request));
    return result;
}

// index counts words, not bytes as in DriverRequest::Word: Word(1) reads bytes 4 to 7 and is 0 for
// a block shorter than 8 bytes.
DWORD LegacyRequest::Word(size_t index) const {
    DWORD word = 0;
    if ((index + 1) * sizeof word <= block.size()) std::memcpy(&word, &block[index * sizeof word], sizeof word);
    return word;
}

// The same as Word, but read from the block as it stood after the call.
DWORD LegacyRequest::WordAfter(size_t index) const {
    DWORD word = 0;
    if ((index + 1) * sizeof word <= after.size()) std::memcpy(&word, &after[index * sizeof word], sizeof word);
    return word;
}

ILegacyDeviceIo& SimulatedLegacyIo() { return Driver(); }

void ResetLegacyDriver(bool present) { Driver().Reset(present); }

bool UseSharedLegacyDriver() { return Driver().UseShared(); }

bool ResetSharedLegacyDriver() { return Driver().ResetShared(); }

void RestartSharedLegacyDriver() { Driver().RestartShared(); }

bool LegacyDriverShared() { return Driver().Shared(); }

void SetLegacyDevicesPresent(bool engine, bool message) { Driver().SetPresent(engine, message); }

const std::vector<LegacyRequest>& LegacyRequests() { return Driver().requests; }

void ClearLegacyRequests() { Driver().requests.clear(); }

const std::vector<LegacyOpen>& LegacyOpens() { return Driver().opens; }

size_t LegacyOpenHandleCount() { return Driver().OpenHandles(); }

// True only for the message properties and engine codes that the handlers know.
bool IsLegacyRequest(DWORD request) {
    switch (request) {
    case legacy::kEqBand: case legacy::kEqOn: case legacy::kEqOff:
    case legacy::kStereoEnhanceOn: case legacy::kStereoEnhanceOff:
    case legacy::kRouteSelect: case legacy::kRouteRelease: case legacy::kSpdifVolume:
    case legacy::kSpdifSenseStart: case legacy::kSpdifSenseStop: case legacy::kSpdifOutputFlags:
    case legacy::kSpdifStatus: case legacy::kSampleImage: case legacy::kSpeakerConfig:
    case legacy::kEngineInstance: case legacy::kEngineCaps: case legacy::kEngineProperty:
    case legacy::kEngineSynthProbe: case legacy::kEngineSynthGet: case legacy::kEngineSynthSet:
        return true;
    default:
        return false;
    }
}

bool RefuseLegacyRequest(DWORD request, DWORD nth, DWORD status) {
    // Unknown requests add no rule and return false.
    if (!IsLegacyRequest(request)) return false;
    SharedRefusal rule{};
    // Engine codes are small numbers, message properties start at 0x20000.
    rule.device = request < 0x10000 ? kRefuseLegacyEngine : kRefuseLegacyMessage;
    rule.code = request;
    rule.status = status;
    rule.nth = nth;
    // No argument match is set, so the rule applies to any block with the code; nth 0 refuses
    // every match.
    return Driver().store.Change([&rule](SharedEditionState& card) { return AddRefusal(card.refusals, rule); });
}

void ClearLegacyRefusals() {
    Driver().store.Change([](SharedEditionState& card) {
        // Clears the rules of both legacy devices, leaving the WDM rules.
        ClearRefusals(card.refusals, kRefuseLegacyMessage);
        ClearRefusals(card.refusals, kRefuseLegacyEngine);
    });
}

std::vector<SharedRefusal> LegacyRefusals() {
    return Driver().store.Read([](const SharedEditionState& card) {
        std::vector<SharedRefusal> rules;
        for (const SharedRefusal& rule : card.refusals)
            if (rule.used && (rule.device == kRefuseLegacyMessage || rule.device == kRefuseLegacyEngine))
                rules.push_back(rule);
        return rules;
    });
}

SharedLegacyFields LegacyDriverState() {
    return Driver().store.Read([](const SharedEditionState& card) { return card.legacy; });
}

void UpdateLegacyDriverState(const std::function<void(SharedLegacyFields&)>& change) {
    // change runs under the card's lock, on the shared fields when the card is shared.
    Driver().store.Change([&change](SharedEditionState& card) { change(card.legacy); });
}

void SetLegacySpdifInput(bool present, DWORD rate, bool copyright, bool preEmphasis) {
    UpdateLegacyDriverState([&](SharedLegacyFields& fields) {
        // These fields feed the kSpdifStatus answer; a change of rate shows in bits 12 and up.
        fields.signalPresent = present ? 1 : 0;
        fields.signalRate = rate;
        fields.signalCopyright = copyright ? 1 : 0;
        fields.signalPreEmphasis = preEmphasis ? 1 : 0;
    });
}

}  // namespace sim
