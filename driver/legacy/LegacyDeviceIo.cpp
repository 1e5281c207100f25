/*
 * Hands out the process-wide ILegacyDeviceIo. SystemIo forwards each call to the Win32 function of
 * the same name. DefaultLegacyDeviceIo returns that object unless SetDefaultLegacyDeviceIo has
 * stored another one in g_default.
 */
#include "driver/legacy/LegacyDeviceIo.h"

namespace {

class SystemIo final : public ILegacyDeviceIo {
public:
    HANDLE CreateFile(const char* path, DWORD access, DWORD share, DWORD creation, DWORD flags) override {
        return ::CreateFileA(path, access, share, nullptr, creation, flags, nullptr);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, void* input, DWORD inputLength, void* output,
                         DWORD outputLength, DWORD* returned) override {
        // Without an OVERLAPPED block, DeviceIoControl needs somewhere to write the byte count, so
        // a null pointer from the caller is replaced by this local.
        DWORD ignored = 0;
        return ::DeviceIoControl(device, code, input, inputLength, output, outputLength,
                                 returned != nullptr ? returned : &ignored, nullptr);
    }
    BOOL CloseHandle(HANDLE device) override { return ::CloseHandle(device); }
};

ILegacyDeviceIo* g_default = nullptr;

}  // namespace

ILegacyDeviceIo& SystemLegacyDeviceIo() {
    // A function-local static is built on first use, so the system seam exists whenever it is
    // asked for, even before start-up chooses one.
    static SystemIo io;
    return io;
}

ILegacyDeviceIo& DefaultLegacyDeviceIo() { return g_default != nullptr ? *g_default : SystemLegacyDeviceIo(); }

void SetDefaultLegacyDeviceIo(ILegacyDeviceIo* io) { g_default = io; }
