/*
 * Registry helpers and the SettingsTest fixture shared by the settings tests. Small helpers read,
 * write and delete values below HKEY_LOCAL_MACHINE. SettingsTest saves every key the settings code
 * touches, then restarts the simulated driver and opens the channel to it, so each test starts
 * with an open channel and an empty request log. Commands and Codes decode the request log that
 * the simulated driver keeps.
 */
#include "SettingsFixture.h"

#include <cstring>

#include "driver/SettingsKeys.h"

// The card's hardware-profile Enum path, which the tests expect as the driver key for argument 6.
const char kProfileDriverKey[] =
    "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum\\"
    "PCI\\VEN_1013&DEV_6003&SUBSYS_00011013&REV_01\\4&1F7DBC9F&0&20F0";
const char kClassDriverKeyPrefix[] = "SYSTEM\\CurrentControlSet\\Services\\Class\\";

// Decodes up to the first four bytes as a little-endian word and zero-pads shorter data: {7} gives
// 7, {1,2,3,4} gives 0x04030201.
DWORD StoredValue::Word() const {
    BYTE bytes[4] = {};
    std::memcpy(bytes, data.data(), data.size() < 4 ? data.size() : 4);
    return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

std::string StoredValue::Text() const {
    std::string text(data.begin(), data.end());
    // With no NUL, find returns npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

StoredValue ReadStored(const std::string& keyPath, const char* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    DWORD size = 0;
    // The first query asks only for the size; exists is set only if the second query, into a
    // buffer of that size, succeeds. A missing key or value leaves exists false and data empty.
    if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.data.resize(size);
        value.exists = RegQueryValueExA(key, name, nullptr, &value.type,
                                        size ? value.data.data() : nullptr, &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return value;
}

void WriteStored(const std::string& keyPath, const char* name, DWORD type, const void* data,
                 DWORD size) {
    HKEY key = nullptr;
    // On failure, ASSERT_EQ inside a void helper returns from the helper only, not from the
    // calling test.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void WriteStoredBinaryWord(const std::string& keyPath, const char* name, DWORD value) {
    // The bytes are stored least significant first, the same four-byte binary layout that
    // WriteSettingWord is tested to produce.
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    WriteStored(keyPath, name, REG_BINARY, bytes, 4);
}

void WriteStoredText(const std::string& keyPath, const char* name, const std::string& text) {
    // The size counts the terminating NUL.
    WriteStored(keyPath, name, REG_SZ, text.c_str(), DWORD(text.size() + 1));
}

void DeleteStored(const std::string& keyPath, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
}

void DeleteStoredKey(const std::string& keyPath) { RegDeleteTreeA(HKEY_LOCAL_MACHINE, keyPath.c_str()); }

::testing::AssertionResult HoldsWord(const std::string& keyPath, const char* name, DWORD value,
                                     DWORD type) {
    const StoredValue stored = ReadStored(keyPath, name);
    if (!stored.exists) return ::testing::AssertionFailure() << name << " is missing";
    // The value must have the requested type and exactly four bytes before its word is compared;
    // each failure message says which check failed.
    if (stored.type != type || stored.data.size() != 4)
        return ::testing::AssertionFailure()
               << name << " has type " << stored.type << " and " << stored.data.size() << " bytes";
    if (stored.Word() != value)
        return ::testing::AssertionFailure() << name << " holds " << stored.Word() << ", not " << value;
    return ::testing::AssertionSuccess();
}

SettingsTest::SettingsTest() {
    // Each key is saved before the test changes it and restored when snapshots_ is destroyed,
    // after the destructor body has run.
    for (const char* path :
         {settings_keys::kSpdif, settings_keys::kWaveTable, settings_keys::kBasics, settings_keys::kAec,
          settings_keys::kControlPanel, "Software\\Sensaura",
          "SYSTEM\\CurrentControlSet\\Services\\cwcwdm\\Enum",
          "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Enum",
          "SYSTEM\\CurrentControlSet\\Services\\Class"})
        snapshots_.push_back(std::make_unique<testreg::SavedTree>(path));
    StartDriver(sim::Edition::Quintor);
}

SettingsTest::~SettingsTest() {
    // The channel is closed and the refusals are cleared before the snapshots are restored, so no
    // refusal carries over into the next test.
    channel_.Close();
    sim::ClearDriverRefusals();
}

void SettingsTest::StartDriver(sim::Edition edition) {
    channel_.Close();
    // The driver is reset before the new handle is opened, and the log is cleared last, so the
    // recorded requests start with the test's own calls.
    sim::ResetDriver(edition);
    channel_.SetHandle(channel_.Io().CreateFile(sim::DriverDevicePath(), GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(channel_.IsOpen());
    sim::ClearDriverRequests();
}

::testing::AssertionResult SettingsTest::InstallCardHardwareKey() {
    auto create = [](const std::string& path, DWORD options) {
        HKEY key = nullptr;
        const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, options,
                                            KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result == ERROR_SUCCESS) RegCloseKey(key);
        return result;
    };
    // The key is created non-volatile first. If the registry answers ERROR_CHILD_MUST_BE_VOLATILE,
    // the key and its three DirectSound subkeys are created volatile instead.
    const LONG result = create(kProfileDriverKey, REG_OPTION_NON_VOLATILE);
    if (result == ERROR_SUCCESS) return ::testing::AssertionSuccess();
    if (result != ERROR_CHILD_MUST_BE_VOLATILE)
        return ::testing::AssertionFailure() << "cannot create " << kProfileDriverKey << ": error " << result;
    const std::string hardware = kProfileDriverKey;
    for (const char* subkey : {"", "\\DirectSound\\Speaker Configuration", "\\DirectSound\\Speaker Type",
                               "\\DirectSound\\Mixer Defaults"}) {
        const LONG volatileResult = create(hardware + subkey, REG_OPTION_VOLATILE);
        if (volatileResult != ERROR_SUCCESS)
            return ::testing::AssertionFailure() << "cannot create " << hardware + subkey << ": error "
                                                 << volatileResult;
    }
    return ::testing::AssertionSuccess();
}

std::vector<CommandWords> SettingsTest::Commands() const {
    std::vector<CommandWords> commands;
    for (const sim::DriverRequest& request : sim::DriverRequests()) {
        if (request.code != IOCTL_SF_COMMAND) continue;
        // Each command request is a 24-byte block whose first word is its own size; the five words
        // after it make one CommandWords.
        EXPECT_EQ(request.block.size(), 24u);
        EXPECT_EQ(request.Word(0), 24u);
        commands.push_back({request.Word(4), request.Word(8), request.Word(12), request.Word(16),
                            request.Word(20)});
    }
    return commands;
}

std::vector<DWORD> SettingsTest::Codes() const {
    std::vector<DWORD> codes;
    // Every request code is listed in order, command requests included.
    for (const sim::DriverRequest& request : sim::DriverRequests()) codes.push_back(request.code);
    return codes;
}
