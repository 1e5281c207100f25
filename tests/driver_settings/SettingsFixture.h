#pragma once
// What every settings test stands on: the simulated driver started afresh for
// an edition, the request channel opened on it, the registry keys the stores
// write put back afterwards, and plain registry access for the checks.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "RegistryTree.h"
#include "driver/PropertyChannel.h"
#include "sim/SimDriver.h"

// Where the simulated installation puts the card's hardware key, as the driver
// is told on Windows NT (the WDM service's first device instance).
extern const char kProfileDriverKey[];
// What the "MEDIA" class walk finds for the card (Windows 9x).
extern const char kClassDriverKeyPrefix[];

// A value as the registry holds it; `exists` false when there is none.
struct StoredValue {
    bool exists = false;
    DWORD type = 0;
    std::vector<BYTE> data;
    DWORD Word() const;  // the first four bytes, little-endian
    std::string Text() const;
};
StoredValue ReadStored(const std::string& keyPath, const char* name);
void WriteStored(const std::string& keyPath, const char* name, DWORD type, const void* data,
                 DWORD size);
void WriteStoredBinaryWord(const std::string& keyPath, const char* name, DWORD value);
void WriteStoredText(const std::string& keyPath, const char* name, const std::string& text);
void DeleteStored(const std::string& keyPath, const char* name);
void DeleteStoredKey(const std::string& keyPath);

// Expects the value to be a 4-byte REG_BINARY (or REG_DWORD) holding `value`.
::testing::AssertionResult HoldsWord(const std::string& keyPath, const char* name, DWORD value,
                                     DWORD type = REG_BINARY);

// One IOCTL_SF_COMMAND as the driver received it: command and four arguments.
using CommandWords = std::array<DWORD, 5>;

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest();
    ~SettingsTest() override;

    // Starts the driver afresh for the edition and forgets what it received.
    void StartDriver(sim::Edition edition);

    // Makes sure the card's hardware key (the driver key on Windows NT) exists,
    // as the card's installation leaves it. A Wine prefix whose display driver
    // made "Hardware Profiles\Current\System" volatile refuses non-volatile
    // keys below it: there the key and its DirectSound subkeys are created
    // volatile, and go with the next restart of the Wine server.
    static ::testing::AssertionResult InstallCardHardwareKey();

    // The commands the driver received, in order (IOCTL_SF_COMMAND only).
    std::vector<CommandWords> Commands() const;
    // The control codes the driver received, in order.
    std::vector<DWORD> Codes() const;

    CPropertyChannel channel_{sim::SimulatedDriverIo()};

private:
    std::vector<std::unique_ptr<testreg::SavedTree>> snapshots_;
};
