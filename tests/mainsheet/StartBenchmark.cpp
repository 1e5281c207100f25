// Figures for the main sheet:
// - from process start to the first painted sheet of bravapanel.exe on the
//   simulated 5.1 card, against Wine's own winecfg (also a tabbed dialog) to
//   its first window, side by side in one run (target: at most 1.5 times);
// - GDI objects and windows of this process before and after 1,000 page
//   switches of the sheet with its own page set (target: flat).
// "Painted": the window is visible and its message loop has answered two
// messages in a row, so the paint that showing queued has been handled.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTimer.h"
#include "GuiObjectCount.h"
#include "app/QVP4Sheet.h"
#include "driver/CardMixer.h"
#include "driver/DriverIo.h"
#include "framework/Application.h"
#include "mixer/MixerApi.h"
#include "resources/resource.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

constexpr int kStarts = 5;
constexpr int kSwitches = 1000;
constexpr DWORD kDeadlineMs = 30000;

std::string BuiltPanel() {
    std::string path = std::string("Z:") + BRAVAPANEL_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct Search {
    DWORD processId;
    const char* caption;  // null: any visible top-level window of the process
    HWND found;
};

HWND VisibleWindowOf(DWORD processId, const char* caption) {
    Search search{processId, caption, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner != s.processId || !::IsWindowVisible(window)) return TRUE;
            char text[128] = {};
            ::GetWindowTextA(window, text, sizeof text);
            if (s.caption != nullptr ? std::string(text) != s.caption : text[0] == '\0') return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool Answers(HWND window) {
    DWORD_PTR unused = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &unused) != 0;
}

// Milliseconds from CreateProcess to the painted window, or -1. `end` closes
// the program afterwards.
double TimeToFirstWindow(const std::string& commandLine, const char* caption, UINT endMessage, WPARAM endParam) {
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = bench::Now();
    if (!::CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    ::CloseHandle(process.hThread);
    double elapsed = -1;
    HWND window = nullptr;
    const ULONGLONG deadline = ::GetTickCount64() + kDeadlineMs;
    while (::GetTickCount64() < deadline) {
        window = VisibleWindowOf(process.dwProcessId, caption);
        if (window != nullptr && Answers(window) && Answers(window)) {
            elapsed = (bench::Now() - start) * 1000.0;
            break;
        }
        if (::WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    if (window != nullptr) ::PostMessageA(window, endMessage, endParam, 0);
    if (::WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hProcess);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void StartFigures() {
    ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "quintor");
    std::vector<double> panel, winecfg;
    for (int i = 0; i < kStarts; ++i) {
        const double p = TimeToFirstWindow("\"" + BuiltPanel() + "\"", "Quintor 5.1+", WM_COMMAND, ID_TRAY_EXIT);
        const double w = TimeToFirstWindow("winecfg.exe", nullptr, WM_CLOSE, 0);
        if (p >= 0) panel.push_back(p);
        if (w >= 0) winecfg.push_back(w);
    }
    ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr);
    std::printf("start to first painted window, median of %d starts each:\n", kStarts);
    if (panel.empty()) {
        std::printf("  bravapanel.exe (5.1 card)   no sheet shown (its page set is empty)\n");
    } else {
        std::printf("  bravapanel.exe (5.1 card)   %8.1f ms\n", Median(panel));
    }
    if (winecfg.empty()) {
        std::printf("  winecfg.exe                 no window\n");
    } else {
        std::printf("  winecfg.exe                 %8.1f ms\n", Median(winecfg));
    }
    if (!panel.empty() && !winecfg.empty()) {
        const double ratio = Median(panel) / Median(winecfg);
        std::printf("  ratio                       %8.2f x (target <= 1.5 x: %s)\n", ratio, ratio <= 1.5 ? "met" : "missed");
    }
}

void SwitchFigures() {
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    sim::ResetDriver(sim::Edition::Quintor);
    SetDefaultMixerApi(&sim::SimulatedMixerApi());
    SetDefaultDriverIo(&sim::SimulatedDriverIo());
    CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer.CreateMixer()) {
        std::printf("page switches: the simulated card could not be opened\n");
        return;
    }
    fw::Scoped<CQVP4Sheet> sheet("Quintor 5.1+", mixer);
    const int pages = sheet.PageCount();
    if (pages < 2 || !sheet.CreateModeless(IPanelSheet::kWindowStyle)) {
        std::printf("page switches: the sheet has %d page(s); two are needed\n", pages);
        return;
    }
    sheet.Show(SW_SHOWNORMAL);
    auto visit = [&](int page) {
        sheet.SetActivePage(page);
        ::UpdateWindow(sheet.Handle());
        fw::Application::PumpPending();
    };
    for (int i = 0; i < pages; ++i) visit(i);  // every page made once
    visit(0);
    const int gdiBefore = fwtest::GdiObjectCount(), windowsBefore = fwtest::ThreadWindowCount();
    const double start = bench::Now();
    for (int i = 1; i <= kSwitches; ++i) visit(i % pages);
    const double seconds = bench::Now() - start;
    const int gdiAfter = fwtest::GdiObjectCount(), windowsAfter = fwtest::ThreadWindowCount();
    std::printf("%d page switches over %d pages (%.2f ms each, painted):\n", kSwitches, pages,
                seconds * 1000.0 / kSwitches);
    std::printf("  GDI objects  %6d before, %6d after\n", gdiBefore, gdiAfter);
    std::printf("  windows      %6d before, %6d after\n", windowsBefore, windowsAfter);
}

}  // namespace

int main() {
    fw::Application app;
    fw::Application::EnableCommonControls();
    StartFigures();
    SwitchFigures();
    return 0;
}
