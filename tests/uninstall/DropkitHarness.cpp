/*
 * Supports the dropkit tests. PanelWindow logs the application messages sent to it. Sandbox builds
 * a separate directory holding a copy of the built dropkit.exe, writes its DROPKIT.INI and runs
 * the program there, and on destruction deletes both files and the directory.
 */
#include "tests/uninstall/DropkitHarness.h"

namespace dropkit_test {
namespace {

constexpr DWORD kRunDeadlineMs = 30000;
constexpr UINT kApplicationMessages = 0x8000;  // WM_APP and above

// Succeeds only if every byte was written; CREATE_ALWAYS replaces any earlier content.
bool WriteWholeFile(const std::string& path, const std::string& content) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == content.size();
}

}  // namespace

bool PanelWindow::Open() { return CreateHidden("Vox Brava 1024"); }

LRESULT PanelWindow::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    // Messages from 0x8000 to 0xBFFF are logged and answered with 0; all others go to the base
    // window.
    if (msg >= kApplicationMessages && msg <= 0xBFFF) {
        received_.push_back({msg, w, l});
        return 0;
    }
    return fw::Window::WindowProc(msg, w, l);
}

std::string BuiltDropkit() { return fwtest::BuildTreePath(DROPKIT_EXE); }

Sandbox::Sandbox() {
    // The serial and the process id make each sandbox directory distinct, both within one process
    // and across processes.
    static int serial = 0;
    char temp[MAX_PATH] = {};
    const DWORD length = ::GetTempPathA(sizeof temp, temp);
    // GetTempPathA returns 0 on failure, or the needed size when the buffer is too small; either
    // way directory_ stays empty and ready_ stays false.
    if (length == 0 || length >= sizeof temp) return;
    directory_ = std::string(temp) + "dropkit-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 std::to_string(++serial);
    ready_ = ::CreateDirectoryA(directory_.c_str(), nullptr) &&
             ::CopyFileA(BuiltDropkit().c_str(), Executable().c_str(), FALSE);
}

Sandbox::~Sandbox() {
    // The files are deleted first because the directory can be removed only once it is empty.
    if (directory_.empty()) return;
    ::DeleteFileA((directory_ + "\\DROPKIT.INI").c_str());
    ::DeleteFileA(Executable().c_str());
    ::RemoveDirectoryA(directory_.c_str());
}

bool Sandbox::WriteDescription(const std::string& content) const {
    return WriteWholeFile(directory_ + "\\DROPKIT.INI", content);
}

RunResult Sandbox::Run(const std::string& arguments) const {
    return fwtest::RunAnsweringBoxes(Executable(), arguments, kRunDeadlineMs, nullptr, directory_.c_str());
}

}  // namespace dropkit_test
