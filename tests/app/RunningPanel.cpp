/*
 * Starts the panel executable from the build tree with BRAVA_SIMULATED_CARD set in its
 * environment. WaitForWindow finds the panel's top-level window by caption, accepting it only when
 * it belongs to the child and its thread answers messages. Send and the destructor use the window
 * that WaitForWindow remembered, so Send returns 0 until a window has been found. The destructor
 * first asks a still-running panel to end through a posted command, then forces it. TabCaptions
 * reads the tab texts of another process by placing the item and its buffer in that process's
 * memory.
 */
#include "RunningPanel.h"

#include <commctrl.h>

#include <vector>

#include "framework/Application.h"

namespace panel_test {

RunningPanel::RunningPanel(const std::string& arguments, const char* simulatedCard) {
    std::vector<char> environment = fwtest::EnvironmentWith("BRAVA_SIMULATED_CARD", simulatedCard);
    child_.Start(fwtest::BuildTreePath(BRAVAPANEL_EXE), arguments, &environment);
}

RunningPanel::~RunningPanel() {
    if (!child_.Started()) return;
    // A zero wait only checks whether the child has already ended.
    if (!child_.WaitForExit(0)) {
        if (window_ != nullptr && ::IsWindow(window_)) ::PostMessageA(window_, WM_COMMAND, 32772, 0);
        // The panel gets ten seconds to end after the posted command, then is terminated with code
        // 1 and given up to five more seconds.
        if (!WaitForExit(10000)) ::TerminateProcess(child_.Handle(), 1);
        child_.WaitForExit(5000);
    }
    fw::Application::PumpPending();
}

HWND RunningPanel::WaitForWindow(const std::string& caption, DWORD milliseconds) {
    const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
    while (child_.Started() && ::GetTickCount64() < deadline) {
        HWND found = ::FindWindowA(nullptr, caption.c_str());
        DWORD owner = 0;
        // owner stays 0 when nothing was found. The id comparison rejects a window of the same
        // caption that another process, such as the test itself, owns.
        if (found != nullptr) ::GetWindowThreadProcessId(found, &owner);
        DWORD_PTR unused = 0;
        // WM_NULL with a five-second timeout succeeds only once the window's thread is pumping
        // messages.
        if (owner == child_.Id() && ::SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &unused)) {
            window_ = found;
            return found;
        }
        // The 20 ms wait is both the pause between polls and an early exit when the child has
        // already ended.
        if (child_.WaitForExit(20)) break;
    }
    return nullptr;
}

LRESULT RunningPanel::Send(UINT msg, WPARAM w, LPARAM l) {
    DWORD_PTR result = 0;
    if (window_ == nullptr) return 0;
    ::SendMessageTimeoutA(window_, msg, w, l, SMTO_NORMAL, 10000, &result);
    return static_cast<LRESULT>(result);
}

std::vector<std::string> TabCaptions(HWND sheet) {
    std::vector<std::string> captions;
    HWND tab = reinterpret_cast<HWND>(::SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    if (tab == nullptr) return captions;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(tab, &processId);
    // These rights are the ones VirtualAllocEx, WriteProcessMemory and ReadProcessMemory need on
    // the tab control's process.
    HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return captions;
    // The item and its text must live in the tab control's own process.
    constexpr SIZE_T kTextSize = 128;
    // One block holds the TCITEMA followed by a 128-byte text buffer. pszText is set to the
    // buffer's address inside that process.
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
