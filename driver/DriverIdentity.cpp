/*
 * Asks the card's driver, through the property channel, to record where the card's hardware
 * registry key lives and to reset DirectSound acceleration under that key, and reads the driver's
 * instance number and speaker capabilities. RegisterDriverKey picks one of two look-ups by the
 * major version it is given. ResetDirectSoundAcceleration reads the stored "DriverKey" back, so it
 * acts only after a registration wrote a non-empty path. QueryCapabilities sends the instance
 * request first because the capability request carries the instance number it returns.
 */
#include "driver/DriverIdentity.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/SettingValue.h"
#include "driver/SettingsKeys.h"

namespace {

constexpr char kHardwareId[] = "CRYSTAL\\SOUNDFUSION_WDM_INTERFACE";
constexpr char kClassPrefix[] = "SYSTEM\\CurrentControlSet\\Services\\Class\\";
constexpr char kWdmEnumKey[] = "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum";
constexpr char kProfileEnumPrefix[] =
    "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum\\";
constexpr char kMixerDefaults[] = "\\DirectSound\\Mixer Defaults";

// The first present "MEDIA" device whose first hardware ID names the card:
// its driver key name below the class key, or nothing.
void FindMediaDriverKey(IDriverIo& io, char* path, size_t pathSize) {
    // Zeroed so that a failed class look-up leaves the null GUID, not stack contents.
    GUID mediaClass = {};
    DWORD required = 0;
    // A failed look-up goes on with whatever GUID came back.
    io.ClassGuidsFromName("MEDIA", &mediaClass, 1, &required);
    HDEVINFO devices = io.GetClassDevs(&mediaClass, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return;
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    for (DWORD index = 0; io.EnumDeviceInfo(devices, index, &device); ++index) {
        // One byte beyond the 256 passed to the property call stays zero, so the text always ends
        // inside the buffer; the hardware ID property is a list of strings, and strstr sees only
        // the first.
        char hardwareId[256 + 1] = {};
        DWORD type = 0;
        io.GetDeviceRegistryProperty(devices, &device, SPDRP_HARDWAREID, &type,
                                     reinterpret_cast<BYTE*>(hardwareId), 256, &required);
        if (std::strstr(hardwareId, kHardwareId) == nullptr) continue;
        char driver[128 + 1] = {};
        io.GetDeviceRegistryProperty(devices, &device, SPDRP_DRIVER, &type,
                                     reinterpret_cast<BYTE*>(driver), 128, &required);
        // A matching device with an empty driver name still ends the walk and leaves path as
        // given; RegisterDriverKey zeroes it, so an empty path gets written.
        if (driver[0] != '\0') std::snprintf(path, pathSize, "%s%s", kClassPrefix, driver);
        break;
    }
    io.DestroyDeviceInfoList(devices);
}

}  // namespace

DWORD CDriverIdentity::OperatingSystemMajorVersion() const {
    // A caller's choice wins; otherwise the system is asked on each call, and a failed query gives
    // 0.
    if (osMajorVersion_ != 0) return osMajorVersion_;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(&version)) return 0;
    return version.dwMajorVersion;
}

BOOL CDriverIdentity::RegisterDriverKey(DWORD osMajorVersion) {
    char path[512] = {};
    if (osMajorVersion == 4) {
        FindMediaDriverKey(channel_.Io(), path, sizeof path);
    } else {
        // The first device instance, up to 128 bytes (empty when missing).
        char instance[128];
        ReadMachineTextReadOnly(kWdmEnumKey, "0", instance, sizeof instance);
        if (instance[0] != '\0') std::snprintf(path, sizeof path, "%s%s", kProfileEnumPrefix, instance);
    }
    return channel_.WriteRegistryString(settings_keys::kBasics, "DriverKey", path);
}

void CDriverIdentity::ResetDirectSoundAcceleration(DWORD flags) {
    char driverKey[512];
    ReadMachineTextReadOnly(settings_keys::kBasics, "DriverKey", driverKey, sizeof driverKey);
    if (driverKey[0] == '\0' || (flags & 2) == 0) return;
    // For a driver key "K" the value is written under "K\DirectSound\Mixer Defaults".
    const std::string mixerDefaults = std::string(driverKey) + kMixerDefaults;
    channel_.WriteRegistryNumber(mixerDefaults.c_str(), "Acceleration", 0);
}

bool CDriverIdentity::QueryCapabilities() {
    // Cleared first so that any early failure leaves both at 0; instance_ keeps its earlier value
    // when the first request fails.
    quad_ = 0;
    sixChannel_ = 0;
    SfInstanceBlock instance = {};
    instance.magic = 400;
    if (!channel_.Send(IOCTL_SF_INSTANCE, &instance, sizeof instance)) return false;
    instance_ = instance.instance;
    SfCapsBlock caps = {};
    caps.size = sizeof caps;
    caps.instance = instance.instance;
    // The driver fills the whole block although only its first 28 bytes are
    // declared as input; the two flags lie just beyond them.
    if (!channel_.Send(IOCTL_SF_CAPS, &caps, offsetof(SfCapsBlock, quad))) return false;
    quad_ = int(caps.quad);
    sixChannel_ = int(caps.sixChannel);
    return true;
}
