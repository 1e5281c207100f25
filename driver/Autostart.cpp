/*
 * Builds, tests, writes and deletes the program's Run key values. Each call opens the key afresh
 * through RunKey, so no handle is kept between calls.
 */
#include "driver/Autostart.h"

#include <windows.h>

#include "driver/Edition.h"
#include "framework/RegistryKey.h"

namespace {

const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kMinimizeSwitch[] = "/minimize";

CRegistryKey RunKey() {
    CRegistryKey key;
    key.SetKey(HKEY_LOCAL_MACHINE, kRunKey);
    return key;
}

}  // namespace

std::string SystemDirectory() {
    char directory[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryA(directory, sizeof directory);
    if (length == 0 || length >= sizeof directory) return std::string();
    std::string result(directory, length);
    // A trailing backslash is dropped, so the command built from this directory gets exactly one
    // separator.
    if (!result.empty() && result.back() == '\\') result.pop_back();
    return result;
}

AutostartEntry ProgramAutostartEntry(bool sixChannel, const std::string& systemDirectory) {
    const std::string name = AutostartValueName(sixChannel);
    // With system directory C:\W and value name N, the command is C:\W\N.exe /minimize. An empty
    // directory gives \N.exe /minimize.
    return {name, systemDirectory + "\\" + name + ".exe " + kMinimizeSwitch};
}

AutostartEntry ProgramAutostartEntry(bool sixChannel) { return ProgramAutostartEntry(sixChannel, SystemDirectory()); }

bool RunValueExists(const std::string& name) {
    char command[512] = {};
    return RunKey().QueryValue(name.c_str(), command, sizeof command);
}

bool WriteRunValue(const AutostartEntry& entry) {
    if (entry.name.empty()) return false;
    return RunKey().SetString(entry.name.c_str(), entry.command.c_str());
}

bool DeleteRunValue(const std::string& name) {
    // A delete that reports failure still counts as success when the value is absent afterwards.
    if (RunKey().DeleteValue(name.c_str())) return true;
    return !RunValueExists(name);
}

bool AutostartValueExists(bool sixChannel) { return RunValueExists(AutostartValueName(sixChannel)); }

void DeleteAutostartValues() {
    CRegistryKey key = RunKey();
    // Results are not checked: the second delete runs whatever the first returns.
    key.DeleteValue(AutostartValueName(false));
    key.DeleteValue(AutostartValueName(true));
}
