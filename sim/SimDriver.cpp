#include "sim/SimDriver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "driver/PropertyChannel.h"
#include "sim/DriverDeviceLookup.h"
#include "sim/DriverEqualizer.h"
#include "sim/DriverRequestHandler.h"
#include "sim/DriverStartup.h"
#include "sim/RefusalTable.h"
#include "sim/SharedCard.h"

namespace sim {

namespace {

// The driver behind the seam: device lookup, open handles, the request log
// and the refusals tests ask for.
class SimulatedDriver : public IDriverIo {
public:
    SimulatedDriver() { Reset(EditionFromEnvironment()); }

    void Reset(Edition edition);
    bool UseShared(Edition edition);
    bool ResetShared();
    void RestartShared();
    // Shared card: the card to lock around a use of the state; null for a
    // driver of this process.
    SharedCard* LockShared() const { return shared_ != Edition::None ? SharedCard::Get() : nullptr; }
    // Shared card, inside its lock: keeps the card's state (its refusals too).
    void PersistShared() {
        if (shared_ != Edition::None) SharedCard::Get()->Persist(shared_);
    }
    // Shared card, inside its lock: the state read from, and written back to,
    // the card's memory (and kept when it changed).
    void Pull();
    void Push();

    DriverState state;
    DriverDeviceLookup lookup{state};
    std::vector<DriverRequest> requests;

    // The refusal rules: the shared card's (inside its lock) or this process's.
    SharedRefusal (&Refusals())[kSharedRefusals] {
        if (shared_ != Edition::None) return SharedCard::Get()->EditionState(shared_)->refusals;
        return localRefusals_;
    }

    HDEVINFO GetClassDevs(const GUID* classGuid, const char*, HWND, DWORD flags) override {
        return lookup.GetClassDevs(classGuid, flags);
    }
    BOOL EnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA*, const GUID* classGuid, DWORD index,
                              SP_DEVICE_INTERFACE_DATA* data) override {
        return lookup.EnumDeviceInterfaces(set, classGuid, index, data);
    }
    BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD size,
                                  DWORD* required, SP_DEVINFO_DATA* device) override {
        return lookup.GetDeviceInterfaceDetail(set, data, detail, size, required, device);
    }
    BOOL ClassGuidsFromName(const char* className, GUID* guids, DWORD size,
                            DWORD* required) override {
        return lookup.ClassGuidsFromName(className, guids, size, required);
    }
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) override {
        return lookup.EnumDeviceInfo(set, index, device);
    }
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                   DWORD* type, BYTE* buffer, DWORD size,
                                   DWORD* required) override {
        return lookup.GetDeviceRegistryProperty(set, device, property, type, buffer, size,
                                                required);
    }
    BOOL DestroyDeviceInfoList(HDEVINFO set) override { return lookup.DestroyDeviceInfoList(set); }

    HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD disposition,
                      DWORD attributes) override;
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output,
                         DWORD outputLength, DWORD* returned) override;
    BOOL CloseHandle(HANDLE device) override;

private:
    const SharedRefusal* RefusalFor(DWORD code, const void* input, DWORD inputLength);
    void Record(DriverRequest request);
    // Inside the lock: starts the shared driver if no process has yet.
    void StartShared(bool again);

    Edition shared_ = Edition::None;
    SharedRefusal localRefusals_[kSharedRefusals] = {};

    std::vector<HANDLE> handles_;
    uintptr_t nextHandle_ = 0x5F00;
};

SimulatedDriver& Driver() {
    static SimulatedDriver driver;
    return driver;
}

// Capabilities per edition: the 5.1 card drives six and four speakers and has
// the newer synthesizer interface; the Brava card drives four speakers with
// the older interface. The legacy card has only its VxD driver, so no WDM
// device is found.
void StartCard(DriverState& state, Edition edition) {
    state = DriverState();
    state.edition = edition;
    state.present = edition == Edition::Quintor || edition == Edition::Brava;
    const bool quintor = edition == Edition::Quintor;
    state.quad = state.present ? 1 : 0;
    state.sixChannel = quintor ? 1 : 0;
    state.newerSynth = quintor;
    state.hwMaximum = quintor ? 64 : 48;
    state.hwVoices = quintor ? 64 : 32;
    for (BYTE& balance : state.balance) balance = 64;
    StartEqualizer(state);
}

void ToShared(const DriverState& state, SharedDriverFields& out) {
    out = SharedDriverFields{};
    out.quad = state.quad;
    out.sixChannel = state.sixChannel;
    out.newerSynth = state.newerSynth;
    out.inputRouted = state.inputRouted;
    out.autosense = state.autosense;
    out.autosenseInterval = state.autosenseInterval;
    out.outputSourceNode = state.outputSourceNode;
    out.copyPermission = state.copyPermission;
    out.preEmphasis = state.preEmphasis;
    out.signalPresent = state.input.present;
    out.signalRate = state.input.sampleRate;
    out.signalCopyright = state.input.copyright;
    out.signalPreEmphasis = state.input.preEmphasis;
    out.stereoExpansion = state.stereoExpansion;
    out.aecMode = state.aecMode;
    out.speakerConfig = state.speakerConfig;
    out.speakerConfigForm = static_cast<DWORD>(state.speakerConfigForm);
    std::memcpy(out.balance, state.balance, sizeof out.balance);
    std::memcpy(out.fader, state.fader, sizeof out.fader);
    out.hwMinimum = state.hwMinimum;
    out.hwMaximum = state.hwMaximum;
    out.hwVoices = state.hwVoices;
    out.sampleResident = state.sampleResident;
    out.sampleSetLoads = state.sampleSetLoads;
    const std::size_t length = std::min(state.sampleSet.size(), sizeof out.sampleSet - 1);
    std::memcpy(out.sampleSet, state.sampleSet.data(), length);
    out.sampleSet[length] = '\0';
}

void FromShared(const SharedDriverFields& in, DriverState& state) {
    state.quad = in.quad;
    state.sixChannel = in.sixChannel;
    state.newerSynth = in.newerSynth != 0;
    state.inputRouted = in.inputRouted != 0;
    state.autosense = in.autosense != 0;
    state.autosenseInterval = in.autosenseInterval;
    state.outputSourceNode = in.outputSourceNode;
    state.copyPermission = in.copyPermission;
    state.preEmphasis = in.preEmphasis;
    state.input.present = in.signalPresent != 0;
    state.input.sampleRate = in.signalRate;
    state.input.copyright = in.signalCopyright != 0;
    state.input.preEmphasis = in.signalPreEmphasis != 0;
    state.stereoExpansion = in.stereoExpansion != 0;
    state.aecMode = in.aecMode;
    state.speakerConfig = in.speakerConfig;
    state.speakerConfigForm = static_cast<int>(in.speakerConfigForm);
    std::memcpy(state.balance, in.balance, sizeof state.balance);
    std::memcpy(state.fader, in.fader, sizeof state.fader);
    state.hwMinimum = in.hwMinimum;
    state.hwMaximum = in.hwMaximum;
    state.hwVoices = in.hwVoices;
    state.sampleResident = in.sampleResident != 0;
    state.sampleSetLoads = in.sampleSetLoads;
    state.sampleSet.assign(in.sampleSet, strnlen(in.sampleSet, sizeof in.sampleSet));
}

}  // namespace

bool SimulatedDriver::UseShared(Edition edition) {
    Reset(edition);
    SharedCard* card = SharedCard::Get();
    if (card == nullptr || edition == Edition::None) return false;
    shared_ = edition;
    SharedCard::Lock lock(card);
    StartShared(false);
    Pull();
    return true;
}

void SimulatedDriver::StartShared(bool again) {
    SharedEditionState& shared = *SharedCard::Get()->EditionState(shared_);
    if (shared.driverReady && !again) return;
    DriverState fresh;
    StartCard(fresh, shared_);
    if (shared.driverSaved) FromShared(shared.saved, fresh);
    // What the driver reads from its registry values at start-up wins over
    // what it kept: the program wrote those last.
    ReadStoredSettings(fresh);
    ToShared(fresh, shared.driver);
    shared.driverReady = 1;
    SharedCard::Get()->Persist(shared_);
}

void SimulatedDriver::RestartShared() {
    if (shared_ == Edition::None) return;
    SharedCard::Lock lock(LockShared());
    StartShared(true);
    Pull();
}

bool SimulatedDriver::ResetShared() {
    if (shared_ == Edition::None) return false;
    SharedCard::Lock lock(LockShared());
    SharedEditionState& shared = *SharedCard::Get()->EditionState(shared_);
    StartCard(state, shared_);
    ToShared(state, shared.driver);
    shared.driverReady = 1;
    ClearRefusals(shared.refusals, kRefuseWdm);
    SharedCard::Get()->Persist(shared_);
    return true;
}

void SimulatedDriver::Pull() {
    if (shared_ == Edition::None) return;
    FromShared(SharedCard::Get()->EditionState(shared_)->driver, state);
}

void SimulatedDriver::Push() {
    if (shared_ == Edition::None) return;
    SharedCard& card = *SharedCard::Get();
    SharedDriverFields& fields = card.EditionState(shared_)->driver;
    SharedDriverFields now;
    ToShared(state, now);
    if (std::memcmp(&now, &fields, sizeof now) == 0) return;
    fields = now;
    card.Persist(shared_);
}

void SimulatedDriver::Reset(Edition edition) {
    shared_ = Edition::None;
    StartCard(state, edition);
    lookup.SetMediaDevices(DefaultMediaDevices());
    requests.clear();
    ClearRefusals(localRefusals_);
}

HANDLE SimulatedDriver::CreateFile(const char* path, DWORD, DWORD, DWORD disposition, DWORD) {
    if (!state.present || !path || _stricmp(path, DriverDevicePath()) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (disposition != OPEN_EXISTING) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(nextHandle_);
    nextHandle_ += 4;
    handles_.push_back(handle);
    return handle;
}

BOOL SimulatedDriver::CloseHandle(HANDLE device) {
    auto it = std::find(handles_.begin(), handles_.end(), device);
    if (it == handles_.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    handles_.erase(it);
    return TRUE;
}

// Every refusal counts the requests it matches, also when another one
// refuses the request first. Inside the shared card's lock.
const SharedRefusal* SimulatedDriver::RefusalFor(DWORD code, const void* input, DWORD inputLength) {
    bool counted = false;
    RefusalKey key;
    key.device = kRefuseWdm;
    key.code = code;
    if (code == IOCTL_SF_COMMAND && input) {
        DWORD words[6] = {};  // the command block: size, command, four arguments
        std::memcpy(words, input, std::min<size_t>(inputLength, sizeof words));
        key.command = words[1];
        key.hasArguments = true;
        for (size_t i = 0; i < 4; ++i) key.arguments[i] = words[2 + i];
    }
    const SharedRefusal* refusing = MatchRefusal(Refusals(), key, &counted);
    // The count of an "only the n-th" rule goes on in the next program too.
    if (counted) PersistShared();
    return refusing;
}

void SimulatedDriver::Record(DriverRequest request) {
    if (requests.size() >= 2 * kDriverRequestHistory)
        requests.erase(requests.begin(), requests.end() - (kDriverRequestHistory - 1));
    requests.push_back(std::move(request));
}

BOOL SimulatedDriver::DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                      void* output, DWORD outputLength, DWORD* returned) {
    DriverRequest request;
    request.code = code;
    if (input && inputLength) {
        const BYTE* bytes = static_cast<const BYTE*>(input);
        request.block.assign(bytes, bytes + inputLength);
    }
    DWORD* status = output && outputLength == sizeof(DWORD) ? static_cast<DWORD*>(output) : nullptr;
    if (status) request.statusBefore = *status;
    request.status = request.statusBefore;
    if (returned) *returned = 0;

    BOOL result = TRUE;
    if (std::find(handles_.begin(), handles_.end(), device) == handles_.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        result = FALSE;
    } else if (!status) {
        // Every request answers through a 4-byte status word.
        SetLastError(ERROR_INVALID_PARAMETER);
        result = FALSE;
    } else {
        // The card's state (and its refusals) as every process left it, and
        // back for the next.
        SharedCard::Lock lock(LockShared());
        if (const SharedRefusal* refusal = RefusalFor(code, input, inputLength)) {
            if (refusal->status != SF_STATUS_PENDING) *status = refusal->status;
            result = code == IOCTL_SF_REG_WRITE ? FALSE : TRUE;
        } else {
            Pull();
            *status = HandleDriverRequest(state, code, input, inputLength, result);
            Push();
        }
    }
    if (status && result && returned) *returned = sizeof(DWORD);
    if (status) request.status = *status;
    Record(std::move(request));
    return result;
}

DWORD DriverRequest::Word(size_t offset) const {
    DWORD word = 0;
    if (offset + sizeof(word) <= block.size()) std::memcpy(&word, &block[offset], sizeof(word));
    return word;
}

IDriverIo& SimulatedDriverIo() { return Driver(); }

void ResetDriver(Edition edition) { Driver().Reset(edition); }

DriverState& SimulatedDriverState() { return Driver().state; }

const std::vector<DriverRequest>& DriverRequests() { return Driver().requests; }

void ClearDriverRequests() { Driver().requests.clear(); }

std::vector<DriverRequest> DriverRequestsOf(DWORD code, DWORD command) {
    std::vector<DriverRequest> found;
    for (const DriverRequest& request : Driver().requests)
        if (request.code == code && (command == 0 || request.Command() == command))
            found.push_back(request);
    return found;
}

void RefuseDriverRequest(DWORD code, DWORD command, DWORD status) {
    DriverRefusal rule;
    rule.code = code;
    rule.command = command;
    rule.status = status;
    RefuseDriverRequest(rule);
}

bool RefuseDriverRequest(const DriverRefusal& refusal) {
    SimulatedDriver& driver = Driver();
    SharedRefusal rule{};
    rule.device = kRefuseWdm;
    rule.code = refusal.code;
    rule.command = refusal.command;
    rule.argument = refusal.argument >= 1 && refusal.argument <= 4 ? static_cast<DWORD>(refusal.argument) : 0;
    rule.argumentValue = refusal.argumentValue;
    rule.status = refusal.status;
    rule.nth = refusal.nth;
    SharedCard::Lock lock(driver.LockShared());
    const bool added = AddRefusal(driver.Refusals(), rule);
    driver.PersistShared();
    return added;
}

void ClearDriverRefusals() {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    ClearRefusals(driver.Refusals(), kRefuseWdm);
    driver.PersistShared();
}

std::vector<DriverRefusal> DriverRefusals() {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    std::vector<DriverRefusal> rules;
    for (const SharedRefusal& entry : driver.Refusals()) {
        if (!entry.used || entry.device != kRefuseWdm) continue;
        DriverRefusal rule;
        rule.code = entry.code;
        rule.command = entry.command;
        rule.status = entry.status;
        rule.argument = static_cast<int>(entry.argument);
        rule.argumentValue = entry.argumentValue;
        rule.nth = entry.nth;
        rules.push_back(rule);
    }
    return rules;
}

bool UseSharedDriver(Edition edition) { return Driver().UseShared(edition); }

bool ResetSharedDriver() { return Driver().ResetShared(); }

void RestartSharedDriver() { Driver().RestartShared(); }

void SetSpdifInput(const SpdifInputSignal& signal) {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    driver.Pull();
    driver.state.input = signal;
    driver.Push();
}

SpdifInputSignal SpdifInput() {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    driver.Pull();
    return driver.state.input;
}

void SetDriverCapabilities(const DriverCapabilities& capabilities) {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    driver.Pull();
    driver.state.quad = capabilities.quad ? 1 : 0;
    driver.state.newerSynth = capabilities.newerSynth;
    driver.Push();
}

DriverCapabilities CurrentDriverCapabilities() {
    SimulatedDriver& driver = Driver();
    SharedCard::Lock lock(driver.LockShared());
    driver.Pull();
    DriverCapabilities capabilities;
    capabilities.quad = driver.state.quad != 0;
    capabilities.newerSynth = driver.state.newerSynth;
    return capabilities;
}

void SetDriverPresent(bool present) { Driver().state.present = present; }

void SetMediaDevices(std::vector<MediaDevice> devices) {
    Driver().lookup.SetMediaDevices(std::move(devices));
}

}  // namespace sim
