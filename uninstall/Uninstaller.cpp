#include "uninstall/Uninstaller.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "framework/MessageBox.h"
#include "framework/RegistryKey.h"
#include "uninstall/BoundedPath.h"

namespace {

constexpr char kDescriptionName[] = "DROPKIT.INI";
constexpr char kSection[] = "Launch";
constexpr char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr char kProductValue[] = "Brava";
constexpr char kPanelTitle[] = "Vox Brava 1024";
// Asks a running control panel to let go of its files.
constexpr UINT kPanelCloseMessage = 0x8004;
constexpr DWORD kPanelGraceMs = 300;
// Deleted in this order; both live in the system directory.
constexpr const char* kAppletFiles[] = {"brava.cpl", "bravares.dll"};

CRegistryKey CurrentVersionKey() {
    CRegistryKey key;
    key.SetKey(HKEY_LOCAL_MACHINE, kCurrentVersion);
    return key;
}

}  // namespace

Uninstaller::Uninstaller(std::string arguments) : arguments_(std::move(arguments)) {}

int Uninstaller::Run() {
    if (!OpenDescription()) return kNoDescription;
    const int read = ReadDescription(descriptionFile_);
    if (read != kDone) return read;
    RemoveAutostart();
    NotifyRunningPanel();
    if (FetchSystemDirectory() && !RemoveAppletFiles()) ScheduleRetry();
    RemoveUninstallEntry();
    if (!IsSilent()) ReportSuccess();
    return kDone;
}

// The description file sits beside the executable; opening it once tells
// whether it is there and readable.
bool Uninstaller::OpenDescription() {
    std::string directory;
    if (!bounded::ModuleDirectory(directory)) return false;
    if (!bounded::Join(descriptionFile_, {directory, "\\", kDescriptionName})) return false;
    HANDLE file = ::CreateFileA(descriptionFile_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(file);
    return true;
}

int Uninstaller::ReadDescription(const std::string& file) {
    descriptionFile_ = file;
    if (!ReadSource()) return kNoSource;
    if (!ChooseInstallRoot()) return kUnknownSource;
    ReadInstallPath();
    return kDone;
}

bool Uninstaller::ReadSource() {
    // A value too long for its buffer is not empty, and no known word either.
    sourceTooLong_ = !bounded::ProfileString(descriptionFile_, kSection, "Source", source_);
    return sourceTooLong_ || !source_.empty();
}

// The words are compared case-sensitively: "win" is not "WIN".
bool Uninstaller::ChooseInstallRoot() {
    if (sourceTooLong_) return false;
    bool fetched = false;
    if (source_ == "BOOT") {
        // The drive letter and colon of the boot drive.
        fetched = bounded::WindowsDirectory(installRoot_);
        if (fetched) installRoot_.resize(std::min<std::size_t>(installRoot_.size(), 2));
    } else if (source_ == "WIN") {
        fetched = bounded::WindowsDirectory(installRoot_);
    } else if (source_ == "WINSYS") {
        fetched = bounded::SystemDirectory(installRoot_);
    } else {
        return false;
    }
    retryRefused_ = retryRefused_ || !fetched;
    return true;
}

void Uninstaller::ReadInstallPath() {
    const bool fits = bounded::ProfileString(descriptionFile_, kSection, "PATH", installPath_);
    retryRefused_ = retryRefused_ || !fits;
}

void Uninstaller::RemoveAutostart() { CurrentVersionKey().DeleteValue(kProductValue, "Run"); }

// Whether or not the panel handles the message, it gets a fixed grace time.
void Uninstaller::NotifyRunningPanel() {
    HWND panel = ::FindWindowA(nullptr, kPanelTitle);
    if (panel == nullptr) return;
    ::PostMessageA(panel, kPanelCloseMessage, 0, 0);
    ::Sleep(kPanelGraceMs);
}

bool Uninstaller::FetchSystemDirectory() { return bounded::SystemDirectory(systemDirectory_); }

// Nothing is touched unless the applet itself is there; then every file is
// tried even when an earlier one could not be deleted.
bool Uninstaller::RemoveAppletFiles() {
    std::string applet;
    if (!bounded::Join(applet, {systemDirectory_, "\\", kAppletFiles[0]})) return true;
    const DWORD attributes = ::GetFileAttributesA(applet.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    ::SetFileAttributesA(applet.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);

    bool complete = true;
    for (const char* name : kAppletFiles) {
        std::string file;
        const bool deleted = bounded::Join(file, {systemDirectory_, "\\", name}) &&
                             ::DeleteFileA(file.c_str()) != FALSE;
        complete = complete && deleted;
    }
    return complete;
}

// The next start of Windows runs this program again, silently. The path is
// quoted: unquoted, a path with spaces would make Windows try its first
// word as a program.
void Uninstaller::ScheduleRetry() {
    std::string command;
    if (!RetryCommand(command)) return;
    CurrentVersionKey().SetString(kProductValue, command.c_str(), "RunOnce");
}

bool Uninstaller::RetryCommand(std::string& command) const {
    if (retryRefused_) return false;
    return installPath_.empty()
               ? bounded::Join(command, {"\"", installRoot_, "\\dropkit.exe\" -s"})
               : bounded::Join(command, {"\"", installRoot_, "\\", installPath_, "\\dropkit.exe\" -s"});
}

void Uninstaller::RemoveUninstallEntry() { CurrentVersionKey().DeleteKey(kProductValue, "Uninstall"); }

// Started as "-s" or "/s" (the retry at the next start): the second character is 's'.
bool Uninstaller::IsSilent() const { return arguments_.size() >= 2 && arguments_[1] == 's'; }

void Uninstaller::ReportSuccess() {
    fw::ShowMessageBox(nullptr, "Vox Brava 1024 ControlPanel successfully removed!", "Information", MB_OK);
}
