#include "driver/DriverIo.h"

namespace {

IDriverIo* chosen = nullptr;

// The Win32 functions, one to one.
class SystemIo : public IDriverIo {
public:
    HDEVINFO GetClassDevs(const GUID* classGuid, const char* enumerator, HWND parent,
                          DWORD flags) override {
        return SetupDiGetClassDevsA(classGuid, enumerator, parent, flags);
    }
    BOOL EnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* device, const GUID* classGuid,
                              DWORD index, SP_DEVICE_INTERFACE_DATA* data) override {
        return SetupDiEnumDeviceInterfaces(set, device, classGuid, index, data);
    }
    BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD size,
                                  DWORD* required, SP_DEVINFO_DATA* device) override {
        return SetupDiGetDeviceInterfaceDetailA(set, data, detail, size, required, device);
    }
    BOOL ClassGuidsFromName(const char* className, GUID* guids, DWORD size,
                            DWORD* required) override {
        return SetupDiClassGuidsFromNameA(className, guids, size, required);
    }
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) override {
        return SetupDiEnumDeviceInfo(set, index, device);
    }
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                   DWORD* type, BYTE* buffer, DWORD size,
                                   DWORD* required) override {
        return SetupDiGetDeviceRegistryPropertyA(set, device, property, type, buffer, size,
                                                 required);
    }
    BOOL DestroyDeviceInfoList(HDEVINFO set) override {
        return SetupDiDestroyDeviceInfoList(set);
    }
    HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD disposition,
                      DWORD attributes) override {
        return ::CreateFileA(path, access, share, nullptr, disposition, attributes, nullptr);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output,
                         DWORD outputLength, DWORD* returned) override {
        return ::DeviceIoControl(device, code, input, inputLength, output, outputLength, returned,
                                 nullptr);
    }
    BOOL CloseHandle(HANDLE device) override { return ::CloseHandle(device); }
};

}  // namespace

IDriverIo& SystemDriverIo() {
    static SystemIo io;
    return io;
}

IDriverIo& DefaultDriverIo() { return chosen != nullptr ? *chosen : SystemDriverIo(); }

void SetDefaultDriverIo(IDriverIo* io) { chosen = io; }
