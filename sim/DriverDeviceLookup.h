#pragma once
// The device lookup as SetupAPI answers it on a machine with the card: the
// driver's interface (class {C84710E0-F725-11D1-94BA-00C04FBF8E70}) and the
// devices of the "MEDIA" setup class with their hardware ids and driver keys.
// Record sizes, error codes and the two-call detail protocol are SetupAPI's.
#include <windows.h>
#include <setupapi.h>

#include <functional>
#include <memory>
#include <vector>

#include "sim/SimDriver.h"

namespace sim {

class DriverDeviceLookup {
public:
    // present: whether the card's driver is there, asked at each lookup.
    explicit DriverDeviceLookup(std::function<bool()> present) : present_(std::move(present)) {}

    void SetMediaDevices(std::vector<MediaDevice> devices) { media_ = std::move(devices); }

    HDEVINFO GetClassDevs(const GUID* classGuid, DWORD flags);
    BOOL EnumDeviceInterfaces(HDEVINFO set, const GUID* classGuid, DWORD index,
                              SP_DEVICE_INTERFACE_DATA* data);
    BOOL GetDeviceInterfaceDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data,
                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD size,
                                  DWORD* required, SP_DEVINFO_DATA* device);
    BOOL ClassGuidsFromName(const char* className, GUID* guids, DWORD size, DWORD* required);
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* device);
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* device, DWORD property,
                                   DWORD* type, BYTE* buffer, DWORD size, DWORD* required);
    BOOL DestroyDeviceInfoList(HDEVINFO set);

private:
    struct DeviceSet {
        bool driverInterface = false;      // holds the driver's interface
        std::vector<MediaDevice> devices;  // what EnumDeviceInfo walks
    };
    DeviceSet* Find(HDEVINFO set);

    std::function<bool()> present_;
    std::vector<MediaDevice> media_ = DefaultMediaDevices();
    std::vector<std::unique_ptr<DeviceSet>> sets_;
};

}  // namespace sim
