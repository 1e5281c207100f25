/*
 * Imports the driver's install registry file, named by BRAVA_DRIVER_INSTALL_REG, by running
 * regedit silently on it, optionally after deleting two preset key trees under HKEY_LOCAL_MACHINE.
 * Success means regedit finished within 30 seconds with exit code 0.
 */
#include "sim/CardSetUp.h"

#include <windows.h>

#include <string>

namespace sim {

namespace {

const char* const kPresetKeys[] = {
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization\\48000",
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Source Positioning",
};

// The build tree's Unix path as the process sees it: through drive Z:.
std::string WindowsPath(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    // A path whose second character is ':' already has a drive letter and is kept; "/src/x.reg"
    // becomes "Z:\src\x.reg".
    return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

}  // namespace

bool ImportDriverInstallRegistry(bool removePresetsFirst) {
    if (removePresetsFirst)
        for (const char* key : kPresetKeys) RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);

    std::string command = "regedit.exe /S \"" + WindowsPath(BRAVA_DRIVER_INSTALL_REG) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    // A timeout fails the import whatever the exit code reads.
    bool finished = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    // Starts nonzero so that a failed GetExitCodeProcess also reports failure.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return finished && exitCode == 0;
}

}  // namespace sim
