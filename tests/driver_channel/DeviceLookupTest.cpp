/*
 * Drives the IDriverIo interface of the simulated driver through the same lookups the control
 * panel makes. The first is the device-interface path: interface set, interface 0, the two-call
 * detail, CreateFile and an instance IOCTL. The second walks the MEDIA class and collects driver
 * keys by hardware id. The tests check handle lifetimes, record-size validation, which editions
 * expose the interface, and how the default IDriverIo is chosen. TearDown resets the simulator to
 * the six-channel edition so each test starts from the same state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

namespace {

const GUID kInterfaceClass = {
    0xC84710E0, 0xF725, 0x11D1, {0x94, 0xBA, 0x00, 0xC0, 0x4F, 0xBF, 0x8E, 0x70}};

// The driver lookup the way the control panel walks it: the interface set,
// interface 0, the two-call detail, then the open.
HANDLE OpenFirstInterface(IDriverIo& io) {
    HDEVINFO set = io.GetClassDevs(&kInterfaceClass, nullptr, nullptr,
                                   DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    SP_DEVICE_INTERFACE_DATA data = {};
    data.cbSize = sizeof(data);
    HANDLE device = INVALID_HANDLE_VALUE;
    DWORD required = 0;
    if (io.EnumDeviceInterfaces(set, nullptr, &kInterfaceClass, 0, &data)) {
        // The first detail call passes no buffer. It must fail with ERROR_INSUFFICIENT_BUFFER and
        // report the size needed.
        EXPECT_FALSE(io.GetDeviceInterfaceDetail(set, &data, nullptr, 0, &required, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        std::vector<BYTE> buffer(required);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
        // cbSize is the size of the fixed header, not of the whole buffer; the device path string
        // follows the header.
        detail->cbSize = sizeof(*detail);
        if (io.GetDeviceInterfaceDetail(set, &data, detail, required, nullptr, nullptr))
            device = io.CreateFile(detail->DevicePath, GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL);
    } else {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    }
    // The set is destroyed on every path, including when no interface was found.
    EXPECT_TRUE(io.DestroyDeviceInfoList(set));
    return device;
}

// Driver keys of the "MEDIA" devices whose first hardware id names the card.
std::vector<std::string> CardDriverKeys(IDriverIo& io) {
    GUID media = {};
    DWORD count = 0;
    EXPECT_TRUE(io.ClassGuidsFromName("MEDIA", &media, 1, &count));
    HDEVINFO set = io.GetClassDevs(&media, nullptr, nullptr, DIGCF_PRESENT);
    std::vector<std::string> keys;
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof(device);
    // Enumeration stops at the first index for which EnumDeviceInfo fails.
    for (DWORD i = 0; io.EnumDeviceInfo(set, i, &device); ++i) {
        // strstr is case-sensitive, finds the id anywhere in the string and sees only the first id
        // of the multi-string. That is why a prefixed id matches and a lower-case one does not.
        char ids[256] = "", driver[128] = "";
        if (!io.GetDeviceRegistryProperty(set, &device, SPDRP_HARDWAREID, nullptr,
                                          reinterpret_cast<BYTE*>(ids), sizeof(ids), nullptr) ||
            !std::strstr(ids, "CRYSTAL\\SOUNDFUSION_WDM_INTERFACE"))
            continue;
        if (io.GetDeviceRegistryProperty(set, &device, SPDRP_DRIVER, nullptr,
                                         reinterpret_cast<BYTE*>(driver), sizeof(driver), nullptr))
            keys.push_back(driver);
    }
    io.DestroyDeviceInfoList(set);
    return keys;
}

class DeviceLookupTest : public ::testing::Test {
protected:
    void TearDown() override { sim::ResetDriver(sim::Edition::Quintor); }
    IDriverIo& io_ = sim::SimulatedDriverIo();
};

// After a successful instance IOCTL (status 0, 4 bytes returned), closing the handle a second time
// fails. An IOCTL on the closed handle leaves the status at 34. The legacy edition and an absent
// driver give no interface at all.
TEST_F(DeviceLookupTest, CardEditionsHaveTheInterfaceTheLegacyCardHasNot) {
    for (sim::Edition edition : {sim::Edition::Quintor, sim::Edition::Brava}) {
        sim::ResetDriver(edition);
        HANDLE device = OpenFirstInterface(io_);
        ASSERT_NE(device, INVALID_HANDLE_VALUE);
        DWORD status = 34, returned = 0;
        SfInstanceBlock instance = {400, 0, 0};
        EXPECT_TRUE(io_.DeviceIoControl(device, IOCTL_SF_INSTANCE, &instance, 12, &status, 4,
                                        &returned));
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(returned, 4u);
        EXPECT_TRUE(io_.CloseHandle(device));
        EXPECT_FALSE(io_.CloseHandle(device));
        status = 34;
        EXPECT_FALSE(io_.DeviceIoControl(device, IOCTL_SF_INSTANCE, &instance, 12, &status, 4,
                                         &returned));
        EXPECT_EQ(status, 34u);
    }
    sim::ResetDriver(sim::Edition::Legacy);
    EXPECT_EQ(OpenFirstInterface(io_), INVALID_HANDLE_VALUE);
    sim::ResetDriver(sim::Edition::Quintor);
    sim::SetDriverPresent(false);
    EXPECT_EQ(OpenFirstInterface(io_), INVALID_HANDLE_VALUE);
}

// Only the path from the lookup opens, and only with OPEN_EXISTING.
TEST_F(DeviceLookupTest, OpenOnlyTheDevicePathWithOpenExisting) {
    sim::ResetDriver(sim::Edition::Quintor);
    EXPECT_EQ(io_.CreateFile("\\\\.\\cwcwdm", GENERIC_READ, 0, OPEN_EXISTING, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(io_.CreateFile(sim::DriverDevicePath(), GENERIC_READ, 0, CREATE_ALWAYS, 0),
              INVALID_HANDLE_VALUE);
}

TEST_F(DeviceLookupTest, DetailRecordSizesAreChecked) {
    sim::ResetDriver(sim::Edition::Quintor);
    // 0x12 is DIGCF_PRESENT | DIGCF_DEVICEINTERFACE.
    HDEVINFO set = io_.GetClassDevs(&kInterfaceClass, nullptr, nullptr, 0x12);
    SP_DEVICE_INTERFACE_DATA data = {};
    // Interface data whose cbSize is 4 short is refused. Interface index 1 does not exist. A
    // detail cbSize of 3 gives ERROR_INVALID_USER_BUFFER, and a 10-byte buffer is too small for
    // the path.
    data.cbSize = sizeof(data) - 4;
    EXPECT_FALSE(io_.EnumDeviceInterfaces(set, nullptr, &kInterfaceClass, 0, &data));
    data.cbSize = sizeof(data);
    ASSERT_TRUE(io_.EnumDeviceInterfaces(set, nullptr, &kInterfaceClass, 0, &data));
    EXPECT_FALSE(io_.EnumDeviceInterfaces(set, nullptr, &kInterfaceClass, 1, &data));
    std::vector<BYTE> buffer(300);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(buffer.data());
    detail->cbSize = 3;
    EXPECT_FALSE(io_.GetDeviceInterfaceDetail(set, &data, detail, 300, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
    detail->cbSize = sizeof(*detail);
    EXPECT_FALSE(io_.GetDeviceInterfaceDetail(set, &data, detail, 10, nullptr, nullptr));
    EXPECT_TRUE(io_.GetDeviceInterfaceDetail(set, &data, detail, 300, nullptr, nullptr));
    EXPECT_STREQ(detail->DevicePath, sim::DriverDevicePath());
    EXPECT_TRUE(io_.DestroyDeviceInfoList(set));
    EXPECT_FALSE(io_.DestroyDeviceInfoList(set));
}

TEST_F(DeviceLookupTest, MediaWalkFindsTheCardsDriverKey) {
    sim::ResetDriver(sim::Edition::Quintor);
    EXPECT_EQ(CardDriverKeys(io_),
              std::vector<std::string>{"{4D36E96C-E325-11CE-BFC1-08002BE10318}\\0001"});
    // Of these three ids, the first two contain the exact-case string and the lower-case one does
    // not.
    sim::SetMediaDevices({{{"CRYSTAL\\SOUNDFUSION_WDM_INTERFACE"}, "first"},
                          {{"PCI\\CRYSTAL\\SOUNDFUSION_WDM_INTERFACE"}, "second"},
                          {{"crystal\\soundfusion_wdm_interface"}, "lower case"}});
    EXPECT_EQ(CardDriverKeys(io_), (std::vector<std::string>{"first", "second"}));
    sim::SetMediaDevices({});
    EXPECT_TRUE(CardDriverKeys(io_).empty());
}

// DefaultDriverIo returns SystemDriverIo until SetDefaultDriverIo installs another one. A
// default-constructed CPropertyChannel takes the current default, and passing nullptr restores the
// system implementation.
TEST_F(DeviceLookupTest, DefaultIoIsTheSystemsUntilStartUpHandsInAnother) {
    EXPECT_EQ(&DefaultDriverIo(), &SystemDriverIo());
    SetDefaultDriverIo(&sim::SimulatedDriverIo());
    EXPECT_EQ(&DefaultDriverIo(), &sim::SimulatedDriverIo());
    CPropertyChannel channel;
    EXPECT_EQ(&channel.Io(), &sim::SimulatedDriverIo());
    SetDefaultDriverIo(nullptr);
    EXPECT_EQ(&DefaultDriverIo(), &SystemDriverIo());
}

}  // namespace
