// Figures for the main sheet:
// - from process start to the first painted sheet of bravapanel.exe on the
//   simulated 5.1 card, against Wine's own winecfg (also a tabbed dialog) to
//   its first window, side by side in one run (target: at most 1.5 times);
// - GDI objects and windows of this process before and after 1,000 page
//   switches of the sheet with its own page set (target: flat).
// "Painted": the window is visible and neither it nor any window inside it
// has anything left to paint (no update region), so the sheet, its first page
// and every control on it have drawn themselves; for both programs alike.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchFailures.h"
#include "BenchTimer.h"
#include "ChildProcess.h"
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

// Starts of each program; the first argument may ask for more (on a busy
// machine the median of a few starts wanders).
constexpr int kStarts = 9;
constexpr int kSwitches = 1000;
constexpr DWORD kDeadlineMs = 30000;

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

BOOL CALLBACK FindUnpainted(HWND child, LPARAM param) {
    if (!::IsWindowVisible(child) || !::GetUpdateRect(child, nullptr, FALSE)) return TRUE;
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
}

// Update regions are kept by the window system, so another process's windows
// can be asked without disturbing them.
bool FullyPainted(HWND window) {
    if (::GetUpdateRect(window, nullptr, FALSE)) return false;
    bool unpainted = false;
    ::EnumChildWindows(window, FindUnpainted, reinterpret_cast<LPARAM>(&unpainted));
    return !unpainted;
}

// Milliseconds from CreateProcess to the painted window, or -1. `end` closes
// the program afterwards.
double TimeToFirstWindow(const std::string& executable, const char* caption, UINT endMessage, WPARAM endParam) {
    fwtest::ChildProcess child;
    const double start = bench::Now();
    if (!child.Start(executable, "")) return -1;
    double elapsed = -1;
    HWND window = nullptr;
    const ULONGLONG deadline = ::GetTickCount64() + kDeadlineMs;
    while (::GetTickCount64() < deadline) {
        window = VisibleWindowOf(child.Id(), caption);
        if (window != nullptr && FullyPainted(window)) {
            elapsed = (bench::Now() - start) * 1000.0;
            break;
        }
        if (child.WaitForExit(1)) break;
    }
    if (window != nullptr) ::PostMessageA(window, endMessage, endParam, 0);
    if (!child.WaitForExit(10000)) ::TerminateProcess(child.Handle(), 1);
    return elapsed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

void StartFigures(int starts) {
    ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", "quintor");
    std::vector<double> panel, winecfg;
    for (int i = 0; i < starts; ++i) {
        const double p = TimeToFirstWindow(fwtest::BuildTreePath(BRAVAPANEL_EXE), "Quintor 5.1+", WM_COMMAND, ID_TRAY_EXIT);
        const double w = TimeToFirstWindow("winecfg.exe", nullptr, WM_CLOSE, 0);
        if (p >= 0) panel.push_back(p);
        if (w >= 0) winecfg.push_back(w);
    }
    ::SetEnvironmentVariableA("BRAVA_SIMULATED_CARD", nullptr);
    std::printf("start to first painted window, median (fastest) of %d starts each:\n", starts);
    if (panel.empty()) {
        bench::Fail("  bravapanel.exe (5.1 card)   no sheet shown");
    } else {
        std::printf("  bravapanel.exe (5.1 card)   %8.1f ms (%.1f)\n", Median(panel),
                    *std::min_element(panel.begin(), panel.end()));
    }
    if (winecfg.empty()) {
        bench::Fail("  winecfg.exe                 no window");
    } else {
        std::printf("  winecfg.exe                 %8.1f ms (%.1f)\n", Median(winecfg),
                    *std::min_element(winecfg.begin(), winecfg.end()));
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
        bench::Fail("page switches: the simulated card could not be opened");
        return;
    }
    fw::Scoped<CQVP4Sheet> sheet("Quintor 5.1+", mixer);
    const int pages = sheet.PageCount();
    if (pages < 2 || !sheet.CreateModeless(IPanelSheet::kWindowStyle)) {
        bench::Fail("page switches: the sheet has %d page(s); two are needed", pages);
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

int main(int argc, char** argv) {
    fw::Application app;
    fw::Application::EnableCommonControls();
    const int starts = argc > 1 ? std::atoi(argv[1]) : kStarts;
    StartFigures(std::clamp(starts, 1, 200));
    SwitchFigures();
    return bench::ExitCode();
}
