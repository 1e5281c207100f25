#include "sim/SimDriver.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "driver/PropertyChannel.h"
#include "sim/DriverDeviceLookup.h"
#include "sim/DriverEqualizer.h"
#include "sim/DriverRequestHandler.h"

namespace sim {

namespace {

struct Refusal {
    DWORD code;
    DWORD command;
    DWORD status;
};

// The driver behind the seam: device lookup, open handles, the request log
// and the refusals tests ask for.
class SimulatedDriver : public IDriverIo {
public:
    SimulatedDriver() { Reset(EditionFromEnvironment()); }

    void Reset(Edition edition);

    DriverState state;
    DriverDeviceLookup lookup{state};
    std::vector<DriverRequest> requests;
    std::vector<Refusal> refusals;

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
    const Refusal* RefusalFor(DWORD code, const void* input, DWORD inputLength) const;
    void Record(DriverRequest request);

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

}  // namespace

void SimulatedDriver::Reset(Edition edition) {
    StartCard(state, edition);
    lookup.SetMediaDevices(DefaultMediaDevices());
    requests.clear();
    refusals.clear();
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

const Refusal* SimulatedDriver::RefusalFor(DWORD code, const void* input,
                                           DWORD inputLength) const {
    DWORD command = 0;
    if (code == IOCTL_SF_COMMAND && input && inputLength >= 8)
        std::memcpy(&command, static_cast<const BYTE*>(input) + 4, sizeof(command));
    for (const Refusal& refusal : refusals)
        if (refusal.code == code &&
            (refusal.command == 0 || (code == IOCTL_SF_COMMAND && refusal.command == command)))
            return &refusal;
    return nullptr;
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
    } else if (const Refusal* refusal = RefusalFor(code, input, inputLength)) {
        if (refusal->status != SF_STATUS_PENDING) *status = refusal->status;
        result = code == IOCTL_SF_REG_WRITE ? FALSE : TRUE;
    } else {
        *status = HandleDriverRequest(state, code, input, inputLength, result);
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
    Driver().refusals.push_back({code, command, status});
}

void ClearDriverRefusals() { Driver().refusals.clear(); }

void SetSpdifInput(const SpdifInputSignal& signal) { Driver().state.input = signal; }

void SetDriverPresent(bool present) { Driver().state.present = present; }

void SetMediaDevices(std::vector<MediaDevice> devices) {
    Driver().lookup.SetMediaDevices(std::move(devices));
}

}  // namespace sim
