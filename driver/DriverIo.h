#pragma once
// The seam between the program and the card's WDM driver: the device lookup
// (SetupAPI) and the device I/O on the driver handle. The system implementation
// calls the Win32 functions; whoever starts the program may hand in another
// (a simulated card) when the card is not there. Signatures and results are
// the Win32 functions' own.
#include <windows.h>
#include <setupapi.h>

class IDriverIo {
public:
    virtual ~IDriverIo() = default;

    virtual HDEVINFO GetClassDevs(const GUID* classGuid, const char* enumerator, HWND parent,
                                  DWORD flags) = 0;
    virtual BOOL EnumDeviceInterfaces(HDEVINFO set, SP_DEVINFO_DATA* device, const GUID* classGuid,
                                      DWORD index, SP_DEVICE_INTERFACE_DATA* data) = 0;
    virtual BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                          SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD size,
                                          DWORD* required, SP_DEVINFO_DATA* device) = 0;
    virtual BOOL ClassGuidsFromName(const char* className, GUID* guids, DWORD size, DWORD* required) = 0;
    virtual BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device) = 0;
    virtual BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                           DWORD* type, BYTE* buffer, DWORD size, DWORD* required) = 0;
    virtual BOOL DestroyDeviceInfoList(HDEVINFO set) = 0;

    virtual HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD disposition,
                              DWORD attributes) = 0;
    virtual BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                 void* output, DWORD outputLength, DWORD* returned) = 0;
    virtual BOOL CloseHandle(HANDLE device) = 0;
};

// The Win32 functions themselves.
IDriverIo& SystemDriverIo();
// The driver seam the program uses: the one its start-up chose with
// SetDefaultDriverIo, otherwise the system's.
IDriverIo& DefaultDriverIo();
// Chooses the process's driver seam; null goes back to the system's. The
// object must outlive every user.
void SetDefaultDriverIo(IDriverIo* io);
