/*
 * Simulates the card's WDM driver behind the IDriverIo seam in one object per process. Device
 * lookup calls go straight to a DriverDeviceLookup. CreateFile, DeviceIoControl and CloseHandle
 * keep a list of open handles, log every request, and answer each one either from a refusal rule
 * or from HandleDriverRequest. The card's state lives in a CardStore that is either local or a
 * shared mapping, and requests, refusals and setters reach it through store.Change or store.Read
 * under the card's lock. ResetShared and RestartShared return early until UseShared has mapped a
 * card.
 */
#include "sim/SimDriver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "driver/PropertyChannel.h"
#include "sim/CardStore.h"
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
    // Starts with the edition taken from the environment, so the first call to Driver() already
    // gives a started local card.
    SimulatedDriver() { Reset(EditionFromEnvironment()); }

    void Reset(Edition edition);
    bool UseShared(Edition edition);
    bool ResetShared();
    void RestartShared();

    // The card's state: this process's or the shared card's.
    CardStore store;
    // A reference into the store's current state, this process's or the shared mapping's; no lock
    // is taken here, so writes through it go straight to the card.
    DriverState& State() const { return store.State().driver; }
    bool Present() const {
        return store.Read([](const SharedEditionState& card) { return card.driver.present; });
    }
    // store is declared before lookup and so is built first; the lambda asks Present() on every
    // lookup, so SetDriverPresent(false) also hides the device from the device walk.
    DriverDeviceLookup lookup{[this] { return Present(); }};
    // The request log, trimmed by Record; it belongs to this process even when the card is shared.
    std::vector<DriverRequest> requests;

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
    const SharedRefusal* RefusalFor(SharedRefusal (&refusals)[kSharedRefusals], DWORD code, const void* input,
                                    DWORD inputLength);
    void Record(DriverRequest request);
    // Inside an action: starts the shared driver if no process has yet.
    void StartShared(SharedEditionState& card, bool again);

    // The edition mapped shared, or None while the card is local; ResetShared and RestartShared do
    // nothing on None.
    Edition shared_ = Edition::None;
    std::vector<HANDLE> handles_;
    // Handles count up from here in steps of 4 (0x5F00, 0x5F04, ...); they are only tokens looked
    // up in handles_.
    uintptr_t nextHandle_ = 0x5F00;
};

// A function-local static built on first use, so every entry point below works on the same driver.
SimulatedDriver& Driver() {
    static SimulatedDriver driver;
    return driver;
}

// Capabilities per edition: the 5.1 card drives six and four speakers and has
// the newer synthesizer interface; the Brava card drives four speakers with
// the older interface. The legacy card has only its VxD driver, so no WDM
// device is found.
void StartCard(DriverState& state, Edition edition) {
    // Wiping to a default DriverState first carries nothing over from an earlier edition. Example:
    // Brava gives present, quad 1, sixChannel 0, the older synth, hwMaximum 48 and hwVoices 32;
    // Legacy gives present false and quad 0.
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

}  // namespace

bool SimulatedDriver::UseShared(Edition edition) {
    // Reset first puts the driver on a fresh local card, so if the mapping below fails the driver
    // still works for this process alone with shared_ left at None.
    Reset(edition);
    if (!store.UseShared(edition)) return false;
    shared_ = edition;
    // Only the first process to map the card starts it; later ones find driverReady set and keep
    // what the card holds.
    store.Change([this](SharedEditionState& card) { StartShared(card, false); });
    return true;
}

// A driver starts from the state it kept (or its factory state), then takes
// what it reads from its registry values: the program wrote those last.
void SimulatedDriver::StartShared(SharedEditionState& card, bool again) {
    // again is true only from RestartShared, which restarts a driver even when it is already
    // marked ready.
    if (card.driverReady && !again) return;
    if (card.driverKept)
        RestartEqualizer(card.driver);
    else
        StartCard(card.driver, shared_);
    // The stored settings are read after the kept or factory state, so they win over both.
    ReadStoredSettings(card.driver);
    // Clearing driverKept means the next start without a fresh keep goes back to the factory
    // state.
    card.driverKept = 0;
    card.driverReady = 1;
}

void SimulatedDriver::RestartShared() {
    if (shared_ == Edition::None) return;
    store.Change([this](SharedEditionState& card) { StartShared(card, true); });
}

bool SimulatedDriver::ResetShared() {
    if (shared_ == Edition::None) return false;
    store.Change([this](SharedEditionState& card) {
        // Unlike StartShared this reads no stored settings, and it clears only the WDM refusals;
        // rules for other devices stay in the table.
        StartCard(card.driver, shared_);
        card.driverReady = 1;
        ClearRefusals(card.refusals, kRefuseWdm);
    });
    return true;
}

void SimulatedDriver::Reset(Edition edition) {
    shared_ = Edition::None;
    // Drops any shared mapping; the local card then takes the edition's start state.
    store.UseLocal();
    StartCard(State(), edition);
    lookup.SetMediaDevices(DefaultMediaDevices());
    requests.clear();
}

HANDLE SimulatedDriver::CreateFile(const char* path, DWORD, DWORD, DWORD disposition, DWORD) {
    // A missing card, a null path or any other path fails as not found; the path comparison
    // ignores case.
    if (!Present() || !path || _stricmp(path, DriverDevicePath()) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Only OPEN_EXISTING opens the device; any other disposition is refused with access denied.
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
    // Closing an unknown or already closed handle fails with ERROR_INVALID_HANDLE and changes
    // nothing.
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
const SharedRefusal* SimulatedDriver::RefusalFor(SharedRefusal (&refusals)[kSharedRefusals], DWORD code,
                                                 const void* input, DWORD inputLength) {
    // Builds the key that MatchRefusal compares with each rule.
    RefusalKey key;
    key.device = kRefuseWdm;
    key.code = code;
    if (code == IOCTL_SF_COMMAND && input) {
        DWORD words[6] = {};  // the command block: size, command, four arguments
        // At most 24 bytes are copied and the rest stay zero: an 8-byte block gives a command with
        // four zero arguments, and a 40-byte block is read only up to its sixth word.
        std::memcpy(words, input, std::min<size_t>(inputLength, sizeof words));
        key.command = words[1];
        key.hasArguments = true;
        for (size_t i = 0; i < 4; ++i) key.arguments[i] = words[2 + i];
    }
    // The count of an "only the n-th" rule is kept: it goes on in the next program too.
    return MatchRefusal(refusals, key);
}

void SimulatedDriver::Record(DriverRequest request) {
    // When the log reaches 2 * 4096 = 8192 entries, all but the newest 4095 are dropped and the
    // new one makes 4096, so trimming runs once every 4096 requests rather than on each one.
    if (requests.size() >= 2 * kDriverRequestHistory)
        requests.erase(requests.begin(), requests.end() - (kDriverRequestHistory - 1));
    requests.push_back(std::move(request));
}

BOOL SimulatedDriver::DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                      void* output, DWORD outputLength, DWORD* returned) {
    // Every call is logged, failed ones included, with its input bytes and the status word before
    // and after.
    DriverRequest request;
    request.code = code;
    if (input && inputLength) {
        const BYTE* bytes = static_cast<const BYTE*>(input);
        request.block.assign(bytes, bytes + inputLength);
    }
    // The status word is used only when the output buffer is exactly 4 bytes; any other size
    // leaves status null, and the request fails below.
    DWORD* status = output && outputLength == sizeof(DWORD) ? static_cast<DWORD*>(output) : nullptr;
    if (status) request.statusBefore = *status;
    request.status = request.statusBefore;
    // *returned is zeroed first so that every failing path reports no bytes.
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
        store.Change([&](SharedEditionState& card) {
            if (const SharedRefusal* refusal = RefusalFor(card.refusals, code, input, inputLength)) {
                // A refusal carrying the pending status leaves the caller's word as it was handed
                // over; any other refusal status is written.
                if (refusal->status != SF_STATUS_PENDING) *status = refusal->status;
                // A refused register write fails the call; other refused requests still succeed
                // and answer only through the status word.
                result = code == IOCTL_SF_REG_WRITE ? FALSE : TRUE;
            } else {
                *status = HandleDriverRequest(card.driver, code, input, inputLength, result);
            }
        });
    }
    // Four bytes are reported only when the call succeeded.
    if (status && result && returned) *returned = sizeof(DWORD);
    if (status) request.status = *status;
    Record(std::move(request));
    return result;
}

// offset is in bytes, and a word that would run past the block reads as 0: Word(4) of a 6-byte
// block is 0.
DWORD DriverRequest::Word(size_t offset) const {
    DWORD word = 0;
    if (offset + sizeof(word) <= block.size()) std::memcpy(&word, &block[offset], sizeof(word));
    return word;
}

IDriverIo& SimulatedDriverIo() { return Driver(); }

void ResetDriver(Edition edition) { Driver().Reset(edition); }

DriverState& SimulatedDriverState() { return Driver().State(); }

DriverState CurrentDriverState() {
    return Driver().store.Read([](const SharedEditionState& card) { return card.driver; });
}

const std::vector<DriverRequest>& DriverRequests() { return Driver().requests; }

void ClearDriverRequests() { Driver().requests.clear(); }

// A command of 0 matches every request with the code; otherwise the word at byte offset 4 must
// equal it.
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
    // The table-full result is dropped here.
    RefuseDriverRequest(rule);
}

bool RefuseDriverRequest(const DriverRefusal& refusal) {
    SharedRefusal rule{};
    rule.device = kRefuseWdm;
    rule.code = refusal.code;
    rule.command = refusal.command;
    // argument values outside 1 to 4 become 0, which matches any arguments: 5 and -1 both give 0.
    rule.argument = refusal.argument >= 1 && refusal.argument <= 4 ? static_cast<DWORD>(refusal.argument) : 0;
    rule.argumentValue = refusal.argumentValue;
    rule.status = refusal.status;
    rule.nth = refusal.nth;
    // The rule goes into the card's table, local or shared, so on a shared card every process
    // using it is refused too.
    return Driver().store.Change([&rule](SharedEditionState& card) { return AddRefusal(card.refusals, rule); });
}

void ClearDriverRefusals() {
    // Clears only the WDM rules; legacy rules in the same table stay.
    Driver().store.Change([](SharedEditionState& card) { ClearRefusals(card.refusals, kRefuseWdm); });
}

std::vector<DriverRefusal> DriverRefusals() {
    return Driver().store.Read([](const SharedEditionState& card) {
        std::vector<DriverRefusal> rules;
        for (const SharedRefusal& entry : card.refusals) {
            // Skips free slots and the rules of the legacy devices.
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
    });
}

bool UseSharedDriver(Edition edition) { return Driver().UseShared(edition); }

bool ResetSharedDriver() { return Driver().ResetShared(); }

void RestartSharedDriver() { Driver().RestartShared(); }

void SetSpdifInput(const SpdifInputSignal& signal) {
    Driver().store.Change([&signal](SharedEditionState& card) { card.driver.input = signal; });
}

SpdifInputSignal SpdifInput() {
    return Driver().store.Read([](const SharedEditionState& card) { return card.driver.input; });
}

void SetDriverCapabilities(const DriverCapabilities& capabilities) {
    Driver().store.Change([&capabilities](SharedEditionState& card) {
        // Only quad and newerSynth change; sixChannel and every other field keep their values.
        card.driver.quad = capabilities.quad ? 1 : 0;
        card.driver.newerSynth = capabilities.newerSynth;
    });
}

DriverCapabilities CurrentDriverCapabilities() {
    return Driver().store.Read([](const SharedEditionState& card) {
        DriverCapabilities capabilities;
        capabilities.quad = card.driver.quad != 0;
        capabilities.newerSynth = card.driver.newerSynth;
        return capabilities;
    });
}

void SetDriverPresent(bool present) {
    // This also makes CreateFile fail with not found, since it checks Present().
    Driver().store.Change([present](SharedEditionState& card) { card.driver.present = present; });
}

void SetMediaDevices(std::vector<MediaDevice> devices) {
    // Held by this process's lookup and used from the next device walk on.
    Driver().lookup.SetMediaDevices(std::move(devices));
}

}  // namespace sim
