#include "RunningPanel.h"

#include <commctrl.h>

#include <vector>

#include "framework/Application.h"

namespace panel_test {
namespace {

const char kCardVariable[] = "BRAVA_SIMULATED_CARD=";

std::vector<char> ChildEnvironment(const char* simulatedCard) {
    std::vector<char> block;
    char* strings = ::GetEnvironmentStringsA();
    for (const char* entry = strings; entry != nullptr && *entry != '\0'; entry += lstrlenA(entry) + 1) {
        if (_strnicmp(entry, kCardVariable, sizeof kCardVariable - 1) == 0) continue;
        block.insert(block.end(), entry, entry + lstrlenA(entry) + 1);
    }
    ::FreeEnvironmentStringsA(strings);
    const std::string card = std::string(kCardVariable) + simulatedCard;
    block.insert(block.end(), card.c_str(), card.c_str() + card.size() + 1);
    block.push_back('\0');
    return block;
}

std::string BuiltPanel() {
    std::string path = std::string("Z:") + BRAVAPANEL_EXE;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

}  // namespace

RunningPanel::RunningPanel(const std::string& arguments, const char* simulatedCard) {
    std::string commandLine = "\"" + BuiltPanel() + "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    std::vector<char> environment = ChildEnvironment(simulatedCard);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, environment.data(), nullptr,
                          &startup, &process))
        return;
    ::CloseHandle(process.hThread);
    process_ = process.hProcess;
    processId_ = process.dwProcessId;
}

RunningPanel::~RunningPanel() {
    if (process_ == nullptr) return;
    if (::WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
        if (window_ != nullptr && ::IsWindow(window_)) ::PostMessageA(window_, WM_COMMAND, 32772, 0);
        if (!WaitForExit(10000)) ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, 5000);
    }
    ::CloseHandle(process_);
    fw::Application::PumpPending();
}

HWND RunningPanel::WaitForWindow(const std::string& caption, DWORD milliseconds) {
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    while (process_ != nullptr && ::GetTickCount64() < deadline) {
        HWND found = ::FindWindowA(nullptr, caption.c_str());
        DWORD owner = 0;
        if (found != nullptr) ::GetWindowThreadProcessId(found, &owner);
        DWORD_PTR unused = 0;
        if (owner == processId_ && ::SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &unused)) {
            window_ = found;
            return found;
        }
        if (::WaitForSingleObject(process_, 20) == WAIT_OBJECT_0) break;
    }
    return nullptr;
}

LRESULT RunningPanel::Send(UINT msg, WPARAM w, LPARAM l) {
    DWORD_PTR result = 0;
    if (window_ == nullptr) return 0;
    ::SendMessageTimeoutA(window_, msg, w, l, SMTO_NORMAL, 10000, &result);
    return static_cast<LRESULT>(result);
}

bool RunningPanel::WaitForExit(DWORD milliseconds) {
    return process_ != nullptr && ::WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

DWORD RunningPanel::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_ != nullptr) ::GetExitCodeProcess(process_, &code);
    return code;
}

std::vector<std::string> TabCaptions(HWND sheet) {
    std::vector<std::string> captions;
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    if (tab == nullptr) return captions;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(tab, &processId);
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return captions;
    // The item and its text must live in the tab control's own process.
    constexpr SIZE_T kTextSize = 128;
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(process, nullptr, sizeof(TCITEMA) + kTextSize, MEM_COMMIT, PAGE_READWRITE));
    if (remote != nullptr) {
        const int count = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = remote + sizeof(TCITEMA);
            item.cchTextMax = static_cast<int>(kTextSize);
            char text[kTextSize] = {};
            SIZE_T moved = 0;
            ::WriteProcessMemory(process, remote, &item, sizeof item, &moved);
            ::WriteProcessMemory(process, remote + sizeof(TCITEMA), text, sizeof text, &moved);
            ::SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote));
            ::ReadProcessMemory(process, remote + sizeof(TCITEMA), text, sizeof text - 1, &moved);
            captions.emplace_back(text);
        }
        ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(process);
    return captions;
}

}  // namespace panel_test
