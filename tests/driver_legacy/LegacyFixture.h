#pragma once
// What every test of the applet's device object stands on: the legacy card of
// this process alone (its mixer device and its VxD driver, started afresh),
// the registry trees the stores write put back afterwards (the applet's key,
// A3D's, the device's DirectSound keys and Sensaura's user key), and the
// message boxes caught instead of shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "RegistryTree.h"
#include "driver/legacy/LegacyCardMixer.h"
#include "driver/legacy/LegacyKeys.h"
#include "framework/MessageBox.h"
#include "sim/SimLegacy.h"

// One message device request: property and four parameters.
using Message = std::array<DWORD, 5>;

// The device's registry path the tests give in "DevNode", and its keys
// (constants: test tables are made before any other file's strings).
#define LEGACY_TEST_DEVNODE "SOFTWARE\\BravaTests\\Enum\\PCI\\CS4610"
constexpr char kDevNode[] = LEGACY_TEST_DEVNODE;
constexpr char kSpeakerConfigurationKey[] = LEGACY_TEST_DEVNODE "\\DirectSound\\Speaker Configuration";
constexpr char kSpeakerTypeKey[] = LEGACY_TEST_DEVNODE "\\DirectSound\\Speaker Type";

// The HKEY_CURRENT_USER key of Sensaura's MacroFX value, as it was; put back
// (or removed with the parents the test made) at destruction.
class SavedUserKey {
public:
    SavedUserKey();
    ~SavedUserKey();
    SavedUserKey(const SavedUserKey&) = delete;
    SavedUserKey& operator=(const SavedUserKey&) = delete;

private:
    bool parentExisted_ = false;
    bool keyExisted_ = false;
    bool valueExisted_ = false;
    DWORD value_ = 0;
};
DWORD ReadUserWord(const char* path, const char* name, DWORD fallback);

class LegacyTest : public ::testing::Test {
protected:
    LegacyTest();
    ~LegacyTest() override;

    // The device object on this process's card, opened; null (and a failed
    // assertion) when Open does not answer 1.
    std::unique_ptr<CLegacyCardMixer> OpenCard();
    // The message device's requests since the last ClearLegacyRequests.
    static std::vector<Message> Messages();
    // The engine device's requests, as received.
    static std::vector<sim::LegacyRequest> EngineRequests();
    // The registry value as a word; `fallback` when it is missing.
    static DWORD Word(const std::string& path, const char* name, DWORD fallback = 0xDEADBEEF);
    static bool Exists(const std::string& path, const char* name);

    std::vector<std::string> boxes_;

private:
    std::vector<std::unique_ptr<testreg::SavedTree>> trees_;
    SavedUserKey userKey_;
    fw::MessageBoxObserver previousObserver_;
};
