/*
 * Answers SetupAPI-style device queries for the simulated machine. Each GetClassDevs call creates
 * a DeviceSet owned by sets_, and its address is the HDEVINFO handed out, so every other call
 * finds its set by that address until DestroyDeviceInfoList removes it. An interface set holds the
 * card only if the driver is present at that moment, while a media-class set copies the media list
 * as it then stands. Interface data and device records carry their set's address in Reserved, and
 * devices are numbered from 1.
 */
#include "sim/DriverDeviceLookup.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace sim {

namespace {

const GUID kDriverInterfaceClass = {
    0xC84710E0, 0xF725, 0x11D1, {0x94, 0xBA, 0x00, 0xC0, 0x4F, 0xBF, 0x8E, 0x70}};
const GUID kMediaClass = {
    0x4D36E96C, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

const char kCardHardwareId[] = "CRYSTAL\\SOUNDFUSION_WDM_INTERFACE";
const char kCardDriverKey[] = "{4D36E96C-E325-11CE-BFC1-08002BE10318}\\0001";

// Sets the thread's last error as SetupAPI does and returns FALSE, so callers can return it
// directly.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Copies a property into the caller's buffer the way SetupAPI does: the size
// needed is always reported, the data only when it fits.
BOOL ReturnProperty(const std::string& bytes, DWORD kind, DWORD* type, BYTE* buffer, DWORD size,
                    DWORD* required) {
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (required) *required = needed;
    if (type) *type = kind;
    // The type and required size are written before this check, so a sizing call still learns
    // both.
    if (!buffer || size < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(buffer, bytes.data(), needed);
    return TRUE;
}

}  // namespace

std::vector<MediaDevice> DefaultMediaDevices() {
    return {
        {{"PCI\\VEN_8086&DEV_2415&SUBSYS_00000000&REV_01", "PCI\\VEN_8086&DEV_2415"},
         "{4D36E96C-E325-11CE-BFC1-08002BE10318}\\0000"},
        {{kCardHardwareId, "PCI\\VEN_1013&DEV_6003&SUBSYS_00011013"}, kCardDriverKey},
    };
}

const char* DriverDevicePath() {
    return "\\\\?\\crystal#soundfusion_wdm_interface#1&2d595ca7&0&0000#"
           "{c84710e0-f725-11d1-94ba-00c04fbf8e70}\\sfprop";
}

DriverDeviceLookup::DeviceSet* DriverDeviceLookup::Find(HDEVINFO set) {
    for (auto& owned : sets_)
        if (owned.get() == set) return owned.get();
    return nullptr;
}

HDEVINFO DriverDeviceLookup::GetClassDevs(const GUID* classGuid, DWORD flags) {
    // A null class is allowed only with DIGCF_ALLCLASSES, and then yields an empty set.
    if (!classGuid && !(flags & DIGCF_ALLCLASSES)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_unique<DeviceSet>();
    if (classGuid && (flags & DIGCF_DEVICEINTERFACE)) {
        // present_ is asked here, so a set made while the driver is absent stays empty even after
        // it appears.
        set->driverInterface = *classGuid == kDriverInterfaceClass && present_();
        if (set->driverInterface) set->devices.push_back({{kCardHardwareId}, kCardDriverKey});
    } else if (classGuid && *classGuid == kMediaClass) {
        // A copy: later SetMediaDevices calls do not change sets already handed out.
        set->devices = media_;
    }
    sets_.push_back(std::move(set));
    return sets_.back().get();
}

BOOL DriverDeviceLookup::EnumDeviceInterfaces(HDEVINFO handle, const GUID* classGuid, DWORD index,
                                              SP_DEVICE_INTERFACE_DATA* data) {
    DeviceSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return Fail(ERROR_INVALID_USER_BUFFER);
    // The interface set has one entry, so only index 0 succeeds; any other index ends the
    // enumeration.
    if (!set->driverInterface || !classGuid || *classGuid != kDriverInterfaceClass || index != 0)
        return Fail(ERROR_NO_MORE_ITEMS);
    data->InterfaceClassGuid = kDriverInterfaceClass;
    data->Flags = SPINT_ACTIVE;
    // Reserved ties this record to its set; GetDeviceInterfaceDetail refuses a record from another
    // set.
    data->Reserved = reinterpret_cast<ULONG_PTR>(set);
    return TRUE;
}

BOOL DriverDeviceLookup::GetDeviceInterfaceDetail(HDEVINFO handle, SP_DEVICE_INTERFACE_DATA* data,
                                                  SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail,
                                                  DWORD size, DWORD* required,
                                                  SP_DEVINFO_DATA* device) {
    DeviceSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) ||
        data->Reserved != reinterpret_cast<ULONG_PTR>(set))
        return Fail(ERROR_INVALID_PARAMETER);
    const char* path = DriverDevicePath();
    // The size of the record's fixed part up to DevicePath, plus the path and its null; callers
    // first ask with no buffer to learn it.
    DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) +
                                      std::strlen(path) + 1);
    if (required) *required = needed;
    // With no buffer, a nonzero size is a caller error, while size 0 is the sizing call and gets
    // ERROR_INSUFFICIENT_BUFFER.
    if (!detail) return Fail(size ? ERROR_INVALID_USER_BUFFER : ERROR_INSUFFICIENT_BUFFER);
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
        return Fail(ERROR_INVALID_USER_BUFFER);
    if (size < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::strcpy(detail->DevicePath, path);
    if (device) {
        if (device->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
        device->ClassGuid = kMediaClass;
        device->DevInst = 1;
        device->Reserved = 0;
    }
    return TRUE;
}

BOOL DriverDeviceLookup::ClassGuidsFromName(const char* className, GUID* guids, DWORD size,
                                            DWORD* required) {
    if (!className) return Fail(ERROR_INVALID_PARAMETER);
    // The comparison ignores case, so "media" also finds the class; any other name succeeds with
    // zero GUIDs.
    DWORD found = _stricmp(className, "MEDIA") == 0 ? 1 : 0;
    if (required) *required = found;
    // A size of 0 with "MEDIA" fails but still reports 1 as required.
    if (found > size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (found) guids[0] = kMediaClass;
    return TRUE;
}

BOOL DriverDeviceLookup::EnumDeviceInfo(HDEVINFO handle, DWORD index, SP_DEVINFO_DATA* device) {
    DeviceSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA)) return Fail(ERROR_INVALID_USER_BUFFER);
    if (index >= set->devices.size()) return Fail(ERROR_NO_MORE_ITEMS);
    device->ClassGuid = kMediaClass;
    // DevInst counts from 1, so 0 never names a device; GetDeviceRegistryProperty maps it back
    // with DevInst - 1.
    device->DevInst = index + 1;
    device->Reserved = reinterpret_cast<ULONG_PTR>(set);
    return TRUE;
}

BOOL DriverDeviceLookup::GetDeviceRegistryProperty(HDEVINFO handle, SP_DEVINFO_DATA* device,
                                                   DWORD property, DWORD* type, BYTE* buffer,
                                                   DWORD size, DWORD* required) {
    DeviceSet* set = Find(handle);
    if (!set) return Fail(ERROR_INVALID_HANDLE);
    if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA) || device->DevInst == 0 ||
        device->DevInst > set->devices.size())
        return Fail(ERROR_INVALID_PARAMETER);
    const MediaDevice& media = set->devices[device->DevInst - 1];
    if (property == SPDRP_HARDWAREID && !media.hardwareIds.empty()) {
        std::string multi;
        // Builds a multi-string: each id ends in a null and one more null ends the list, so ids
        // "A" and "B" give the five bytes A, 0, B, 0, 0.
        for (const std::string& id : media.hardwareIds) multi += id + '\0';
        multi += '\0';
        return ReturnProperty(multi, REG_MULTI_SZ, type, buffer, size, required);
    }
    if (property == SPDRP_DRIVER && !media.driverKey.empty())
        return ReturnProperty(media.driverKey + '\0', REG_SZ, type, buffer, size, required);
    // Any other property, or one the device lacks, fails with ERROR_INVALID_DATA.
    return Fail(ERROR_INVALID_DATA);
}

BOOL DriverDeviceLookup::DestroyDeviceInfoList(HDEVINFO handle) {
    auto it = std::find_if(sets_.begin(), sets_.end(),
                           [handle](const auto& owned) { return owned.get() == handle; });
    if (it == sets_.end()) return Fail(ERROR_INVALID_HANDLE);
    // Erasing destroys the set; after this its handle fails with ERROR_INVALID_HANDLE.
    sets_.erase(it);
    return TRUE;
}

}  // namespace sim
