/*
 * Builds the autostart entry that has rundll32 open the applet's .cpl through Control_RunDLL, from
 * the Windows and system folders.
 */
#include "applet/AppletAutostart.h"

#include <windows.h>

namespace {

constexpr char kValueName[] = "Brava";

std::string Quoted(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

std::string WindowsDirectory() {
    char directory[MAX_PATH] = {};
    const UINT length = ::GetWindowsDirectoryA(directory, sizeof directory);
    // Zero means failure, and a length at or above the buffer means the buffer was too small; both
    // give an empty folder.
    if (length == 0 || length >= sizeof directory) return std::string();
    std::string result(directory, length);
    // A root folder ends in a backslash, which would double once "\rundll32" is appended.
    if (!result.empty() && result.back() == '\\') result.pop_back();
    return result;
}

}  // namespace

AutostartEntry AppletAutostartEntry(const std::string& windowsDirectory, const std::string& systemDirectory) {
    return {kValueName, Quoted(windowsDirectory + "\\rundll32") + " shell32.dll,Control_RunDLL " +
                            Quoted(systemDirectory + "\\" + kValueName + ".cpl")};
}

AutostartEntry AppletAutostartEntry(bool /*sixChannel*/) {
    return AppletAutostartEntry(WindowsDirectory(), SystemDirectory());
}
