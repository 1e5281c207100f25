#pragma once
// The seam between the applet and the card's legacy (VxD) driver: opening a
// virtual device by its path, a device I/O request on it, and closing it. The
// system implementation calls CreateFile, DeviceIoControl and CloseHandle;
// whoever starts the applet may hand in another (the simulated card) when the
// driver is not there. Signatures and results are the Win32 functions' own.
#include <windows.h>

class ILegacyDeviceIo {
public:
    virtual ~ILegacyDeviceIo() = default;

    virtual HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD creation,
                              DWORD flags) = 0;
    virtual BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength,
                                 void* output, DWORD outputLength, DWORD* returned) = 0;
    virtual BOOL CloseHandle(HANDLE device) = 0;
};

// The Win32 functions themselves.
ILegacyDeviceIo& SystemLegacyDeviceIo();
// The seam the applet uses: the one its start-up chose with
// SetDefaultLegacyDeviceIo, otherwise the system's.
ILegacyDeviceIo& DefaultLegacyDeviceIo();
// Chooses the process's legacy driver seam; null goes back to the system's.
// The object must outlive every user.
void SetDefaultLegacyDeviceIo(ILegacyDeviceIo* io);
