#include "driver/DeviceDiscovery.h"

#include <cstddef>
#include <memory>
#include <new>

const GUID kDriverInterfaceClass = {0xC84710E0, 0xF725, 0x11D1, {0x94, 0xBA, 0x00, 0xC0, 0x4F, 0xBF, 0x8E, 0x70}};

namespace {

// The device information set, destroyed on every way out.
class DeviceInfoSet {
public:
    DeviceInfoSet(IDriverIo& io, HDEVINFO set) : io_(io), set_(set) {}
    ~DeviceInfoSet() {
        if (Valid()) io_.DestroyDeviceInfoList(set_);
    }
    DeviceInfoSet(const DeviceInfoSet&) = delete;
    DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;
    bool Valid() const { return set_ != INVALID_HANDLE_VALUE && set_ != nullptr; }
    HDEVINFO Get() const { return set_; }

private:
    IDriverIo& io_;
    HDEVINFO set_;
};

}  // namespace

HANDLE OpenDriverDevice(IDriverIo& io) {
    DeviceInfoSet set(io, io.GetClassDevs(&kDriverInterfaceClass, nullptr, nullptr,
                                          DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (!set.Valid()) return INVALID_HANDLE_VALUE;

    // The record sizes are the platform's own (28 and 5 bytes on 32-bit
    // Windows, larger on 64-bit): SetupAPI checks them.
    SP_DEVICE_INTERFACE_DATA data = {};
    data.cbSize = sizeof data;
    if (!io.EnumDeviceInterfaces(set.Get(), nullptr, &kDriverInterfaceClass, 0, &data))
        return INVALID_HANDLE_VALUE;

    DWORD required = 0;
    io.GetDeviceInterfaceDetail(set.Get(), &data, nullptr, 0, &required, nullptr);
    const DWORD fixedPart = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath));
    if (required <= fixedPart) return INVALID_HANDLE_VALUE;
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[required]());
    if (!buffer) return INVALID_HANDLE_VALUE;
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.get());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!io.GetDeviceInterfaceDetail(set.Get(), &data, detail, required, nullptr, nullptr))
        return INVALID_HANDLE_VALUE;
    // The path is used as text: it ends inside the buffer whatever was returned.
    buffer[required - 1] = 0;

    return io.CreateFile(detail->DevicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}
