// Figures for the pages in the main sheet on the 5.1 card: for ten seconds
// each, the Playback and then the Record page shown with its meters polled,
// the EQ page with its band meters running, then the Playback page with the
// sheet minimized and hidden in the tray (no meter polled): the process's CPU
// time as a share of one core, and the GDI objects and windows before and
// after. Then one EQ band slider dragged across its whole range: the time of
// each step, the store's registry write and the driver's reload included.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchTimer.h"
#include "GuiObjectCount.h"
#include "RegistryTree.h"
#include "app/QVP4Sheet.h"
#include "driver/CardMixer.h"
#include "framework/Application.h"
#include "mixer/MixerSliderEx.h"
#include "pages/PageEq.h"
#include "sim/SimDriver.h"
#include "sim/SimMixer.h"

namespace {

// The program's main sheet with the pages of the 5.1 edition.
class BenchSheet : public CQVP4Sheet {
public:
    explicit BenchSheet(CCardMixer& mixer) : CQVP4Sheet("Quintor 5.1+", mixer) {}
};

// Runs the message loop for `seconds` as the program would between events.
void Run(double seconds) {
    const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    while (::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - ::GetTickCount64()), QS_ALLINPUT);
        fw::Application::PumpPending();
    }
}

int CountMeters(CCoolPropertyPage* page) {
    if (auto* eq = dynamic_cast<CQVP4PageEQ*>(page)) return eq->MetersRunning() ? CQVP4PageEQ::kBands : 0;
    int meters = 0;
    for (HWND child = ::GetWindow(page->Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (auto* slider = dynamic_cast<CMixerSliderEx*>(fw::Window::FromHandle(child)))
            meters += slider->MeterPolled() ? 1 : 0;
    }
    return meters;
}

void Measure(BenchSheet& sheet, PageSlot slot, const char* name, int show = SW_SHOWNORMAL) {
    sheet.SetActivePage(sheet.PageIn(slot));
    ::ShowWindow(sheet.Handle(), show);
    Run(1.0);  // shown, painted, meters settled
    const int gdiBefore = fwtest::GdiObjectCount(), windowsBefore = fwtest::ThreadWindowCount();
    const double cpuBefore = bench::ProcessSeconds();
    const ULONGLONG start = ::GetTickCount64();
    Run(10.0);
    const double wall = static_cast<double>(::GetTickCount64() - start) / 1000.0;
    const double cpu = bench::ProcessSeconds() - cpuBefore;
    std::printf("%-20s page, %d meters polled, %.1f s: CPU %.2f %% of one core (target <= 1 %%); "
                "GDI objects %d -> %d, windows %d -> %d\n",
                name, CountMeters(sheet.PageIn(slot)), wall, 100.0 * cpu / wall, gdiBefore, fwtest::GdiObjectCount(),
                windowsBefore, fwtest::ThreadWindowCount());
}

// Band 0 of the EQ page from the top of its range to the bottom, one
// scroll notification per position, as a drag sends them.
void MeasureDrag(BenchSheet& sheet) {
    auto* eq = static_cast<CQVP4PageEQ*>(sheet.PageIn(PageSlot::kEq));
    sheet.SetActivePage(eq);
    Run(0.5);
    HWND slider = eq->Slider(0).Handle();
    LARGE_INTEGER frequency, before, after;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<double> steps;
    const double cpuBefore = bench::ProcessSeconds();
    for (int position = -100; position <= 100; ++position) {
        ::QueryPerformanceCounter(&before);
        ::SendMessageA(slider, TBM_SETPOS, TRUE, position);
        ::SendMessageA(eq->Handle(), WM_VSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(position)),
                       reinterpret_cast<LPARAM>(slider));
        fw::Application::PumpPending();
        ::QueryPerformanceCounter(&after);
        steps.push_back(1000.0 * static_cast<double>(after.QuadPart - before.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
    }
    const double cpu = bench::ProcessSeconds() - cpuBefore;
    std::sort(steps.begin(), steps.end());
    double total = 0;
    for (double step : steps) total += step;
    const double count = static_cast<double>(steps.size());
    std::printf("EQ band drag, %zu steps: mean %.3f ms, median %.3f ms, slowest %.3f ms per step (target <= 2 ms); "
                "this process's CPU %.3f ms per step (the wineserver's not counted)\n",
                steps.size(), total / count, steps[steps.size() / 2], steps.back(), 1000.0 * cpu / count);
}

}  // namespace

int main() {
    fw::Application app;
    app.SetInstance(::GetModuleHandleA(nullptr));
    fw::Application::EnableCommonControls();
    // The equalizer's keys are put back at the end: its switches and the
    // working set change here.
    testreg::SavedTree equalizer("SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Equalization");
    // The 5.1 card of this process: nothing else on the machine moves its controls.
    sim::InstallDevices(sim::EditionDevices(sim::Edition::Quintor));
    sim::ResetDriver(sim::Edition::Quintor);
    CCardMixer mixer(sim::SimulatedDriverIo(), sim::SimulatedMixerApi());
    if (!mixer.CreateMixer()) {
        std::printf("the 5.1 card could not be opened\n");
        return 1;
    }
    mixer.Equalizer().SetEqEnabled(1);
    mixer.Equalizer().SetEqPeakMeters(1);
    fw::Scoped<BenchSheet> sheet(mixer);
    if (!sheet.CreateModeless(IPanelSheet::kWindowStyle)) {
        std::printf("the sheet could not be created\n");
        return 1;
    }
    ::ShowWindow(sheet.Handle(), SW_SHOWNORMAL);
    Measure(sheet, PageSlot::kPlayback, "Playback");
    Measure(sheet, PageSlot::kRecord, "Record");
    Measure(sheet, PageSlot::kEq, "EQ, band meters");
    Measure(sheet, PageSlot::kPlayback, "Playback, minimized", SW_MINIMIZE);
    Measure(sheet, PageSlot::kPlayback, "Playback, hidden", SW_HIDE);
    ::ShowWindow(sheet.Handle(), SW_SHOWNORMAL);
    MeasureDrag(sheet);
    return 0;
}
