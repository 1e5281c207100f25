/*
 * Supplies the IDriverIo seam that device discovery and the driver requests go through: SystemIo
 * forwards each call to the Win32 function of the same name, and a process-wide pointer picks
 * which seam is the default. Each SetupAPI entry is resolved by name from setupapi.dll in its own
 * function-local static, and every call checks that result before calling through. CreateFile,
 * DeviceIoControl and CloseHandle are linked directly. DefaultDriverIo reads the chosen pointer on
 * every call, so a new choice affects later calls only, and a reference taken earlier keeps
 * pointing at the old seam.
 */
#include "driver/DriverIo.h"

#include "framework/LateBound.h"

namespace {

// Not owned; null means the system seam, and only SetDefaultDriverIo changes it.
IDriverIo* chosen = nullptr;

// SETUPAPI is loaded on the first device look-up: only the real card needs it.
using fw::LateBound;
constexpr char kSetupApi[] = "setupapi.dll";

// Makes a missing SetupAPI entry look like an ordinary Win32 failure: GetLastError reports
// ERROR_PROC_NOT_FOUND, and the caller gets the failure value the real function returns,
// INVALID_HANDLE_VALUE for GetClassDevs and FALSE for the others.
template <typename Result>
Result Missing(Result result) {
    ::SetLastError(ERROR_PROC_NOT_FOUND);
    return result;
}

// The Win32 functions, one to one.
class SystemIo : public IDriverIo {
public:
    HDEVINFO GetClassDevs(const GUID* classGuid, const char* enumerator, HWND parent,
                          DWORD flags) override {
        // Resolved once, by the static's initialisation on the first call; later calls reuse that
        // result, a failed resolution included.
        static const LateBound<decltype(&SetupDiGetClassDevsA)> function(kSetupApi,
                                                                         "SetupDiGetClassDevsA");
        return function ? function.Get()(classGuid, enumerator, parent, flags)
                        : Missing(INVALID_HANDLE_VALUE);
    }
    BOOL EnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* device, const GUID* classGuid,
                              DWORD index, SP_DEVICE_INTERFACE_DATA* data) override {
        static const LateBound<decltype(&SetupDiEnumDeviceInterfaces)> function(
            kSetupApi, "SetupDiEnumDeviceInterfaces");
        return function ? function.Get()(set, device, classGuid, index, data) : Missing(FALSE);
    }
    BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD size,
                                  DWORD* required, SP_DEVINFO_DATA* device) override {
        static const LateBound<decltype(&SetupDiGetDeviceInterfaceDetailA)> function(
            kSetupApi, "SetupDiGetDeviceInterfaceDetailA");
        return function ? function.Get()(set, data, detail, size, required, device)
                        : Missing(FALSE);
    }
    BOOL ClassGuidsFromName(const char* className, GUID* guids, DWORD size,
                            DWORD* required) override {
        static const LateBound<decltype(&SetupDiClassGuidsFromNameA)> function(
            kSetupApi, "SetupDiClassGuidsFromNameA");
        return function ? function.Get()(className, guids, size, required) : Missing(FALSE);
    }
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) override {
        static const LateBound<decltype(&SetupDiEnumDeviceInfo)> function(kSetupApi,
                                                                          "SetupDiEnumDeviceInfo");
        return function ? function.Get()(set, index, device) : Missing(FALSE);
    }
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                   DWORD* type, BYTE* buffer, DWORD size,
                                   DWORD* required) override {
        static const LateBound<decltype(&SetupDiGetDeviceRegistryPropertyA)> function(
            kSetupApi, "SetupDiGetDeviceRegistryPropertyA");
        return function ? function.Get()(set, device, property, type, buffer, size, required)
                        : Missing(FALSE);
    }
    BOOL DestroyDeviceInfoList(HDEVINFO set) override {
        static const LateBound<decltype(&SetupDiDestroyDeviceInfoList)> function(
            kSetupApi, "SetupDiDestroyDeviceInfoList");
        return function ? function.Get()(set) : Missing(FALSE);
    }
    HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD disposition,
                      DWORD attributes) override {
        // No security attributes and no template file are passed.
        return ::CreateFileA(path, access, share, nullptr, disposition, attributes, nullptr);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output,
                         DWORD outputLength, DWORD* returned) override {
        // No OVERLAPPED is passed, so the call waits until the driver completes the request.
        return ::DeviceIoControl(device, code, input, inputLength, output, outputLength, returned,
                                 nullptr);
    }
    BOOL CloseHandle(HANDLE device) override { return ::CloseHandle(device); }
};

}  // namespace

IDriverIo& SystemDriverIo() {
    // Built on first use and kept until the process exits, so the returned reference stays valid.
    static SystemIo io;
    return io;
}

IDriverIo& DefaultDriverIo() { return chosen != nullptr ? *chosen : SystemDriverIo(); }

void SetDefaultDriverIo(IDriverIo* io) { chosen = io; }
